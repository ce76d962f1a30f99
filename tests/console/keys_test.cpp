// The text names of the console's keys, both ways.
#include "console/keys.h"

#include <gtest/gtest.h>

#include <string>

namespace tarnwick {
namespace {

// A key's text name, brackets included, beside the string the console uses for that key.
struct NamedCase {
  const char* name;
  std::string key;
};

// The table is read in both directions, so a key with two names must stand here under the one
// keyName prefers: "\r" as <Enter>, not as <^M>.
TEST(KeyNames, NameTheKeysThePcGivesThem) {
  // The scan codes are plain numbers rather than the constants in scan, so a wrong constant there
  // can't change the expected value along with the result.
  const NamedCase cases[] = {
      {"<Enter>", "\r"},
      {"<Esc>", "\x1b"},
      {"<Space>", " "},
      {"<BS>", "\b"},
      {"<Tab>", "\t"},
      {"<LF>", "\n"},
      {"<^A>", "\x01"},
      {"<^R>", "\x12"},
      {"<^Z>", "\x1a"},
      {"<28>", "\x1c"},
      {"<31>", "\x1f"},
      {"<Left>", extendedKey(0x4B)},
      {"<Right>", extendedKey(0x4D)},
      {"<Up>", extendedKey(0x48)},
      {"<Down>", extendedKey(0x50)},
      {"<Home>", extendedKey(0x47)},
      {"<End>", extendedKey(0x4F)},
      {"<PgUp>", extendedKey(0x49)},
      {"<PgDn>", extendedKey(0x51)},
      {"<Ins>", extendedKey(0x52)},
      {"<Del>", extendedKey(0x53)},
      {"<ShiftTab>", extendedKey(0x0F)},
      {"<CtrlLeft>", extendedKey(0x73)},
      {"<CtrlRight>", extendedKey(0x74)},
      {"<CtrlEnd>", extendedKey(0x75)},
      {"<CtrlPgDn>", extendedKey(0x76)},
      {"<CtrlHome>", extendedKey(0x77)},
      {"<CtrlPgUp>", extendedKey(0x84)},
      {"<F1>", extendedKey(0x3B)},
      {"<F10>", extendedKey(0x44)},
      {"<F11>", extendedKey(0x85)},
      {"<F12>", extendedKey(0x86)},
      {"<ShiftF1>", extendedKey(0x54)},
      {"<ShiftF12>", extendedKey(0x88)},
      {"<CtrlF5>", extendedKey(0x62)},
      {"<CtrlF11>", extendedKey(0x89)},
      {"<AltF10>", extendedKey(0x71)},
      {"<AltF12>", extendedKey(0x8C)},
      {"<AltQ>", extendedKey(0x10)},
      {"<AltA>", extendedKey(0x1E)},
      {"<AltM>", extendedKey(0x32)},
      {"<Alt1>", extendedKey(0x78)},
      {"<Alt0>", extendedKey(0x81)},
      {"<AltMinus>", extendedKey(0x82)},
      {"<AltEquals>", extendedKey(0x83)},
      {"<AltHome>", extendedKey(0x97)},
      {"<AltUp>", extendedKey(0x98)},
      {"<AltDel>", extendedKey(0xA3)},
  };
  for (const NamedCase& c : cases) {
    EXPECT_EQ(keyNamed(c.name), c.key) << c.name;
    EXPECT_EQ(keyName(c.key), c.name) << c.name;
  }
}

// Only the way from name to key is checked, because keyName answers with the key's own name. H is
// the 8th letter and code 8 is "\b", so <^H> and <BS> are one key.
TEST(KeyNames, ControlLettersWithNamesOfTheirOwnAnswerToBoth) {
  EXPECT_EQ(keyNamed("<^H>"), "\b");
  EXPECT_EQ(keyNamed("<^I>"), "\t");
  EXPECT_EQ(keyNamed("<^J>"), "\n");
  EXPECT_EQ(keyNamed("<^M>"), "\r");
}

TEST(KeyNames, EveryKeyWithANameIsFoundByIt) {
  // Starts at 1 because the character 0 has no name, as the last test in this group expects.
  for (int code = 1; code <= 255; ++code) {
    const std::string character = characterKey(static_cast<char>(code));
    const std::string name = keyName(character);
    // Below 32 the name may be of either kind, <^A> or <Tab>, as long as it leads back to the same
    // character.
    if (code < 32) {
      EXPECT_EQ(keyNamed(name), character) << code;
    } else if (code != 32) {
      // From 33 on a character is its own name. 32 is left out because its name is <Space>, which
      // the table above covers.
      EXPECT_EQ(name, character) << code;
    }
  }
  int namedScanCodes = 0;
  for (int code = 0; code <= 255; ++code) {
    const std::string key = extendedKey(static_cast<std::uint8_t>(code));
    const std::string name = keyName(key);
    // Unnamed scan codes are skipped, so a name that got lost would pass unnoticed here. The count
    // after the loop is what catches it.
    if (name.empty())
      continue;
    ++namedScanCodes;
    EXPECT_EQ(keyNamed(name), key) << code;
  }
  // Shift+Tab, 26 Alt letters, 12 Alt digits and signs, 48 function keys,
  // 10 cursor keys, 6 with Ctrl and 10 with Alt.
  EXPECT_EQ(namedScanCodes, 1 + 26 + 12 + 48 + 10 + 6 + 10);
}

TEST(KeyNames, TextsThatAreNoKeyHaveNoName) {
  // Near misses: brackets missing or empty, wrong case, a control name with no letter or with two,
  // and function key numbers just outside 1 to 12.
  for (const char* name : {"", "Enter", "<Enter", "<>", "<enter>", "<^a>", "<^>", "<^AB>", "<F13>",
                           "<Alt>", "<AltF0>"}) {
    EXPECT_EQ(keyNamed(name), std::nullopt) << name;
  }
  // The two directions report failure differently: keyName gives an empty string, keyNamed gives
  // nullopt.
  EXPECT_EQ(keyName(""), "");
  EXPECT_EQ(keyName(std::string(1, '\0')), "");
  EXPECT_EQ(keyName("ab"), "");
  // 0x4C lies between the codes of <Left> (0x4B) and <Right> (0x4D) but has no name itself.
  EXPECT_EQ(keyName(extendedKey(0x4C)), "");
}

}  // namespace
}  // namespace tarnwick
