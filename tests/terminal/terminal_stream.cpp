#include "terminal_stream.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <string>

#include "pty_session.h"
#include "terminal/glyphs.h"

namespace tarnwick::pty {

namespace {

constexpr char kEscape = '\x1b';

// ESC [ numbers final, where the numbers are counts, positions, colours or
// attributes: harmless whatever they are. Cursor moves (A B C D G H d),
// erasing (J K X), scrolling (S T and the region r) and the look of the text.
constexpr std::string_view kCountedFinals = "ABCDGHJKSTXdmr";

// Sequences the backend sends only exactly so: modes, character sets and the
// saving of the title and cursor around the alternate screen.
struct ExactSequence {
  std::string_view bytes;
  const char* what;
};
constexpr ExactSequence kExactSequences[] = {
    {"\x1b[?1049h", "the alternate screen entered"},
    {"\x1b[?1049l", "the alternate screen left"},
    {"\x1b[22;0;0t", "the title saved as the alternate screen is entered"},
    {"\x1b[23;0;0t", "the title put back as it is left"},
    {"\x1b[?1h", "cursor keys in application mode"},
    {"\x1b=", "keypad in application mode"},
    {"\x1b[?1l", "cursor keys in normal mode"},
    {"\x1b>", "keypad in normal mode"},
    {"\x1b[?25h", "the cursor shown"},
    {"\x1b[?12l", "the cursor steady"},
    {"\x1b[3 q", "the cursor a blinking underline"},
    {"\x1b[0 q", "the cursor in the terminal's own shape"},
    {"\x1b[1 q", "the cursor a blinking block"},
    {"\x1b[2 q", "the cursor a steady block"},
    {"\x1b[4 q", "the cursor a steady underline"},
    {"\x1b[5 q", "the cursor a blinking bar"},
    {"\x1b[6 q", "the cursor a steady bar"},
    {"\x1b[?7h", "automatic margins"},
    {"\x1b[?1034h", "eight-bit input"},
    {"\x1b[4l", "insert mode off"},
    {"\x1b(B", "the ASCII character set"},
    {"\x1b\x37", "the cursor saved"},
    {"\x1b\x38", "the cursor put back"},
};

// The one string the backend sends: the question for the cursor's shape.
constexpr std::string_view kAskCursorShape = "\x1bP$q q\x1b\\";

// Control codes the backend uses: moves and the beep.
constexpr std::string_view kControls = "\r\n\b\a";

// Introducers of strings a terminal acts on in ways of its own: titles,
// clipboards, device queries.
struct Introducer {
  char afterEscape;
  const char* name;
};
constexpr Introducer kStringIntroducers[] = {
    {']', "OSC"}, {'P', "DCS"}, {'_', "APC"}, {'^', "PM"}, {'X', "SOS"},
};

enum class TokenKind { Text, Control, Sequence, Stray };

struct Token {
  TokenKind kind;
  std::size_t length;
  std::string what;  // for a stray token: what it is
};

bool isCodePage437Glyph(char32_t c) {
  static const std::array<bool, 0x10000> glyphs = [] {
    std::array<bool, 0x10000> table{};
    for (int code = 0; code < 256; ++code)
      table[glyphOf(static_cast<std::uint8_t>(code))] = true;
    return table;
  }();
  return c < glyphs.size() && glyphs[c];
}

Token stray(std::size_t length, std::string what) {
  return {TokenKind::Stray, length, std::move(what)};
}

// The length of ESC [ parameters intermediates final, or 0 when it is cut
// short or malformed.
std::size_t controlSequenceLength(std::string_view rest) {
  std::size_t i = 2;
  while (i < rest.size() && rest[i] >= 0x30 && rest[i] <= 0x3F)
    ++i;
  while (i < rest.size() && rest[i] >= 0x20 && rest[i] <= 0x2F)
    ++i;
  if (i >= rest.size() || rest[i] < 0x40 || rest[i] > 0x7E)
    return 0;
  return i + 1;
}

bool countedSequence(std::string_view sequence) {
  const std::string_view parameters = sequence.substr(2, sequence.size() - 3);
  const bool numbersOnly = std::all_of(parameters.begin(), parameters.end(),
                                       [](char c) { return (c >= '0' && c <= '9') || c == ';'; });
  return numbersOnly && kCountedFinals.find(sequence.back()) != std::string_view::npos;
}

bool isExactSequence(std::string_view sequence) {
  return std::any_of(std::begin(kExactSequences), std::end(kExactSequences),
                     [&](const ExactSequence& exact) { return exact.bytes == sequence; });
}

Token escapeToken(std::string_view rest) {
  if (rest.size() < 2)
    return stray(rest.size(), "ESC at the end of the stream");
  if (rest.starts_with(kAskCursorShape))
    return {TokenKind::Sequence, kAskCursorShape.size(), {}};
  for (const Introducer& introducer : kStringIntroducers) {
    if (rest[1] == introducer.afterEscape)
      return stray(2, std::string(introducer.name) + " introducer");
  }
  std::size_t length = 2;
  if (rest[1] == '[') {
    length = controlSequenceLength(rest);
    if (length == 0)
      return stray(std::min<std::size_t>(rest.size(), 2), "unfinished ESC [ sequence");
  } else if (rest[1] == '(' || rest[1] == ')') {
    length = std::min<std::size_t>(rest.size(), 3);
  }
  const std::string_view sequence = rest.substr(0, length);
  if (isExactSequence(sequence) || (rest[1] == '[' && countedSequence(sequence)))
    return {TokenKind::Sequence, length, {}};
  return stray(length, "a sequence the backend never sends");
}

// The first bytes of UTF-8 forms: how long the form is, the bits of the
// value the first byte holds, and the smallest value the form may carry.
struct Utf8Lead {
  unsigned char first, last;
  std::size_t length;
  unsigned char valueBits;
  char32_t smallest;
};
constexpr Utf8Lead kUtf8Leads[] = {
    {0xC2, 0xDF, 2, 0x1F, 0x80},
    {0xE0, 0xEF, 3, 0x0F, 0x800},
    {0xF0, 0xF4, 4, 0x07, 0x10000},
};

// One UTF-8 character: its length, or a stray token for bytes that are not
// the shortest form of a code point, or for a code point that is no glyph.
Token utf8Token(std::string_view rest) {
  const auto lead = static_cast<unsigned char>(rest[0]);
  const Utf8Lead* form = nullptr;
  for (const Utf8Lead& candidate : kUtf8Leads) {
    if (lead >= candidate.first && lead <= candidate.last)
      form = &candidate;
  }
  if (form == nullptr)
    return stray(1, lead <= 0x9F ? "C1 control byte" : "byte that starts no UTF-8");
  const std::size_t length = form->length;
  char32_t value = lead & form->valueBits;
  if (rest.size() < length)
    return stray(rest.size(), "UTF-8 cut short");
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(rest[i]);
    if ((next & 0xC0) != 0x80)
      return stray(i, "UTF-8 cut short");
    value = (value << 6) | (next & 0x3F);
  }
  if (value < form->smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
    return stray(length, "not the UTF-8 of a character");
  if (value >= 0x80 && value <= 0x9F)
    return stray(length, "C1 control in UTF-8");
  if (!isCodePage437Glyph(value))
    return stray(length, "a character that is no glyph of code page 437");
  return {TokenKind::Text, length, {}};
}

Token nextToken(std::string_view rest) {
  const auto byte = static_cast<unsigned char>(rest[0]);
  if (byte == kEscape)
    return escapeToken(rest);
  if (kControls.find(rest[0]) != std::string_view::npos)
    return {TokenKind::Control, 1, {}};
  if (byte < 0x20)
    return stray(1, "C0 control byte");
  if (byte == 0x7F)
    return stray(1, "DEL");
  if (byte < 0x80)
    return {TokenKind::Text, 1, {}};
  return utf8Token(rest);
}

std::string around(std::string_view bytes, std::size_t offset, std::size_t length) {
  const std::size_t from = offset < 24 ? 0 : offset - 24;
  return visible(bytes.substr(from, offset - from)) + " >>" +
         visible(bytes.substr(offset, length)) + "<< " + visible(bytes.substr(offset + length, 24));
}

// What may follow leaving the alternate screen: the exact sequences, the look
// of the text put back, and a carriage return; nothing that draws.
bool isReset(std::string_view token, TokenKind kind) {
  if (kind == TokenKind::Control)
    return token == "\r";
  if (kind != TokenKind::Sequence)
    return false;
  return token.back() == 'm' || isExactSequence(token);
}

}  // namespace

std::optional<StreamFault> firstStrayByte(std::string_view bytes) {
  for (std::size_t offset = 0; offset < bytes.size();) {
    const Token token = nextToken(bytes.substr(offset));
    if (token.kind == TokenKind::Stray)
      return StreamFault{offset, token.what + ": " + around(bytes, offset, token.length)};
    offset += token.length;
  }
  return std::nullopt;
}

bool endsByLeavingTheAlternateScreen(std::string_view bytes) {
  const std::size_t left = bytes.rfind("\x1b[?1049l");
  const std::size_t entered = bytes.rfind("\x1b[?1049h");
  if (left == std::string_view::npos || (entered != std::string_view::npos && entered > left))
    return false;
  for (std::size_t offset = left; offset < bytes.size();) {
    const Token token = nextToken(bytes.substr(offset));
    const bool reset = isReset(bytes.substr(offset, token.length), token.kind);
    if (!reset)
      return false;
    offset += token.length;
  }
  return true;
}

}  // namespace tarnwick::pty
