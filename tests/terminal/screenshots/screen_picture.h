// ScreenPicture: a terminal's screen as an SVG picture, cell by cell in the
// glyphs and colours the terminal shows (xterm's palette), with the cursor
// where it stands. The README's screenshots are drawn with it.
#pragma once

#include <string>
#include <vector>

#include "terminal/pty_session.h"

namespace tarnwick::pty {

struct ShownScreen {
  int rows = 25;
  int columns = 80;
  std::vector<ShownCell> cells;  // row by row, rows * columns of them
  int cursorRow = 1;             // counted from 1
  int cursorColumn = 1;
  bool cursorVisible = false;

  const ShownCell& at(int row, int column) const {
    return cells[static_cast<std::size_t>((row - 1) * columns + column - 1)];
  }
};

// What the session's terminal shows now.
ShownScreen shownScreen(const PtySession& session);

// A colour as the ShownCell gives it (a palette number, 0x1000000 | RGB, or
// kDefaultColour) in xterm's default colours, as "#rrggbb".
std::string colourValue(int colour, bool foreground);

// The SVG picture of the screen.
std::string screenPicture(const ShownScreen& screen);

}  // namespace tarnwick::pty
