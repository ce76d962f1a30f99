// Where the 80 x 25 screen stands in a terminal of any size: centred, with the
// border colour around it, or not at all in a terminal too small for it (a
// one-line request to enlarge the terminal shows instead).
#pragma once

#include <string>

namespace tarnwick {

// A terminal's size in cells.
struct TerminalSize {
  int rows = 0;
  int columns = 0;
};

struct ScreenPlacement {
  bool fits = false;
  int top = 0;   // the terminal row (from 0) of the screen's row 1
  int left = 0;  // the terminal column (from 0) of the screen's column 1
};

ScreenPlacement placeScreen(int terminalRows, int terminalColumns);

// The request shown in a terminal that is too small, one line cut to its
// width: the shell waits, and goes on once the terminal is large enough.
std::string enlargeRequest(int terminalRows, int terminalColumns);

// The terminal position (from 0) of the console's cursor: while a wrap is
// pending (column 81) the visible cursor stays in column 80.
struct TerminalPosition {
  int row = 0;
  int column = 0;
};
TerminalPosition cursorPosition(const ScreenPlacement& placement, int row, int column);

}  // namespace tarnwick
