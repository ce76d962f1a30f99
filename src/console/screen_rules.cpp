#include "console/screen_rules.h"

#include <algorithm>

namespace tarnwick::rules {

namespace {

constexpr int kLastColumn = Screen::kColumns;
constexpr int kBottomScrollRow = Screen::kScrollRows;
constexpr int kStatusRow = Screen::kRows;
constexpr int kTabWidth = 8;

bool wrapPending(const Screen& screen) {
  return screen.column == Screen::kPendingWrapColumn;
}

void scrollUp(Screen& screen) {
  const auto rowStart = [&](int row) { return screen.cells.begin() + (row - 1) * kLastColumn; };
  std::copy(rowStart(2), rowStart(kBottomScrollRow + 1), rowStart(1));
  clearRows(screen, kBottomScrollRow, kBottomScrollRow);
}

// Cursor moves act on the visible cursor: a pending wrap counts as column 80
// and is dropped by the move.
int visibleColumn(const Screen& screen) {
  return std::min(screen.column, kLastColumn);
}

void tabToNextStop(Screen& screen) {
  do {
    writeGlyph(screen, ' ');
  } while ((screen.column - 1) % kTabWidth != 0);
}

void endLine(Screen& screen) {
  lineEnd(screen);
}

void home(Screen& screen) {
  screen.row = 1;
  screen.column = 1;
}

void clearScrollRows(Screen& screen) {
  clearRows(screen, 1, kBottomScrollRow);
  home(screen);
}

// From column 80 to column 1 of the next row, except on rows 24 and 25.
void cursorRight(Screen& screen) {
  const int column = visibleColumn(screen);
  if (column < kLastColumn) {
    screen.column = column + 1;
  } else if (screen.row < kBottomScrollRow) {
    ++screen.row;
    screen.column = 1;
  } else {
    screen.column = column;
  }
}

// From column 1 to column 80 of the row above, except on rows 1 and 25.
void cursorLeft(Screen& screen) {
  const int column = visibleColumn(screen);
  if (column > 1) {
    screen.column = column - 1;
  } else if (screen.row != 1 && screen.row != kStatusRow) {
    --screen.row;
    screen.column = kLastColumn;
  }
}

void cursorUp(Screen& screen) {
  screen.column = visibleColumn(screen);
  if (screen.row != 1 && screen.row != kStatusRow)
    --screen.row;
}

void cursorDown(Screen& screen) {
  screen.column = visibleColumn(screen);
  if (screen.row < kBottomScrollRow)
    ++screen.row;
}

struct ControlCode {
  std::uint8_t code;
  void (*act)(Screen&);
};

// Every code that acts instead of being written, except the beep, which asks
// the terminal for something and changes no cell.
constexpr ControlCode kControlCodes[] = {
    {code::kTab, tabToNextStop},
    {code::kLineFeed, endLine},
    {code::kHome, home},
    {code::kClearScrollRows, clearScrollRows},
    {code::kCarriageReturn, endLine},
    {code::kCursorRight, cursorRight},
    {code::kCursorLeft, cursorLeft},
    {code::kCursorUp, cursorUp},
    {code::kCursorDown, cursorDown},
};

}  // namespace

bool needsLineEndFirst(const Screen& screen, std::size_t length) {
  const int cellsLeft = wrapPending(screen) ? 0 : Screen::kPendingWrapColumn - screen.column;
  return length > 0 && length > static_cast<std::size_t>(cellsLeft) && screen.column != 1;
}

bool lineEnd(Screen& screen) {
  screen.column = 1;
  if (screen.row < kBottomScrollRow) {
    ++screen.row;
    return false;
  }
  scrollUp(screen);
  screen.row = kBottomScrollRow;
  return true;
}

void writeGlyph(Screen& screen, std::uint8_t code) {
  if (wrapPending(screen))
    lineEnd(screen);
  screen.at(screen.row, screen.column) = shownCell(code, screen.foreground, screen.background);
  ++screen.column;
}

int printCode(Screen& screen, std::uint8_t code) {
  if (code == code::kBeep)
    return 1;
  for (const ControlCode& control : kControlCodes) {
    if (control.code == code) {
      control.act(screen);
      return 0;
    }
  }
  writeGlyph(screen, code);
  return 0;
}

int printCodes(Screen& screen, std::string_view text) {
  int beeps = 0;
  for (char c : text)
    beeps += printCode(screen, static_cast<std::uint8_t>(c));
  return beeps;
}

int printText(Screen& screen, std::string_view text) {
  if (needsLineEndFirst(screen, text.size()))
    lineEnd(screen);
  return printCodes(screen, text);
}

void clearRows(Screen& screen, int firstRow, int lastRow) {
  const Cell blank = screen.blank();
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int column = 1; column <= kLastColumn; ++column)
      screen.at(row, column) = blank;
  }
}

void clearScreen(Screen& screen) {
  clearRows(screen, 1, kStatusRow);
  home(screen);
}

int cursorRow(const Screen& screen) {
  if (!wrapPending(screen))
    return screen.row;
  return std::min(screen.row + 1, kBottomScrollRow);
}

}  // namespace tarnwick::rules
