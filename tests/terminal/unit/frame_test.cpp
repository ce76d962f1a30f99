// Frames composed of the console's screen: pens at each colour depth, the
// screen centred in its border or the request to enlarge the terminal, and
// rows composed again in a kept frame.
#include "terminal/frame.h"

#include <gtest/gtest.h>

#include <string>

#include "terminal/glyphs.h"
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
  const ScreenPlacement placement = placeScreen(30, 100);
  const CellComposer composer = cellComposerAt(k256);
  TerminalFrame kept = composeFrame(menuWithHighlightOn(1), 30, 100, k256);
  Screen next = menuWithHighlightOn(2);
  // Row 25 holds one cell throughout, composed as a fill.
  for (int column = 1; column <= Screen::kColumns; ++column)
    next.at(25, column) = shownCell(0xB1, 14, 5);
  const RowSpan first = recomposeSpan(kept, placement, next, {10, 30, 50}, composer);
  recomposeSpan(kept, placement, next, {11, 30, 50}, composer);
  const RowSpan filled = recomposeSpan(kept, placement, next, {25, 3, 78, true}, composer);
  recomposeSpan(kept, placement, next, {25, 1, 3, true}, composer);
  recomposeSpan(kept, placement, next, {25, 78, 81, true}, composer);
  const TerminalFrame fresh = composeFrame(next, 30, 100, k256);
  EXPECT_EQ(kept.cells, fresh.cells);
  EXPECT_EQ(first, (RowSpan{11, 39, 59}));
  EXPECT_EQ(filled, (RowSpan{26, 12, 87}));
}

// Rows of runs of every length from 1 to 12 cells, of a text in one look
// between edges, and of looks changing every cell, every five and every six
// cells, each composed from every first column: each cell is the glyph and
// the pen of its own.
TEST(Frame, RowsComposeCellByCellFromEveryColumn) {
  Screen screen;
  int column = 1;
  for (int length = 1; column <= Screen::kColumns; length = length % 12 + 1) {
    const auto code = static_cast<std::uint8_t>(length % 3 == 0 ? 0xDB : 'a' + length);
    for (int i = 0; i < length && column <= Screen::kColumns; ++i)
      screen.at(1, column++) = shownCell(code, length % 2 == 0 ? 15 : 17, length % 4);
  }
  const std::string text = "\xB1\xBALine 201 of a generated document";
  for (column = 1; column <= Screen::kColumns; ++column) {
    const std::size_t at = static_cast<std::size_t>(column - 1);
    const auto code = static_cast<std::uint8_t>(at < text.size() ? text[at] : ' ');
    screen.at(2, column) = column <= 1                  ? shownCell(code, 1, 3)
                           : column == Screen::kColumns ? shownCell(0xBA, 15, 1)
                                                        : shownCell(code, 15, 1);
    screen.at(3, column) = shownCell(static_cast<std::uint8_t>('A' + column % 3), column % 16, 1);
    // Text whose look changes every five and every six cells.
    const auto letter = static_cast<std::uint8_t>('a' + column % 26);
    screen.at(4, column) = shownCell(letter, (column - 1) / 5 % 2 == 0 ? 14 : 15, 1);
    screen.at(5, column) = shownCell(letter, 14, (column - 1) / 6 % 2);
  }
  const ScreenPlacement placement = placeScreen(25, 80);
  const Screen blank;
  for (const ColourDepth depth : {k256, ColourDepth::None}) {
    for (int row = 1; row <= 5; ++row) {
      for (int first = 1; first <= 13; ++first) {
        TerminalFrame frame = composeFrame(blank, 25, 80, depth);
        recomposeSpan(frame, placement, screen, {row, first, Screen::kColumns + 1},
                      cellComposerAt(depth));
        for (int at = 1; at <= Screen::kColumns; ++at) {
          const Cell& cell = at < first ? blank.at(row, at) : screen.at(row, at);
          const TerminalCell expected{glyphOf(cell.code),
                                      penFor(cell.foreground, cell.background, cell.blink, depth)};
          ASSERT_EQ(frame.at(row - 1, at - 1), expected)
              << "row " << row << " from column " << first << ", column " << at;
        }
      }
    }
  }
}

}  // namespace
}  // namespace tarnwick
