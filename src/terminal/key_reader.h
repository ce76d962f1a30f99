// Reads the bytes at the front of a terminal's input as one key: escape
// sequences whole by their grammar (CSI: ESC [, parameter bytes 0x30-0x3F,
// intermediates 0x20-0x2F, a final byte 0x40-0x7E; SS3: ESC O), ESC with a
// character, and UTF-8 characters; and the strings terminals send (OSC, DCS,
// APC, PM, SOS: ESC ], ESC P, ESC _, ESC ^, ESC X or their 8-bit forms, up to
// ST or BEL), which are no keys. Knows nothing of time: what may be the start
// of something longer is incomplete, and the caller decides when it stands as
// it is.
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
    String,      // length bytes introduce a string; scanString reads the rest
  };
  Kind kind = Kind::Complete;
  std::size_t length = 0;
  KeyCode key = kNoKey;
  // For a string: whether it is a DCS string (a device's reply), and whether
  // it was introduced by an 8-bit control, so that the 8-bit ST ends it.
  bool deviceString = false;
  bool eightBit = false;
};

// The bytes of a string after its introducer, as far as they came.
struct StringScan {
  enum class End : std::uint8_t {
    Open,        // no end yet: length bytes belong to the string
    Terminated,  // payload bytes, then ST or BEL; length includes the terminator
    Cut,         // payload bytes, then an ESC that starts something else
  };
  End end = End::Open;
  std::size_t payload = 0;
  std::size_t length = 0;
};
// A string ends at BEL or ESC \ (and at the 8-bit ST 0x9C after an 8-bit
// introducer; after a 7-bit one, 0x9C is part of a UTF-8 character). ESC
// before anything else ends it unfinished: terminals abandon a string there,
// and the ESC is read anew. A trailing ESC may still start ST: it is not
// counted as read.
StringScan scanString(std::string_view bytes, bool eightBit);

// bytes is not empty. described: the terminal description's sequences, for
// complete sequences the built-in families do not know.
KeyReading readKey(std::string_view bytes, std::span<const DescribedKey> described);
// An incomplete reading (which reaches to the end of bytes) taken as it
// stands, once nothing more came: a lone ESC is ESC; ESC O, ESC N, ESC P and
// ESC X are Alt with that letter; ESC ], ESC _ and ESC ^ are ESC and then the
// character; the rest gives no key.
KeyReading readKeyAsItStands(std::string_view bytes);

// Bytes that go on an overlong sequence, and those that end it.
bool continuesSequence(char c);
bool isFinalByte(char c);

}  // namespace tarnwick
