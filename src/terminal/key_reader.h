// Reads the bytes at the front of a terminal's input as one key: escape
// sequences whole by their grammar (CSI: ESC [, parameter bytes 0x30-0x3F,
// intermediates 0x20-0x2F, a final byte 0x40-0x7E; SS3: ESC O), ESC with a
// character, and UTF-8 characters. Knows nothing of time: what may be the
// start of something longer is incomplete, and the caller decides when it
// stands as it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "terminal/key_names.h"

namespace tarnwick {

struct KeyReading {
  enum class Kind : std::uint8_t {
    Complete,    // length bytes make the key (kNoKey: bytes that make none)
    Incomplete,  // the bytes may be the start of a longer key
    Overlong,    // a sequence too long to keep: length bytes of it so far
  };
  Kind kind = Kind::Complete;
  std::size_t length = 0;
  KeyCode key = kNoKey;
};

// bytes is not empty. described: the terminal description's sequences, for
// complete sequences the built-in families do not know.
KeyReading readKey(std::string_view bytes, std::span<const DescribedKey> described);
// An incomplete reading (which reaches to the end of bytes) taken as it
// stands, once nothing more came: a lone ESC is ESC, ESC O is Alt+O, and the
// rest gives no key.
KeyReading readKeyAsItStands(std::string_view bytes);

// Bytes that go on an overlong sequence, and those that end it.
bool continuesSequence(char c);
bool isFinalByte(char c);

}  // namespace tarnwick
