/*
 * Works out what differs between two pens and turns that difference into terminal bytes. The
 * public functions return nothing for equal pens; otherwise changeBetween makes a PenChange, which
 * is spelled either as one combined sequence or from the description's own strings. Both spellings
 * put the reset first, since it wipes whatever was set before it. No state is kept here, so the
 * caller must pass the pen the terminal really has.
 */
#include "terminal/attributes.h"

#include <charconv>

namespace tarnwick {

namespace {

// The numbers of a pen, below 1000 but for colours out of any table.
char* writeDecimal(char* out, int number) {
  if (number < 0 || number >= 1000)
    return std::to_chars(out, out + 12, number).ptr;
  if (number >= 100) {
    *out++ = static_cast<char>('0' + number / 100);
    // From here the tens digit is written even when it is 0, so 208 keeps its middle digit.
    number %= 100;
    *out++ = static_cast<char>('0' + number / 10);
  } else if (number >= 10) {
    *out++ = static_cast<char>('0' + number / 10);
  }
  *out++ = static_cast<char>('0' + number % 10);
  return out;
}

// Colours 0-7 and 8-15 have short codes, higher ones take the indexed form. As a foreground (30,
// 90, 38), 3 gives 33, 12 gives 94 and 200 gives 38;5;200. The colour must not be negative.
char* writeColourParameter(char* out, short colour, int dark, int bright, int indexed) {
  if (colour < 8)
    return writeDecimal(out, dark + colour);
  if (colour < 16)
    return writeDecimal(out, bright + colour - 8);
  out = writeDecimal(out, indexed);
  *out++ = ';';
  *out++ = '5';
  *out++ = ';';
  return writeDecimal(out, colour);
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

// What has to be sent, after any reset. A colour is marked only when the new pen has one of its
// own (0 or above).
struct PenChange {
  bool reset;
  bool bold;
  bool blink;
  bool reverse;
  bool underline;
  bool foreground;
  bool background;
};

// A reset drops everything, so whatever the new pen has is then set again: from bold on colour 7
// to plain on colour 7 gives reset and foreground, ESC [ 0;37 m. An empty from always means reset,
// and the tests of reset come first so that it is never dereferenced.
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
char* writeCombined(char* out, const PenChange& change, const TerminalPen& to) {
  *out++ = '\x1b';
  *out++ = '[';
  const char* const parameters = out;
  // No semicolon before the first parameter: an empty one would count as 0, a reset.
  const auto separate = [&] {
    if (out != parameters)
      *out++ = ';';
  };
  const auto add = [&](bool wanted, char parameter) {
    if (wanted) {
      separate();
      *out++ = parameter;
    }
  };
  add(change.reset, '0');
  add(change.bold, '1');
  add(change.blink, '5');
  add(change.underline, '4');
  add(change.reverse, '7');
  if (change.foreground) {
    separate();
    out = writeColourParameter(out, to.foreground, 30, 90, 38);
  }
  if (change.background) {
    separate();
    out = writeColourParameter(out, to.background, 40, 100, 48);
  }
  *out++ = 'm';
  return out;
}

// The terminal description's own sequences, one after another.
std::string separatePenText(const PenChange& change, const TerminalPen& to,
                            const TerminalCapabilities& capabilities) {
  std::string text;
  if (change.reset) {
    text += capabilities.resetAttributes;
    // Must come before the colours below, or it would undo the one colour the new pen does set.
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
  // Calling an empty std::function throws, so a terminal without colour functions gets no colour
  // bytes.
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
  if (capabilities.combinedAttributes) {
    char text[kMostCombinedPenBytes];
    // The buffer is not null-terminated; the returned end gives the string its length.
    return std::string(text, writeCombinedPenText(text, from, to));
  }
  return separatePenText(changeBetween(from, to), to, capabilities);
}

char* writeCombinedPenText(char* out, const std::optional<TerminalPen>& from,
                           const TerminalPen& to) {
  // Without this, equal pens would give ESC [ m, which resets the terminal's attributes.
  if (from && *from == to)
    return out;
  return writeCombined(out, changeBetween(from, to), to);
}

}  // namespace tarnwick
