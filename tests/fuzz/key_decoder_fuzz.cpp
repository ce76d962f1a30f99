// Fuzzes the key decoder on arbitrary sequences of the terminal library's
// inputs (key codes and characters), taken as the backend takes them: one
// input, or ESC and the input that came with it, an input left untaken being
// decoded next. Every key must be one character other than 0, or character 0
// and a scan code of a PC key the console knows; a typed character gives
// itself, its code page 437 code, or Backspace for DEL; ESC joins only the
// input after it and then never gives ESC.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "console/keys.h"
#include "console/terminal_glyphs.h"
#include "console/terminal_keys.h"

namespace {

using namespace tarnwick;

constexpr char32_t kEscape = 27;
constexpr char32_t kDelete = 127;
// Code 255 shows as a blank and is typed as a no-break space.
constexpr char32_t kNoBreakSpace = 0xA0;
constexpr std::uint8_t kBlankCode = 255;
constexpr std::size_t kBytesPerInput = 3;

void require(bool condition) {
  if (!condition)
    std::abort();
}

// Codes as the terminal library might assign them to the modified keys it
// names, inside the range of codes the inputs below are drawn from.
std::vector<ModifiedKeyCode> modifiedKeyCodes() {
  std::vector<ModifiedKeyCode> codes;
  int code = 0x230;
  for (const ModifiedKeyName& name : modifiedKeyNames())
    codes.push_back({code++, name.scanCode});
  return codes;
}

// Three bytes an input: the first picks a small character (ESC among them),
// any character value, a key code in the library's range, or any key code.
KeyInput inputOf(const std::uint8_t* bytes) {
  const std::uint32_t kind = bytes[0] & 3u;
  const std::uint32_t high = bytes[0] >> 2;
  const std::uint32_t low = static_cast<std::uint32_t>(bytes[1]) << 8 | bytes[2];
  switch (kind) {
    case 0:
      return KeyInput::character(bytes[1]);
    case 1:
      return KeyInput::character(high << 16 | low);
    case 2:
      return KeyInput::keyCode(static_cast<int>(low & 0x3FF));
    default:
      return KeyInput{true, high << 26 | low << 10 | low};
  }
}

bool isKnownScanCode(std::uint8_t code) {
  struct Range {
    std::uint8_t first;
    std::uint8_t last;
  };
  constexpr Range kKnown[] = {
      {scan::kShiftTab, scan::kShiftTab},
      {scan::kAltQ, scan::kAltP},
      {scan::kAltA, scan::kAltL},
      {scan::kAltZ, scan::kAltM},
      {scan::kF1, scan::kF10},
      {scan::kHome, scan::kPageUp},
      {scan::kLeft, scan::kLeft},
      {scan::kRight, scan::kRight},
      {scan::kEnd, scan::kAltF10},
      {scan::kCtrlLeft, scan::kAltF12},
  };
  for (const Range& range : kKnown) {
    if (code >= range.first && code <= range.last)
      return true;
  }
  return false;
}

void checkCharacterKey(char32_t typed, std::uint8_t code) {
  if (typed == kDelete) {
    require(code == static_cast<std::uint8_t>(key::kBackspace));
  } else if (typed < 128) {
    require(code == typed);
  } else {
    require(code >= 128);
    require(glyphOf(code) == typed || (code == kBlankCode && typed == kNoBreakSpace));
  }
}

void checkKey(const std::vector<KeyInput>& inputs, const DecodedKey& decoded) {
  require(decoded.inputsTaken >= 1 && decoded.inputsTaken <= static_cast<int>(inputs.size()));
  const KeyInput& first = inputs[0];
  const bool escapeFirst = !first.isKeyCode && first.value == kEscape;
  require(decoded.inputsTaken == 1 || escapeFirst);
  if (!decoded.key)
    return;
  const std::string& key = *decoded.key;
  if (isExtendedKey(key)) {
    require(isKnownScanCode(static_cast<std::uint8_t>(key[1])));
    return;
  }
  require(key.size() == 1 && key[0] != '\0');
  // ESC with the next input is an Alt key or no key at all, never a character.
  require(decoded.inputsTaken == 1);
  const auto code = static_cast<std::uint8_t>(key[0]);
  if (escapeFirst) {
    require(code == kEscape);
  } else if (first.isKeyCode) {
    require(code == key::kBackspace || code == key::kEnter);
  } else {
    checkCharacterKey(first.value, code);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<ModifiedKeyCode> modifiedKeys = modifiedKeyCodes();
  std::deque<KeyInput> waiting;
  for (std::size_t at = 0; at + kBytesPerInput <= size; at += kBytesPerInput)
    waiting.push_back(inputOf(data + at));

  while (!waiting.empty()) {
    std::vector<KeyInput> inputs{waiting.front()};
    waiting.pop_front();
    if (!inputs[0].isKeyCode && inputs[0].value == kEscape && !waiting.empty()) {
      inputs.push_back(waiting.front());
      waiting.pop_front();
    }
    const DecodedKey decoded = decodeKey(inputs, modifiedKeys);
    checkKey(inputs, decoded);
    if (decoded.inputsTaken < static_cast<int>(inputs.size()))
      waiting.push_front(inputs.back());
  }
  return 0;
}
