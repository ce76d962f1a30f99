// Display: the drawing of the console's screen on the terminal. One object
// holds what drawing needs from show to show: what the terminal can do (its
// capabilities and colour depth), its size, the screen given last, the frame
// composed of it and what the terminal shows, so that a show sends only what
// changed. A show narrows the work in three steps:
//
//  1. Rows the screen marks: the console marks every row it writes in
//     Screen::writtenRows, and no other row is looked at.
//  2. Rows that differ from the kept screen: of the marked rows, only those
//     whose cells differ from the screen given last are taken (a screen
//     painted afresh over the same picture costs nothing), and of each only
//     the span from its first to its last differing cell is composed again.
//     A row the screen notes as one cell in all its columns
//     (Screen::uniformRows) is compared by that cell, and composed as a fill.
//  3. Cells that differ within a row: within those spans, the renderer sends
//     only the cells that differ from what the terminal shows (renderer.h).
//
// When nothing is known of what the terminal shows (the first show, after
// leaving it, after a resize) or the border or the placement changed, the
// whole frame is drawn.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "console/screen.h"
#include "terminal/capabilities.h"
#include "terminal/colours.h"
#include "terminal/frame.h"
#include "terminal/layout.h"
#include "terminal/renderer.h"

namespace tarnwick {

class Display {
 public:
  Display() = default;
  Display(TerminalCapabilities capabilities, ColourDepth depth);

  // The bytes that make the terminal show the screen, where only the rows
  // marked in screen.writtenRows can differ from the screen given last.
  const std::string& show(const Screen& screen);

  // The terminal's size, which may be the one it had: the terminal may show
  // anything now (it was resized, or left and entered again), so the bytes
  // draw the screen given last whole; nothing before the first show.
  const std::string& resize(int rows, int columns);

  // The bytes that give the terminal its own colours and attributes back
  // and clear it in them (leavingText); nothing is known afterwards of what
  // it shows.
  const std::string& leave();

 private:
  void takeChangedCells(const Screen& screen, bool recomposes);
  bool recomposesChanges(int border) const;
  const std::string& drawWhole();
  const std::string& drawChanges();

  TerminalCapabilities capabilities_;
  ColourDepth depth_ = ColourDepth::None;
  CellComposer composer_ = cellComposerAt(ColourDepth::None);
  int rows_ = 0;
  int columns_ = 0;
  ScreenPlacement placement_;
  // The screen given last, and whether one was given. Its uniformRows are the
  // rows known to hold one cell: a row the screen given next holds as one
  // cell too is compared by that cell alone.
  Screen screen_;
  bool given_ = false;
  // The frame composed of screen_, and the border it was composed with.
  TerminalFrame frame_;
  int border_ = -1;
  TerminalOutputState output_;
  // Of the last show: the parts of the frame composed again, those that
  // hold the cells that differ from the kept screen's, and the room they
  // are noted in first, a row's at most each.
  RowSpans covered_;
  std::array<RowSpan, Screen::kRows> spans_{};
  std::string bytes_;
};

}  // namespace tarnwick
