#include "terminal/display.h"

#include <cstring>
#include <type_traits>
#include <utility>

namespace tarnwick {

Display::Display(TerminalCapabilities capabilities, ColourDepth depth)
    : capabilities_(std::move(capabilities)), depth_(depth) {}

const std::string& Display::show(const Screen& screen) {
  const RowSet changed = takeChangedRows(screen);
  given_ = true;
  return draw(changed);
}

const std::string& Display::resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  output_ = {};
  if (!given_) {
    bytes_.clear();
    return bytes_;
  }
  return draw(0);
}

const std::string& Display::leave() {
  output_ = {};
  bytes_ = leavingText(capabilities_);
  return bytes_;
}

// Copies in the rows marked written that differ from the screen given last,
// and the rest of the screen's state; returns the rows copied.
RowSet Display::takeChangedRows(const Screen& screen) {
  static_assert(sizeof(Cell) == 4 && std::has_unique_object_representations_v<Cell>,
                "cells compare as bytes");
  constexpr std::size_t kRowBytes = sizeof(Cell) * Screen::kColumns;
  RowSet changed = 0;
  for (int row = 1; row <= Screen::kRows; ++row) {
    if ((screen.writtenRows & Screen::rowBit(row)) == 0 ||
        std::memcmp(screen.rowCells(row), screen_.rowCells(row), kRowBytes) == 0) {
      continue;
    }
    std::memcpy(&screen_.at(row, 1), screen.rowCells(row), kRowBytes);
    changed |= Screen::rowBit(row);
  }
  screen_.row = screen.row;
  screen_.column = screen.column;
  screen_.foreground = screen.foreground;
  screen_.background = screen.background;
  screen_.border = screen.border;
  return changed;
}

const std::string& Display::draw(RowSet changedRows) {
  bytes_.clear();
  if (rows_ <= 0 || columns_ <= 0)
    return bytes_;
  covered_.clear();
  if (composesWhole()) {
    frame_ = composeFrame(screen_, rows_, columns_, depth_);
    border_ = screen_.border;
    for (int row = 0; row < rows_; ++row)
      covered_.push_back(row);
  } else {
    recomposeRows(frame_, screen_, changedRows, depth_, covered_);
  }
  bytes_ = renderRows(frame_, covered_, output_, capabilities_);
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
