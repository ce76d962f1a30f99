// The key decoder: the terminal library's inputs against the console's keys.
#include "console/terminal_keys.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "console/keys.h"

namespace tarnwick {
namespace {

// Codes the library might assign to the extended key names at start-up.
constexpr int kCtrlLeftCode = 600;
constexpr int kCtrlPageDownCode = 601;
// Handed to every decodeKey call here, as these codes are not fixed constants. Both numbers lie
// above KEY_MAX (511), so they cannot collide with a KEY_ constant in the cases below.
const std::vector<ModifiedKeyCode> kModifiedKeys = {{kCtrlLeftCode, scan::kCtrlLeft},
                                                    {kCtrlPageDownCode, scan::kCtrlPageDown}};

// A key code and a character can share a number, so each input says which it is: 260 is KEY_LEFT
// as a code, but U+0104 as a character.
KeyInput code(int c) {
  return KeyInput::keyCode(c);
}
KeyInput ch(char32_t c) {
  return KeyInput::character(c);
}
// Expected keys are built with the console's own helpers, so the cases pin down which scan code or
// character comes out, not how a key is spelled as a string.
std::optional<std::string> ext(std::uint8_t scanCode) {
  return extendedKey(scanCode);
}
std::optional<std::string> chr(char c) {
  return characterKey(c);
}

// One call of the decoder: the inputs waiting, oldest first, the key expected and how many inputs
// it uses up. No key with a count of 1 or 2 means that those inputs are dropped.
struct KeyCase {
  const char* what;
  std::vector<KeyInput> inputs;
  std::optional<std::string> key;
  int inputsTaken;
};

class DecodeKeyTest : public ::testing::TestWithParam<KeyCase> {};

// The count is checked along with the key, since a wrong one would lose the next input or read one
// twice.
TEST_P(DecodeKeyTest, GivesTheConsolesKey) {
  const KeyCase& c = GetParam();
  const DecodedKey decoded = decodeKey(c.inputs, kModifiedKeys);
  EXPECT_EQ(decoded.key, c.key) << c.what;
  EXPECT_EQ(decoded.inputsTaken, c.inputsTaken) << c.what;
}

// Function keys come in banks of twelve: KEY_F(22) is 12 + 10, shift F10, whose code is 0x54 + 9 =
// 0x5D. F11 and F12 stand outside those runs, with 0x85 and 0x86 when plain. Escape joins a
// letter, digit or function key behind it into one alt key and takes both inputs. Before a second
// escape or a cursor key it stands alone, takes 1 and leaves the other for the next call. Before
// ';' or a non-ASCII letter both are taken and no key comes.
const KeyCase kKeyCases[] = {
    {"left", {code(KEY_LEFT)}, ext(0x4B), 1},
    {"right", {code(KEY_RIGHT)}, ext(0x4D), 1},
    {"up", {code(KEY_UP)}, ext(0x48), 1},
    {"down", {code(KEY_DOWN)}, ext(0x50), 1},
    {"home", {code(KEY_HOME)}, ext(0x47), 1},
    {"end", {code(KEY_END)}, ext(0x4F), 1},
    {"page up", {code(KEY_PPAGE)}, ext(0x49), 1},
    {"page down", {code(KEY_NPAGE)}, ext(0x51), 1},
    {"insert", {code(KEY_IC)}, ext(0x52), 1},
    {"delete", {code(KEY_DC)}, ext(0x53), 1},
    {"keypad end", {code(KEY_C1)}, ext(0x4F), 1},
    {"shift tab", {code(KEY_BTAB)}, ext(0x0F), 1},
    {"F1", {code(KEY_F(1))}, ext(0x3B), 1},
    {"F10", {code(KEY_F(10))}, ext(0x44), 1},
    {"F11", {code(KEY_F(11))}, ext(0x85), 1},
    {"F12", {code(KEY_F(12))}, ext(0x86), 1},
    {"shift F1", {code(KEY_F(13))}, ext(0x54), 1},
    {"shift F10", {code(KEY_F(22))}, ext(0x5D), 1},
    {"shift F11", {code(KEY_F(23))}, ext(0x87), 1},
    {"shift F12", {code(KEY_F(24))}, ext(0x88), 1},
    {"ctrl F1", {code(KEY_F(25))}, ext(0x5E), 1},
    {"ctrl F12", {code(KEY_F(36))}, ext(0x8A), 1},
    {"ctrl shift F1 has no PC key", {code(KEY_F(37))}, std::nullopt, 1},
    {"alt F1", {code(KEY_F(49))}, ext(0x68), 1},
    {"alt F10", {code(KEY_F(58))}, ext(0x71), 1},
    {"alt F12", {code(KEY_F(60))}, ext(0x8C), 1},
    {"alt shift F1 has no PC key", {code(KEY_F(61))}, std::nullopt, 1},
    {"ctrl left by its looked-up code", {code(kCtrlLeftCode)}, ext(0x73), 1},
    {"ctrl page down by its looked-up code", {code(kCtrlPageDownCode)}, ext(0x76), 1},
    {"an unknown key code", {code(KEY_MAX - 1)}, std::nullopt, 1},
    {"backspace key", {code(KEY_BACKSPACE)}, chr(8), 1},
    {"backspace as 8", {ch(8)}, chr(8), 1},
    {"backspace as 127", {ch(127)}, chr(8), 1},
    {"keypad enter", {code(KEY_ENTER)}, chr(13), 1},
    {"enter", {ch(13)}, chr(13), 1},
    {"ctrl J stays a line feed", {ch(10)}, chr(10), 1},
    {"ctrl C", {ch(3)}, chr(3), 1},
    {"ctrl S", {ch(19)}, chr(19), 1},
    {"ctrl Q", {ch(17)}, chr(17), 1},
    {"ctrl Z", {ch(26)}, chr(26), 1},
    {"tab", {ch(9)}, chr(9), 1},
    {"character 0 would read as a two-character key", {ch(0)}, std::nullopt, 1},
    {"space", {ch(' ')}, chr(' '), 1},
    {"a letter", {ch('y')}, chr('y'), 1},
    {"tilde", {ch('~')}, chr('~'), 1},
    {"e acute in code page 437", {ch(U'é')}, chr(static_cast<char>(130)), 1},
    {"pound sign", {ch(U'£')}, chr(static_cast<char>(156)), 1},
    {"a character with no code page 437 code", {ch(U'€')}, std::nullopt, 1},
    {"a C1 control", {ch(0x85)}, std::nullopt, 1},
    {"the glyph of code 3 is not ctrl C", {ch(U'♥')}, std::nullopt, 1},
    {"escape alone", {ch(27)}, chr(27), 1},
    {"alt x", {ch(27), ch('x')}, ext(0x2D), 2},
    {"alt Q by row position", {ch(27), ch('Q')}, ext(0x10), 2},
    {"alt m", {ch(27), ch('m')}, ext(0x32), 2},
    {"alt 1", {ch(27), ch('1')}, ext(0x78), 2},
    {"alt 9", {ch(27), ch('9')}, ext(0x80), 2},
    {"alt 0", {ch(27), ch('0')}, ext(0x81), 2},
    {"alt F1 as escape and F1", {ch(27), code(KEY_F(1))}, ext(0x68), 2},
    {"alt F12 as escape and F12", {ch(27), code(KEY_F(12))}, ext(0x8C), 2},
    {"escape before escape stands alone", {ch(27), ch(27)}, chr(27), 1},
    {"escape before a cursor key stands alone", {ch(27), code(KEY_LEFT)}, chr(27), 1},
    {"escape with another character is never escape", {ch(27), ch(';')}, std::nullopt, 2},
    {"escape with a non-ASCII letter", {ch(27), ch(U'é')}, std::nullopt, 2},
    {"a following input is left for a plain key", {ch('a'), ch('b')}, chr('a'), 1},
};

// No name generator is given, so the tests are numbered by their place in the table, and the text
// in "what" tells which case failed.
INSTANTIATE_TEST_SUITE_P(Keys, DecodeKeyTest, ::testing::ValuesIn(kKeyCases));

// The whole list is compared in order, so an entry added, removed or moved in modifiedKeyNames
// fails here until the expected list follows.
TEST(DecodeKey, EveryModifiedKeyNameHasItsScanCode) {
  std::vector<std::pair<std::string, std::uint8_t>> names;
  // Copied into pairs of strings, so that names are compared by their text and the pairs need no
  // comparison operator of their own.
  for (const ModifiedKeyName& named : modifiedKeyNames())
    names.emplace_back(named.name, named.scanCode);
  const std::vector<std::pair<std::string, std::uint8_t>> expected = {
      {"kLFT5", 0x73}, {"kRIT5", 0x74}, {"kHOM5", 0x77},
      {"kEND5", 0x75}, {"kNXT5", 0x76}, {"kPRV5", 0x84}};
  EXPECT_EQ(names, expected);
}

// With nothing waiting the count is 0, which tells this apart from an input that was dropped: that
// gives no key either, but a count of at least 1.
TEST(DecodeKey, NoInputsGiveNothing) {
  const DecodedKey decoded = decodeKey({}, kModifiedKeys);
  EXPECT_FALSE(decoded.key);
  EXPECT_EQ(decoded.inputsTaken, 0);
}

}  // namespace
}  // namespace tarnwick
