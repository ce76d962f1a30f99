#include "console/terminal_keys.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <span>

#include "console/keys.h"
#include "console/terminal_glyphs.h"

namespace tarnwick {

namespace {

constexpr char kEscapeByte = 0x1B;
constexpr char32_t kDelete = 127;

// A sequence longer than this without its final byte is passed over, not kept.
constexpr std::size_t kLongestSequence = 64;
// A parameter beyond this is no key's number; larger ones are cut to it.
constexpr int kLargestParameter = 9999;
constexpr std::chrono::milliseconds kLongestEscapeDelay{60000};

// A key while decoding: kNoKey, a character code 1-255, or kExtended with a
// PC scan code.
using KeyCode = std::uint16_t;
constexpr KeyCode kNoKey = 0;
constexpr KeyCode kExtended = 0x100;

constexpr KeyCode extended(std::uint8_t scanCode) {
  return scanCode == 0 ? kNoKey : static_cast<KeyCode>(kExtended | scanCode);
}

std::string keyText(KeyCode key) {
  const auto low = static_cast<std::uint8_t>(key & 0xFF);
  if ((key & kExtended) != 0)
    return extendedKey(low);
  return characterKey(static_cast<char>(low));
}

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

// Alt with a plain function key (ESC before F1's sequence).
KeyCode altFunctionKey(KeyCode key) {
  for (std::size_t i = static_cast<std::size_t>(NamedKey::F1); i < std::size(kPcCodes); ++i) {
    if (key == extended(kPcCodes[i].plain))
      return extended(kPcCodes[i].alt);
  }
  return kNoKey;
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

// Linux console: F1 to F5 as CSI [ and a letter.
KeyCode linuxConsoleFunctionKey(char final) {
  if (final < 'A' || final > 'E')
    return kNoKey;
  return pcKey(static_cast<NamedKey>(static_cast<int>(NamedKey::F1) + (final - 'A')), 0);
}

bool isParameterByte(char c) {
  return c >= 0x30 && c <= 0x3F;
}
bool isIntermediateByte(char c) {
  return c >= 0x20 && c <= 0x2F;
}
bool isFinalByte(char c) {
  return c >= 0x40 && c <= 0x7E;
}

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

// The key of a whole control sequence: ESC [, parameters, intermediates and
// the final byte.
KeyCode controlSequenceKey(std::string_view parameterText, std::string_view intermediates,
                           char final) {
  const Parameters parameters = parametersOf(parameterText);
  if (!parameters.plain || !intermediates.empty())
    return kNoKey;
  if (final == 'Z')
    return parameters.count == 0 ? extended(scan::kShiftTab) : kNoKey;
  if (const KeyCode key = numberedKey(parameters, final); key != kNoKey)
    return key;
  Modifiers modifiers = 0;
  if (parameters.count == 1) {
    // The older form of a modified key: CSI m A.
    modifiers = modifiersOf(parameters.values[0]);
  } else if (parameters.count == 2 && parameters.values[0] <= 1) {
    modifiers = modifiersOf(parameters.values[1]);
  } else if (parameters.count != 0) {
    return kNoKey;
  }
  if (const KeyCode key = letterKey(kLetterKeys, final, modifiers); key != kNoKey)
    return key;
  return letterKey(kControlSequenceLowerCase, final, modifiers);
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
  return letterKey(kSingleShiftLowerCase, final, modifiers);
}

// A typed character: itself below 32, Backspace for DEL, its code page 437
// code above; nothing for character 0 (it would read as the start of a
// two-character key) or a character the console cannot type.
KeyCode characterKeyOf(char32_t c) {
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

// Alt with a letter (by its row position) or a digit.
KeyCode altKeyOf(char32_t c) {
  if (c == '0')
    return extended(scan::kAlt0);
  if (c >= '1' && c <= '9')
    return extended(static_cast<std::uint8_t>(scan::kAlt1 + (c - '1')));
  if (c < 128)
    return extended(altLetterScanCode(static_cast<char>(c)));
  return kNoKey;
}

// One UTF-8 character at the front of the bytes.
struct CharacterReading {
  enum class Kind : std::uint8_t { Complete, Incomplete, Invalid };
  Kind kind = Kind::Complete;
  std::size_t length = 1;  // the character's bytes, or the bytes before the fault
  char32_t value = 0;
};

CharacterReading readCharacter(std::string_view bytes) {
  using Kind = CharacterReading::Kind;
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x80)
    return {Kind::Complete, 1, lead};
  std::size_t length = 0;
  char32_t value = 0;
  // The range of the second byte, which rules out overlong forms, surrogates
  // and code points beyond U+10FFFF.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
    low = lead == 0xE0 ? 0xA0 : 0x80;
    high = lead == 0xED ? 0x9F : 0xBF;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
    low = lead == 0xF0 ? 0x90 : 0x80;
    high = lead == 0xF4 ? 0x8F : 0xBF;
  } else {
    return {Kind::Invalid, 1, 0};
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= bytes.size())
      return {Kind::Incomplete, i, 0};
    const auto next = static_cast<unsigned char>(bytes[i]);
    if (next < low || next > high)
      return {Kind::Invalid, i, 0};
    value = value << 6 | (next & 0x3F);
    low = 0x80;
    high = 0xBF;
  }
  return {Kind::Complete, length, value};
}

// What one reading of the bytes at the front gives.
struct Reading {
  enum class Kind : std::uint8_t { Complete, Incomplete, Overlong };
  Kind kind = Kind::Complete;
  std::size_t length = 0;  // the bytes taken, when complete or overlong
  KeyCode key = kNoKey;
};

constexpr Reading kIncomplete{Reading::Kind::Incomplete, 0, kNoKey};

Reading complete(std::size_t length, KeyCode key) {
  return {Reading::Kind::Complete, length, key};
}

class SequenceReader {
 public:
  explicit SequenceReader(const std::vector<DescribedKey>& described) : described_(described) {}

  // bytes is not empty.
  Reading read(std::string_view bytes) const {
    if (bytes[0] == kEscapeByte)
      return readEscape(bytes);
    const CharacterReading c = readCharacter(bytes);
    if (c.kind == CharacterReading::Kind::Incomplete)
      return kIncomplete;
    if (c.kind == CharacterReading::Kind::Invalid)
      return complete(c.length, kNoKey);
    return complete(c.length, characterKeyOf(c.value));
  }

  // bytes is an incomplete reading, which reaches to its end, taken as it
  // stands once nothing more came: a lone ESC is ESC, ESC O is Alt+O (the
  // start of SS3 is also what Alt+O sends), and the rest gives no key.
  static Reading readAsItStands(std::string_view bytes) {
    if (bytes[0] == kEscapeByte) {
      if (bytes.size() == 1 || bytes[1] == kEscapeByte)
        return complete(1, key::kEscape);
      if (bytes == "\x1bO")
        return complete(2, altKeyOf('O'));
    }
    return complete(bytes.size(), kNoKey);
  }

 private:
  Reading readEscape(std::string_view bytes) const {
    if (bytes.size() == 1)
      return kIncomplete;
    switch (bytes[1]) {
      case '[':
        return readControlSequence(bytes);
      case 'O':
        return readSingleShift(bytes);
      case kEscapeByte:
        return readEscapeBeforeEscape(bytes);
      default:
        return readAltCharacter(bytes);
    }
  }

  // ESC before a function key's sequence is Alt with that key; ESC before
  // anything else stands alone.
  Reading readEscapeBeforeEscape(std::string_view bytes) const {
    // A third ESC: the second cannot start a function key's sequence.
    if (bytes.size() > 2 && bytes[2] == kEscapeByte)
      return complete(1, key::kEscape);
    const Reading after = readEscape(bytes.substr(1));
    if (after.kind == Reading::Kind::Incomplete)
      return kIncomplete;
    if (after.kind == Reading::Kind::Complete) {
      if (const KeyCode alt = altFunctionKey(after.key); alt != kNoKey)
        return complete(1 + after.length, alt);
    }
    return complete(1, key::kEscape);
  }

  // ESC and a character that came with it: Alt with that key, or no key for
  // an Alt combination the console does not know (never ESC).
  Reading readAltCharacter(std::string_view bytes) const {
    const CharacterReading c = readCharacter(bytes.substr(1));
    if (c.kind == CharacterReading::Kind::Incomplete)
      return kIncomplete;
    if (c.kind == CharacterReading::Kind::Invalid)
      return complete(1 + c.length, kNoKey);
    return complete(1 + c.length, altKeyOf(c.value));
  }

  // ESC [, parameter and intermediate bytes in any order, and a final byte.
  // A byte that cannot stand in a sequence ends it unfinished, with no key,
  // and is read on its own.
  Reading readControlSequence(std::string_view bytes) const {
    if (bytes.size() == 2)
      return kIncomplete;
    if (bytes[2] == '[')
      return readLinuxConsoleKey(bytes);
    std::size_t at = 2;
    for (; at < bytes.size(); ++at) {
      if (at >= kLongestSequence)
        return {Reading::Kind::Overlong, at, kNoKey};
      const char c = bytes[at];
      if (c == '$' && endsRxvtKey(bytes.substr(2, at - 2)))
        break;
      if (!isParameterByte(c) && !isIntermediateByte(c))
        break;
    }
    if (at == bytes.size())
      return kIncomplete;
    if (!isFinalByte(bytes[at]) && bytes[at] != '$')
      return complete(at, kNoKey);
    const std::size_t length = at + 1;
    // A mouse report in the oldest form: CSI M and three bytes of any value.
    constexpr std::size_t kMouseReportBytes = 3;
    if (bytes[at] == 'M' && at == 2) {
      if (bytes.size() < length + kMouseReportBytes)
        return kIncomplete;
      return complete(length + kMouseReportBytes, kNoKey);
    }
    const std::string_view body = bytes.substr(2, at - 2);
    const std::size_t parametersEnd =
        std::find_if_not(body.begin(), body.end(), isParameterByte) - body.begin();
    KeyCode key =
        controlSequenceKey(body.substr(0, parametersEnd), body.substr(parametersEnd), bytes[at]);
    if (key == kNoKey)
      key = describedKey(bytes.substr(0, length));
    return complete(length, key);
  }

  // rxvt ends Shift with a numbered key in '$', which the grammar reads as an
  // intermediate byte: after a number alone it ends the sequence.
  static bool endsRxvtKey(std::string_view parametersSoFar) {
    return !parametersSoFar.empty() && std::all_of(parametersSoFar.begin(), parametersSoFar.end(),
                                                   [](char c) { return c >= '0' && c <= '9'; });
  }

  // The Linux console's CSI [ and a letter: the grammar would end the
  // sequence at the second '[', so it has a rule of its own.
  Reading readLinuxConsoleKey(std::string_view bytes) const {
    if (bytes.size() == 3)
      return kIncomplete;
    if (!isFinalByte(bytes[3]))
      return complete(3, kNoKey);
    KeyCode key = linuxConsoleFunctionKey(bytes[3]);
    if (key == kNoKey)
      key = describedKey(bytes.substr(0, 4));
    return complete(4, key);
  }

  // ESC O, parameter bytes and a final byte. ESC O before a byte that cannot
  // follow it is Alt+O.
  Reading readSingleShift(std::string_view bytes) const {
    if (bytes.size() == 2)
      return kIncomplete;
    if (!isParameterByte(bytes[2]) && !isFinalByte(bytes[2]))
      return complete(2, altKeyOf('O'));
    std::size_t at = 2;
    for (; at < bytes.size() && isParameterByte(bytes[at]); ++at) {
      if (at >= kLongestSequence)
        return {Reading::Kind::Overlong, at, kNoKey};
    }
    if (at == bytes.size())
      return kIncomplete;
    if (!isFinalByte(bytes[at]))
      return complete(at, kNoKey);
    const std::size_t length = at + 1;
    KeyCode key = singleShiftKey(bytes.substr(2, at - 2), bytes[at]);
    if (key == kNoKey)
      key = describedKey(bytes.substr(0, length));
    return complete(length, key);
  }

  KeyCode describedKey(std::string_view sequence) const {
    for (const DescribedKey& described : described_) {
      if (described.sequence == sequence && !described.key.empty()) {
        if (isExtendedKey(described.key))
          return extended(static_cast<std::uint8_t>(described.key[1]));
        return static_cast<unsigned char>(described.key[0]);
      }
    }
    return kNoKey;
  }

  const std::vector<DescribedKey>& described_;
};

}  // namespace

std::chrono::milliseconds escapeDelayFrom(const char* setting) {
  if (setting == nullptr)
    return kDefaultEscapeDelay;
  const char* end = setting + std::strlen(setting);
  long milliseconds = 0;
  const auto [stop, error] = std::from_chars(setting, end, milliseconds);
  if (error == std::errc::result_out_of_range && stop == end)
    return kLongestEscapeDelay;
  if (error != std::errc() || stop != end || setting == end || milliseconds < 0)
    return kDefaultEscapeDelay;
  return std::min(std::chrono::milliseconds(milliseconds), kLongestEscapeDelay);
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

KeyDecoder::KeyDecoder(std::chrono::milliseconds escapeDelay, std::vector<DescribedKey> described)
    : escapeDelay_(escapeDelay), described_(std::move(described)) {
  // Room for a paste's worth of bytes, so that taking them costs no allocation.
  constexpr std::size_t kUsualBytesWaiting = 512;
  buffer_.reserve(kUsualBytesWaiting);
}

std::string_view KeyDecoder::waiting() const {
  return std::string_view(buffer_).substr(start_);
}

void KeyDecoder::consume(std::size_t length) {
  start_ += length;
  if (start_ >= buffer_.size()) {
    buffer_.clear();
    start_ = 0;
    settledEnd_ = 0;
  }
}

void KeyDecoder::feed(std::string_view bytes, InputTime now) {
  if (bytes.empty())
    return;
  if (now >= lastArrival_ + escapeDelay_) {
    // What waits already waited long enough: it is read without these bytes.
    settledEnd_ = buffer_.size();
    if (bytesWaiting() == 0)
      skipping_ = false;
  }
  if (start_ > 0) {
    buffer_.erase(0, start_);
    settledEnd_ = settledEnd_ > start_ ? settledEnd_ - start_ : 0;
    start_ = 0;
  }
  buffer_.append(bytes);
  lastArrival_ = now;
}

// Passes over the rest of a sequence too long to keep: parameter and
// intermediate bytes up to a final byte, or up to a byte that cannot stand in
// a sequence. True while the rest may still come.
bool KeyDecoder::skipOverlong(std::string_view bytes, bool late) {
  std::size_t length = 0;
  while (length < bytes.size() &&
         (isParameterByte(bytes[length]) || isIntermediateByte(bytes[length]))) {
    ++length;
  }
  if (length < bytes.size()) {
    skipping_ = false;
    if (isFinalByte(bytes[length]))
      ++length;
  } else if (late) {
    skipping_ = false;
  }
  consume(length);
  return skipping_;
}

std::optional<std::string> KeyDecoder::next(InputTime now) {
  const SequenceReader reader(described_);
  for (;;) {
    const bool settled = settledEnd_ > start_;
    const std::string_view bytes = settled ? waiting().substr(0, settledEnd_ - start_) : waiting();
    const bool late = settled || now >= lastArrival_ + escapeDelay_;
    if (skipping_) {
      if (skipOverlong(bytes, late))
        return std::nullopt;
      continue;
    }
    if (bytes.empty())
      return std::nullopt;
    Reading reading = reader.read(bytes);
    if (reading.kind == Reading::Kind::Incomplete) {
      if (!late)
        return std::nullopt;
      reading = SequenceReader::readAsItStands(bytes);
    }
    if (reading.kind == Reading::Kind::Overlong)
      skipping_ = true;
    consume(reading.length);
    if (reading.key != kNoKey)
      return keyText(reading.key);
  }
}

bool KeyDecoder::frontIsIncomplete() const {
  const std::string_view bytes = waiting();
  if (bytes.empty())
    return false;
  return SequenceReader(described_).read(bytes).kind == Reading::Kind::Incomplete;
}

std::optional<InputTime> KeyDecoder::decideAt() const {
  if (skipping_ || frontIsIncomplete())
    return lastArrival_ + escapeDelay_;
  return std::nullopt;
}

}  // namespace tarnwick
