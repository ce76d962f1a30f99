// Code page 437 glyphs: the Unicode character that shows each of the 256 cell
// codes in a terminal, back from a typed Unicode character to its code, and
// a glyph's UTF-8 form.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tarnwick {

// The glyph of a cell code: one column wide, never a C0, DEL or C1 code point.
// Codes 0 and 255 show as a blank.
char32_t glyphOf(std::uint8_t code);

// The code page 437 code of a typed character, for the printable codes (32 to
// 126 and 128 to 255); nothing for a character that has no such code. The
// glyphs of codes 1 to 31 and 127 give nothing: those codes arrive as control
// keys, never as typed glyphs.
std::optional<std::uint8_t> codeOfTyped(char32_t character);

// Appends the UTF-8 form of a glyph.
void appendUtf8(std::string& bytes, char32_t glyph);
// Writes the UTF-8 form of a glyph, at most four bytes, and returns where it
// ends.
char* writeUtf8(char* out, char32_t glyph);

}  // namespace tarnwick
