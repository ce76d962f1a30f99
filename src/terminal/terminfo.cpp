/*
 * Reads the loaded terminfo description and turns its entries into texts and small functions from
 * which the rest of the program builds its output. The look-ups read the terminal library's
 * current description, so loadTerminalDescription has to succeed before them and
 * releaseTerminalDescription has to come after the last of them. Texts enter through
 * rawCapability; from there a text either loses its padding marks or becomes a NumberedText, by a
 * parse of its own where its form is simple and through tiparm where it is not. Raw texts are kept
 * for comparison with the standard sequences and for tiparm, whose result is then stripped of
 * padding.
 */
#include "terminal/terminfo.h"

// The terminal library declares the terminal description's look-ups.
#include <curses.h>
#include <term.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

#include "terminal/cursor_shape.h"

namespace tarnwick {

namespace {

// tigetflag gives 0 for a flag the terminal lacks and a negative number for a name that is no
// flag, and both count as false here.
bool flag(const char* name) {
  return tigetflag(name) > 0;
}

// A capability's decimal form: literal text (padding marks dropped) around
// %p1%d and, for two numbers, %p2%d, in either order, with %i before them
// for numbers counted from 1. Spelled without the terminal library's
// parameter interpreter, which costs more than the rest of a key.
std::optional<NumberedText> decimalForm(std::string_view raw, int numbers) {
  // The literal text before, between and after the numbers. seen picks both the piece being filled
  // and the next place in order; it stops at numbers, which is at most 2, so it stays inside both
  // arrays.
  std::array<std::string, 3> pieces;
  std::array<int, 2> order{};
  int seen = 0;
  int origin = 0;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    // The index is put on the '>' and the loop's own step passes it. A "$<" that is never closed
    // is kept as literal text.
    if (raw.substr(i, 2) == "$<" && raw.find('>', i) != std::string_view::npos) {
      i = raw.find('>', i);
      continue;
    }
    if (raw[i] != '%') {
      pieces[static_cast<std::size_t>(seen)] += raw[i];
      continue;
    }
    const std::string_view rest = raw.substr(i + 1);
    // The branches advance i by one less than the mark's length, since the loop adds the last
    // step: 1 for the two characters of %%, 4 for the five of %p1%d.
    if (rest.starts_with('%')) {
      pieces[static_cast<std::size_t>(seen)] += '%';
      i += 1;
    } else if (rest.starts_with('i') && seen == 0) {
      // One origin serves both numbers, so %i is taken only before the first of them; after a
      // number it would raise one and not the other.
      origin = 1;
      i += 1;
    } else if (rest.size() >= 4 && rest[0] == 'p' && (rest[1] == '1' || rest[1] == '2') &&
               rest.substr(2, 2) == "%d" && seen < numbers) {
      // Notes which parameter stands at this place. ESC [ %i %p1%d ; %p2%d H gives the pieces "ESC
      // [", ";" and "H", the order 1, 2 and the origin 1.
      order[static_cast<std::size_t>(seen++)] = rest[1] - '0';
      i += 4;
    } else {
      // Conditions, arithmetic and other number formats are not handled here; numberedCapability
      // then leaves the text to tiparm.
      return std::nullopt;
    }
  }
  if (seen != numbers)
    return std::nullopt;
  if (numbers == 1) {
    if (order[0] != 1)
      return std::nullopt;
    return NumberedText::decimal(pieces[0], origin, pieces[1]);
  }
  // A text that names the same parameter twice would lose the other number, so it has no decimal
  // form.
  if (order[0] == order[1])
    return std::nullopt;
  // The last argument is true when the second number is written first, as in %p2%d;%p1%d.
  return NumberedText::decimal(pieces[0], origin, pieces[1], pieces[2], order[0] == 2);
}

// The standard forms of a 256-colour terminal's colour and attribute
// sequences, which combine into one ESC [ ... m sequence.
constexpr const char* kStandardForeground =
    "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
// Colour 3 gives ESC[43m, colour 9 gives ESC[101m ("10" followed by 9 - 8) and colour 200 gives
// ESC[48;5;200m.
constexpr const char* kStandardBackground =
    "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
constexpr const char* kPlainForeground = "\x1b[38;5;%p1%dm";
constexpr const char* kPlainBackground = "\x1b[48;5;%p1%dm";

// An attribute the terminal lacks has no sequence that could differ from the standard one.
bool standardOrAbsent(const std::string& capability, const char* standard) {
  return capability.empty() || capability == standard;
}

// The comparison is with raw texts, so a padding mark or another spelling is enough to refuse
// combining. The foreground and background may each have either form. A missing colour count
// arrives as a negative number and fails the test for 256.
bool combinesAttributes(int colours) {
  const std::string foreground = rawCapability("setaf");
  const std::string background = rawCapability("setab");
  const bool standardColours =
      (foreground == kStandardForeground || foreground == kPlainForeground) &&
      (background == kStandardBackground || background == kPlainBackground);
  return colours >= 256 && standardColours && standardOrAbsent(rawCapability("bold"), "\x1b[1m") &&
         standardOrAbsent(rawCapability("blink"), "\x1b[5m") &&
         standardOrAbsent(rawCapability("rev"), "\x1b[7m") &&
         standardOrAbsent(rawCapability("smul"), "\x1b[4m");
}

// The standard form of the cursor-shape sequence.
constexpr const char* kStandardShape = "\x1b[%p1%d q";

}  // namespace

bool loadTerminalDescription(int fd, std::string& whyNot) {
  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0') {
    whyNot = "TERM is not set; set it to the type of this terminal";
    return false;
  }
  int status = 0;
  // With a status pointer given, setupterm returns an error instead of printing a message and
  // ending the program.
  if (setupterm(type, fd, &status) != OK) {
    whyNot = std::string("unknown terminal type \"") + type + "\"";
    return false;
  }
  const char* cursorAddress = tigetstr("cup");
  // tigetstr gives null for a capability that is absent and -1 for a name that is no string
  // capability.
  const bool addressable = cursorAddress != nullptr && cursorAddress != reinterpret_cast<char*>(-1);
  // "dumb" is refused by name, whatever its description says. The description is already loaded
  // here, so it is released before the failure is reported; type comes from the environment and
  // can still be used in the message.
  if (std::strcmp(type, "dumb") == 0 || !addressable) {
    releaseTerminalDescription();
    whyNot = std::string("the terminal type \"") + type + "\" cannot show a full screen";
    return false;
  }
  return true;
}

void releaseTerminalDescription() {
  if (cur_term != nullptr)
    del_curterm(cur_term);
}

std::string withoutPadding(const char* text) {
  std::string plain;
  // tiparm can return null, and its result is passed straight in here.
  if (text == nullptr)
    return plain;
  for (const char* p = text; *p != '\0'; ++p) {
    // ESC[H$<50>ESC[J becomes ESC[HESC[J. Without a closing '>' the '$' falls through and is kept.
    if (p[0] == '$' && p[1] == '<') {
      if (const char* end = std::strchr(p, '>')) {
        p = end;
        continue;
      }
    }
    plain += *p;
  }
  return plain;
}

std::string rawCapability(const char* name) {
  const char* text = tigetstr(name);
  if (text == nullptr || text == reinterpret_cast<char*>(-1))
    return {};
  return text;
}

std::string capabilityText(const char* name) {
  const std::string raw = rawCapability(name);
  return raw.empty() ? raw : withoutPadding(raw.c_str());
}

NumberedText numberedCapability(const std::string& raw, int numbers) {
  if (raw.empty())
    return {};
  if (std::optional<NumberedText> decimal = decimalForm(raw, numbers))
    return *std::move(decimal);
  // The function holds its own copy of the raw text. It passes both numbers even to a text that
  // uses one, which ignores the second.
  return NumberedText(
      [raw](int first, int second) { return withoutPadding(tiparm(raw.c_str(), first, second)); });
}

TerminalCapabilities capabilitiesFromTerminfo() {
  TerminalCapabilities capabilities;
  capabilities.cursorAddress = numberedCapability(rawCapability("cup"), 2);
  capabilities.cursorRight = numberedCapability(rawCapability("cuf"), 1);
  capabilities.cursorLeft = numberedCapability(rawCapability("cub"), 1);
  capabilities.cursorUp = numberedCapability(rawCapability("cuu"), 1);
  capabilities.cursorDown = numberedCapability(rawCapability("cud"), 1);
  capabilities.cursorRightOne = capabilityText("cuf1");
  capabilities.cursorLeftOne = capabilityText("cub1");
  capabilities.carriageReturn = capabilityText("cr");
  capabilities.clearScreen = capabilityText("clear");
  capabilities.clearToLineEnd = capabilityText("el");
  capabilities.resetAttributes = capabilityText("sgr0");
  capabilities.defaultColours = capabilityText("op");
  capabilities.bold = capabilityText("bold");
  capabilities.blink = capabilityText("blink");
  capabilities.reverse = capabilityText("rev");
  const std::string underline = capabilityText("smul");
  // A terminal that cannot underline shows underlined text in bold.
  capabilities.underline = underline.empty() ? capabilities.bold : underline;
  const std::string foreground = rawCapability("setaf");
  if (!foreground.empty()) {
    capabilities.foreground = [foreground](short colour) {
      return withoutPadding(tiparm(foreground.c_str(), colour));
    };
  }
  const std::string background = rawCapability("setab");
  if (!background.empty()) {
    capabilities.background = [background](short colour) {
      return withoutPadding(tiparm(background.c_str(), colour));
    };
  }
  capabilities.combinedAttributes = combinesAttributes(tigetnum("colors"));
  capabilities.erasesInColour = flag("bce");
  // With am the cursor moves on after the last column, and xenl delays that move until the next
  // character. Without the delay, filling the bottom right cell scrolls the screen.
  capabilities.lastCellScrolls = flag("am") && !flag("xenl");
  capabilities.automaticMarginsOff = capabilityText("rmam");
  capabilities.automaticMarginsOn = capabilityText("smam");
  capabilities.insertBlank = capabilityText("ich1");
  // Some terminals describe only the insertion with a count, so that one is spelled out for a
  // count of 1.
  if (const std::string many = rawCapability("ich");
      capabilities.insertBlank.empty() && !many.empty())
    capabilities.insertBlank = withoutPadding(tiparm(many.c_str(), 1));
  capabilities.insertModeOn = capabilityText("smir");
  capabilities.insertModeOff = capabilityText("rmir");
  return capabilities;
}

int describedColourCount() {
  // tigetnum answers a missing number with a negative value, which becomes 0.
  return std::max(tigetnum("colors"), 0);
}

TerminalSize describedSize() {
  return {std::max(tigetnum("lines"), 0), std::max(tigetnum("cols"), 0)};
}

CursorShapeTexts cursorShapeTexts(const std::string& setShape, const std::string& resetShape,
                                  std::string_view terminalType, bool underTmux) {
  const CursorFamily family = cursorFamilyOf(terminalType, underTmux);
  if (setShape.empty() && !family.takesShape)
    return {};
  // With no shape setting in the description the family's sequence is used, otherwise the
  // description's own with the shape as its parameter.
  const auto shaped = [&](int shape) {
    return setShape.empty() ? cursorShapeSequence(shape)
                            : withoutPadding(tiparm(setShape.c_str(), shape));
  };
  CursorShapeTexts texts;
  texts.underline = shaped(kBlinkingUnderlineCursor);
  texts.asked = setShape.empty() || setShape == kStandardShape;
  // A family whose shape 0 is the terminal's own (its profile's, its
  // configuration's) gets 0 rather than the description's reset: konsole
  // calls itself xterm, gives no answer, and Se names xterm's steady block.
  const bool ownIsZero = texts.asked && family.takesShape && family.ownShape == kDefaultCursorShape;
  // When ownIsZero holds, the other branch gives the default shape either way: by family.ownShape,
  // which equals it, or directly when the description has a shape setting.
  if (!resetShape.empty() && !ownIsZero)
    texts.terminalDefault = resetShape;
  else
    texts.terminalDefault = shaped(setShape.empty() ? family.ownShape : kDefaultCursorShape);
  texts.cursorInDefaultForeground = family.cursorInDefaultForeground;
  return texts;
}

ProgramModeTexts programModeTexts(std::string_view terminalType, bool underTmux) {
  ProgramModeTexts texts;
  // Ss stays raw because it still needs its parameter; Se takes none and is stripped at once.
  texts.shape =
      cursorShapeTexts(rawCapability("Ss"), capabilityText("Se"), terminalType, underTmux);
  const std::string cursorShown = capabilityText("cnorm");
  // The question comes before any shape is set, so that the answer names the
  // terminal's own; the shape goes after cnorm, which may set the cursor's
  // blinking its own way.
  const std::string ask = texts.shape.asked ? std::string(kAskCursorShape) : std::string();
  texts.enter = capabilityText("smcup") + ask + cursorShown + texts.shape.underline;
  // leave() puts the shape between these two texts, so cnorm cannot undo it.
  texts.leaveBeforeShape = cursorShown;
  texts.leaveAfterShape = capabilityText("rmkx") + capabilityText("rmcup");
  return texts;
}

std::string beepText() {
  const std::string audible = capabilityText("bel");
  return audible.empty() ? capabilityText("flash") : audible;
}

std::vector<DescribedKey> describedKeys() {
  std::vector<DescribedKey> keys;
  for (const KeyCapability& capability : keyCapabilities()) {
    std::string sequence = capabilityText(capability.name.c_str());
    // A key the terminal does not describe is left out, as an empty sequence could not be told
    // from no input.
    if (!sequence.empty())
      keys.push_back({std::move(sequence), capability.key});
  }
  return keys;
}

}  // namespace tarnwick
