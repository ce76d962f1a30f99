// The keys that terminals name in their input sequences, and the console's
// key for each: the cursor block and F1 to F12 with the PC's scan code for
// each modifier, as xterm, VTE, tmux, GNU screen, rxvt and the Linux console
// number and letter them; typed characters; Alt with a character.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick {

// A key while decoding: kNoKey, a character code 1-255, or kExtended with a
// PC scan code. keyText gives the console's key text (console/keys.h).
using KeyCode = std::uint16_t;
inline constexpr KeyCode kNoKey = 0;
inline constexpr KeyCode kExtended = 0x100;

constexpr KeyCode extended(std::uint8_t scanCode) {
  return scanCode == 0 ? kNoKey : static_cast<KeyCode>(kExtended | scanCode);
}
std::string keyText(KeyCode key);
// The code of a key text; kNoKey for one that is no key.
KeyCode keyCodeOf(std::string_view keyText);

// A key sequence the terminal's description names, with the console's key.
struct DescribedKey {
  std::string sequence;
  std::string key;
};

// The names of the key capabilities a terminal description may hold (kcuu1,
// khome, kf1, kLFT5, ...), each with the console's key it stands for.
struct KeyCapability {
  std::string name;
  std::string key;
};
std::vector<KeyCapability> keyCapabilities();

// The key of a whole control sequence, ESC [ parameters intermediates final.
KeyCode controlSequenceKey(std::string_view parameters, std::string_view intermediates, char final);
// The key of the Linux console's ESC [ [ and a final letter.
KeyCode linuxConsoleKey(char final);
// The key of ESC O parameters final.
KeyCode singleShiftKey(std::string_view parameters, char final);

// A typed character: itself below 32, Backspace for DEL, its code page 437
// code above; nothing for character 0 (it would read as the start of a
// two-character key) or a character the console cannot type.
KeyCode typedCharacterKey(char32_t c);
// ESC and a character: Alt with a letter (by its row position) or a digit,
// nothing for any other.
KeyCode altCharacterKey(char32_t c);
// Alt with a plain function key (ESC before F1's sequence); nothing for
// another key.
KeyCode altFunctionKey(KeyCode key);

}  // namespace tarnwick
