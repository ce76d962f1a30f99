#include "console/screen_rules.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

bool isUniform(const Screen& screen, int row) {
  return (screen.uniformRows & Screen::rowBit(row)) != 0;
}

// A row's first cell as the four bytes it is, to compare.
std::uint32_t firstCellBits(const Screen& screen, int row) {
  std::uint32_t bits;
  std::memcpy(&bits, &screen.cells[static_cast<std::size_t>((row - 1) * kLastColumn)], sizeof bits);
  return bits;
}

// The rows from row 1 on that are uniform and hold the same cell as the
// uniform row below them (none past row 23): they scroll without a copy.
int leadingRowsLikeTheirNext(const Screen& screen) {
  const RowSet withUniformNext = screen.uniformRows & (screen.uniformRows >> 1);
  const int candidates = std::min(std::countr_one(withUniformNext), kBottomScrollRow - 1);
  // Each row like its next is like row 1: rows are compared with it, two at a
  // time.
  const std::uint32_t first = firstCellBits(screen, 1);
  int rows = 0;
  while (rows + 2 <= candidates && firstCellBits(screen, rows + 2) == first &&
         firstCellBits(screen, rows + 3) == first)
    rows += 2;
  if (rows < candidates && firstCellBits(screen, rows + 2) == first)
    ++rows;
  return rows;
}

// Rows 1 to 23 take the cells of the rows below them, row 24 becomes blank.
// The leading rows that are uniform and equal to the row below already hold
// what they would take, so the copy starts after them (a screen filled with
// a backdrop scrolls without copying a row); a row 24 that is blank already
// is not filled again. Rows 1 to 24 are marked written all the same.
void scrollUp(Screen& screen) {
  const int firstCopied = 1 + leadingRowsLikeTheirNext(screen);
  if (firstCopied < kBottomScrollRow)
    std::copy(rowStart(screen, firstCopied + 1), rowStart(screen, kBottomScrollRow + 1),
              rowStart(screen, firstCopied));
  constexpr RowSet kRowsAboveBottom = Screen::rowBit(kBottomScrollRow) - 1;
  constexpr RowSet kBottomRows = Screen::kEveryRow & ~kRowsAboveBottom;
  screen.uniformRows =
      ((screen.uniformRows >> 1) & kRowsAboveBottom) | (screen.uniformRows & kBottomRows);
  screen.writtenRows |= kRowsAboveBottom;
  if (isUniform(screen, kBottomScrollRow) &&
      firstCellBits(screen, kBottomScrollRow) ==
          std::bit_cast<std::uint32_t>(shownCell(' ', screen.foreground, screen.background)))
    screen.writtenRows |= Screen::rowBit(kBottomScrollRow);
  else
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
// that acts lies.
bool hasCodeBelow32(std::uint64_t word) {
  return ((word - kEachByte * 32) & ~word & (kEachByte * 0x80)) != 0;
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

void writeCell(Cell* cell, CellBits look, unsigned char code) {
  const CellBits written = look | (CellBits{code} << kCodeShift);
  std::memcpy(static_cast<void*>(cell), &written, sizeof written);
}

// Eight glyph cells, one statement each, so that the compiler writes them
// without a loop around them.
template <std::size_t... Index>
void writeEightCells(Cell* cells, const unsigned char* codes, CellBits look,
                     std::index_sequence<Index...>) {
  (writeCell(cells + Index, look, codes[Index]), ...);
}

// True when the count codes (at least one) are all one code: the C library's
// compare of the codes with themselves one further on.
bool isRun(const unsigned char* codes, std::size_t count) {
  return codes[0] == codes[count - 1] && std::memcmp(codes, codes + 1, count - 1) == 0;
}

#if defined(__SSE2__)
// Sixteen codes at a time in the vector registers every x86-64 processor has:
// a compare tells whether one of them is below 32 (where every code that acts
// lies), and two unpacks widen them to the code bytes of sixteen cells.
static_assert(std::endian::native == std::endian::little);
using Codes = __m128i;

[[gnu::always_inline]] inline Codes loadSixteen(const unsigned char* codes) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(codes));
}

[[gnu::always_inline]] inline bool hasCodeBelow32(Codes codes) {
  const Codes atLeast32 = _mm_cmpeq_epi8(_mm_max_epu8(codes, _mm_set1_epi8(32)), codes);
  return _mm_movemask_epi8(atLeast32) != 0xFFFF;
}

[[gnu::always_inline]] inline void writeSixteenCells(Cell* cells, Codes codes, Codes look) {
  const Codes zero = _mm_setzero_si128();
  const Codes low = _mm_unpacklo_epi8(codes, zero);
  const Codes high = _mm_unpackhi_epi8(codes, zero);
  auto* out = reinterpret_cast<__m128i*>(cells);
  _mm_storeu_si128(out, _mm_or_si128(_mm_unpacklo_epi16(low, zero), look));
  _mm_storeu_si128(out + 1, _mm_or_si128(_mm_unpackhi_epi16(low, zero), look));
  _mm_storeu_si128(out + 2, _mm_or_si128(_mm_unpacklo_epi16(high, zero), look));
  _mm_storeu_si128(out + 3, _mm_or_si128(_mm_unpackhi_epi16(high, zero), look));
}

// As writeGlyphCells below, sixteen codes at a time while none of them is
// below 32; where fewer than sixteen are left, the last sixteen are written
// again with them.
[[gnu::always_inline]] inline std::size_t writeWideGlyphCells(Cell* cells,
                                                              const unsigned char* codes,
                                                              std::size_t limit, CellBits bits) {
  constexpr std::size_t kSixteen = 16;
  const Codes look = _mm_set1_epi32(static_cast<int>(bits));
  std::size_t count = 0;
  for (; count + kSixteen <= limit; count += kSixteen) {
    const Codes sixteen = loadSixteen(codes + count);
    if (hasCodeBelow32(sixteen))
      return count;
    writeSixteenCells(cells + count, sixteen, look);
  }
  if (count < limit) {
    const Codes last = loadSixteen(codes + limit - kSixteen);
    if (hasCodeBelow32(last))
      return count;
    writeSixteenCells(cells + limit - kSixteen, last, look);
  }
  return limit;
}

[[gnu::always_inline]] inline void writeSixteenCopies(Cell* cells, Codes four) {
  auto* out = reinterpret_cast<__m128i*>(cells);
  _mm_storeu_si128(out, four);
  _mm_storeu_si128(out + 1, four);
  _mm_storeu_si128(out + 2, four);
  _mm_storeu_si128(out + 3, four);
}

// count (sixteen at least) copies of the four cells' first, sixteen at a
// time, the last sixteen again with the ones before them where count is not a
// multiple of sixteen.
[[gnu::always_inline]] inline void fillSixteens(Cell* cells, std::size_t count, Codes four) {
  constexpr std::size_t kSixteen = 16;
  for (std::size_t at = 0; at + kSixteen < count; at += kSixteen)
    writeSixteenCopies(cells + at, four);
  writeSixteenCopies(cells + count - kSixteen, four);
}

// True when the count codes (sixteen at least) are all the code given,
// compared sixteen at a time (the last sixteen again with the ones before
// them where count is not a multiple of sixteen).
[[gnu::always_inline]] inline bool isWideRun(const unsigned char* codes, std::size_t count,
                                             unsigned char code) {
  constexpr std::size_t kSixteen = 16;
  const Codes sixteen = _mm_set1_epi8(static_cast<char>(code));
  Codes same = _mm_cmpeq_epi8(loadSixteen(codes + count - kSixteen), sixteen);
  for (std::size_t at = 0; at + kSixteen < count; at += kSixteen)
    same = _mm_and_si128(same, _mm_cmpeq_epi8(loadSixteen(codes + at), sixteen));
  return _mm_movemask_epi8(same) == 0xFFFF;
}
#endif

// Writes the cells of the longest stretch of codes from the first, at most
// limit, in which no code acts, in the look; returns how many it wrote.
// Eight codes at a time while none of them is below 32 (where every code
// that acts lies), then one by one; where fewer than eight are left, the last
// eight are written again with them.
std::size_t writeGlyphCells(Cell* cells, const unsigned char* codes, std::size_t limit, Cell look) {
  look.code = 0;
  const CellBits bits = std::bit_cast<CellBits>(look);
  std::size_t count = 0;
#if defined(__SSE2__)
  if (limit >= 16)
    count = writeWideGlyphCells(cells, codes, limit, bits);
#endif
  constexpr auto kEight = std::make_index_sequence<kWord>();
  for (; count + kWord <= limit && !hasCodeBelow32(loadWord(codes + count)); count += kWord)
    writeEightCells(cells + count, codes + count, bits, kEight);
  if (count < limit && limit - count < kWord && limit >= kWord &&
      !hasCodeBelow32(loadWord(codes + limit - kWord))) {
    writeEightCells(cells + limit - kWord, codes + limit - kWord, bits, kEight);
    return limit;
  }
  for (; count < limit && !actsInsteadOfWritten(codes[count]); ++count)
    writeCell(cells + count, bits, codes[count]);
  return count;
}

// What writeGlyphs wrote: how many cells, and whether they all hold one code.
struct Written {
  std::size_t count;
  bool oneCode;
};

// As writeGlyphCells; a stretch whose inside (all but its first and last
// code) is one run, as a backdrop's row or a box's side, is filled in one go.
Written writeGlyphs(Cell* cells, const unsigned char* codes, std::size_t limit, Cell look) {
  if (limit >= 3 && isRun(codes + 1, limit - 2)) {
    const unsigned char first = codes[0];
    const unsigned char inside = codes[1];
    const unsigned char last = codes[limit - 1];
    if (!actsInsteadOfWritten(first) && !actsInsteadOfWritten(inside) &&
        !actsInsteadOfWritten(last)) {
      look.code = inside;
      fillCells(cells, limit, look);
      cells[0].code = first;
      cells[limit - 1].code = last;
      return {limit, first == inside && last == inside};
    }
  }
  return {writeGlyphCells(cells, codes, limit, look), false};
}

// Writes the longest run of glyphs from the start of the text that fits on
// the cursor's row, all in the current colours; returns how many it wrote.
std::size_t writeGlyphRun(Screen& screen, std::string_view text) {
  if (wrapPending(screen))
    lineEnd(screen);
  const std::size_t room = static_cast<std::size_t>(Screen::kPendingWrapColumn - screen.column);
  const auto* codes = reinterpret_cast<const unsigned char*>(text.data());
  const Written written = writeGlyphs(rowStart(screen, screen.row) + (screen.column - 1), codes,
                                      std::min(room, text.size()),
                                      shownCell(' ', screen.foreground, screen.background));
  screen.markWritten(screen.row);
  if (written.oneCode && written.count == static_cast<std::size_t>(kLastColumn))
    screen.uniformRows |= Screen::rowBit(screen.row);
  screen.column += static_cast<int>(written.count);
  return written.count;
}

// The common texts and runs: they fit in the cells left on the cursor's row,
// and no code of theirs acts. Each of the four printFitting functions below
// does all of its work in one function that calls no other but the scroll
// (every helper is inlined into it, as a screen is made of many such prints
// and their fixed work, not their cells, is most of what they cost), and
// leaves to the general rules whatever is not common.

// The line end of a common line; on rows 24 and 25 it scrolls, out of line.
[[gnu::always_inline]] inline void endFittingLine(Screen& screen) {
  screen.column = 1;
  if (screen.row < kBottomScrollRow)
    ++screen.row;
  else
    scrollToBottomRow(screen);
}

// True when count cells, at least one, are left on the cursor's row (none
// while a wrap is pending): a count of 0 wraps round to the largest size.
[[gnu::always_inline]] inline bool fitsOnRow(int column, std::size_t count) {
  return count - 1 < static_cast<std::size_t>(Screen::kPendingWrapColumn - column);
}

// The look of the cells the current colours write, with no code in it.
[[gnu::always_inline]] inline CellBits lookBits(const Screen& screen) {
  return std::bit_cast<CellBits>(shownCell(0, screen.foreground, screen.background));
}

// The cursor's row is marked written, and uniform when the cells written
// fill it from one code; the cursor moves past them.
[[gnu::always_inline]] inline void markPrinted(Screen& screen, int column, std::size_t count,
                                               bool oneCode) {
  screen.markWritten(screen.row);
  if (oneCode && count == static_cast<std::size_t>(kLastColumn))
    screen.uniformRows |= Screen::rowBit(screen.row);
  screen.column = column + static_cast<int>(count);
}

// count cells (at least one) of the look with the code in it.
[[gnu::always_inline]] inline void fillFitting(Cell* cells, std::size_t count, CellBits bits) {
#if defined(__SSE2__)
  constexpr std::size_t kFour = 4;
  constexpr std::size_t kSixteen = 16;
  const Codes four = _mm_set1_epi32(static_cast<int>(bits));
  if (count >= kSixteen) {
    fillSixteens(cells, count, four);
    return;
  }
  if (count < kFour) {
    for (std::size_t i = 0; i < count; ++i)
      std::memcpy(static_cast<void*>(cells + i), &bits, sizeof bits);
    return;
  }
  for (std::size_t at = 0; at + kFour < count; at += kFour)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(cells + at), four);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(cells + count - kFour), four);
#else
  fillCells(cells, count, std::bit_cast<Cell>(bits));
#endif
}

#if defined(__SSE2__)
// The shortest text taken as one run between two edges: sixteen codes inside.
constexpr std::size_t kShortestFramedRun = 18;
#endif

// The cells of a text that fits (its size checked by the caller), written if
// no code of it acts; false, with every cell written one the general rules
// write the same, if one does.
[[gnu::always_inline]] inline bool writeFitting(Screen& screen, int column, std::string_view text) {
  const std::size_t size = text.size();
  Cell* cells = rowStart(screen, screen.row) + (column - 1);
  const auto* codes = reinterpret_cast<const unsigned char*>(text.data());
  const CellBits bits = lookBits(screen);
  bool oneCode = false;
#if defined(__SSE2__)
  constexpr std::size_t kShortText = 16;
  if (size < kShortText) {
    // A corner, a label: code by code.
    for (std::size_t i = 0; i < size; ++i) {
      if (actsInsteadOfWritten(codes[i]))
        return false;
      writeCell(cells + i, bits, codes[i]);
    }
  } else if (codes[1] != codes[size - 2]) {
    // A document's line: no run inside it.
    if (writeWideGlyphCells(cells, codes, size, bits) != size)
      return false;
  } else {
    // A box's side or a backdrop's row: one run between two edges.
    const unsigned char first = codes[0];
    const unsigned char inside = codes[1];
    const unsigned char last = codes[size - 1];
    if (size < kShortestFramedRun || actsInsteadOfWritten(first) || actsInsteadOfWritten(inside) ||
        actsInsteadOfWritten(last) || !isWideRun(codes + 1, size - 2, inside))
      return false;
    writeCell(cells, bits, first);
    writeCell(cells + size - 1, bits, last);
    oneCode = size == static_cast<std::size_t>(kLastColumn) && first == inside && last == inside;
    fillSixteens(cells + 1, size - 2,
                 _mm_set1_epi32(static_cast<int>(bits | (CellBits{inside} << kCodeShift))));
  }
#else
  const Written written = writeGlyphs(cells, codes, size, std::bit_cast<Cell>(bits));
  if (written.count != size)
    return false;
  oneCode = written.oneCode;
#endif
  markPrinted(screen, column, size, oneCode);
  return true;
}

}  // namespace

[[gnu::noinline]] void scrollToBottomRow(Screen& screen) {
  scrollUp(screen);
  screen.row = kBottomScrollRow;
}

bool lineEnd(Screen& screen) {
  screen.column = 1;
  if (screen.row < kBottomScrollRow) {
    ++screen.row;
    return false;
  }
  scrollToBottomRow(screen);
  return true;
}

bool printFittingText(Screen& screen, std::string_view text) {
  const int column = screen.column;
  return fitsOnRow(column, text.size()) && writeFitting(screen, column, text);
}

bool printFittingLine(Screen& screen, std::string_view text) {
  const int column = screen.column;
  if (!fitsOnRow(column, text.size()) || !writeFitting(screen, column, text))
    return false;
  endFittingLine(screen);
  return true;
}

std::size_t printFittingLinesOnRows(Screen& screen, std::span<const std::string> lines,
                                    int firstRow, int column) {
  std::size_t printed = 0;
  for (const std::string& line : lines) {
    screen.row = firstRow + static_cast<int>(printed);
    screen.column = column;
    if (!fitsOnRow(column, line.size()) || !writeFitting(screen, column, line))
      break;
    endFittingLine(screen);
    ++printed;
  }
  return printed;
}

bool printFittingRun(Screen& screen, std::uint8_t code, std::size_t count) {
  const int column = screen.column;
  if (!fitsOnRow(column, count) || actsInsteadOfWritten(code))
    return false;
  fillFitting(rowStart(screen, screen.row) + (column - 1), count,
              lookBits(screen) | (CellBits{code} << kCodeShift));
  markPrinted(screen, column, count, true);
  return true;
}

bool printFittingLine(Screen& screen, std::uint8_t code, std::size_t count) {
  if (!printFittingRun(screen, code, count))
    return false;
  endFittingLine(screen);
  return true;
}

int printWholeRows(Screen& screen, std::uint8_t code, int lines) {
  if (screen.column != 1 || actsInsteadOfWritten(code) || screen.row >= kBottomScrollRow)
    return 0;
  const int rows = std::min(lines, kBottomScrollRow - screen.row);
  if (rows <= 0)
    return 0;
  fillCells(rowStart(screen, screen.row), static_cast<std::size_t>(rows) * kLastColumn,
            shownCell(code, screen.foreground, screen.background));
  const RowSet filled = Screen::rowBit(screen.row + rows) - Screen::rowBit(screen.row);
  screen.writtenRows |= filled;
  screen.uniformRows |= filled;
  screen.row += rows;
  return rows;
}

bool printFittingLineOnRows(Screen& screen, std::string_view text, int firstRow, int lastRow,
                            int column) {
  screen.row = firstRow;
  screen.column = column;
  if (!fitsOnRow(column, text.size()) || !writeFitting(screen, column, text))
    return false;
  const std::size_t size = text.size();
  const Cell* written = rowStart(screen, firstRow) + (column - 1);
#if defined(__SSE2__)
  const auto* codes = reinterpret_cast<const unsigned char*>(text.data());
  if (size >= kShortestFramedRun && codes[1] == codes[size - 2]) {
    // A box's side: writeFitting took it as one run between two edges, and
    // each row below is written the same way, two cells and a fill.
    const CellBits bits = lookBits(screen);
    const Codes inside =
        _mm_set1_epi32(static_cast<int>(bits | (CellBits{codes[1]} << kCodeShift)));
    for (int row = firstRow + 1; row <= lastRow; ++row) {
      Cell* cells = rowStart(screen, row) + (column - 1);
      writeCell(cells, bits, codes[0]);
      writeCell(cells + size - 1, bits, codes[size - 1]);
      fillSixteens(cells + 1, size - 2, inside);
    }
  } else
#endif
  {
    // Copied by the C library's move, which runs at memory speed (a copy of a
    // size the compiler cannot see may become a byte-by-byte string move).
    for (int row = firstRow + 1; row <= lastRow; ++row)
      std::memmove(static_cast<void*>(rowStart(screen, row) + (column - 1)), written,
                   size * sizeof(Cell));
  }
  const RowSet rows = Screen::rowBit(lastRow + 1) - Screen::rowBit(firstRow);
  screen.writtenRows |= rows;
  if (isUniform(screen, firstRow))
    screen.uniformRows |= rows;
  else
    screen.uniformRows &= ~rows;
  screen.row = lastRow + 1;
  screen.column = 1;
  return true;
}

bool printFittingEdgedLine(Screen& screen, std::uint8_t left, std::uint8_t code, std::size_t count,
                           std::uint8_t right) {
  const int column = screen.column;
  if (count == 0 || !fitsOnRow(column, count + 2) || actsInsteadOfWritten(left) ||
      actsInsteadOfWritten(code) || actsInsteadOfWritten(right))
    return false;
  Cell* cells = rowStart(screen, screen.row) + (column - 1);
  const CellBits bits = lookBits(screen);
  writeCell(cells, bits, left);
  fillFitting(cells + 1, count, bits | (CellBits{code} << kCodeShift));
  writeCell(cells + count + 1, bits, right);
  screen.markWritten(screen.row);
  endFittingLine(screen);
  return true;
}

bool needsLineEndFirst(const Screen& screen, std::size_t length) {
  const int cellsLeft = wrapPending(screen) ? 0 : Screen::kPendingWrapColumn - screen.column;
  return length > 0 && length > static_cast<std::size_t>(cellsLeft) && screen.column != 1;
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
  if (printFittingText(screen, text))
    return 0;
  if (needsLineEndFirst(screen, text.size()))
    lineEnd(screen);
  return printCodes(screen, text);
}

int printRun(Screen& screen, std::uint8_t code, std::size_t count) {
  if (printFittingRun(screen, code, count))
    return 0;
  if (needsLineEndFirst(screen, count))
    lineEnd(screen);
  if (actsInsteadOfWritten(code)) {
    int beeps = 0;
    for (std::size_t i = 0; i < count; ++i)
      beeps += printCode(screen, code);
    return beeps;
  }
  const Cell look = shownCell(code, screen.foreground, screen.background);
  while (count > 0) {
    if (wrapPending(screen))
      lineEnd(screen);
    const std::size_t room = static_cast<std::size_t>(Screen::kPendingWrapColumn - screen.column);
    const std::size_t written = std::min(room, count);
    fillCells(rowStart(screen, screen.row) + (screen.column - 1), written, look);
    screen.markWritten(screen.row);
    if (written == static_cast<std::size_t>(kLastColumn))
      screen.uniformRows |= Screen::rowBit(screen.row);
    screen.column += static_cast<int>(written);
    count -= written;
  }
  return 0;
}

void clearRows(Screen& screen, int firstRow, int lastRow) {
  if (firstRow > lastRow)
    return;
  fillCells(rowStart(screen, firstRow),
            static_cast<std::size_t>(lastRow - firstRow + 1) * kLastColumn, screen.blank());
  const RowSet rows = Screen::rowBit(lastRow + 1) - Screen::rowBit(firstRow);
  screen.writtenRows |= rows;
  screen.uniformRows |= rows;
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
