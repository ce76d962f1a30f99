// PC colours in terminals of 256, 16 and 8 colours, and as attributes in
// terminals without colours.
#include "terminal/colours.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

// The count is rounded down to the nearest depth there is a table for: 88 colours are treated as
// 16, and 1 << 24 stops at the 256-colour depth.
TEST(Colours, DepthFollowsTheTerminalsColourCount) {
  EXPECT_EQ(colourDepthFor(0), ColourDepth::None);
  EXPECT_EQ(colourDepthFor(8), ColourDepth::Eight);
  EXPECT_EQ(colourDepthFor(16), ColourDepth::Sixteen);
  EXPECT_EQ(colourDepthFor(88), ColourDepth::Sixteen);
  EXPECT_EQ(colourDepthFor(256), ColourDepth::TwoHundredFiftySix);
  EXPECT_EQ(colourDepthFor(1 << 24), ColourDepth::TwoHundredFiftySix);
}

struct ColourRow {
  int pc;
  // Each value is 16 or more, clear of the first sixteen palette entries, which users often
  // recolour.
  short fixed256;
  // PC numbers have blue as bit 1 and red as bit 4, ANSI the reverse, so those two bits swap and
  // the bright bit 8 stays: PC 12 (8+4) becomes 9 (8+1).
  short ansi16;
  short ansi8;
  // Applies to foregrounds only; the background test leaves it out.
  bool bold8;
};

// PC colour, its 256-colour terminal colour, its ANSI colour on 16 and on 8
// colours, and whether 8 colours need bold for it.
constexpr ColourRow kColourTable[] = {
    {0, 16, 0, 0, false},  {1, 19, 4, 4, false},   {2, 34, 2, 2, false},   {3, 37, 6, 6, false},
    {4, 124, 1, 1, false}, {5, 127, 5, 5, false},  {6, 130, 3, 3, false},  {7, 248, 7, 7, false},
    {8, 240, 8, 0, true},  {9, 63, 12, 4, true},   {10, 83, 10, 2, true},  {11, 87, 14, 6, true},
    {12, 203, 9, 1, true}, {13, 207, 13, 5, true}, {14, 227, 11, 3, true}, {15, 231, 15, 7, true},
};

TEST(Colours, ForegroundsByDepth) {
  for (const ColourRow& row : kColourTable) {
    EXPECT_EQ(foregroundColour(row.pc, ColourDepth::TwoHundredFiftySix),
              (TerminalColour{row.fixed256, false}))
        << "PC " << row.pc;
    EXPECT_EQ(foregroundColour(row.pc, ColourDepth::Sixteen), (TerminalColour{row.ansi16, false}))
        << "PC " << row.pc;
    // Bold stands in for the missing bright bit: PC 4 and PC 12 both give colour 1, and only PC 12
    // adds bold.
    EXPECT_EQ(foregroundColour(row.pc, ColourDepth::Eight), (TerminalColour{row.ansi8, row.bold8}))
        << "PC " << row.pc;
  }
}

TEST(Colours, BackgroundsByDepthWithBrightBordersDarkOnEightColours) {
  for (const ColourRow& row : kColourTable) {
    EXPECT_EQ(backgroundColour(row.pc, ColourDepth::TwoHundredFiftySix), row.fixed256);
    EXPECT_EQ(backgroundColour(row.pc, ColourDepth::Sixteen), row.ansi16);
    // A background is a bare number with no bold beside it, so PC 12 comes out as 1, the same as
    // PC 4.
    EXPECT_EQ(backgroundColour(row.pc, ColourDepth::Eight), row.ansi8);
  }
}

TEST(Colours, WithoutColoursTheLooksSideBySideStayApart) {
  struct Look {
    const char* what;
    int foreground;
    int background;
  };
  const Look wallpaper{"the wallpaper", 0, 2};
  const Look bar{"a bar", 14, 1};
  const Look entry{"an entry", 2, 9};
  const Look colourHighlight{"the highlight in colour", 3, 12};
  const Look monoHighlight{"the highlight in monochrome", 1, 14};
  const Look monoEntry{"an entry left in monochrome", 14, 1};
  const Look shadow{"the shadow", 1, 0};
  const Look screen{"the screen's own colours", 7, 0};
  const auto shown = [](const Look& look) {
    return attributesWithoutColours(look.foreground, look.background);
  };
  // Only these pairs must differ. Looks outside the list may coincide, as the two highlights must.
  const std::pair<Look, Look> apart[] = {
      {colourHighlight, entry},   {colourHighlight, wallpaper}, {monoHighlight, monoEntry},
      {monoHighlight, wallpaper}, {shadow, wallpaper},          {bar, wallpaper},
      {entry, wallpaper},
  };
  for (const auto& [one, other] : apart)
    EXPECT_NE(shown(one), shown(other)) << one.what << " and " << other.what;
  // The colour answer looks like the monochrome one.
  EXPECT_EQ(shown(colourHighlight), shown(monoHighlight));
  // Grey on black needs no attribute at all, so it equals a default-constructed look.
  EXPECT_EQ(shown(screen), AttributeLook{});
}

}  // namespace
}  // namespace tarnwick
