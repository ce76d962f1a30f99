// Key decoding: what the terminal library reads (key codes and characters) as
// the console's keys (keys.h). Pure and table-driven; the backend only reads
// and hands the inputs over.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tarnwick {

// One input as the terminal library reads it: a key code (KEY_LEFT, KEY_F(1),
// an extended key's code) or a Unicode character.
struct KeyInput {
  bool isKeyCode = false;
  std::uint32_t value = 0;

  static KeyInput character(char32_t c) { return {false, static_cast<std::uint32_t>(c)}; }
  static KeyInput keyCode(int code) { return {true, static_cast<std::uint32_t>(code)}; }
  bool operator==(const KeyInput&) const = default;
};

// A key code that the terminal library assigned at start-up to a modified key
// it names (kLFT5 is Ctrl+Left), with that key's PC scan code.
struct ModifiedKeyCode {
  int code;
  std::uint8_t scanCode;
};

// The extended key names of the modified keys the console knows, with their
// scan codes; the backend looks each up in the terminal's description.
struct ModifiedKeyName {
  const char* name;
  std::uint8_t scanCode;
};
std::span<const ModifiedKeyName> modifiedKeyNames();

// The outcome of decoding: the key, if the inputs make one the console knows,
// and how many of the inputs it took (1, or 2 for ESC and the input that came
// at once after it).
struct DecodedKey {
  std::optional<std::string> key;
  int inputsTaken = 1;
};

// Decodes the first input, or the first two when the first is ESC and a second
// arrived at once with it (Alt with that key). inputs holds one or two inputs.
DecodedKey decodeKey(std::span<const KeyInput> inputs,
                     const std::vector<ModifiedKeyCode>& modifiedKeys);

}  // namespace tarnwick
