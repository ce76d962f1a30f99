#include "terminal/colours.h"

namespace tarnwick {

namespace {

// Each PC colour as the nearest colour of the 256-colour terminal's fixed
// 6x6x6 cube and grey ramp, so it looks the same in every terminal theme.
constexpr short kFixedCubeColours[16] = {16,  19, 34, 37, 124, 127, 130, 248,
                                         240, 63, 83, 87, 203, 207, 227, 231};

// Each dark PC colour as the ANSI colour of the same name (the PC counts blue
// as 1 and red as 4, ANSI the other way round; brown is ANSI yellow).
constexpr short kAnsiByPcColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr short kBright = 8;
constexpr int kBlue = 1;

// Each dark PC background as attributes on a terminal without colours.
constexpr struct {
  bool reverse;
  bool underline;
} kBackgroundAttributes[8] = {
    {false, false},  // black
    {false, false},  // blue: the bars and the entries, dark as black
    {true, false},   // green: the wallpaper
    {true, false},   // cyan
    {true, true},    // red: the highlight in colour
    {true, true},    // magenta
    {true, true},    // brown: the highlight in monochrome
    {true, false},   // white: the pages
};

short ansiColour(int pcColour) {
  const short dark = kAnsiByPcColour[pcColour & 7];
  return pcColour >= 8 ? static_cast<short>(dark + kBright) : dark;
}

}  // namespace

ColourDepth colourDepthFor(int terminalColours) {
  if (terminalColours >= 256)
    return ColourDepth::TwoHundredFiftySix;
  if (terminalColours >= 16)
    return ColourDepth::Sixteen;
  if (terminalColours >= 8)
    return ColourDepth::Eight;
  return ColourDepth::None;
}

TerminalColour foregroundColour(int pcColour, ColourDepth depth) {
  pcColour &= 15;
  switch (depth) {
    case ColourDepth::TwoHundredFiftySix:
      return {kFixedCubeColours[pcColour], false};
    case ColourDepth::Sixteen:
      return {ansiColour(pcColour), false};
    case ColourDepth::Eight:
      return {kAnsiByPcColour[pcColour & 7], pcColour >= 8};
    case ColourDepth::None:
      break;
  }
  return {0, pcColour >= 8};
}

AttributeLook attributesWithoutColours(int foreground, int background) {
  const auto& shown = kBackgroundAttributes[background & 7];
  return {(foreground & 15) >= kBright, shown.underline || (foreground & 7) == kBlue,
          shown.reverse};
}

short backgroundColour(int pcColour, ColourDepth depth) {
  pcColour &= 15;
  switch (depth) {
    case ColourDepth::TwoHundredFiftySix:
      return kFixedCubeColours[pcColour];
    case ColourDepth::Sixteen:
      return ansiColour(pcColour);
    case ColourDepth::Eight:
      return kAnsiByPcColour[pcColour & 7];
    case ColourDepth::None:
      break;
  }
  return 0;
}

}  // namespace tarnwick
