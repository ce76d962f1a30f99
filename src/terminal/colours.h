// The sixteen PC colours in a terminal: which terminal colour and attributes
// show each one, for terminals of 256, 16 or 8 colours (or none). The
// terminal's own palette is never redefined.
#pragma once

#include <cstdint>

namespace tarnwick {

enum class ColourDepth { None, Eight, Sixteen, TwoHundredFiftySix };

// The depth the terminal offers, from the number of colours it reports.
ColourDepth colourDepthFor(int terminalColours);

// How one PC colour shows: the terminal's colour number, and whether it needs
// the bold attribute (bright foregrounds on an eight-colour terminal).
struct TerminalColour {
  short number = 0;
  bool bold = false;

  bool operator==(const TerminalColour&) const = default;
};

// A PC colour 0-15 as a foreground.
TerminalColour foregroundColour(int pcColour, ColourDepth depth);
// A PC colour 0-15 as a background (the border may be bright); on an
// eight-colour terminal a bright background shows as its dark form.
short backgroundColour(int pcColour, ColourDepth depth);

// How a PC foreground and background show on a terminal without colours (or
// with fewer than eight): by attributes alone, chosen so that the looks the
// shell puts side by side stay apart. The screen's own colours and a black
// background are plain, a light background is reversed, and red, magenta
// and brown (the backgrounds of the highlighted entry in colour and in
// monochrome) are reversed and underlined; a bright foreground is bold, and
// a blue one underlined, as the PC's monochrome display shows blue.
struct AttributeLook {
  bool bold = false;
  bool underline = false;
  bool reverse = false;

  bool operator==(const AttributeLook&) const = default;
};
AttributeLook attributesWithoutColours(int foreground, int background);

}  // namespace tarnwick
