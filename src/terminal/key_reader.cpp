#include "terminal/key_reader.h"

#include <algorithm>
#include <optional>

namespace tarnwick {

namespace {

constexpr char kEscapeByte = 0x1B;
constexpr char kBell = 0x07;
constexpr auto kEightBitStringTerminator = static_cast<char>(0x9C);
// A sequence longer than this without its final byte is passed over, not kept.
constexpr std::size_t kLongestSequence = 64;

bool isParameterByte(char c) {
  return c >= 0x30 && c <= 0x3F;
}
bool isIntermediateByte(char c) {
  return c >= 0x20 && c <= 0x2F;
}

// One UTF-8 character at the front of the bytes.
struct CharacterReading {
  enum class Kind : std::uint8_t { Complete, Incomplete, Invalid };
  Kind kind = Kind::Complete;
  std::size_t length = 1;  // the character's bytes, or the bytes before the fault
  char32_t value = 0;
};

CharacterReading readCharacter(std::string_view bytes) {
  using Kind = CharacterReading::Kind;
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x80)
    return {Kind::Complete, 1, lead};
  std::size_t length = 0;
  char32_t value = 0;
  // The range of the second byte, which rules out overlong forms, surrogates
  // and code points beyond U+10FFFF.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
    low = lead == 0xE0 ? 0xA0 : 0x80;
    high = lead == 0xED ? 0x9F : 0xBF;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
    low = lead == 0xF0 ? 0x90 : 0x80;
    high = lead == 0xF4 ? 0x8F : 0xBF;
  } else {
    return {Kind::Invalid, 1, 0};
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= bytes.size())
      return {Kind::Incomplete, i, 0};
    const auto next = static_cast<unsigned char>(bytes[i]);
    if (next < low || next > high)
      return {Kind::Invalid, i, 0};
    value = value << 6 | (next & 0x3F);
    low = 0x80;
    high = 0xBF;
  }
  return {Kind::Complete, length, value};
}

using Kind = Piece::Kind;

constexpr Piece kIncomplete{Kind::Incomplete, 0};

Piece piece(Kind kind, std::size_t length) {
  return {kind, length};
}

Piece stringIntroducer(std::size_t length, bool device, bool eightBit) {
  return {Kind::String, length, 0, device, eightBit};
}

// The 8-bit introducers of strings, bytes that never start a UTF-8 character.
std::optional<Piece> eightBitString(char c) {
  switch (static_cast<unsigned char>(c)) {
    case 0x90:  // DCS
      return stringIntroducer(1, true, true);
    case 0x98:  // SOS
    case 0x9D:  // OSC
    case 0x9E:  // PM
    case 0x9F:  // APC
      return stringIntroducer(1, false, true);
    default:
      return std::nullopt;
  }
}

// ESC and the character after it; ESC before an invalid byte stands alone.
Piece readEscapeAndCharacter(std::string_view bytes) {
  const CharacterReading c = readCharacter(bytes.substr(1));
  if (c.kind == CharacterReading::Kind::Incomplete)
    return kIncomplete;
  if (c.kind == CharacterReading::Kind::Invalid)
    return piece(Kind::EscapeBeforePiece, 1);
  return {Kind::EscapeAndCharacter, 1 + c.length, c.value};
}

// rxvt ends Shift with a numbered key in '$', which the grammar reads as an
// intermediate byte: after a number alone it ends the sequence.
bool endsRxvtKey(std::string_view parametersSoFar) {
  return !parametersSoFar.empty() && std::all_of(parametersSoFar.begin(), parametersSoFar.end(),
                                                 [](char c) { return c >= '0' && c <= '9'; });
}

// The Linux console's CSI [ and a letter: the grammar would end the sequence
// at the second '[', so it takes one more final byte.
Piece readLinuxConsoleSequence(std::string_view bytes) {
  if (bytes.size() == 3)
    return kIncomplete;
  if (!isFinalByte(bytes[3]))
    return piece(Kind::Cut, 3);
  return piece(Kind::Sequence, 4);
}

// ESC [, parameter and intermediate bytes in any order, and a final byte. A
// byte that cannot stand in a sequence ends it unfinished, and is read on its
// own. CSI M is a sequence like any other: the three bytes of an old mouse
// report would follow it only if mouse reports were asked for, which they
// never are.
Piece readControlSequence(std::string_view bytes) {
  if (bytes.size() == 2)
    return kIncomplete;
  if (bytes[2] == '[')
    return readLinuxConsoleSequence(bytes);
  std::size_t at = 2;
  for (; at < bytes.size(); ++at) {
    if (at >= kLongestSequence)
      return piece(Kind::Overlong, at);
    const char c = bytes[at];
    if (c == '$' && endsRxvtKey(bytes.substr(2, at - 2)))
      return piece(Kind::Sequence, at + 1);
    if (!isParameterByte(c) && !isIntermediateByte(c))
      break;
  }
  if (at == bytes.size())
    return kIncomplete;
  if (!isFinalByte(bytes[at]))
    return piece(Kind::Cut, at);
  return piece(Kind::Sequence, at + 1);
}

// ESC O, parameter bytes and a final byte. ESC O before a byte that cannot
// follow it is ESC with the character O.
Piece readSingleShift(std::string_view bytes) {
  if (bytes.size() == 2)
    return kIncomplete;
  if (!isParameterByte(bytes[2]) && !isFinalByte(bytes[2]))
    return {Kind::EscapeAndCharacter, 2, 'O'};
  std::size_t at = 2;
  for (; at < bytes.size() && isParameterByte(bytes[at]); ++at) {
    if (at >= kLongestSequence)
      return piece(Kind::Overlong, at);
  }
  if (at == bytes.size())
    return kIncomplete;
  if (!isFinalByte(bytes[at]))
    return piece(Kind::Cut, at);
  return piece(Kind::Sequence, at + 1);
}

// ESC N (SS2) and the one character it shifts. ESC N before a byte that
// cannot follow it is ESC with the character N.
Piece readSingleShiftTwo(std::string_view bytes) {
  if (bytes.size() == 2)
    return kIncomplete;
  const CharacterReading c = readCharacter(bytes.substr(2));
  if (c.kind == CharacterReading::Kind::Incomplete)
    return kIncomplete;
  if (c.kind == CharacterReading::Kind::Invalid || c.value < 0x20 || c.value == 0x7F)
    return {Kind::EscapeAndCharacter, 2, 'N'};
  return piece(Kind::Sequence, 2 + c.length);
}

Piece readEscape(std::string_view bytes) {
  if (bytes.size() == 1)
    return kIncomplete;
  switch (bytes[1]) {
    case '[':
      return readControlSequence(bytes);
    case 'O':
      return readSingleShift(bytes);
    case 'N':
      return readSingleShiftTwo(bytes);
    case kEscapeByte:
      return piece(Kind::EscapeBeforePiece, 1);
    case 'P':  // DCS
    case ']':  // OSC
    case '_':  // APC
    case '^':  // PM
    case 'X':  // SOS
      if (bytes.size() == 2)
        return kIncomplete;
      return stringIntroducer(2, bytes[1] == 'P', false);
    default:
      return readEscapeAndCharacter(bytes);
  }
}

}  // namespace

Piece readPiece(std::string_view bytes) {
  if (bytes[0] == kEscapeByte)
    return readEscape(bytes);
  if (const auto string = eightBitString(bytes[0]))
    return *string;
  const CharacterReading c = readCharacter(bytes);
  if (c.kind == CharacterReading::Kind::Incomplete)
    return kIncomplete;
  if (c.kind == CharacterReading::Kind::Invalid)
    return piece(Kind::Invalid, c.length);
  return {Kind::Character, c.length, c.value};
}

StringScan scanString(std::string_view bytes, bool eightBit) {
  using End = StringScan::End;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    const char c = bytes[at];
    if (c == kBell || (eightBit && c == kEightBitStringTerminator))
      return {End::Terminated, at, at + 1};
    if (c != kEscapeByte)
      continue;
    if (at + 1 == bytes.size())
      return {End::Open, at, at};
    if (bytes[at + 1] == '\\')
      return {End::Terminated, at, at + 2};
    return {End::Cut, at, at};
  }
  return {End::Open, bytes.size(), bytes.size()};
}

bool continuesSequence(char c) {
  return isParameterByte(c) || isIntermediateByte(c);
}

bool isFinalByte(char c) {
  return c >= 0x40 && c <= 0x7E;
}

}  // namespace tarnwick
