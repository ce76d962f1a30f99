/*
 * Translates both ways between key texts and their bracketed names. Small tables of characters,
 * scan codes and function key rows are expanded into one list of name and key pairs, built on
 * first use, which keyName searches by key and keyNamed by name. Ctrl with a letter is computed
 * instead of listed: keyName tries it after the list and keyNamed before it, so a listed name wins
 * on output while the ^ form is still understood on input.
 */
#include "console/keys.h"

#include <string_view>
#include <vector>

namespace tarnwick {
namespace {

// The characters below 32 that have a name of their own; the other control
// letters are named "^A" to "^Z".
struct CharacterName {
  std::string_view name;
  char character;
};
// Codes 28 to 31 lie past Ctrl+Z (26) and have no letter, so they are listed by number; without
// these entries keyName would return the raw control character.
constexpr CharacterName kCharacterNames[] = {
    {"BS", key::kBackspace},
    {"Tab", key::kTab},
    {"LF", key::kLineFeed},
    {"Enter", key::kEnter},
    {"Esc", key::kEscape},
    {"Space", key::kSpace},
    {"28", 28},
    {"29", 29},
    {"30", 30},
    {"31", 31},
};

struct ScanCodeName {
  std::string_view name;
  std::uint8_t scanCode;
};
constexpr ScanCodeName kScanCodeNames[] = {
    {"Up", scan::kUp},
    {"Down", scan::kDown},
    {"Left", scan::kLeft},
    {"Right", scan::kRight},
    {"Home", scan::kHome},
    {"End", scan::kEnd},
    {"PgUp", scan::kPageUp},
    {"PgDn", scan::kPageDown},
    {"Ins", scan::kInsert},
    {"Del", scan::kDelete},
    {"CtrlLeft", scan::kCtrlLeft},
    {"CtrlRight", scan::kCtrlRight},
    {"CtrlHome", scan::kCtrlHome},
    {"CtrlEnd", scan::kCtrlEnd},
    {"CtrlPgUp", scan::kCtrlPageUp},
    {"CtrlPgDn", scan::kCtrlPageDown},
    {"ShiftTab", scan::kShiftTab},
    {"AltMinus", scan::kAltMinus},
    {"AltEquals", scan::kAltEquals},
    {"AltHome", scan::kAltHome},
    {"AltUp", scan::kAltUp},
    {"AltPgUp", scan::kAltPageUp},
    {"AltLeft", scan::kAltLeft},
    {"AltRight", scan::kAltRight},
    {"AltEnd", scan::kAltEnd},
    {"AltDown", scan::kAltDown},
    {"AltPgDn", scan::kAltPageDown},
    {"AltIns", scan::kAltInsert},
    {"AltDel", scan::kAltDelete},
};

// F1 to F12 with each modifier: F1 to F10 have consecutive codes, F11 and F12
// the two codes from f11.
struct FunctionKeyRow {
  std::string_view modifier;
  std::uint8_t f1;
  std::uint8_t f11;
};
constexpr FunctionKeyRow kFunctionKeyRows[] = {
    {"", scan::kF1, scan::kF11},
    {"Shift", scan::kShiftF1, scan::kShiftF11},
    {"Ctrl", scan::kCtrlF1, scan::kCtrlF11},
    {"Alt", scan::kAltF1, scan::kAltF11},
};

constexpr int kFunctionKeys = 12;
constexpr int kConsecutiveFunctionKeys = 10;
constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kDigitsInAltOrder = "1234567890";  // Alt+1 0x78 ... Alt+0 0x81

struct KeyName {
  std::string name;  // without the angle brackets
  // May start with character 0, so it must be compared by length, as std::string does, and not as
  // a C string.
  std::string key;
};

void addFunctionKeys(std::vector<KeyName>& names) {
  for (const FunctionKeyRow& row : kFunctionKeyRows) {
    for (int number = 1; number <= kFunctionKeys; ++number) {
      // F10 is 0x3B + 10 - 1 = 0x44; Shift+F12 starts again from f11: 0x87 + 12 - 10 - 1 = 0x88.
      const int code = number <= kConsecutiveFunctionKeys
                           ? row.f1 + number - 1
                           : row.f11 + number - kConsecutiveFunctionKeys - 1;
      names.push_back({std::string(row.modifier) + "F" + std::to_string(number),
                       extendedKey(static_cast<std::uint8_t>(code))});
    }
  }
}

// Both strings may hold only characters that have an Alt code, as altLetterScanCode's 0 for a
// non-letter would be listed as a key; the digits' order is their offset from kAlt1.
void addAltCharacters(std::vector<KeyName>& names) {
  for (const char letter : kLetters)
    names.push_back({std::string("Alt") + letter, extendedKey(altLetterScanCode(letter))});
  for (std::size_t at = 0; at < kDigitsInAltOrder.size(); ++at) {
    names.push_back({std::string("Alt") + kDigitsInAltOrder[at],
                     extendedKey(static_cast<std::uint8_t>(scan::kAlt1 + at))});
  }
}

// Every named key once, in the order the names are preferred.
const std::vector<KeyName>& keyNames() {
  // Built once, by the first caller; the reference stays valid because the list is static and
  // const.
  static const std::vector<KeyName> names = [] {
    std::vector<KeyName> all;
    for (const CharacterName& named : kCharacterNames)
      all.push_back({std::string(named.name), characterKey(named.character)});
    for (const ScanCodeName& named : kScanCodeNames)
      all.push_back({std::string(named.name), extendedKey(named.scanCode)});
    addFunctionKeys(all);
    addAltCharacters(all);
    return all;
  }();
  return names;
}

constexpr char kCtrlMark = '^';
constexpr char kFirstControlLetter = 'A' - '@';
constexpr char kLastControlLetter = 'Z' - '@';

bool isControlLetter(char c) {
  return c >= kFirstControlLetter && c <= kLastControlLetter;
}

std::string bracketed(std::string_view name) {
  std::string text = "<";
  text.append(name).append(">");
  return text;
}

}  // namespace

std::uint8_t altLetterScanCode(char letter) {
  // The three letter rows of the PC keyboard and the scan code of each row's
  // first key.
  struct KeyRow {
    // In keyboard order, since a letter's index is added to the first code: R is at index 3 of its
    // row, so 0x10 + 3 = 0x13.
    std::string_view letters;
    std::uint8_t firstScanCode;
  };
  static constexpr KeyRow kRows[] = {{"QWERTYUIOP", 0x10}, {"ASDFGHJKL", 0x1E}, {"ZXCVBNM", 0x2C}};
  const char upper =
      (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 'a' + 'A') : letter;
  for (const KeyRow& row : kRows) {
    const auto position = row.letters.find(upper);
    if (position != std::string_view::npos) {
      return static_cast<std::uint8_t>(row.firstScanCode + position);
    }
  }
  return 0;
}

std::string keyName(std::string_view key) {
  // The list goes first so that code 13 is "<Enter>" and not "<^M>".
  for (const KeyName& named : keyNames()) {
    if (named.key == key)
      return bracketed(named.name);
  }
  // Drops the empty text, a lone character 0 and two-character texts with no listed scan code.
  if (key.size() != 1 || key[0] == '\0')
    return {};
  // Adding '@' (64) turns code 18 into 'R', giving "<^R>".
  if (isControlLetter(key[0]))
    return bracketed(std::string{kCtrlMark, static_cast<char>(key[0] + '@')});
  return std::string(key);
}

std::optional<std::string> keyNamed(std::string_view name) {
  // The length test comes first: front() needs a character, and size() - 2 below would wrap round
  // for a shorter name.
  if (name.size() < 2 || name.front() != '<' || name.back() != '>')
    return std::nullopt;
  const std::string_view inside = name.substr(1, name.size() - 2);
  // Capitals only: "<^M>" gives code 13, the same key as "<Enter>", while "<^m>" falls through to
  // the list and finds nothing.
  if (inside.size() == 2 && inside[0] == kCtrlMark && inside[1] >= 'A' && inside[1] <= 'Z')
    return characterKey(static_cast<char>(inside[1] - '@'));
  for (const KeyName& named : keyNames()) {
    if (named.name == inside)
      return named.key;
  }
  return std::nullopt;
}

}  // namespace tarnwick
