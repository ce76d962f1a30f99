// The grammar of a terminal's input: finds where the piece at the front of
// the bytes ends, and what kind of piece it is, without naming any key (the
// key table does that). The pieces: UTF-8 characters; ESC with a character;
// control sequences (CSI: ESC [, parameter bytes 0x30-0x3F, intermediates
// 0x20-0x2F, a final byte 0x40-0x7E); SS3 (ESC O, parameters, a final byte)
// and SS2 (ESC N and a character); and the strings terminals send (OSC, DCS,
// APC, PM, SOS: ESC ], ESC P, ESC _, ESC ^, ESC X or their 8-bit forms, up to
// ST or BEL). Knows nothing of time: what may be the start of something
// longer is incomplete, and the caller decides when it stands as it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tarnwick {

struct Piece {
  enum class Kind : std::uint8_t {
    Character,           // a UTF-8 character, value
    Invalid,             // bytes that make no character
    EscapeBeforePiece,   // ESC before a piece of its own (ESC, a byte of no character): length 1
    EscapeAndCharacter,  // ESC and a character, value
    Sequence,            // a whole CSI, SS3 or SS2 sequence
    Cut,                 // a sequence cut short by a byte that cannot stand in it
    String,              // the introducer of a string; scanString reads the rest
    Incomplete,          // the bytes may be the start of a longer piece
    Overlong,            // a sequence too long to keep: length bytes of it so far
  };
  Kind kind = Kind::Invalid;
  std::size_t length = 0;
  char32_t value = 0;
  // For a string: whether it is a DCS string (a device's reply), and whether
  // it was introduced by an 8-bit control, so that the 8-bit ST ends it.
  bool deviceString = false;
  bool eightBit = false;
};

// The piece at the front of bytes, which is not empty.
Piece readPiece(std::string_view bytes);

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

// Bytes that go on an overlong sequence, and those that end it.
bool continuesSequence(char c);
bool isFinalByte(char c);

}  // namespace tarnwick
