// The renderer: the bytes that turn what the terminal shows into the next
// frame: only the cells that changed, the cheapest cursor moves, one
// attribute sequence per change of look, UTF-8 glyphs, and the cursor where
// the console's cursor stands.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "terminal/capabilities.h"
#include "terminal/frame.h"
#include "terminal/layout.h"

namespace tarnwick {

// What the terminal shows, as far as the output knows: nothing known means
// the next frame is drawn whole.
struct TerminalOutputState {
  std::optional<TerminalFrame> shown;
  std::optional<TerminalPen> pen;
  std::optional<TerminalPosition> cursor;
  // Per row of shown, the bytes of the glyphs of the cells a clear cannot
  // make (a glyph, or a look an erase does not give); counted again when it
  // does not match shown.
  std::vector<int> solidBytes{};
  // The rooms the ways of drawing a frame are written in (the one drawn
  // last, the other, and a row's other way), kept from frame to frame so
  // that they are made once.
  std::string room{};
  std::string otherRoom{};
  std::string rowRoom{};
};

// Appends to bytes what makes the terminal show next, where only the cells
// in the spans can differ from what it shows (state.shown); no other cell is
// compared or copied. Of the cells in the spans, only those that differ are
// sent; an unchanged frame costs nothing; the attributes are left as the last
// cell needed them. When the terminal shows nothing known or another size,
// the whole frame is drawn. Clearing the screen and drawing the rest is tried
// only then, or when the changes cost more bytes than a clear could.
void renderChanges(const TerminalFrame& next, const RowSpans& spans, TerminalOutputState& state,
                   const TerminalCapabilities& capabilities, std::string& bytes);

// The bytes that give the terminal its own colours and attributes back and
// then clear the screen in them, cursor home, before it is left: a terminal
// without an alternate screen keeps no cell of the program's colours.
std::string leavingText(const TerminalCapabilities& capabilities);

}  // namespace tarnwick
