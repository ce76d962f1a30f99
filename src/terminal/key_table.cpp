#include "terminal/key_table.h"

#include <algorithm>

namespace tarnwick {

namespace {

// In a row's bytes, '_' stands for xterm's modifier parameter (one more than
// the sum of Shift 1, Alt 2, Ctrl 4, Meta 8), and '&' for rxvt's modifier in
// the final byte ('~' none, '$' Shift, '^' Ctrl, '@' Ctrl+Shift).
constexpr char kModifierParameter = '_';
constexpr char kModifierFinal = '&';

// A row names its families: "xterm-likes" are xterm in both cursor modes,
// VTE, konsole, kitty, alacritty and foot in their legacy forms, mlterm, st,
// and tmux (which sends xterm's forms whatever TERM says). A row that only
// applies under one family's TERM says which.
struct Row {
  std::string_view bytes;
  Keystroke key;
  TerminalFamily only = TerminalFamily::Common;
};

using enum NamedKey;
constexpr TerminalFamily kSt = TerminalFamily::St;
constexpr TerminalFamily kLinuxConsole = TerminalFamily::LinuxConsole;

// Earlier rows win: a family's own row comes before the common one.
constexpr Row kRows[] = {
    // st without keypad transmit mode, which terminfo's st entry assumes on.
    {"\x1b[P", {Delete}, kSt},
    {"\x1b[4h", {Insert}, kSt},
    {"\x1b[J", {End, kCtrl}, kSt},
    {"\x1b[K", {End, kShift}, kSt},
    {"\x1b[2J", {Home, kShift}, kSt},
    {"\x1b[L", {Insert, kCtrl}, kSt},
    {"\x1b[4l", {Insert, kShift}, kSt},
    {"\x1b[M", {Delete, kCtrl}, kSt},
    {"\x1b[2K", {Delete, kShift}, kSt},
    // The Linux console: Shift+Tab (its kcbt); elsewhere ESC TAB is Alt+Tab.
    {"\x1b\t", {Tab, kShift}, kLinuxConsole},

    // Cursor keys, Home and End by a letter. Normal cursor mode: every family.
    {"\x1b[A", {Up}},
    {"\x1b[B", {Down}},
    {"\x1b[C", {Right}},
    {"\x1b[D", {Left}},
    {"\x1b[H", {Home}},  // xterm-likes, the Linux console's keypad
    {"\x1b[F", {End}},   // xterm-likes
    // Application cursor mode: xterm-likes, rxvt, GNU screen.
    {"\x1bOA", {Up}},
    {"\x1bOB", {Down}},
    {"\x1bOC", {Right}},
    {"\x1bOD", {Left}},
    {"\x1bOH", {Home}},  // xterm-likes
    {"\x1bOF", {End}},   // xterm-likes
    // With modifiers, in either cursor mode: xterm-likes.
    {"\x1b[1;_A", {Up}},
    {"\x1b[1;_B", {Down}},
    {"\x1b[1;_C", {Right}},
    {"\x1b[1;_D", {Left}},
    {"\x1b[1;_H", {Home}},
    {"\x1b[1;_F", {End}},
    // With modifiers in the older form, after CSI or SS3: older xterms, konsole.
    {"\x1b[_A", {Up}},
    {"\x1b[_B", {Down}},
    {"\x1b[_C", {Right}},
    {"\x1b[_D", {Left}},
    {"\x1b[_H", {Home}},
    {"\x1b[_F", {End}},
    {"\x1bO_A", {Up}},
    {"\x1bO_B", {Down}},
    {"\x1bO_C", {Right}},
    {"\x1bO_D", {Left}},
    {"\x1bO_H", {Home}},
    {"\x1bO_F", {End}},
    // rxvt: Shift with a cursor key after CSI, Ctrl after SS3, in lower case.
    {"\x1b[a", {Up, kShift}},
    {"\x1b[b", {Down, kShift}},
    {"\x1b[c", {Right, kShift}},
    {"\x1b[d", {Left, kShift}},
    {"\x1bOa", {Up, kCtrl}},
    {"\x1bOb", {Down, kCtrl}},
    {"\x1bOc", {Right, kCtrl}},
    {"\x1bOd", {Left, kCtrl}},

    // F1 to F4 by a letter after SS3: xterm-likes, GNU screen, tmux.
    {"\x1bOP", {F1}},
    {"\x1bOQ", {F2}},
    {"\x1bOR", {F3}},
    {"\x1bOS", {F4}},
    // With modifiers: xterm-likes (kitty sends F3 as CSI 13, below).
    {"\x1b[1;_P", {F1}},
    {"\x1b[1;_Q", {F2}},
    {"\x1b[1;_R", {F3}},
    {"\x1b[1;_S", {F4}},
    // With modifiers after SS3: older xterms and konsole.
    {"\x1bO_P", {F1}},
    {"\x1bO_Q", {F2}},
    {"\x1bO_R", {F3}},
    {"\x1bO_S", {F4}},
    // F1 after CSI without modifiers: older xterm imitators.
    {"\x1b[P", {F1}},
    // The Linux console's F1 to F5.
    {"\x1b[[A", {F1}},
    {"\x1b[[B", {F2}},
    {"\x1b[[C", {F3}},
    {"\x1b[[D", {F4}},
    {"\x1b[[E", {F5}},

    // Numbered keys, CSI n ~: every family sends some of them; rxvt ends them
    // in $, ^ or @ for its modifiers, the xterm-likes give theirs as CSI n;m~.
    {"\x1b[1&", {Home}},  // tmux, GNU screen, the Linux console, st in application mode
    {"\x1b[1;_~", {Home}},
    {"\x1b[2&", {Insert}},  // every family
    {"\x1b[2;_~", {Insert}},
    {"\x1b[3&", {Delete}},  // every family but st without keypad transmit
    {"\x1b[3;_~", {Delete}},
    {"\x1b[4&", {End}},  // tmux, GNU screen, the Linux console, st
    {"\x1b[4;_~", {End}},
    {"\x1b[5&", {PageUp}},  // every family
    {"\x1b[5;_~", {PageUp}},
    {"\x1b[6&", {PageDown}},  // every family
    {"\x1b[6;_~", {PageDown}},
    {"\x1b[7&", {Home}},  // rxvt
    {"\x1b[8&", {End}},   // rxvt
    {"\x1b[11&", {F1}},   // rxvt, GNU screen under some TERMs
    {"\x1b[12&", {F2}},
    {"\x1b[13&", {F3}},
    {"\x1b[13;_~", {F3}},  // kitty
    {"\x1b[14&", {F4}},
    {"\x1b[15&", {F5}},  // every family from here on but the Linux console's F5
    {"\x1b[15;_~", {F5}},
    {"\x1b[17&", {F6}},
    {"\x1b[17;_~", {F6}},
    {"\x1b[18&", {F7}},
    {"\x1b[18;_~", {F7}},
    {"\x1b[19&", {F8}},
    {"\x1b[19;_~", {F8}},
    {"\x1b[20&", {F9}},
    {"\x1b[20;_~", {F9}},
    {"\x1b[21&", {F10}},
    {"\x1b[21;_~", {F10}},
    {"\x1b[23&", {F11}},
    {"\x1b[23;_~", {F11}},
    {"\x1b[24&", {F12}},
    {"\x1b[24;_~", {F12}},
    // Shift with F3 to F10 as the VT220's F13 to F20: rxvt, the Linux console.
    {"\x1b[25&", {F3, kShift}},
    {"\x1b[26&", {F4, kShift}},
    {"\x1b[28&", {F5, kShift}},
    {"\x1b[29&", {F6, kShift}},
    {"\x1b[31&", {F7, kShift}},
    {"\x1b[32&", {F8, kShift}},
    {"\x1b[33&", {F9, kShift}},
    {"\x1b[34&", {F10, kShift}},

    // Shift+Tab: every family but the Linux console.
    {"\x1b[Z", {Tab, kShift}},

    // The numeric keypad in application mode (a terminal left in it by
    // another program): xterm-likes, rxvt, GNU screen. Its digits as the
    // PC's keypad reads them without Num Lock, the others as what they type.
    {"\x1bOp", {Insert}},
    {"\x1bOq", {End}},
    {"\x1bOr", {Down}},
    {"\x1bOs", {PageDown}},
    {"\x1bOt", {Left}},
    {"\x1bOv", {Right}},
    {"\x1bOw", {Home}},
    {"\x1bOx", {Up}},
    {"\x1bOy", {PageUp}},
    {"\x1bOn", {Delete}},
    {"\x1bOM", {Enter}},
    {"\x1bOI", {Tab}},
    {"\x1bOj", {KeypadStar}},
    {"\x1bOk", {KeypadPlus}},
    {"\x1bOl", {KeypadComma}},
    {"\x1bOm", {KeypadMinus}},
    {"\x1bOo", {KeypadSlash}},
    {"\x1bOX", {KeypadEquals}},
};

// A parameter beyond this is no key's number; larger ones are cut to it.
constexpr int kLargestParameter = 9999;

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// The modifiers of xterm's parameter: 0 and 1 are none.
Modifiers modifiersOfParameter(int parameter) {
  return parameter <= 1 ? 0 : static_cast<Modifiers>(parameter - 1);
}

std::optional<Modifiers> modifiersOfFinal(char final) {
  switch (final) {
    case '~':
      return 0;
    case '$':
      return kShift;
    case '^':
      return kCtrl;
    case '@':
      return kCtrl | kShift;
    default:
      return std::nullopt;
  }
}

// A quick look at the bytes that tell most rows apart, the introducer and
// the final byte, before the whole match.
bool mayMatch(std::string_view pattern, std::string_view sequence) {
  if (pattern.size() < 2 || sequence.size() < 2 || pattern[1] != sequence[1])
    return false;
  return pattern.back() == kModifierFinal || pattern.back() == sequence.back();
}

// Whether the sequence has the row's bytes, with the modifiers its
// placeholders stand for. An empty parameter before ';' is the default 1.
bool matches(std::string_view pattern, std::string_view sequence, Modifiers& modifiers) {
  modifiers = 0;
  std::size_t at = 0;
  for (std::size_t p = 0; p < pattern.size(); ++p) {
    const char wanted = pattern[p];
    if (wanted == kModifierParameter) {
      int value = 0;
      const std::size_t start = at;
      for (; at < sequence.size() && isDigit(sequence[at]); ++at)
        value = std::min(value * 10 + (sequence[at] - '0'), kLargestParameter);
      if (at == start)
        return false;
      modifiers |= modifiersOfParameter(value);
      continue;
    }
    if (at == sequence.size())
      return false;
    if (wanted == kModifierFinal) {
      const auto final = modifiersOfFinal(sequence[at++]);
      if (!final)
        return false;
      modifiers |= *final;
      continue;
    }
    if (wanted == '1' && p + 1 < pattern.size() && pattern[p + 1] == ';' && sequence[at] == ';')
      continue;
    if (sequence[at++] != wanted)
      return false;
  }
  return at == sequence.size();
}

}  // namespace

TerminalFamily terminalFamilyOf(std::string_view terminalType) {
  if (terminalType == "st" || terminalType.starts_with("st-") || terminalType.starts_with("stterm"))
    return TerminalFamily::St;
  if (terminalType == "linux" || terminalType.starts_with("linux-"))
    return TerminalFamily::LinuxConsole;
  return TerminalFamily::Common;
}

std::optional<Keystroke> sentKeystroke(std::string_view sequence, TerminalFamily family) {
  for (const Row& row : kRows) {
    if (row.only != TerminalFamily::Common && row.only != family)
      continue;
    Modifiers modifiers = 0;
    if (mayMatch(row.bytes, sequence) && matches(row.bytes, sequence, modifiers))
      return Keystroke{row.key.named, row.key.modifiers | modifiers};
  }
  return std::nullopt;
}

}  // namespace tarnwick
