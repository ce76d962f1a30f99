#include "console/terminal_keys.h"

#include <curses.h>

#include "console/keys.h"
#include "console/terminal_glyphs.h"

namespace tarnwick {

namespace {

struct KeyCodeRule {
  int code;
  std::uint8_t scanCode;
};

// The terminal library's cursor and editing keys (the keypad's corner keys
// are Home, PgUp, End and PgDn as on the PC's keypad).
constexpr KeyCodeRule kEditingKeys[] = {
    {KEY_LEFT, scan::kLeft},    {KEY_RIGHT, scan::kRight},    {KEY_UP, scan::kUp},
    {KEY_DOWN, scan::kDown},    {KEY_HOME, scan::kHome},      {KEY_END, scan::kEnd},
    {KEY_PPAGE, scan::kPageUp}, {KEY_NPAGE, scan::kPageDown}, {KEY_IC, scan::kInsert},
    {KEY_DC, scan::kDelete},    {KEY_BTAB, scan::kShiftTab},  {KEY_A1, scan::kHome},
    {KEY_A3, scan::kPageUp},    {KEY_C1, scan::kEnd},         {KEY_C3, scan::kPageDown},
};

// Function keys: xterm-like terminals number F1-F12 with Shift as F13-F24,
// with Ctrl as F25-F36, with Ctrl+Shift as F37-F48 (no PC key) and with Alt as
// F49-F60. Each group's PC scan codes: F1 to F10 in a row, F11 and F12 apart.
struct FunctionKeyGroup {
  int firstTerminalKey;
  std::uint8_t f1;
  std::uint8_t f11;
  std::uint8_t f12;
};
constexpr FunctionKeyGroup kFunctionKeyGroups[] = {
    {1, scan::kF1, scan::kF11, scan::kF12},
    {13, scan::kShiftF1, scan::kShiftF11, scan::kShiftF12},
    {25, scan::kCtrlF1, scan::kCtrlF11, scan::kCtrlF12},
    {49, scan::kAltF1, scan::kAltF11, scan::kAltF12},
};
constexpr FunctionKeyGroup kAltFunctionKeys = kFunctionKeyGroups[3];
constexpr int kKeysPerGroup = 12;

constexpr ModifiedKeyName kModifiedKeyNames[] = {
    {"kLFT5", scan::kCtrlLeft}, {"kRIT5", scan::kCtrlRight},    {"kHOM5", scan::kCtrlHome},
    {"kEND5", scan::kCtrlEnd},  {"kNXT5", scan::kCtrlPageDown}, {"kPRV5", scan::kCtrlPageUp},
};

constexpr char32_t kEscape = 27;
constexpr char32_t kDelete = 127;

std::optional<std::uint8_t> scanCodeInGroup(const FunctionKeyGroup& group, int numberInGroup) {
  if (numberInGroup < 1 || numberInGroup > kKeysPerGroup)
    return std::nullopt;
  if (numberInGroup == 11)
    return group.f11;
  if (numberInGroup == 12)
    return group.f12;
  return static_cast<std::uint8_t>(group.f1 + numberInGroup - 1);
}

// The terminal's function key number of a key code, or 0 for another key.
int functionKeyNumber(int code) {
  constexpr int kHighestFunctionKey = 63;
  if (code > KEY_F0 && code <= KEY_F(kHighestFunctionKey))
    return code - KEY_F0;
  return 0;
}

std::optional<std::uint8_t> functionKeyScanCode(int terminalKey) {
  for (const FunctionKeyGroup& group : kFunctionKeyGroups) {
    const int numberInGroup = terminalKey - group.firstTerminalKey + 1;
    if (numberInGroup >= 1 && numberInGroup <= kKeysPerGroup) {
      return scanCodeInGroup(group, numberInGroup);
    }
  }
  return std::nullopt;
}

std::optional<std::string> decodeKeyCode(int code,
                                         const std::vector<ModifiedKeyCode>& modifiedKeys) {
  if (code == KEY_BACKSPACE)
    return characterKey(key::kBackspace);
  if (code == KEY_ENTER)
    return characterKey(key::kEnter);
  for (const KeyCodeRule& rule : kEditingKeys) {
    if (rule.code == code)
      return extendedKey(rule.scanCode);
  }
  for (const ModifiedKeyCode& modified : modifiedKeys) {
    if (modified.code == code)
      return extendedKey(modified.scanCode);
  }
  if (const int number = functionKeyNumber(code); number != 0) {
    if (const auto scanCode = functionKeyScanCode(number))
      return extendedKey(*scanCode);
  }
  return std::nullopt;
}

std::optional<std::string> decodeCharacter(char32_t c) {
  if (c == kDelete)
    return characterKey(key::kBackspace);
  // Character 0 would read as the start of a two-character key.
  if (c == 0)
    return std::nullopt;
  if (c < 32)
    return characterKey(static_cast<char>(c));
  if (const auto code = codeOfTyped(c))
    return characterKey(static_cast<char>(*code));
  return std::nullopt;
}

std::optional<std::uint8_t> altDigitScanCode(char32_t c) {
  if (c == '0')
    return static_cast<std::uint8_t>(scan::kAlt1 + 9);
  if (c >= '1' && c <= '9')
    return static_cast<std::uint8_t>(scan::kAlt1 + (c - '1'));
  return std::nullopt;
}

// ESC and an input that came at once with it: Alt with a letter, a digit or a
// function key. A second ESC, or a key code that is no function key, is a key
// of its own, so ESC stands alone. Any other character with ESC is an Alt
// combination the console does not know, and gives no key (never ESC).
DecodedKey decodeAfterEscape(const KeyInput& next) {
  if (next.isKeyCode) {
    const int number = functionKeyNumber(static_cast<int>(next.value));
    if (const auto scanCode = scanCodeInGroup(kAltFunctionKeys, number)) {
      return {extendedKey(*scanCode), 2};
    }
    return {characterKey(key::kEscape), 1};
  }
  const char32_t c = next.value;
  if (c == kEscape)
    return {characterKey(key::kEscape), 1};
  if (const auto digit = altDigitScanCode(c))
    return {extendedKey(*digit), 2};
  if (c < 128) {
    if (const std::uint8_t letter = altLetterScanCode(static_cast<char>(c)); letter != 0) {
      return {extendedKey(letter), 2};
    }
  }
  return {std::nullopt, 2};
}

}  // namespace

std::span<const ModifiedKeyName> modifiedKeyNames() {
  return kModifiedKeyNames;
}

DecodedKey decodeKey(std::span<const KeyInput> inputs,
                     const std::vector<ModifiedKeyCode>& modifiedKeys) {
  if (inputs.empty())
    return {std::nullopt, 0};
  const KeyInput& first = inputs[0];
  if (first.isKeyCode)
    return {decodeKeyCode(static_cast<int>(first.value), modifiedKeys), 1};
  if (first.value == kEscape) {
    if (inputs.size() < 2)
      return {characterKey(key::kEscape), 1};
    return decodeAfterEscape(inputs[1]);
  }
  return {decodeCharacter(first.value), 1};
}

}  // namespace tarnwick
