/*
 * Compares the SVG text with exact fragments, on screens built by hand, so that no terminal or
 * program has to run. One helper makes a screen of a single row, and the tests change a cell or
 * the cursor before drawing it.
 */
#include "screen_picture.h"

#include <gtest/gtest.h>

namespace tarnwick::pty {
namespace {

TEST(ScreenPicture, ColoursAreXtermsDefaultPalette) {
  struct Case {
    int colour;
    bool foreground;
    const char* value;
  };
  // The cases take in the edges of the ranges: 16 and 231 end the cube, 232 and 255 the greys.
  const Case cases[] = {
      {0, true, "#000000"},
      {7, true, "#e5e5e5"},
      {12, false, "#5c5cff"},
      {16, true, "#000000"},
      {21, true, "#0000ff"},
      {130, false, "#af5f00"},
      {231, true, "#ffffff"},
      {232, true, "#080808"},
      {248, true, "#a8a8a8"},
      {255, false, "#eeeeee"},
      {kDefaultColour, true, "#e5e5e5"},
      {kDefaultColour, false, "#000000"},
      {0x1000000 | 0x123456, true, "#123456"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(colourValue(c.colour, c.foreground), c.value) << c.colour;
}

// White (15) on red (1), with one cell per glyph, as at() needs; the cursor stays hidden.
ShownScreen oneRow(std::u32string_view glyphs) {
  ShownScreen screen;
  screen.rows = 1;
  screen.columns = static_cast<int>(glyphs.size());
  for (char32_t glyph : glyphs)
    screen.cells.push_back(ShownCell{glyph, 15, 1, false, false});
  return screen;
}

TEST(ScreenPicture, EachGlyphStandsInItsColumnAndMarkupIsEscaped) {
  // The outer blanks are trimmed, so the text starts in column 2, at x 10.
  const std::string picture = screenPicture(oneRow(U" &<═ "));
  EXPECT_NE(picture.find("<text x=\"10 20 30\" y=\"15\" fill=\"#ffffff\">&amp;&lt;═</text>"),
            std::string::npos)
      << picture;
}

TEST(ScreenPicture, ARunOfOneBackgroundIsOneRectangleAndAChangeStartsAnother) {
  ShownScreen screen = oneRow(U"abc");
  // Index 2 is column 3: a and b share a rectangle 20 pixels wide, and c's starts at x 20.
  screen.cells[2].background = 4;
  const std::string picture = screenPicture(screen);
  EXPECT_NE(picture.find("<rect x=\"0\" y=\"0\" width=\"20\" height=\"19\" fill=\"#cd0000\"/>"),
            std::string::npos)
      << picture;
  EXPECT_NE(picture.find("<rect x=\"20\" y=\"0\" width=\"10\" height=\"19\" fill=\"#0000ee\"/>"),
            std::string::npos)
      << picture;
}

TEST(ScreenPicture, AVisibleCursorIsALineUnderItsCell) {
  ShownScreen screen = oneRow(U"ab");
  screen.cursorColumn = 2;
  EXPECT_EQ(screenPicture(screen).find("height=\"2\""), std::string::npos);
  screen.cursorVisible = true;
  // Column 2 starts at x 10, and row 1 puts the line at 19 - 3 = 16.
  EXPECT_NE(screenPicture(screen).find(
                "<rect x=\"10\" y=\"16\" width=\"10\" height=\"2\" fill=\"#ffffff\"/>"),
            std::string::npos);
}

}  // namespace
}  // namespace tarnwick::pty
