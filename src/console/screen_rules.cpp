#include "console/screen_rules.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace tarnwick::rules {

namespace {

constexpr int kLastColumn = Screen::kColumns;
constexpr int kBottomScrollRow = Screen::kScrollRows;
constexpr int kStatusRow = Screen::kRows;

bool wrapPending(const Screen& screen) {
  return screen.column == Screen::kPendingWrapColumn;
}

Cell* rowStart(Screen& screen, int row) {
  return screen.cells.data() + (row - 1) * kLastColumn;
}

void scrollUp(Screen& screen) {
  std::copy(rowStart(screen, 2), rowStart(screen, kBottomScrollRow + 1), rowStart(screen, 1));
  for (int row = 1; row < kBottomScrollRow; ++row)
    screen.markWritten(row);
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
  } while ((screen.column - 1) % Screen::kTabWidth != 0);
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

using ControlAction = void (*)(Screen&);

// The same codes as a table indexed by the code: a text's bytes are looked up
// one by one, so that a byte written as a glyph costs one look-up.
constexpr std::array<ControlAction, 32> kActionOfCode = [] {
  std::array<ControlAction, 32> actions{};
  for (const ControlCode& control : kControlCodes)
    actions[control.code] = control.act;
  return actions;
}();

constexpr std::array<bool, 256> kActsInsteadOfWritten = [] {
  std::array<bool, 256> acts{};
  acts[code::kBeep] = true;
  for (const ControlCode& control : kControlCodes)
    acts[control.code] = true;
  return acts;
}();

bool actsInsteadOfWritten(std::uint8_t code) {
  return kActsInsteadOfWritten[code];
}

constexpr std::uint64_t kEachByte = 0x0101010101010101;

// How many of the codes, from the first on, are the first one: eight at a
// time while they are.
std::size_t sameCodes(const unsigned char* codes, std::size_t count) {
  const std::uint64_t first = kEachByte * codes[0];
  std::size_t same = 1;
  for (std::uint64_t word; same + sizeof word <= count; same += sizeof word) {
    std::memcpy(&word, codes + same, sizeof word);
    if (word != first)
      break;
  }
  while (same < count && codes[same] == codes[0])
    ++same;
  return same;
}

// The cell in every one of count cells: the first few written, the rest
// copied on from them in blocks that double, by the C library's copy, which
// moves a block at memory speed.
void fillCells(Cell* cells, std::size_t count, Cell cell) {
  constexpr std::size_t kWritten = 16;
  std::size_t filled = std::min(count, kWritten);
  for (std::size_t i = 0; i < filled; ++i)
    cells[i] = cell;
  while (filled < count) {
    const std::size_t copied = std::min(filled, count - filled);
    std::copy_n(cells, copied, cells + filled);
    filled += copied;
  }
}

// Writes the cells of the longest run of codes, at most limit long, in which
// no code acts, in the look; returns how many it wrote. A stretch of one
// code, as the spaces of a backdrop or a box, is filled rather than written
// cell by cell.
std::size_t writeCells(Cell* cells, const unsigned char* codes, std::size_t limit, Cell look) {
  std::size_t count = 0;
  while (count < limit && !actsInsteadOfWritten(codes[count])) {
    look.code = codes[count];
    if (count + 1 < limit && codes[count + 1] == look.code) {
      const std::size_t same = sameCodes(codes + count, limit - count);
      fillCells(cells + count, same, look);
      count += same;
    } else {
      cells[count++] = look;
    }
  }
  return count;
}

// Writes the longest run of glyphs from the start of the text that fits on
// the cursor's row, all in the current colours; returns how many it wrote.
std::size_t writeGlyphRun(Screen& screen, std::string_view text) {
  if (wrapPending(screen))
    lineEnd(screen);
  const std::size_t room = static_cast<std::size_t>(Screen::kPendingWrapColumn - screen.column);
  const auto* codes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t count =
      writeCells(rowStart(screen, screen.row) + (screen.column - 1), codes,
                 std::min(room, text.size()), shownCell(' ', screen.foreground, screen.background));
  screen.markWritten(screen.row);
  screen.column += static_cast<int>(count);
  return count;
}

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
  if (code < kActionOfCode.size() && kActionOfCode[code] != nullptr) {
    kActionOfCode[code](screen);
    return 0;
  }
  writeGlyph(screen, code);
  return 0;
}

int printCodes(Screen& screen, std::string_view text) {
  int beeps = 0;
  while (!text.empty()) {
    const auto code = static_cast<std::uint8_t>(text.front());
    if (actsInsteadOfWritten(code)) {
      beeps += printCode(screen, code);
      text.remove_prefix(1);
    } else {
      text.remove_prefix(writeGlyphRun(screen, text));
    }
  }
  return beeps;
}

int printText(Screen& screen, std::string_view text) {
  if (needsLineEndFirst(screen, text.size()))
    lineEnd(screen);
  return printCodes(screen, text);
}

void clearRows(Screen& screen, int firstRow, int lastRow) {
  if (firstRow > lastRow)
    return;
  fillCells(rowStart(screen, firstRow),
            static_cast<std::size_t>(lastRow - firstRow + 1) * kLastColumn, screen.blank());
  for (int row = firstRow; row <= lastRow; ++row)
    screen.markWritten(row);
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
