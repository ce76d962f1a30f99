// Frame composition: the whole terminal as a frame of cells in the
// terminal's own terms (glyphs and pens), composed from the console's screen
// centred in its border, or the request to enlarge a terminal too small.
#pragma once

#include <array>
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

  // Kept inline also where code is optimised for size: the renderer compares
  // pens for every cell it draws.
  [[gnu::always_inline]] bool operator==(const TerminalPen&) const = default;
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

// The part of a terminal row (from 0) whose cells may differ from what the
// terminal shows: columns first to end - 1, from 0.
struct RowSpan {
  int row = 0;
  int first = 0;
  int end = 0;

  bool operator==(const RowSpan&) const = default;
};
using RowSpans = std::vector<RowSpan>;

// A screen row's cells in columns first to end - 1 (from 1). A uniform span
// lies in a row that holds one cell in all its columns: the span is composed
// as a fill of that cell.
struct ScreenSpan {
  int row = 0;
  int first = 0;
  int end = 0;
  bool uniform = false;
};

// What composing cells at one colour depth looks up: the pen of every look
// a cell can have and the glyph of every code, in tables made once.
struct CellComposer {
  const std::array<TerminalPen, 256>* pens = nullptr;
  const std::array<char32_t, 256>* glyphs = nullptr;
};
CellComposer cellComposerAt(ColourDepth depth);

// Composes again, in a frame that composeFrame made of a screen in this
// placement, border and colour depth, the cells of one span of the screen,
// and returns the part of the terminal row they cover.
RowSpan recomposeSpan(TerminalFrame& frame, const ScreenPlacement& placement, const Screen& screen,
                      const ScreenSpan& span, const CellComposer& composer);

}  // namespace tarnwick
