#include "terminal/key_reader.h"

#include <algorithm>
#include <optional>

#include "console/keys.h"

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

constexpr KeyReading kIncomplete{KeyReading::Kind::Incomplete, 0, kNoKey};

KeyReading complete(std::size_t length, KeyCode key) {
  return {KeyReading::Kind::Complete, length, key};
}

class SequenceReader {
 public:
  explicit SequenceReader(std::span<const DescribedKey> described) : described_(described) {}

  // bytes is not empty.
  KeyReading read(std::string_view bytes) const {
    if (bytes[0] == kEscapeByte)
      return readEscape(bytes);
    if (const auto string = eightBitString(bytes[0]))
      return *string;
    const CharacterReading c = readCharacter(bytes);
    if (c.kind == CharacterReading::Kind::Incomplete)
      return kIncomplete;
    if (c.kind == CharacterReading::Kind::Invalid)
      return complete(c.length, kNoKey);
    return complete(c.length, typedCharacterKey(c.value));
  }

  // bytes is an incomplete reading, which reaches to its end, taken as it
  // stands once nothing more came: a lone ESC is ESC, the start of a longer
  // sequence is the key that sends the same bytes, and the rest gives no key.
  static KeyReading readAsItStands(std::string_view bytes) {
    if (bytes[0] == kEscapeByte) {
      if (bytes.size() == 1 || bytes[1] == kEscapeByte)
        return complete(1, key::kEscape);
      // The starts of SS3, SS2, DCS and SOS are also what Alt with O, N, P
      // and X sends. Those of OSC, APC and PM are ESC and a character with no
      // Alt key: ESC, then the character. ESC [ alone is nothing.
      if (bytes.size() == 2) {
        switch (bytes[1]) {
          case 'O':
          case 'N':
          case 'P':
          case 'X':
            return complete(2, altCharacterKey(static_cast<unsigned char>(bytes[1])));
          case ']':
          case '_':
          case '^':
            return complete(1, key::kEscape);
          default:
            break;
        }
      }
    }
    return complete(bytes.size(), kNoKey);
  }

 private:
  KeyReading readEscape(std::string_view bytes) const {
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
        return readEscapeBeforeEscape(bytes);
      case 'P':  // DCS
      case ']':  // OSC
      case '_':  // APC
      case '^':  // PM
      case 'X':  // SOS
        if (bytes.size() == 2)
          return kIncomplete;
        return {KeyReading::Kind::String, 2, kNoKey, bytes[1] == 'P', false};
      default:
        return readAltCharacter(bytes);
    }
  }

  // The 8-bit introducers of strings, bytes that are never the start of a
  // UTF-8 character.
  static std::optional<KeyReading> eightBitString(char c) {
    switch (static_cast<unsigned char>(c)) {
      case 0x90:  // DCS
        return KeyReading{KeyReading::Kind::String, 1, kNoKey, true, true};
      case 0x98:  // SOS
      case 0x9D:  // OSC
      case 0x9E:  // PM
      case 0x9F:  // APC
        return KeyReading{KeyReading::Kind::String, 1, kNoKey, false, true};
      default:
        return std::nullopt;
    }
  }

  // ESC N (SS2) and the one character it shifts: no key. ESC N before a
  // byte that cannot follow it is Alt+N.
  static KeyReading readSingleShiftTwo(std::string_view bytes) {
    if (bytes.size() == 2)
      return kIncomplete;
    const CharacterReading c = readCharacter(bytes.substr(2));
    if (c.kind == CharacterReading::Kind::Incomplete)
      return kIncomplete;
    if (c.kind == CharacterReading::Kind::Invalid || c.value < 0x20 || c.value == 0x7F)
      return complete(2, altCharacterKey('N'));
    return complete(2 + c.length, kNoKey);
  }

  // ESC before a function key's sequence is Alt with that key; ESC before
  // anything else stands alone.
  KeyReading readEscapeBeforeEscape(std::string_view bytes) const {
    // A third ESC: the second cannot start a function key's sequence.
    if (bytes.size() > 2 && bytes[2] == kEscapeByte)
      return complete(1, key::kEscape);
    const KeyReading after = readEscape(bytes.substr(1));
    if (after.kind == KeyReading::Kind::Incomplete)
      return kIncomplete;
    if (after.kind == KeyReading::Kind::Complete) {
      if (const KeyCode alt = altFunctionKey(after.key); alt != kNoKey)
        return complete(1 + after.length, alt);
    }
    return complete(1, key::kEscape);
  }

  // ESC and a character that came with it: Alt with that key, or no key for
  // an Alt combination the console does not know (never ESC).
  KeyReading readAltCharacter(std::string_view bytes) const {
    const CharacterReading c = readCharacter(bytes.substr(1));
    if (c.kind == CharacterReading::Kind::Incomplete)
      return kIncomplete;
    if (c.kind == CharacterReading::Kind::Invalid)
      return complete(1 + c.length, kNoKey);
    return complete(1 + c.length, altCharacterKey(c.value));
  }

  // ESC [, parameter and intermediate bytes in any order, and a final byte.
  // A byte that cannot stand in a sequence ends it unfinished, with no key,
  // and is read on its own.
  KeyReading readControlSequence(std::string_view bytes) const {
    if (bytes.size() == 2)
      return kIncomplete;
    if (bytes[2] == '[')
      return readLinuxConsoleKey(bytes);
    std::size_t at = 2;
    for (; at < bytes.size(); ++at) {
      if (at >= kLongestSequence)
        return {KeyReading::Kind::Overlong, at, kNoKey};
      const char c = bytes[at];
      if (c == '$' && endsRxvtKey(bytes.substr(2, at - 2)))
        break;
      if (!isParameterByte(c) && !isIntermediateByte(c))
        break;
    }
    if (at == bytes.size())
      return kIncomplete;
    if (!isFinalByte(bytes[at]) && bytes[at] != '$')
      return complete(at, kNoKey);
    // CSI M is a sequence of its own like any other: the three bytes of an
    // old mouse report would follow it only if mouse reports were asked for,
    // which they never are.
    const std::size_t length = at + 1;
    const std::string_view body = bytes.substr(2, at - 2);
    const std::size_t parametersEnd =
        std::find_if_not(body.begin(), body.end(), isParameterByte) - body.begin();
    KeyCode key =
        controlSequenceKey(body.substr(0, parametersEnd), body.substr(parametersEnd), bytes[at]);
    if (key == kNoKey)
      key = describedKey(bytes.substr(0, length));
    return complete(length, key);
  }

  // rxvt ends Shift with a numbered key in '$', which the grammar reads as an
  // intermediate byte: after a number alone it ends the sequence.
  static bool endsRxvtKey(std::string_view parametersSoFar) {
    return !parametersSoFar.empty() && std::all_of(parametersSoFar.begin(), parametersSoFar.end(),
                                                   [](char c) { return c >= '0' && c <= '9'; });
  }

  // The Linux console's CSI [ and a letter: the grammar would end the
  // sequence at the second '[', so it has a rule of its own.
  KeyReading readLinuxConsoleKey(std::string_view bytes) const {
    if (bytes.size() == 3)
      return kIncomplete;
    if (!isFinalByte(bytes[3]))
      return complete(3, kNoKey);
    KeyCode key = linuxConsoleKey(bytes[3]);
    if (key == kNoKey)
      key = describedKey(bytes.substr(0, 4));
    return complete(4, key);
  }

  // ESC O, parameter bytes and a final byte. ESC O before a byte that cannot
  // follow it is Alt+O.
  KeyReading readSingleShift(std::string_view bytes) const {
    if (bytes.size() == 2)
      return kIncomplete;
    if (!isParameterByte(bytes[2]) && !isFinalByte(bytes[2]))
      return complete(2, altCharacterKey('O'));
    std::size_t at = 2;
    for (; at < bytes.size() && isParameterByte(bytes[at]); ++at) {
      if (at >= kLongestSequence)
        return {KeyReading::Kind::Overlong, at, kNoKey};
    }
    if (at == bytes.size())
      return kIncomplete;
    if (!isFinalByte(bytes[at]))
      return complete(at, kNoKey);
    const std::size_t length = at + 1;
    KeyCode key = singleShiftKey(bytes.substr(2, at - 2), bytes[at]);
    if (key == kNoKey)
      key = describedKey(bytes.substr(0, length));
    return complete(length, key);
  }

  KeyCode describedKey(std::string_view sequence) const {
    for (const DescribedKey& described : described_) {
      if (described.sequence == sequence)
        return keyCodeOf(described.key);
    }
    return kNoKey;
  }

  std::span<const DescribedKey> described_;
};

}  // namespace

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

KeyReading readKey(std::string_view bytes, std::span<const DescribedKey> described) {
  return SequenceReader(described).read(bytes);
}

KeyReading readKeyAsItStands(std::string_view bytes) {
  return SequenceReader::readAsItStands(bytes);
}

bool continuesSequence(char c) {
  return isParameterByte(c) || isIntermediateByte(c);
}

bool isFinalByte(char c) {
  return c >= 0x40 && c <= 0x7E;
}

}  // namespace tarnwick
