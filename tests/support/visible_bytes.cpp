/*
 * Builds a printable copy of terminal bytes, one at a time; bytes from 128 up pass unchanged, so
 * UTF-8 text stays readable.
 */
#include "support/visible_bytes.h"

#include <cstdio>

namespace tarnwick::pty {

std::string visible(std::string_view bytes) {
  std::string shown;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == 27) {
      shown += "\\e";
    } else if (byte < 32 || byte == 127) {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02X", byte);
      shown += code;
    } else {
      shown += c;
    }
  }
  return shown;
}

}  // namespace tarnwick::pty
