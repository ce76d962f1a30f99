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
