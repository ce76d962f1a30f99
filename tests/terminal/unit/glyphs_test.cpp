// Code page 437 glyphs: what each cell code shows as, and the way back from
// typed characters.
#include "terminal/glyphs.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <set>

namespace tarnwick {
namespace {

struct GlyphCase {
  int code;
  char32_t glyph;
};

TEST(Glyphs, KnownCodesShowTheirPcGlyph) {
  const GlyphCase cases[] = {
      {0, U' '},   {1, U'☺'},   {3, U'♥'},   {19, U'‼'},  {31, U'▼'},  {32, U' '},  {65, U'A'},
      {126, U'~'}, {127, U'⌂'}, {128, U'Ç'}, {158, U'₧'}, {169, U'⌐'}, {176, U'░'}, {179, U'│'},
      {186, U'║'}, {196, U'─'}, {201, U'╔'}, {205, U'═'}, {219, U'█'}, {224, U'α'}, {227, U'π'},
      {236, U'∞'}, {251, U'√'}, {254, U'■'}, {255, U' '},
  };
  for (const GlyphCase& c : cases) {
    EXPECT_EQ(glyphOf(static_cast<std::uint8_t>(c.code)), c.glyph) << "code " << c.code;
  }
}

TEST(Glyphs, EveryGlyphIsOneColumnWideAndNoControl) {
  // wcwidth follows LC_CTYPE, and in the default "C" locale it can reject glyphs beyond ASCII, so
  // the test stops here if the UTF-8 locale cannot be set.
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  for (int code = 0; code < 256; ++code) {
    const char32_t glyph = glyphOf(static_cast<std::uint8_t>(code));
    EXPECT_GE(glyph, 0x20u) << "code " << code;
    // The check above rules out the controls below 0x20; this one rules out DEL and the range 0x80
    // to 0x9F.
    EXPECT_FALSE(glyph >= 0x7F && glyph <= 0x9F) << "code " << code;
    EXPECT_EQ(wcwidth(static_cast<wchar_t>(glyph)), 1) << "code " << code;
  }
}

TEST(Glyphs, CodesOneTo254HaveGlyphsOfTheirOwn) {
  std::set<char32_t> seen;
  for (int code = 1; code < 255; ++code) {
    // Code 32 shows a blank, as do 0 and 255, which the loop's bounds leave out.
    if (code == 32)
      continue;
    EXPECT_TRUE(seen.insert(glyphOf(static_cast<std::uint8_t>(code))).second) << "code " << code;
  }
}

TEST(Glyphs, TypedPrintableGlyphsGiveTheirCodesBack) {
  for (int code = 32; code < 255; ++code) {
    // The glyph of 127, a house, has no way back; the next test expects nothing for it.
    if (code == 127)
      continue;
    EXPECT_EQ(codeOfTyped(glyphOf(static_cast<std::uint8_t>(code))), code) << "code " << code;
  }
  // Code 255 is reached by typing a no-break space, so it is checked apart from the loop.
  EXPECT_EQ(codeOfTyped(U'\u00A0'), 255);
}

TEST(Glyphs, TypedCharactersWithoutAPrintableCodeGiveNothing) {
  // Glyphs of codes 1, 3, 31 and 127, then characters outside the code page, among them two
  // controls.
  for (const char32_t typed : {U'☺', U'♥', U'▼', U'⌂', U'€', U'\u0085', U'中', U'\u007F'}) {
    EXPECT_FALSE(codeOfTyped(typed)) << static_cast<unsigned>(typed);
  }
}

}  // namespace
}  // namespace tarnwick
