// The screen and the frame a terminal is given from show to show, so that a
// show composes and draws only what changed since the last.
#pragma once

#include <string>

#include "console/screen.h"
#include "terminal/capabilities.h"
#include "terminal/colours.h"
#include "terminal/frame.h"
#include "terminal/renderer.h"

namespace tarnwick {

// A show composes and draws only the screen rows marked written that now
// differ from the screen given last, and the whole frame when the terminal's
// size, the border or the colour depth changed or nothing is known of what
// the terminal shows.
class FrameKeeper {
 public:
  // The bytes that make the terminal show the screen, where only the rows
  // marked in screen.writtenRows can differ from the screen given last.
  std::string show(const Screen& screen, int rows, int columns, ColourDepth depth,
                   TerminalOutputState& state, const TerminalCapabilities& capabilities);
  // The bytes that draw the screen given last once more, for a terminal that
  // may show anything (state forgotten); nothing before the first show.
  std::string redraw(int rows, int columns, ColourDepth depth, TerminalOutputState& state,
                     const TerminalCapabilities& capabilities);

 private:
  RowSet takeChangedRows(const Screen& screen);
  std::string draw(RowSet changedRows, int rows, int columns, ColourDepth depth,
                   TerminalOutputState& state, const TerminalCapabilities& capabilities);
  bool composesWhole(int rows, int columns, ColourDepth depth,
                     const TerminalOutputState& state) const;

  Screen screen_;
  bool given_ = false;
  TerminalFrame frame_;
  int border_ = -1;
  ColourDepth depth_ = ColourDepth::None;
  bool fits_ = false;
  FrameRows covered_;
};

}  // namespace tarnwick
