#include "terminal/attributes.h"

#include <vector>

namespace tarnwick {

namespace {

std::string colourParameter(short colour, int dark, int bright, int indexed) {
  if (colour < 8)
    return std::to_string(dark + colour);
  if (colour < 16)
    return std::to_string(bright + colour - 8);
  return std::to_string(indexed) + ";5;" + std::to_string(colour);
}

// Whether going from one pen to the other must first reset the attributes:
// an attribute or a colour is given up that cannot be turned off alone.
bool needsReset(const std::optional<TerminalPen>& from, const TerminalPen& to) {
  if (!from)
    return true;
  return (from->bold && !to.bold) || (from->blink && !to.blink) || (from->reverse && !to.reverse) ||
         (from->underline && !to.underline) || (from->foreground >= 0 && to.foreground < 0) ||
         (from->background >= 0 && to.background < 0);
}

struct PenChange {
  bool reset;
  bool bold;
  bool blink;
  bool reverse;
  bool underline;
  bool foreground;
  bool background;
};

PenChange changeBetween(const std::optional<TerminalPen>& from, const TerminalPen& to) {
  const bool reset = needsReset(from, to);
  return {reset,
          to.bold && (reset || !from->bold),
          to.blink && (reset || !from->blink),
          to.reverse && (reset || !from->reverse),
          to.underline && (reset || !from->underline),
          to.foreground >= 0 && (reset || from->foreground != to.foreground),
          to.background >= 0 && (reset || from->background != to.background)};
}

// One ESC [ ... m sequence for the whole change.
std::string combinedPenText(const PenChange& change, const TerminalPen& to) {
  std::vector<std::string> parameters;
  if (change.reset)
    parameters.push_back("0");
  if (change.bold)
    parameters.push_back("1");
  if (change.blink)
    parameters.push_back("5");
  if (change.underline)
    parameters.push_back("4");
  if (change.reverse)
    parameters.push_back("7");
  if (change.foreground)
    parameters.push_back(colourParameter(to.foreground, 30, 90, 38));
  if (change.background)
    parameters.push_back(colourParameter(to.background, 40, 100, 48));
  std::string text = "\x1b[";
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    if (i > 0)
      text += ';';
    text += parameters[i];
  }
  return text + "m";
}

// The terminal description's own sequences, one after another.
std::string separatePenText(const PenChange& change, const TerminalPen& to,
                            const TerminalCapabilities& capabilities) {
  std::string text;
  if (change.reset) {
    text += capabilities.resetAttributes;
    if (to.foreground < 0 || to.background < 0)
      text += capabilities.defaultColours;
  }
  if (change.bold)
    text += capabilities.bold;
  if (change.blink)
    text += capabilities.blink;
  if (change.underline)
    text += capabilities.underline;
  if (change.reverse)
    text += capabilities.reverse;
  if (change.foreground && capabilities.foreground)
    text += capabilities.foreground(to.foreground);
  if (change.background && capabilities.background)
    text += capabilities.background(to.background);
  return text;
}

}  // namespace

std::string penText(const std::optional<TerminalPen>& from, const TerminalPen& to,
                    const TerminalCapabilities& capabilities) {
  if (from && *from == to)
    return {};
  const PenChange change = changeBetween(from, to);
  return capabilities.combinedAttributes ? combinedPenText(change, to)
                                         : separatePenText(change, to, capabilities);
}

}  // namespace tarnwick
