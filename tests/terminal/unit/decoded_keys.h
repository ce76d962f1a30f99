// The keys a decoder gives from bytes that arrive whole or in two pieces,
// for the key decoder's and the key table's tests.
#pragma once

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "terminal/key_decoder.h"

namespace tarnwick::test {

using namespace std::chrono_literals;

inline KeyCode ext(std::uint8_t scanCode) {
  return extended(scanCode);
}
inline KeyCode chr(char c) {
  return static_cast<unsigned char>(c);
}
inline KeyCode chr(unsigned code) {
  return static_cast<KeyCode>(code);
}

// Every key the decoder gives from the bytes, up to the moment given.
inline std::vector<KeyCode> keysUntil(KeyDecoder& decoder, InputTime now) {
  std::vector<KeyCode> keys;
  while (auto key = decoder.next(now))
    keys.push_back(*key);
  return keys;
}

// The keys from bytes that arrive in two pieces, the second 10 ms after the
// first (within the escape delay), with as long a wait after them as a lone
// ESC or an unterminated string needs.
inline std::vector<KeyCode> keysSplitAt(std::string_view bytes, std::size_t at,
                                        TerminalFamily family = TerminalFamily::Common) {
  KeyDecoder decoder(kDefaultEscapeDelay, {}, family);
  decoder.feed(bytes.substr(0, at), 0ms);
  std::vector<KeyCode> keys = keysUntil(decoder, 0ms);
  decoder.feed(bytes.substr(at), 10ms);
  for (const InputTime now : {10ms, 10ms + kDefaultEscapeDelay, 10ms + kLongestStringWait}) {
    for (const KeyCode key : keysUntil(decoder, now))
      keys.push_back(key);
  }
  EXPECT_EQ(decoder.bytesWaiting(), 0u);
  EXPECT_FALSE(decoder.decideAt());
  return keys;
}

// The keys from bytes that arrive at once.
inline std::vector<KeyCode> keysOf(std::string_view bytes,
                                   TerminalFamily family = TerminalFamily::Common) {
  return keysSplitAt(bytes, bytes.size(), family);
}

}  // namespace tarnwick::test
