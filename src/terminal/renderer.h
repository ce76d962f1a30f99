// The terminal's own output: the whole terminal as a frame of cells, and the
// bytes that turn what it shows into the next frame: only the cells that
// changed, the cheapest cursor moves, one attribute sequence per change of
// look, UTF-8 glyphs, and the cursor where the console's cursor stands.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/screen.h"
#include "terminal/colours.h"
#include "terminal/layout.h"

namespace tarnwick {

// How a cell looks in the terminal's own terms. A colour of -1 is the
// terminal's own (default) colour.
struct TerminalPen {
  short foreground = -1;
  short background = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;

  bool operator==(const TerminalPen&) const = default;
};

struct TerminalCell {
  char32_t glyph = U' ';
  TerminalPen pen;

  bool operator==(const TerminalCell&) const = default;
};

// Everything the terminal shows: each cell, row by row from 0, and where the
// cursor stands.
struct TerminalFrame {
  int rows = 0;
  int columns = 0;
  std::vector<TerminalCell> cells;
  TerminalPosition cursor;

  const TerminalCell& at(int row, int column) const { return cells[index(row, column)]; }
  TerminalCell& at(int row, int column) { return cells[index(row, column)]; }

 private:
  std::size_t index(int row, int column) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
           static_cast<std::size_t>(column);
  }
};

// The pen of a PC foreground (0-15), background (0-15) and blink at a colour
// depth: the nearest fixed colours, bright foregrounds by bold on an
// eight-colour terminal, and reverse for a coloured background without
// colours.
TerminalPen penFor(int foreground, int background, bool blink, ColourDepth depth);

// The frame of the console's screen in a terminal of this size: the screen
// centred with its border colour around, or the request to enlarge the
// terminal in the terminal's own colours.
TerminalFrame composeFrame(const Screen& screen, int rows, int columns, ColourDepth depth);

// Terminal rows, counted from 0.
using FrameRows = std::vector<int>;

// Composes again, in a frame that composeFrame made of a screen in the same
// placement, border and colour depth, the screen rows marked in rows and the
// cursor; the terminal rows they cover are appended to covered.
void recomposeRows(TerminalFrame& frame, const Screen& screen, RowSet rows, ColourDepth depth,
                   FrameRows& covered);

// What the terminal can do, as the bytes it takes. A parameterised
// capability is a function (empty when the terminal lacks it); positions and
// counts are counted from 0 and in cells.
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
  std::function<std::string(short)> foreground, background;
  // The attribute and colour sequences are the standard ESC [ ... m forms of
  // a 256-colour terminal: each change of look goes as one combined sequence.
  bool combinedAttributes = false;
  // Erasing fills with the current background rather than the default one.
  bool erasesInColour = false;
  // Writing the bottom right cell scrolls the screen, unless automatic
  // margins are turned off around it.
  bool lastCellScrolls = false;
  std::string automaticMarginsOff, automaticMarginsOn;
};

// The capabilities of the terminal description loaded from the terminal
// database (the current one).
TerminalCapabilities capabilitiesFromTerminfo();

// What the terminal shows, as far as the output knows: nothing known means
// the next frame is drawn whole.
struct TerminalOutputState {
  std::optional<TerminalFrame> shown;
  std::optional<TerminalPen> pen;
  std::optional<TerminalPosition> cursor;
  // Per row of shown, the cells a clear cannot make (a glyph, or a look an
  // erase does not give); counted again when it does not match shown.
  std::vector<int> solidCells{};
};

// The bytes that make the terminal show next, with the state they leave. An
// unchanged frame costs nothing; the attributes are left as the last cell
// needed them. Clearing the screen and drawing the rest is tried only when
// nothing is known of what the terminal shows, or when the changes cost more
// bytes than a clear could.
std::string renderFrame(TerminalFrame next, TerminalOutputState& state,
                        const TerminalCapabilities& capabilities);

// renderFrame for a frame of which only these rows can differ from what the
// terminal shows; the other rows are neither compared nor copied. When the
// terminal shows nothing known or another size, the whole frame is drawn.
std::string renderRows(const TerminalFrame& next, const FrameRows& rows, TerminalOutputState& state,
                       const TerminalCapabilities& capabilities);

// The screen and the frame a terminal is given from show to show: a show
// composes and draws only the screen rows marked written that now differ
// from the screen given last, and the whole frame when the terminal's size,
// the border or the colour depth changed or nothing is known of what the
// terminal shows.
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

// The bytes that give the terminal its own colours and attributes back and
// then clear the screen in them, cursor home, before it is left: a terminal
// without an alternate screen keeps no cell of the program's colours.
std::string leavingText(const TerminalCapabilities& capabilities);
// The same, with the state they leave: nothing is known of what it shows.
std::string resetForLeaving(TerminalOutputState& state, const TerminalCapabilities& capabilities);

// The UTF-8 form of a glyph.
void appendUtf8(std::string& bytes, char32_t glyph);

}  // namespace tarnwick
