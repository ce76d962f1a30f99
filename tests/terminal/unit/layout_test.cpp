// Where the screen stands in terminals of different sizes.
#include "terminal/layout.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

// Checks by plain arithmetic where a screen of 80 by 25 lies in a terminal, what a terminal too
// small for it is told, and where the cursor goes.
struct PlacementCase {
  int rows;
  int columns;
  bool fits;
  int top;
  int left;
};

TEST(Layout, ScreenIsCentredOrDoesNotFit) {
  // Half the spare space goes before the screen, rounded down: 27 rows leave 2, so top is 1, and
  // 83 columns leave 3, so left is 1 too.
  const PlacementCase cases[] = {
      {25, 80, true, 0, 0},  {30, 100, true, 2, 10}, {26, 81, true, 0, 0},  {27, 83, true, 1, 1},
      {24, 80, false, 0, 0}, {25, 79, false, 0, 0},  {20, 70, false, 0, 0},
  };
  for (const PlacementCase& c : cases) {
    const ScreenPlacement placement = placeScreen(c.rows, c.columns);
    EXPECT_EQ(placement.fits, c.fits) << c.columns << " x " << c.rows;
    if (!c.fits)
      continue;
    EXPECT_EQ(placement.top, c.top) << c.columns << " x " << c.rows;
    EXPECT_EQ(placement.left, c.left) << c.columns << " x " << c.rows;
  }
}

TEST(Layout, EnlargeRequestNamesTheSizesAndFitsTheTerminal) {
  EXPECT_EQ(enlargeRequest(20, 70),
            "Enlarge the terminal to 80 x 25 and the shell goes on (it is 70 x 20)");
  EXPECT_EQ(enlargeRequest(24, 80),
            "Enlarge the terminal to 80 x 25 and the shell goes on (it is 80 x 24)");
  // The short text has exactly 20 characters and just fits.
  EXPECT_EQ(enlargeRequest(10, 20), "Enlarge the terminal");
  EXPECT_EQ(enlargeRequest(1, 0), "");
}

TEST(Layout, CursorStaysInColumn80WhileAWrapIsPending) {
  const ScreenPlacement placement{true, 2, 10};
  const TerminalPosition home = cursorPosition(placement, 1, 1);
  EXPECT_EQ(home.row, 2);
  EXPECT_EQ(home.column, 10);
  // Row 2 + 5 - 1 = 6; column 81 is held at 80, giving 10 + 80 - 1 = 89.
  const TerminalPosition pending = cursorPosition(placement, 5, 81);
  EXPECT_EQ(pending.row, 6);
  EXPECT_EQ(pending.column, 89);
}

}  // namespace
}  // namespace tarnwick
