#include "terminal/display.h"

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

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

bool sameFour(const Cell* a, const Cell* b) {
  return ((cellPair(a) ^ cellPair(b)) | (cellPair(a + 2) ^ cellPair(b + 2))) == 0;
}

static_assert(Screen::kColumns % 4 == 0, "rows compare four cells at a time");

// The columns (from 0) of the first and the last cell that differ between
// two rows known to differ.
int firstDifference(const Cell* a, const Cell* b) {
  int column = 0;
  while (cellPair(a + column) == cellPair(b + column))
    column += 2;
  return cellBits(a + column) == cellBits(b + column) ? column + 1 : column;
}

int lastDifference(const Cell* a, const Cell* b) {
  int column = Screen::kColumns - 4;
  while (sameFour(a + column, b + column))
    column -= 4;
  column += 3;
  while (cellBits(a + column) == cellBits(b + column))
    --column;
  return column;
}

// The column of the last cell that differs, from the first: most often the
// end of a short run of differing cells that starts there, when the cells
// after it are all the same; else found from the row's end.
int lastDifferenceFrom(const Cell* a, const Cell* b, int first) {
  constexpr int kShortRun = 8;
  int end = first + 1;
  while (end < Screen::kColumns && cellBits(a + end) != cellBits(b + end)) {
    if (++end - first > kShortRun)
      return lastDifference(a, b);
  }
  const std::size_t rest = sizeof(Cell) * static_cast<std::size_t>(Screen::kColumns - end);
  if (rest == 0 || std::memcmp(a + end, b + end, rest) == 0)
    return end - 1;
  return lastDifference(a, b);
}

// Copies cells: a few, most often, cell by cell without a call; many at
// once.
void copyCells(Cell* to, const Cell* from, int count) {
  constexpr int kFew = 8;
  if (count > kFew) {
    std::memcpy(to, from, sizeof(Cell) * static_cast<std::size_t>(count));
    return;
  }
  for (int i = 0; i < count; ++i)
    to[i] = from[i];
}

}  // namespace

Display::Display(TerminalCapabilities capabilities, ColourDepth depth)
    : capabilities_(std::move(capabilities)), depth_(depth) {}

const std::string& Display::show(const Screen& screen) {
  takeChangedCells(screen);
  given_ = true;
  return draw();
}

const std::string& Display::resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  output_ = {};
  changed_.clear();
  if (!given_) {
    bytes_.clear();
    return bytes_;
  }
  return draw();
}

const std::string& Display::leave() {
  output_ = {};
  bytes_ = leavingText(capabilities_);
  return bytes_;
}

// Copies in the rows marked written that differ from the screen given last,
// noting which of their cells differ, and the rest of the screen's state.
void Display::takeChangedCells(const Screen& screen) {
  changed_.clear();
  for (int row = 1; row <= Screen::kRows; ++row) {
    const Cell* from = screen.rowCells(row);
    const Cell* kept = screen_.rowCells(row);
    if ((screen.writtenRows & Screen::rowBit(row)) == 0 || std::memcmp(from, kept, kRowBytes) == 0)
      continue;
    // The cells outside the span are the same already.
    const int first = firstDifference(from, kept);
    const int last = lastDifferenceFrom(from, kept, first);
    changed_.push_back({row, first + 1, last + 2});
    copyCells(&screen_.at(row, first + 1), from + first, last + 1 - first);
  }
  screen_.row = screen.row;
  screen_.column = screen.column;
  screen_.foreground = screen.foreground;
  screen_.background = screen.background;
  screen_.border = screen.border;
}

const std::string& Display::draw() {
  bytes_.clear();
  if (rows_ <= 0 || columns_ <= 0)
    return bytes_;
  covered_.clear();
  if (composesWhole()) {
    frame_ = composeFrame(screen_, rows_, columns_, depth_);
    border_ = screen_.border;
    for (int row = 0; row < rows_; ++row)
      covered_.push_back({row, 0, columns_});
  } else {
    recomposeSpans(frame_, screen_, changed_, depth_, covered_);
    frame_.cursor = cursorPosition(placeScreen(rows_, columns_), screen_.row, screen_.column);
  }
  renderChanges(frame_, covered_, output_, capabilities_, bytes_);
  return bytes_;
}

// The frame kept is composed afresh when the terminal shows nothing known or
// the border changed; a frame that holds the request to enlarge the terminal
// has no rows of the screen to compose again.
bool Display::composesWhole() const {
  return !output_.shown || !placeScreen(rows_, columns_).fits || frame_.rows != rows_ ||
         frame_.columns != columns_ || border_ != screen_.border;
}

}  // namespace tarnwick
