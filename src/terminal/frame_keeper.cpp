/*
 * Keeps the screen given last and the frame composed of it, so that a later show works only on
 * rows that differ. A show first copies those rows into the kept screen; draw then composes the
 * whole frame or just those rows, and renders the terminal rows covered. A redraw passes no
 * changed rows, so it gets a whole frame only when composesWhole asks for one, as it does once
 * state.shown is false.
 */
#include "terminal/frame_keeper.h"

#include <cstring>
#include <type_traits>

namespace tarnwick {

std::string FrameKeeper::show(const Screen& screen, int rows, int columns, ColourDepth depth,
                              TerminalOutputState& state,
                              const TerminalCapabilities& capabilities) {
  const RowSet changed = takeChangedRows(screen);
  given_ = true;
  return draw(changed, rows, columns, depth, state, capabilities);
}

std::string FrameKeeper::redraw(int rows, int columns, ColourDepth depth,
                                TerminalOutputState& state,
                                const TerminalCapabilities& capabilities) {
  if (!given_)
    return {};
  return draw(0, rows, columns, depth, state, capabilities);
}

// Copies in the rows marked written that differ from the screen given last (a
// screen painted afresh over the same picture changes none), and the rest of
// the screen's state; returns the rows copied.
RowSet FrameKeeper::takeChangedRows(const Screen& screen) {
  static_assert(sizeof(Cell) == 4 && std::has_unique_object_representations_v<Cell>,
                "cells compare as bytes");
  constexpr std::size_t kRowBytes = sizeof(Cell) * Screen::kColumns;
  RowSet changed = 0;
  for (int row = 1; row <= Screen::kRows; ++row) {
    // An unmarked row is skipped uncompared, even if it differs. With rows 3 and 5 marked and only
    // 5 different, the result is rowBit(5) alone.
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

std::string FrameKeeper::draw(RowSet changedRows, int rows, int columns, ColourDepth depth,
                              TerminalOutputState& state,
                              const TerminalCapabilities& capabilities) {
  if (rows <= 0 || columns <= 0)
    return {};
  covered_.clear();
  if (composesWhole(rows, columns, depth, state)) {
    frame_ = composeFrame(screen_, rows, columns, depth);
    // Border, depth and fit are noted with the frame they belong to, for composesWhole to test at
    // the next draw.
    border_ = screen_.border;
    depth_ = depth;
    fits_ = placeScreen(rows, columns).fits;
    for (int row = 0; row < rows; ++row)
      covered_.push_back(row);
  } else {
    recomposeRows(frame_, screen_, changedRows, depth, covered_);
  }
  return renderRows(frame_, covered_, state, capabilities);
}

bool FrameKeeper::composesWhole(int rows, int columns, ColourDepth depth,
                                const TerminalOutputState& state) const {
  // A frame that does not fit holds no screen rows to recompose, and cells left alone would keep
  // pens of the old border or depth.
  return !state.shown || !fits_ || frame_.rows != rows || frame_.columns != columns ||
         border_ != screen_.border || depth_ != depth;
}

}  // namespace tarnwick
