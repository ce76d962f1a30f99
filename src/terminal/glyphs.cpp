/*
 * Maps between cell codes and Unicode characters, with two constant tables behind both directions.
 * Code to glyph is a direct index into a table, with the ASCII range returned as it is. The way
 * back handles ASCII by range and looks up the rest by binary search in a sorted copy of the high
 * table, built at the first call that needs it. The UTF-8 half is independent of the tables: the
 * appending form writes into a small local buffer through the pointer form and copies the result.
 */
#include "terminal/glyphs.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tarnwick {

namespace {

// Codes 0 to 31: the PC's pictures for the control codes (0 is a blank).
constexpr char32_t kLowGlyphs[32] = {
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
};

// Codes 128 to 255: letters, box drawing, Greek and mathematics (255 is a
// blank).
constexpr char32_t kHighGlyphs[128] = {
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U' ',
};

constexpr char32_t kHouse = U'⌂';  // code 127
constexpr char32_t kNoBreakSpace = U'\u00A0';

// The printable high codes sorted by glyph, for the way back from typed
// characters. Code 255 is typed as a no-break space.
struct TypedGlyph {
  char32_t glyph;
  std::uint8_t code;
};

std::array<TypedGlyph, 128> sortedHighGlyphs() {
  std::array<TypedGlyph, 128> table{};
  for (int i = 0; i < 128; ++i) {
    const auto code = static_cast<std::uint8_t>(128 + i);
    // The table for display has a plain space at 255, which typing never reaches here because
    // codeOfTyped answers 32 itself; the no-break space gives code 255 a key of its own.
    table[i] = {code == 255 ? kNoBreakSpace : kHighGlyphs[i], code};
  }
  // The binary search in codeOfTyped needs this order. The glyphs are all different, so a match is
  // the only one.
  std::sort(table.begin(), table.end(),
            [](const TypedGlyph& a, const TypedGlyph& b) { return a.glyph < b.glyph; });
  return table;
}

}  // namespace

char32_t glyphOf(std::uint8_t code) {
  if (code < 32)
    return kLowGlyphs[code];
  if (code == 127)
    return kHouse;
  if (code < 127)
    return code;
  // Only 128 to 255 get here, so the index stays within 0 to 127.
  return kHighGlyphs[code - 128];
}

std::optional<std::uint8_t> codeOfTyped(char32_t character) {
  if (character >= 32 && character < 127)
    return static_cast<std::uint8_t>(character);
  static const std::array<TypedGlyph, 128> table = sortedHighGlyphs();
  const auto found = std::lower_bound(
      table.begin(), table.end(), character,
      [](const TypedGlyph& entry, char32_t wanted) { return entry.glyph < wanted; });
  // lower_bound gives the first glyph not below the wanted one, which may be a different glyph or
  // the end, so both are checked.
  if (found == table.end() || found->glyph != character)
    return std::nullopt;
  return found->code;
}

void appendUtf8(std::string& bytes, char32_t glyph) {
  char text[4];
  bytes.append(text, static_cast<std::size_t>(writeUtf8(text, glyph) - text));
}

// The caller provides room for up to four bytes, and no terminating zero is written. For example,
// U+2588 takes the three-byte branch and gives E2 96 88.
char* writeUtf8(char* out, char32_t glyph) {
  const auto byte = [](char32_t value) { return static_cast<char>(value); };
  if (glyph < 0x80) {
    *out++ = byte(glyph);
  } else if (glyph < 0x800) {
    *out++ = byte(0xC0 | (glyph >> 6));
    *out++ = byte(0x80 | (glyph & 0x3F));
  } else if (glyph < 0x10000) {
    *out++ = byte(0xE0 | (glyph >> 12));
    *out++ = byte(0x80 | ((glyph >> 6) & 0x3F));
    *out++ = byte(0x80 | (glyph & 0x3F));
  } else {
    *out++ = byte(0xF0 | (glyph >> 18));
    *out++ = byte(0x80 | ((glyph >> 12) & 0x3F));
    *out++ = byte(0x80 | ((glyph >> 6) & 0x3F));
    *out++ = byte(0x80 | (glyph & 0x3F));
  }
  return out;
}

}  // namespace tarnwick
