#include "console/screen_rules.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <utility>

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

constexpr std::size_t kWord = sizeof(std::uint64_t);
constexpr std::uint64_t kEachByte = 0x0101010101010101;

std::uint64_t loadWord(const unsigned char* codes) {
  std::uint64_t word;
  std::memcpy(&word, codes, sizeof word);
  return word;
}

// True when one of the eight codes in the word is below 32, where every code
// that acts lies: the word's codes are then looked at one by one.
bool hasCodeBelow32(std::uint64_t word) {
  return ((word - kEachByte * 32) & ~word & (kEachByte * 0x80)) != 0;
}

// How many of the count codes, from the first on, are this code: eight at a
// time while they are.
std::size_t codesEqualTo(const unsigned char* codes, std::size_t count, unsigned char code) {
  const std::uint64_t each = kEachByte * code;
  std::size_t same = 0;
  while (same + kWord <= count && loadWord(codes + same) == each)
    same += kWord;
  while (same < count && codes[same] == code)
    ++same;
  return same;
}

// The cell in every one of count cells, by the C library's wide fill, which
// stores a four-byte value at memory speed (a cell is four bytes, aligned as
// a wide character where that is four bytes too).
void fillCells(Cell* cells, std::size_t count, Cell cell) {
  if constexpr (sizeof(wchar_t) == sizeof(Cell) && alignof(wchar_t) <= alignof(Cell)) {
    wchar_t wide;
    std::memcpy(&wide, &cell, sizeof wide);
    std::wmemset(reinterpret_cast<wchar_t*>(cells), wide, count);
  } else {
    std::fill_n(cells, count, cell);
  }
}

// A cell as four bytes, and where its code stands among them.
using CellBits = std::uint32_t;
static_assert(sizeof(CellBits) == sizeof(Cell));
constexpr int kCodeShift = std::endian::native == std::endian::little ? 0 : 24;

// The look with the code in place of its own.
CellBits withCode(CellBits look, unsigned char code) {
  return look | (CellBits{code} << kCodeShift);
}

// Eight glyph cells, one statement each, so that the compiler writes them
// without a loop around them.
template <std::size_t... Index>
void writeEightCells(Cell* cells, const unsigned char* codes, CellBits look,
                     std::index_sequence<Index...>) {
  const CellBits written[] = {withCode(look, codes[Index])...};
  std::memcpy(static_cast<void*>(cells), written, sizeof written);
}

// Writes the cells of the longest run of codes, at most limit long, in which
// no code acts, in the look; returns how many it wrote. The codes are looked
// at eight at a time: eight that are one code start a stretch of it (as the
// spaces of a backdrop or a box) that is filled in one go, eight others are
// written as they stand; only eight with a code below 32 among them are
// looked at one by one.
std::size_t writeCells(Cell* cells, const unsigned char* codes, std::size_t limit, Cell look) {
  look.code = 0;
  const CellBits lookBits = std::bit_cast<CellBits>(look);
  std::size_t count = 0;
  while (count < limit) {
    if (limit - count >= kWord) {
      const std::uint64_t word = loadWord(codes + count);
      if (!hasCodeBelow32(word)) {
        const unsigned char code = codes[count];
        if (word == kEachByte * code) {
          const std::size_t same =
              kWord + codesEqualTo(codes + count + kWord, limit - count - kWord, code);
          look.code = code;
          fillCells(cells + count, same, look);
          count += same;
        } else {
          writeEightCells(cells + count, codes + count, lookBits,
                          std::make_index_sequence<kWord>());
          count += kWord;
        }
        continue;
      }
    }
    const unsigned char code = codes[count];
    if (actsInsteadOfWritten(code))
      break;
    const CellBits written = withCode(lookBits, code);
    std::memcpy(static_cast<void*>(cells + count), &written, sizeof written);
    ++count;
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
