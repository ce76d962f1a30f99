#include "console/keys.h"

#include <string_view>

namespace tarnwick {

std::uint8_t altLetterScanCode(char letter) {
  // The three letter rows of the PC keyboard and the scan code of each row's
  // first key.
  struct KeyRow {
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

}  // namespace tarnwick
