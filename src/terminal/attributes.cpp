#include "terminal/attributes.h"

#include <charconv>

namespace tarnwick {

namespace {

void appendDecimal(std::string& text, int number) {
  char digits[12];
  const char* end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  text.append(digits, static_cast<std::size_t>(end - digits));
}

void appendColourParameter(std::string& text, short colour, int dark, int bright, int indexed) {
  if (colour < 8) {
    appendDecimal(text, dark + colour);
  } else if (colour < 16) {
    appendDecimal(text, bright + colour - 8);
  } else {
    appendDecimal(text, indexed);
    text += ";5;";
    appendDecimal(text, colour);
  }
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
  std::string text = "\x1b[";
  const auto separate = [&text] {
    if (text.size() > 2)
      text += ';';
  };
  const auto add = [&](bool wanted, char parameter) {
    if (wanted) {
      separate();
      text += parameter;
    }
  };
  add(change.reset, '0');
  add(change.bold, '1');
  add(change.blink, '5');
  add(change.underline, '4');
  add(change.reverse, '7');
  if (change.foreground) {
    separate();
    appendColourParameter(text, to.foreground, 30, 90, 38);
  }
  if (change.background) {
    separate();
    appendColourParameter(text, to.background, 40, 100, 48);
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
