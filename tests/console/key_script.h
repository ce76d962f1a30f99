// Key scripts for the console's tests: typed characters with named keys in
// angle brackets ("ab<Left><^R>c<Enter>"), turned into the console's keys.
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/keys.h"

namespace tarnwick::testing {

// <^A> to <^Z> are the control letters; the other names are listed below.
inline std::string namedKey(std::string_view name) {
  // Subtracting '@' (0x40) turns a capital into its control code: in "^R", 'R' is 0x52 and gives
  // 0x12. The letter isn't checked here, so scripts must write capitals.
  if (name.size() == 2 && name[0] == '^')
    return characterKey(static_cast<char>(name[1] - '@'));
  // Built on the first call and kept for the later ones. The map's keys are views of string
  // literals, which last as long as the program, so they can't dangle.
  static const std::map<std::string_view, std::string> kNames = {
      {"Enter", characterKey(key::kEnter)},
      {"Esc", characterKey(key::kEscape)},
      {"BS", characterKey(key::kBackspace)},
      {"Tab", characterKey(key::kTab)},
      {"LF", characterKey(key::kLineFeed)},
      {"28", characterKey(28)},
      {"29", characterKey(29)},
      {"30", characterKey(30)},
      {"31", characterKey(31)},
      {"Left", extendedKey(scan::kLeft)},
      {"Right", extendedKey(scan::kRight)},
      {"Up", extendedKey(scan::kUp)},
      {"Down", extendedKey(scan::kDown)},
      {"Home", extendedKey(scan::kHome)},
      {"End", extendedKey(scan::kEnd)},
      {"PgUp", extendedKey(scan::kPageUp)},
      {"PgDn", extendedKey(scan::kPageDown)},
      {"Ins", extendedKey(scan::kInsert)},
      {"Del", extendedKey(scan::kDelete)},
      {"CtrlLeft", extendedKey(scan::kCtrlLeft)},
      {"CtrlRight", extendedKey(scan::kCtrlRight)},
      {"CtrlEnd", extendedKey(scan::kCtrlEnd)},
      {"CtrlHome", extendedKey(scan::kCtrlHome)},
      {"CtrlPgDn", extendedKey(scan::kCtrlPageDown)},
      {"CtrlPgUp", extendedKey(scan::kCtrlPageUp)},
      {"ShiftTab", extendedKey(scan::kShiftTab)},
      {"F1", extendedKey(scan::kF1)},
      {"F10", extendedKey(scan::kF10)},
      {"F11", extendedKey(scan::kF11)},
      {"F12", extendedKey(scan::kF12)},
      {"ShiftF1", extendedKey(scan::kShiftF1)},
      {"CtrlF5", extendedKey(scan::kCtrlF1 + 4)},
      {"AltF10", extendedKey(scan::kAltF10)},
      {"ShiftF11", extendedKey(scan::kShiftF11)},
      {"CtrlF12", extendedKey(scan::kCtrlF12)},
      {"AltF12", extendedKey(scan::kAltF12)},
      {"AltQ", extendedKey(altLetterScanCode('Q'))},
      {"AltM", extendedKey(altLetterScanCode('M'))},
      {"Alt1", extendedKey(scan::kAlt1)},
      {"Alt0", extendedKey(scan::kAlt0)},
  };
  const auto found = kNames.find(name);
  // A misspelt name throws, so the test that uses it fails at once instead of running with a key
  // left out.
  if (found == kNames.end())
    throw std::invalid_argument("no key named " + std::string(name));
  return found->second;
}

// One pass from left to right, one entry per key in typing order, so an empty script gives no
// keys.
inline std::vector<std::string> keysOf(std::string_view script) {
  std::vector<std::string> keys;
  for (std::size_t i = 0; i < script.size(); ++i) {
    // A '<' opens a name only when something other than a second '<' follows it. As the script's
    // last character it is typed as itself.
    if (script[i] == '<' && i + 1 < script.size() && script[i + 1] != '<') {
      // For "<Esc>" at i = 0, close is 4 and the name is the 3 characters from index 1. Leaving i
      // on the '>' lets the loop's own step move past it.
      const std::size_t close = script.find('>', i);
      keys.push_back(namedKey(script.substr(i + 1, close - i - 1)));
      i = close;
    } else {
      keys.push_back(characterKey(script[i]));
      // At the end of the script this steps beyond the last character, which just ends the loop.
      if (script[i] == '<')
        ++i;  // "<<" types one '<'
    }
  }
  return keys;
}

}  // namespace tarnwick::testing
