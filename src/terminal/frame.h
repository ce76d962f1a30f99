// Frame composition: the whole terminal as a frame of cells in the
// terminal's own terms (glyphs and pens), composed from the console's screen
// centred in its border, or the request to enlarge a terminal too small.
#pragma once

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
  bool underline = false;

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
// eight-colour terminal, and attributes alone without colours.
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

}  // namespace tarnwick
