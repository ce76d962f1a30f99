#include "terminal/display.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarnwick {

namespace {

static_assert(sizeof(Cell) == 4 && std::has_unique_object_representations_v<Cell>,
              "cells compare as bytes");
constexpr std::size_t kRowBytes = sizeof(Cell) * Screen::kColumns;

// Cells as numbers, to compare one, two or four at a time.
std::uint32_t cellBits(const Cell* cell) {
  std::uint32_t bits;
  std::memcpy(&bits, cell, sizeof bits);
  return bits;
}

std::uint64_t cellPair(const Cell* cells) {
  std::uint64_t pair;
  std::memcpy(&pair, cells, sizeof pair);
  return pair;
}

static_assert(Screen::kColumns % 4 == 0, "rows compare four cells at a time");

// Which of the four cells from a column are the same in two rows: bit i for
// the column + i.
constexpr unsigned kFourSame = 0xF;

// Inlined where it is called: at -Os the compiler would rather call it, at
// twice its cost.
[[gnu::always_inline]] inline unsigned sameOfFour(const Cell* a, const Cell* b, int column) {
#if defined(__SSE2__)
  const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + column));
  const __m128i other = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + column));
  return static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(four, other))));
#else
  unsigned same = 0;
  for (int i = 0; i < 4; ++i)
    same |= (cellBits(a + column + i) == cellBits(b + column + i) ? 1u : 0u) << i;
  return same;
#endif
}

// The column (from 0) of the first cell from a column of four on that
// differs, in rows known to differ there.
int firstDifferenceFrom(const Cell* a, const Cell* b, int column) {
  unsigned same = sameOfFour(a, b, column);
  while (same == kFourSame) {
    column += 4;
    same = sameOfFour(a, b, column);
  }
  return column + std::countr_one(same);
}

// The column of the last cell that differs, in rows known to differ.
int lastDifference(const Cell* a, const Cell* b) {
  int column = Screen::kColumns - 4;
  unsigned same = sameOfFour(a, b, column);
  while (same == kFourSame) {
    column -= 4;
    same = sameOfFour(a, b, column);
  }
  return column + 3 - std::countl_one(same << 28);
}

// The column of the last cell that differs, from the first: most often the
// end of a short run of differing cells that starts there (the digits of a
// number), when the cells after it are all the same; else found from the
// row's end.
int lastDifferenceFrom(const Cell* a, const Cell* b, int first) {
  const int next = first + 1;
  if (next + 4 <= Screen::kColumns) {
    const unsigned same = sameOfFour(a, b, next);
    if (same != 0) {
      const int end = next + std::countr_zero(same);
      const std::size_t rest = sizeof(Cell) * static_cast<std::size_t>(Screen::kColumns - end);
      if (std::memcmp(a + end, b + end, rest) == 0)
        return end - 1;
    }
  }
  return lastDifference(a, b);
}

// The columns (from 0) of the first and the last cell that differ between
// two rows; first is kColumns when none does. A row printed afresh most
// often differs, if at all, near its start (a line's number, a bar's edge):
// its first cells are compared four at a time, the rest at once.
struct Difference {
  int first = Screen::kColumns;
  int last = -1;
};

Difference differenceBetween(const Cell* a, const Cell* b) {
  constexpr int kNear = 16;
  for (int column = 0; column < kNear; column += 4) {
    const unsigned same = sameOfFour(a, b, column);
    if (same != kFourSame) {
      const int first = column + std::countr_one(same);
      return {first, lastDifferenceFrom(a, b, first)};
    }
  }
  if (std::memcmp(a + kNear, b + kNear, kRowBytes - sizeof(Cell) * kNear) == 0)
    return {};
  const int first = firstDifferenceFrom(a, b, kNear);
  return {first, lastDifferenceFrom(a, b, first)};
}

// The first and the last cell of a row that differ from one cell.
Difference differenceFromCell(const Cell* row, std::uint32_t cell) {
  const std::uint64_t two = (std::uint64_t{cell} << 32) | cell;
  Difference difference;
  int first = 0;
  while (first < Screen::kColumns && cellPair(row + first) == two)
    first += 2;
  if (first == Screen::kColumns)
    return difference;
  difference.first = cellBits(row + first) == cell ? first + 1 : first;
  int last = Screen::kColumns - 2;
  while (cellPair(row + last) == two)
    last -= 2;
  difference.last = cellBits(row + last + 1) == cell ? last : last + 1;
  return difference;
}

// The cells of a row that differ from the kept row's. A row known to hold
// one cell is compared by that cell: with a kept row of one cell too, at
// once.
Difference rowDifference(const Cell* row, const Cell* kept, bool rowUniform, bool keptUniform) {
  if (rowUniform) {
    if (keptUniform)
      return cellBits(row) == cellBits(kept) ? Difference{} : Difference{0, Screen::kColumns - 1};
    return differenceFromCell(kept, cellBits(row));
  }
  if (keptUniform)
    return differenceFromCell(row, cellBits(kept));
  return differenceBetween(row, kept);
}

// Copies a row's cells in columns first to last (from 0), in the eights
// that hold them: the cells around them are the same in both rows already.
static_assert(Screen::kColumns % 8 == 0, "rows copy eight cells at a time");

void copyCells(Cell* to, const Cell* from, int first, int last) {
  for (int eight = first & ~7; eight <= last; eight += 8) {
#if defined(__SSE2__)
    const auto* cells = reinterpret_cast<const __m128i*>(from + eight);
    auto* kept = reinterpret_cast<__m128i*>(to + eight);
    const __m128i low = _mm_loadu_si128(cells);
    const __m128i high = _mm_loadu_si128(cells + 1);
    _mm_storeu_si128(kept, low);
    _mm_storeu_si128(kept + 1, high);
#else
    std::memcpy(to + eight, from + eight, 8 * sizeof(Cell));
#endif
  }
}

}  // namespace

Display::Display(TerminalCapabilities capabilities, ColourDepth depth)
    : capabilities_(std::move(capabilities)), depth_(depth), composer_(cellComposerAt(depth)) {}

const std::string& Display::show(const Screen& screen) {
  const bool recomposes = recomposesChanges(screen.border);
  takeChangedCells(screen, recomposes);
  given_ = true;
  return recomposes ? drawChanges() : drawWhole();
}

const std::string& Display::resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  placement_ = placeScreen(rows, columns);
  output_ = {};
  if (!given_) {
    bytes_.clear();
    return bytes_;
  }
  return drawWhole();
}

const std::string& Display::leave() {
  output_ = {};
  bytes_ = leavingText(capabilities_);
  return bytes_;
}

// Copies in the rows marked written that differ from the screen given last,
// and the rest of the screen's state. When the frame kept is composed again
// rather than afresh, the cells that differ are composed in it at once, and
// the parts of the frame they cover noted.
void Display::takeChangedCells(const Screen& screen, bool recomposes) {
  std::size_t count = 0;
  const RowSet written = screen.writtenRows & Screen::kEveryRow;
  for (RowSet rows = written; rows != 0; rows &= rows - 1) {
    const int row = std::countr_zero(rows) + 1;
    const RowSet bit = Screen::rowBit(row);
    const Cell* from = screen.rowCells(row);
    const bool uniform = (screen.uniformRows & bit) != 0;
    const Difference difference =
        rowDifference(from, screen_.rowCells(row), uniform, (screen_.uniformRows & bit) != 0);
    if (difference.first > difference.last)
      continue;
    // The cells outside the span are the same already.
    copyCells(screen_.cells.data() + (from - screen.rowCells(1)), from, difference.first,
              difference.last);
    if (recomposes) {
      spans_[count++] =
          recomposeSpan(frame_, placement_, screen_,
                        {row, difference.first + 1, difference.last + 2, uniform}, composer_);
    }
  }
  covered_.assign(spans_.begin(), spans_.begin() + static_cast<std::ptrdiff_t>(count));
  screen_.uniformRows = (screen_.uniformRows & ~written) | (screen.uniformRows & written);
  screen_.row = screen.row;
  screen_.column = screen.column;
  screen_.foreground = screen.foreground;
  screen_.background = screen.background;
  screen_.border = screen.border;
}

const std::string& Display::drawWhole() {
  bytes_.clear();
  if (rows_ <= 0 || columns_ <= 0)
    return bytes_;
  frame_ = composeFrame(screen_, rows_, columns_, depth_);
  border_ = screen_.border;
  covered_.clear();
  for (int row = 0; row < rows_; ++row)
    covered_.push_back({row, 0, columns_});
  renderChanges(frame_, covered_, output_, capabilities_, bytes_);
  return bytes_;
}

const std::string& Display::drawChanges() {
  bytes_.clear();
  frame_.cursor = cursorPosition(placement_, screen_.row, screen_.column);
  renderChanges(frame_, covered_, output_, capabilities_, bytes_);
  return bytes_;
}

// The frame kept is composed again, span by span, when the terminal shows
// it: it shows nothing known (the first show, after leaving or a resize), a
// frame of another size, or one with another border, and the frame is
// composed afresh; a frame that holds the request to enlarge the terminal
// has no rows of the screen to compose again.
bool Display::recomposesChanges(int border) const {
  return output_.shown && placement_.fits && frame_.rows == rows_ && frame_.columns == columns_ &&
         border_ == border;
}

}  // namespace tarnwick
