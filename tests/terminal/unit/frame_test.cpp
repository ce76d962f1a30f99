// Frames composed of the console's screen: pens at each colour depth, the
// screen centred in its border or the request to enlarge the terminal, and
// rows composed again in a kept frame.
#include "terminal/frame.h"

#include <gtest/gtest.h>

#include "terminal/output_fixtures.h"

namespace tarnwick {
namespace {

using namespace output_fixtures;

TEST(Frame, PensFollowTheColourDepth) {
  struct PenCase {
    int foreground;
    int background;
    ColourDepth depth;
    TerminalPen expected;
  };
  const PenCase cases[] = {
      {15, 1, k256, {231, 19, false, false, false}},
      {6, 4, ColourDepth::Sixteen, {3, 1, false, false, false}},
      {9, 6, ColourDepth::Eight, {4, 3, true, false, false}},
      {9, 6, ColourDepth::None, {-1, -1, true, false, true, true}},
      {0, 2, ColourDepth::None, {-1, -1, false, false, true, false}},
      {7, 0, ColourDepth::None, {-1, -1, false, false, false}},
  };
  for (const PenCase& c : cases) {
    EXPECT_EQ(penFor(c.foreground, c.background, false, c.depth), c.expected)
        << c.foreground << " on " << c.background;
  }
}

TEST(Frame, FramesCentreTheScreenInItsBorderOrAskToEnlarge) {
  Screen screen;
  screen.at(1, 1).code = 1;
  screen.border = 9;
  screen.row = 25;
  screen.column = Screen::kPendingWrapColumn;
  const TerminalFrame centred = composeFrame(screen, 30, 100, k256);
  EXPECT_EQ(centred.at(0, 0), (TerminalCell{U' ', pen(7, 9)}));
  EXPECT_EQ(centred.at(2, 10), (TerminalCell{U'☺', pen(7, 0)}));
  EXPECT_EQ(centred.at(26, 89), (TerminalCell{U' ', pen(7, 0)}));
  EXPECT_EQ(centred.at(27, 90), (TerminalCell{U' ', pen(7, 9)}));
  EXPECT_EQ(centred.cursor.row, 26);
  EXPECT_EQ(centred.cursor.column, 89);

  const TerminalFrame request = composeFrame(screen, 20, 70, k256);
  EXPECT_EQ(request.at(0, 0), (TerminalCell{U'E', TerminalPen{}}));
  EXPECT_EQ(request.at(19, 69), (TerminalCell{U' ', TerminalPen{}}));
  EXPECT_EQ(request.cursor.column, 69);
  EXPECT_TRUE(composeFrame(screen, 0, 0, k256).cells.empty());
}

TEST(Frame, CellsComposedAgainMatchTheWholeScreenComposedAfresh) {
  TerminalFrame kept = composeFrame(menuWithHighlightOn(1), 30, 100, k256);
  const Screen next = menuWithHighlightOn(2);
  RowSpans covered{{0, 0, 1}};
  recomposeSpans(kept, next, {{10, 30, 50}, {11, 30, 50}}, k256, covered);
  const TerminalFrame fresh = composeFrame(next, 30, 100, k256);
  EXPECT_EQ(kept.cells, fresh.cells);
  EXPECT_EQ(covered, (RowSpans{{0, 0, 1}, {11, 39, 59}, {12, 39, 59}}));
}

}  // namespace
}  // namespace tarnwick
