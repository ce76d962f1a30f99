// What a terminal can do, as the bytes it takes: plain data, filled from the
// terminal's description (terminfo.h) or written out by hand in tests, so that
// the renderer never needs the terminal database.
#pragma once

#include <functional>
#include <string>

namespace tarnwick {

// A parameterised capability is a function (empty when the terminal lacks
// it); positions and counts are counted from 0 and in cells.
struct TerminalCapabilities {
  using Count = std::function<std::string(int)>;
  using Address = std::function<std::string(int row, int column)>;
  Address cursorAddress;  // always there
  Count cursorRight, cursorLeft, cursorUp, cursorDown;
  std::string cursorRightOne, cursorLeftOne, carriageReturn;
  std::string clearScreen;     // also puts the cursor home
  std::string clearToLineEnd;  // leaves the cursor where it stands
  std::string resetAttributes;
  std::string defaultColours;
  std::string bold, blink, reverse;
  std::string underline;  // the description's underline, or its bold without one
  std::function<std::string(short)> foreground, background;
  // The attribute and colour sequences are the standard ESC [ ... m forms of
  // a 256-colour terminal: each change of look goes as one combined sequence.
  bool combinedAttributes = false;
  // Erasing fills with the current background rather than the default one.
  bool erasesInColour = false;
  // Writing the bottom right cell scrolls the screen, unless automatic
  // margins are turned off around it. Without that, the cell is written
  // one column to its left and pushed into place by inserting the cell that
  // belongs there in front of it: by one inserted blank (ich1, or ich of
  // one), or in insert mode (smir, rmir).
  bool lastCellScrolls = false;
  std::string automaticMarginsOff, automaticMarginsOn;
  std::string insertBlank;
  std::string insertModeOn, insertModeOff;
};

}  // namespace tarnwick
