#include "terminal/key_names.h"

#include <algorithm>
#include <iterator>
#include <span>

#include "console/keys.h"
#include "terminal/glyphs.h"

namespace tarnwick {

namespace {

constexpr char32_t kDelete = 127;
// A parameter beyond this is no key's number; larger ones are cut to it.
constexpr int kLargestParameter = 9999;

// The keys of the cursor block and the function keys.
enum class NamedKey : std::uint8_t {
  Up,
  Down,
  Right,
  Left,
  Home,
  End,
  Insert,
  Delete,
  PageUp,
  PageDown,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
};

// Modifiers as terminals number them: their parameter is one more than the sum.
using Modifiers = unsigned;
constexpr Modifiers kShift = 1;
constexpr Modifiers kAlt = 2;
constexpr Modifiers kCtrl = 4;
constexpr Modifiers kAnyModifier = 0xFF;

// The PC's scan code of each named key, plain and with one modifier; 0 where
// the PC has no such key.
struct PcCodes {
  std::uint8_t plain;
  std::uint8_t shift;
  std::uint8_t ctrl;
  std::uint8_t alt;
};
constexpr PcCodes kPcCodes[] = {
    {scan::kUp, 0, 0, 0},
    {scan::kDown, 0, 0, 0},
    {scan::kRight, 0, scan::kCtrlRight, 0},
    {scan::kLeft, 0, scan::kCtrlLeft, 0},
    {scan::kHome, 0, scan::kCtrlHome, 0},
    {scan::kEnd, 0, scan::kCtrlEnd, 0},
    {scan::kInsert, 0, 0, 0},
    {scan::kDelete, 0, 0, 0},
    {scan::kPageUp, 0, scan::kCtrlPageUp, 0},
    {scan::kPageDown, 0, scan::kCtrlPageDown, 0},
    {0x3B, 0x54, 0x5E, 0x68},
    {0x3C, 0x55, 0x5F, 0x69},
    {0x3D, 0x56, 0x60, 0x6A},
    {0x3E, 0x57, 0x61, 0x6B},
    {0x3F, 0x58, 0x62, 0x6C},
    {0x40, 0x59, 0x63, 0x6D},
    {0x41, 0x5A, 0x64, 0x6E},
    {0x42, 0x5B, 0x65, 0x6F},
    {0x43, 0x5C, 0x66, 0x70},
    {0x44, 0x5D, 0x67, 0x71},
    {scan::kF11, scan::kShiftF11, scan::kCtrlF11, scan::kAltF11},
    {scan::kF12, scan::kShiftF12, scan::kCtrlF12, scan::kAltF12},
};

KeyCode pcKey(NamedKey named, Modifiers modifiers) {
  const PcCodes& codes = kPcCodes[static_cast<std::size_t>(named)];
  switch (modifiers) {
    case 0:
      return extended(codes.plain);
    case kShift:
      return extended(codes.shift);
    case kCtrl:
      return extended(codes.ctrl);
    case kAlt:
      return extended(codes.alt);
    default:
      return kNoKey;
  }
}

// The numbers before '~' (and rxvt's '$', '^', '@'): xterm's, the VT220's,
// rxvt's and the Linux console's, which agree. Shift with F3 to F10 has numbers
// of its own (the VT220's F13 to F20).
struct NumberedKey {
  int number;
  NamedKey named;
  Modifiers implied;
};
constexpr NumberedKey kNumberedKeys[] = {
    {1, NamedKey::Home, 0},      {2, NamedKey::Insert, 0},   {3, NamedKey::Delete, 0},
    {4, NamedKey::End, 0},       {5, NamedKey::PageUp, 0},   {6, NamedKey::PageDown, 0},
    {7, NamedKey::Home, 0},      {8, NamedKey::End, 0},      {11, NamedKey::F1, 0},
    {12, NamedKey::F2, 0},       {13, NamedKey::F3, 0},      {14, NamedKey::F4, 0},
    {15, NamedKey::F5, 0},       {17, NamedKey::F6, 0},      {18, NamedKey::F7, 0},
    {19, NamedKey::F8, 0},       {20, NamedKey::F9, 0},      {21, NamedKey::F10, 0},
    {23, NamedKey::F11, 0},      {24, NamedKey::F12, 0},     {25, NamedKey::F3, kShift},
    {26, NamedKey::F4, kShift},  {28, NamedKey::F5, kShift}, {29, NamedKey::F6, kShift},
    {31, NamedKey::F7, kShift},  {32, NamedKey::F8, kShift}, {33, NamedKey::F9, kShift},
    {34, NamedKey::F10, kShift},
};

// rxvt's final bytes in place of '~' for modified keys.
struct SuffixModifier {
  char final;
  Modifiers modifiers;
};
constexpr SuffixModifier kSuffixModifiers[] = {
    {'~', 0}, {'$', kShift}, {'^', kCtrl}, {'@', kCtrl | kShift}};

// Keys named by a final letter, after CSI or after SS3. rxvt sends Shift with
// the cursor keys as CSI and a lower-case letter, Ctrl with them as SS3 and one.
struct LetterKey {
  char final;
  NamedKey named;
  Modifiers implied;
};
constexpr LetterKey kLetterKeys[] = {
    {'A', NamedKey::Up, 0},   {'B', NamedKey::Down, 0}, {'C', NamedKey::Right, 0},
    {'D', NamedKey::Left, 0}, {'H', NamedKey::Home, 0}, {'F', NamedKey::End, 0},
    {'P', NamedKey::F1, 0},   {'Q', NamedKey::F2, 0},   {'R', NamedKey::F3, 0},
    {'S', NamedKey::F4, 0},
};
constexpr LetterKey kControlSequenceLowerCase[] = {
    {'a', NamedKey::Up, kShift},
    {'b', NamedKey::Down, kShift},
    {'c', NamedKey::Right, kShift},
    {'d', NamedKey::Left, kShift},
};
constexpr LetterKey kSingleShiftLowerCase[] = {
    {'a', NamedKey::Up, kCtrl},
    {'b', NamedKey::Down, kCtrl},
    {'c', NamedKey::Right, kCtrl},
    {'d', NamedKey::Left, kCtrl},
};

// The numeric keypad in application mode (SS3 and a letter): its digits as
// the PC's keypad reads them without Num Lock, the others as what they type.
struct KeypadKey {
  char final;
  KeyCode key;
};
constexpr KeypadKey kKeypadKeys[] = {
    {'p', extended(scan::kInsert)},
    {'q', extended(scan::kEnd)},
    {'r', extended(scan::kDown)},
    {'s', extended(scan::kPageDown)},
    {'t', extended(scan::kLeft)},
    {'v', extended(scan::kRight)},
    {'w', extended(scan::kHome)},
    {'x', extended(scan::kUp)},
    {'y', extended(scan::kPageUp)},
    {'n', extended(scan::kDelete)},
    {'M', key::kEnter},
    {'I', key::kTab},
    {'j', '*'},
    {'k', '+'},
    {'l', ','},
    {'m', '-'},
    {'o', '/'},
    {'X', '='},
};

// The numbers of a parameter text of digits and ';' (an empty one is 0).
// Private markers and sub-parameters make it no key's parameters.
struct Parameters {
  int values[2] = {0, 0};
  int count = 0;
  bool plain = true;
};

Parameters parametersOf(std::string_view text) {
  Parameters parameters;
  if (text.empty())
    return parameters;
  parameters.count = 1;
  for (const char c : text) {
    if (c == ';') {
      ++parameters.count;
    } else if (c >= '0' && c <= '9') {
      if (parameters.count <= 2) {
        int& value = parameters.values[parameters.count - 1];
        value = std::min(value * 10 + (c - '0'), kLargestParameter);
      }
    } else {
      parameters.plain = false;
    }
  }
  return parameters;
}

// Modifiers from a modifier parameter (0 or 1: none); kAnyModifier for one
// the console has no keys with (Meta and beyond).
Modifiers modifiersOf(int parameter) {
  if (parameter <= 1)
    return 0;
  const auto modifiers = static_cast<Modifiers>(parameter - 1);
  return modifiers > (kShift | kAlt | kCtrl) ? kAnyModifier : modifiers;
}

KeyCode letterKey(std::span<const LetterKey> table, char final, Modifiers modifiers) {
  for (const LetterKey& letter : table) {
    if (letter.final == final)
      return modifiers == kAnyModifier ? kNoKey : pcKey(letter.named, letter.implied | modifiers);
  }
  return kNoKey;
}

// CSI n ~, CSI n ; m ~, and rxvt's CSI n $, CSI n ^, CSI n @.
KeyCode numberedKey(const Parameters& parameters, char final) {
  const auto suffix = std::find_if(std::begin(kSuffixModifiers), std::end(kSuffixModifiers),
                                   [&](const SuffixModifier& s) { return s.final == final; });
  if (suffix == std::end(kSuffixModifiers) || parameters.count < 1 || parameters.count > 2)
    return kNoKey;
  if (parameters.count == 2 && final != '~')
    return kNoKey;
  const Modifiers modifiers = modifiersOf(parameters.values[1]);
  if (modifiers == kAnyModifier)
    return kNoKey;
  for (const NumberedKey& numbered : kNumberedKeys) {
    if (numbered.number == parameters.values[0])
      return pcKey(numbered.named, numbered.implied | suffix->modifiers | modifiers);
  }
  return kNoKey;
}

}  // namespace

KeyCode altFunctionKey(KeyCode key) {
  for (std::size_t i = static_cast<std::size_t>(NamedKey::F1); i < std::size(kPcCodes); ++i) {
    if (key == extended(kPcCodes[i].plain))
      return extended(kPcCodes[i].alt);
  }
  return kNoKey;
}

// A key named by its final letter (the cursor keys, Home, End, F1 to F4),
// with xterm's modifier in either form: the older "m X" or "1 ; m X". The
// family's own lower-case letters come after the common ones.
KeyCode modifiedLetterKey(const Parameters& parameters, char final,
                          std::span<const LetterKey> lowerCase) {
  Modifiers modifiers = 0;
  if (parameters.count == 1) {
    modifiers = modifiersOf(parameters.values[0]);
  } else if (parameters.count == 2 && parameters.values[0] <= 1) {
    modifiers = modifiersOf(parameters.values[1]);
  } else if (parameters.count != 0) {
    return kNoKey;
  }
  if (const KeyCode key = letterKey(kLetterKeys, final, modifiers); key != kNoKey)
    return key;
  return letterKey(lowerCase, final, modifiers);
}

// Linux console: F1 to F5 as CSI [ and a letter.
KeyCode linuxConsoleKey(char final) {
  if (final < 'A' || final > 'E')
    return kNoKey;
  return pcKey(static_cast<NamedKey>(static_cast<int>(NamedKey::F1) + (final - 'A')), 0);
}

KeyCode controlSequenceKey(std::string_view parameterText, std::string_view intermediates,
                           char final) {
  const Parameters parameters = parametersOf(parameterText);
  if (!parameters.plain || !intermediates.empty())
    return kNoKey;
  if (final == 'Z')
    return parameters.count == 0 ? extended(scan::kShiftTab) : kNoKey;
  if (const KeyCode key = numberedKey(parameters, final); key != kNoKey)
    return key;
  return modifiedLetterKey(parameters, final, kControlSequenceLowerCase);
}

// The key of ESC O, parameters (xterm's modifier) and the final byte.
KeyCode singleShiftKey(std::string_view parameterText, char final) {
  const Parameters parameters = parametersOf(parameterText);
  if (!parameters.plain)
    return kNoKey;
  if (parameters.count == 0) {
    for (const KeypadKey& keypad : kKeypadKeys) {
      if (keypad.final == final)
        return keypad.key;
    }
  }
  return modifiedLetterKey(parameters, final, kSingleShiftLowerCase);
}

KeyCode typedCharacterKey(char32_t c) {
  if (c == kDelete)
    return key::kBackspace;
  if (c == 0)
    return kNoKey;
  if (c < 32)
    return static_cast<KeyCode>(c);
  if (const auto code = codeOfTyped(c))
    return *code;
  return kNoKey;
}

KeyCode altCharacterKey(char32_t c) {
  if (c == '0')
    return extended(scan::kAlt0);
  if (c >= '1' && c <= '9')
    return extended(static_cast<std::uint8_t>(scan::kAlt1 + (c - '1')));
  if (c < 128)
    return extended(altLetterScanCode(static_cast<char>(c)));
  return kNoKey;
}

std::string keyText(KeyCode key) {
  const auto low = static_cast<std::uint8_t>(key & 0xFF);
  if ((key & kExtended) != 0)
    return extendedKey(low);
  return characterKey(static_cast<char>(low));
}

KeyCode keyCodeOf(std::string_view text) {
  if (isExtendedKey(text))
    return extended(static_cast<std::uint8_t>(text[1]));
  if (text.size() == 1)
    return static_cast<unsigned char>(text[0]);
  return kNoKey;
}

std::vector<KeyCapability> keyCapabilities() {
  std::vector<KeyCapability> capabilities = {
      {"kcuu1", extendedKey(scan::kUp)},           {"kcud1", extendedKey(scan::kDown)},
      {"kcub1", extendedKey(scan::kLeft)},         {"kcuf1", extendedKey(scan::kRight)},
      {"khome", extendedKey(scan::kHome)},         {"kend", extendedKey(scan::kEnd)},
      {"kich1", extendedKey(scan::kInsert)},       {"kdch1", extendedKey(scan::kDelete)},
      {"kpp", extendedKey(scan::kPageUp)},         {"knp", extendedKey(scan::kPageDown)},
      {"kcbt", extendedKey(scan::kShiftTab)},      {"ka1", extendedKey(scan::kHome)},
      {"ka3", extendedKey(scan::kPageUp)},         {"kc1", extendedKey(scan::kEnd)},
      {"kc3", extendedKey(scan::kPageDown)},       {"kent", characterKey(key::kEnter)},
      {"kLFT5", extendedKey(scan::kCtrlLeft)},     {"kRIT5", extendedKey(scan::kCtrlRight)},
      {"kHOM5", extendedKey(scan::kCtrlHome)},     {"kEND5", extendedKey(scan::kCtrlEnd)},
      {"kNXT5", extendedKey(scan::kCtrlPageDown)}, {"kPRV5", extendedKey(scan::kCtrlPageUp)},
  };
  // Function keys: F1-F12, with Shift as F13-F24, with Ctrl as F25-F36 and
  // with Alt as F49-F60 (Ctrl+Shift, F37-F48, has no PC key).
  struct FunctionKeyGroup {
    int first;
    Modifiers modifiers;
  };
  constexpr FunctionKeyGroup kGroups[] = {{1, 0}, {13, kShift}, {25, kCtrl}, {49, kAlt}};
  constexpr int kKeysPerGroup = 12;
  for (const FunctionKeyGroup& group : kGroups) {
    for (int i = 0; i < kKeysPerGroup; ++i) {
      const auto named = static_cast<NamedKey>(static_cast<int>(NamedKey::F1) + i);
      const KeyCode key = pcKey(named, group.modifiers);
      capabilities.push_back({"kf" + std::to_string(group.first + i), keyText(key)});
    }
  }
  return capabilities;
}

}  // namespace tarnwick
