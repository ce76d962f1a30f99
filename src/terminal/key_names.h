// The keys of the keyboard as terminals name them (a key and the modifiers
// held), and the console's code for each: the PC's scan codes for the cursor
// block and F1 to F12 with their modifiers, typed characters, Alt with a
// character; and the terminal description's names for keys.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarnwick {

// A key from the decoder to the console's edge: kNoKey, a character code
// 1-255, or kExtended with a PC scan code. keyText gives the console's key
// text (console/keys.h).
using KeyCode = std::uint16_t;
inline constexpr KeyCode kNoKey = 0;
inline constexpr KeyCode kExtended = 0x100;

constexpr KeyCode extended(std::uint8_t scanCode) {
  return scanCode == 0 ? kNoKey : static_cast<KeyCode>(kExtended | scanCode);
}
std::string keyText(KeyCode key);

// The keys that terminals send sequences for.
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
  Tab,
  Enter,
  // The application keypad's keys that type a character.
  KeypadStar,
  KeypadPlus,
  KeypadComma,
  KeypadMinus,
  KeypadSlash,
  KeypadEquals,
};

// Modifiers as terminals number them: their parameter is one more than the
// sum. Meta and beyond are kBeyond: the PC has no keys with them.
using Modifiers = unsigned;
inline constexpr Modifiers kShift = 1;
inline constexpr Modifiers kAlt = 2;
inline constexpr Modifiers kCtrl = 4;
inline constexpr Modifiers kBeyond = 8;

// A key and the modifiers held with it.
struct Keystroke {
  NamedKey named = NamedKey::Up;
  Modifiers modifiers = 0;
  bool operator==(const Keystroke&) const = default;
};

// The console's code of a keystroke. A function key takes the PC's code of
// its strongest modifier (Alt, then Ctrl, then Shift), so that every
// combination of them is a key; the other keys have a code with no modifier,
// with Ctrl alone (where the PC has one), and with Alt held; kNoKey for the
// rest.
KeyCode pcKey(Keystroke keystroke);

// A typed character: itself below 32, Backspace for DEL, its code page 437
// code above; nothing for character 0 (it would read as the start of a
// two-character key) or a character the console cannot type.
KeyCode typedCharacterKey(char32_t c);
// ESC and a character: Alt with a letter (by its row position), a digit, '-'
// or '='; nothing for a character without an Alt key.
KeyCode altCharacterKey(char32_t c);

// The names of the key capabilities a terminal description may hold (kcuu1,
// khome, kf1, kLFT5, ...), each with the keystroke it stands for.
struct KeyCapability {
  std::string name;
  Keystroke key;
};
std::vector<KeyCapability> keyCapabilities();

// A key sequence the terminal's description names, with its keystroke.
struct DescribedKey {
  std::string sequence;
  Keystroke key;
};

}  // namespace tarnwick
