// Keys as the console hands them out: a text of one character, or of two,
// character 0 and the PC keyboard's scan code, for keys that have no character
// (cursor and function keys, Alt combinations). Every key has a text name
// ("<Enter>", "<Left>", "<^R>") for key scripts and messages.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwick {

namespace key {
inline constexpr char kBackspace = 8;
inline constexpr char kTab = 9;
inline constexpr char kLineFeed = 10;  // Ctrl+J, Ctrl+ENTER
inline constexpr char kEnter = 13;
inline constexpr char kEscape = 27;
inline constexpr char kSpace = 32;
inline constexpr char kCtrlC = 3;
}  // namespace key

// PC scan codes of the keys that pollKey returns as character 0 and a code.
namespace scan {
inline constexpr std::uint8_t kShiftTab = 0x0F;
// Alt with a letter, by the three letter rows of the keyboard.
inline constexpr std::uint8_t kAltQ = 0x10;  // to Alt+P 0x19
inline constexpr std::uint8_t kAltP = 0x19;
inline constexpr std::uint8_t kAltA = 0x1E;  // to Alt+L 0x26
inline constexpr std::uint8_t kAltL = 0x26;
inline constexpr std::uint8_t kAltZ = 0x2C;  // to Alt+M 0x32
inline constexpr std::uint8_t kAltM = 0x32;
inline constexpr std::uint8_t kF1 = 0x3B;  // F1 to F10: 0x3B to 0x44
inline constexpr std::uint8_t kF10 = 0x44;
inline constexpr std::uint8_t kHome = 0x47;
inline constexpr std::uint8_t kUp = 0x48;
inline constexpr std::uint8_t kPageUp = 0x49;
inline constexpr std::uint8_t kLeft = 0x4B;
inline constexpr std::uint8_t kRight = 0x4D;
inline constexpr std::uint8_t kEnd = 0x4F;
inline constexpr std::uint8_t kDown = 0x50;
inline constexpr std::uint8_t kPageDown = 0x51;
inline constexpr std::uint8_t kInsert = 0x52;
inline constexpr std::uint8_t kDelete = 0x53;
inline constexpr std::uint8_t kShiftF1 = 0x54;  // to 0x5D
inline constexpr std::uint8_t kCtrlF1 = 0x5E;   // to 0x67
inline constexpr std::uint8_t kAltF1 = 0x68;    // to 0x71
inline constexpr std::uint8_t kAltF10 = 0x71;
inline constexpr std::uint8_t kCtrlLeft = 0x73;
inline constexpr std::uint8_t kCtrlRight = 0x74;
inline constexpr std::uint8_t kCtrlEnd = 0x75;
inline constexpr std::uint8_t kCtrlPageDown = 0x76;
inline constexpr std::uint8_t kCtrlHome = 0x77;
inline constexpr std::uint8_t kAlt1 = 0x78;  // Alt+1 to Alt+9, Alt+0: 0x78 to 0x81
inline constexpr std::uint8_t kAlt0 = 0x81;
inline constexpr std::uint8_t kAltMinus = 0x82;
inline constexpr std::uint8_t kAltEquals = 0x83;
inline constexpr std::uint8_t kCtrlPageUp = 0x84;
inline constexpr std::uint8_t kF11 = 0x85;
inline constexpr std::uint8_t kF12 = 0x86;
inline constexpr std::uint8_t kShiftF11 = 0x87;
inline constexpr std::uint8_t kShiftF12 = 0x88;
inline constexpr std::uint8_t kCtrlF11 = 0x89;
inline constexpr std::uint8_t kCtrlF12 = 0x8A;
inline constexpr std::uint8_t kAltF11 = 0x8B;
inline constexpr std::uint8_t kAltF12 = 0x8C;
// Alt with the cursor block, as the PC's enhanced keyboard gives them.
inline constexpr std::uint8_t kAltHome = 0x97;
inline constexpr std::uint8_t kAltUp = 0x98;
inline constexpr std::uint8_t kAltPageUp = 0x99;
inline constexpr std::uint8_t kAltLeft = 0x9B;
inline constexpr std::uint8_t kAltRight = 0x9D;
inline constexpr std::uint8_t kAltEnd = 0x9F;
inline constexpr std::uint8_t kAltDown = 0xA0;
inline constexpr std::uint8_t kAltPageDown = 0xA1;
inline constexpr std::uint8_t kAltInsert = 0xA2;
inline constexpr std::uint8_t kAltDelete = 0xA3;
}  // namespace scan

// The key text of a key without a character: character 0, then the scan code.
inline std::string extendedKey(std::uint8_t scanCode) {
  return std::string{'\0', static_cast<char>(scanCode)};
}
inline std::string characterKey(char c) {
  return std::string(1, c);
}

inline bool isExtendedKey(std::string_view k) {
  return k.size() == 2 && k[0] == '\0';
}

// The key texts of the keys the screens act on, as pollKey hands them out.
namespace key_text {
inline const std::string kSpace = characterKey(key::kSpace);
inline const std::string kEnter = characterKey(key::kEnter);
inline const std::string kEscape = characterKey(key::kEscape);
}  // namespace key_text

// The scan code of Alt with a letter, by the letter's position on the PC
// keyboard (Alt+Q 0x10 ... Alt+M 0x32); 0 for a character that is no letter.
std::uint8_t altLetterScanCode(char letter);

// A key's text name: a named key in angle brackets ("<Enter>", "<Esc>",
// "<Space>", "<Left>", "<CtrlF5>", "<AltQ>", "<Alt1>", "<^R>" for Ctrl with a
// letter), any other typed character as itself. Empty for a text that is no
// key the console hands out.
std::string keyName(std::string_view key);

// The key of a name in angle brackets, as keyName gives it ("<^H>" too, for
// the key keyName calls "<BS>"); nothing for a name that no key has.
std::optional<std::string> keyNamed(std::string_view name);

}  // namespace tarnwick
