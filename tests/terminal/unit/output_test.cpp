// The renderer over capabilities written out by hand: the bytes for one
// changed cell, for two menu bars, for an unchanged screen and for a whole
// frame, and that listing the rows that may differ changes no byte; and the
// frames composed of the console's screen.
#include <gtest/gtest.h>

#include <string>

#include "support/visible_bytes.h"
#include "terminal/frame.h"
#include "terminal/renderer.h"
#include "terminal/unit/output_fixtures.h"

namespace tarnwick {
namespace {

using namespace output_fixtures;

// Compares the exact bytes sent to a terminal. Most tests take one path: a TerminalOutputState
// stands for what the terminal shows, a second frame differs from it, and renderFrame() yields the
// bytes between them and brings the state up to date. A state therefore follows one history, and a
// test that renders the same change twice needs a fresh one. Other frames come from
// composeFrame(), which places a Screen in its border. Positions in frames count from 0, those in
// escape sequences from 1.
TEST(TerminalOutput, AnUnchangedFrameCostsNothing) {
  TerminalFrame frame = blankFrame(25, 80);
  write(frame, 4, 10, U"Hello ╔═╗", pen(14, 1));
  frame.cursor = {4, 19};
  TerminalOutputState state = stateShowing(frame, pen(14, 1));
  // The state is used twice, so the first call must leave it as it was.
  EXPECT_EQ(renderFrame(frame, state, xtermCapabilities()), "");
  EXPECT_EQ(renderFrame(frame, state, eightColourCapabilities()), "");
}

struct OneCellCase {
  const char* what;
  TerminalPosition cell;
  TerminalPen cellPen;
  TerminalPosition cursorBefore;
  TerminalPosition cursorAfter;
  std::string bytes;
};

TEST(TerminalOutput, OneChangedCellCostsItsMoveItsPenAndItsGlyph) {
  const TerminalPen text = pen(7, 0);
  // The rows differ in the cheapest way to move. From column 29 to 3 is 26 left; writing A leaves
  // the cursor at 4, so it takes 25 right to come back. One step left needs no return, since A
  // itself moves the cursor to 29. No pen is sent where the cell has the one already set.
  const OneCellCase cases[] = {
      {"in the pen set, far away", {0, 0}, text, {9, 29}, {9, 29}, "\x1b[1;1HA\x1b[10;30H"},
      {"under the cursor", {9, 29}, text, {9, 29}, {9, 30}, "A"},
      {"right of the cursor",
       {9, 35},
       pen(15, 1),
       {9, 29},
       {9, 36},
       "\x1b[6C\x1b[38;5;231;48;5;19mA"},
      {"left of the cursor, cursor back", {9, 3}, text, {9, 29}, {9, 29}, "\x1b[26DA\x1b[25C"},
      {"at the row's start", {9, 0}, text, {9, 29}, {9, 1}, "\rA"},
      {"one step left", {9, 28}, text, {9, 29}, {9, 29}, "\bA"},
      {"straight below", {20, 29}, text, {9, 29}, {21, 0}, "\x1b[11BA\x1b[22;1H"},
      {"blinking", {9, 29}, pen(15, 1, true), {9, 29}, {9, 30}, "\x1b[5;38;5;231;48;5;19mA"},
  };
  for (const OneCellCase& c : cases) {
    SCOPED_TRACE(c.what);
    TerminalFrame before = blankFrame(25, 80);
    before.cursor = c.cursorBefore;
    TerminalOutputState state = stateShowing(before, text);
    TerminalFrame next = before;
    next.at(c.cell.row, c.cell.column) = {U'A', c.cellPen};
    next.cursor = c.cursorAfter;
    EXPECT_EQ(pty::visible(renderFrame(next, state, xtermCapabilities())), pty::visible(c.bytes));
  }
}

TEST(TerminalOutput, GlyphsGoAsUtf8) {
  TerminalFrame before = blankFrame(3, 10);
  TerminalOutputState state = stateShowing(before, pen(7, 0));
  TerminalFrame next = before;
  write(next, 0, 0, U"═☺░é", pen(7, 0));
  next.cursor = {0, 4};
  EXPECT_EQ(renderFrame(next, state, xtermCapabilities()),
            "\xe2\x95\x90\xe2\x98\xba\xe2\x96\x91\xc3\xa9");
}

TEST(TerminalOutput, MovingTheHighlightCostsTwoBarsInOneSequenceEach) {
  const TerminalFrame before = composeFrame(menuWithHighlightOn(1), 25, 80, k256);
  TerminalOutputState state = stateShowing(before, pen(3, 4));
  const TerminalFrame next = composeFrame(menuWithHighlightOn(2), 25, 80, k256);
  const std::string bytes = renderFrame(next, state, xtermCapabilities());
  // Entry 1's trailing blanks run on to the row's end: erased, not written.
  EXPECT_EQ(pty::visible(bytes), pty::visible("\x1b[20D\x1b[38;5;34;48;5;19m     Entry 1\x1b[K"
                                              "\x1b[11;30H\x1b[38;5;37;48;5;124m     Entry 2    "
                                              "    "));
  // The sequences above add up to 85 bytes; for Entry 1, three bytes of erasing replace the eight
  // blanks that would fill its bar.
  EXPECT_LE(bytes.size(), 100u);
}

TEST(TerminalOutput, AWholeFrameClearsInItsCommonestBlankThenDrawsTheRest) {
  TerminalFrame next = blankFrame(3, 6, pen(7, 1));
  write(next, 1, 1, U"Hi", pen(14, 1));
  next.cursor = {2, 0};
  // With nothing known even the pen must be set from scratch, hence the leading 0 that resets the
  // attributes. The Hi needs only a new foreground, as its background is that of the clear.
  TerminalOutputState nothingKnown;
  EXPECT_EQ(pty::visible(renderFrame(next, nothingKnown, xtermCapabilities())),
            pty::visible("\x1b[0;38;5;248;48;5;19m\x1b[H\x1b[2J\x1b[2;2H\x1b[38;5;227mHi"
                         "\x1b[3;1H"));
  // The terminal's own sequences, and every cell when erasing leaves the
  // default colours.
  TerminalFrame small = blankFrame(1, 3, penFor(7, 1, false, ColourDepth::Eight));
  small.at(0, 2) = {U'X', penFor(9, 1, false, ColourDepth::Eight)};
  TerminalOutputState plain;
  EXPECT_EQ(pty::visible(renderFrame(small, plain, plainCapabilities())),
            pty::visible("\x1b(B\x1b[m\x1b[39;49m\x1b[H\x1b[2J\x1b[37m\x1b[44m  "
                         "\x1b[1m\x1b[34mX\x1b[1;1H"));
}

TEST(TerminalOutput, ARowThatEndsBlankIsErasedToItsEnd) {
  TerminalFrame before = blankFrame(2, 40);
  // The 36 x reach from column 2 to 37. The new y replaces the first, and one erase of three bytes
  // removes the other 35.
  write(before, 0, 2, std::u32string(36, U'x'), pen(7, 0));
  before.cursor = {1, 0};
  TerminalOutputState state = stateShowing(before, pen(7, 0));
  TerminalFrame next = blankFrame(2, 40);
  write(next, 0, 2, U"y", pen(7, 0));
  next.cursor = {1, 0};
  EXPECT_EQ(pty::visible(renderFrame(next, state, xtermCapabilities())),
            pty::visible("\x1b[1;3Hy\x1b[K\x1b[2;1H"));
}

TEST(TerminalOutput, WritingTheLastColumnForgetsWhereTheCursorStands) {
  TerminalFrame before = blankFrame(3, 10);
  TerminalOutputState state = stateShowing(before, pen(7, 0));
  TerminalFrame next = before;
  next.at(0, 9).glyph = U'a';
  // The start of the next row, where a wrapped cursor might already stand. Terminals differ on
  // that after the last column, so the move before b is absolute.
  next.at(1, 0).glyph = U'b';
  next.cursor = {1, 1};
  EXPECT_EQ(renderFrame(next, state, xtermCapabilities()), "\x1b[9Ca\x1b[2;1Hb");
}

TEST(TerminalOutput, TheLastCellIsWrittenWithMarginsOffWhereItWouldScroll) {
  TerminalFrame before = blankFrame(2, 4);
  TerminalOutputState state = stateShowing(before, pen(7, 0));
  TerminalFrame next = before;
  next.at(1, 3).glyph = U'z';
  TerminalCapabilities scrolling = xtermCapabilities();
  // A glyph in the bottom right corner would scroll the screen, so automatic margins are off while
  // z is written and on again right after.
  scrolling.lastCellScrolls = true;
  EXPECT_EQ(renderFrame(next, state, scrolling), "\x1b[2;4H\x1b[?7lz\x1b[?7h\x1b[1;1H");

  TerminalOutputState again = stateShowing(before, pen(7, 0));
  // Without a sequence to turn margins off, the cell is left unwritten rather than let the screen
  // scroll. The state is a fresh one because the first already counts z as shown.
  scrolling.automaticMarginsOff.clear();
  EXPECT_EQ(renderFrame(next, again, scrolling).find('z'), std::string::npos);
}

TEST(TerminalOutput, LeavingResetsTheAttributesAndForgetsTheScreen) {
  TerminalFrame frame = blankFrame(2, 4);
  TerminalOutputState state = stateShowing(frame, pen(14, 1, true));
  // The attributes first, so that the clear erases in the terminal's own
  // colours.
  EXPECT_EQ(resetForLeaving(state, xtermCapabilities()), "\x1b(B\x1b[m\x1b[39;49m\x1b[H\x1b[2J");
  EXPECT_FALSE(state.shown);
  EXPECT_FALSE(state.pen);
  // The same frame as before, but no longer known to be on the terminal, so it has to be drawn
  // again.
  EXPECT_NE(renderFrame(frame, state, xtermCapabilities()), "");
}

TEST(TerminalOutput, PensFollowTheColourDepth) {
  struct PenCase {
    int foreground;
    int background;
    ColourDepth depth;
    TerminalPen expected;
  };
  // PC and ANSI colour numbers have red and blue swapped, so with sixteen colours 6 becomes 3 and
  // 4 becomes 1. With eight, the bright blue 9 turns into colour 4 with the first flag set.
  // Without colours both numbers are -1, and the last flag is set for a background other than 0.
  const PenCase cases[] = {
      {15, 1, k256, {231, 19, false, false, false}},
      {6, 4, ColourDepth::Sixteen, {3, 1, false, false, false}},
      {9, 6, ColourDepth::Eight, {4, 3, true, false, false}},
      {9, 6, ColourDepth::None, {-1, -1, true, false, true}},
      {7, 0, ColourDepth::None, {-1, -1, false, false, false}},
  };
  for (const PenCase& c : cases) {
    EXPECT_EQ(penFor(c.foreground, c.background, false, c.depth), c.expected)
        << c.foreground << " on " << c.background;
  }
}

TEST(TerminalOutput, FramesCentreTheScreenInItsBorderOrAskToEnlarge) {
  Screen screen;
  screen.at(1, 1).code = 1;
  screen.border = 9;
  screen.row = 25;
  screen.column = Screen::kPendingWrapColumn;
  // 100 by 30 leaves 10 columns at the left and 2 rows above, so the screen covers rows 2 to 26
  // and columns 10 to 89. The cells at (26, 89) and (27, 90) are its last and one beyond its
  // corner.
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

// ---- Capabilities from terminal descriptions --------------------------------

TEST(TerminalOutput, AFrameMostlyBlankedIsClearedWhole) {
  TerminalFrame before = blankFrame(10, 40);
  for (int row = 0; row < 10; ++row)
    write(before, row, 0, std::u32string(40, U'#'), pen(14, 1));
  TerminalOutputState state = stateShowing(before, pen(14, 1));
  // Blanking ten full rows singly would cost a move and an erase for each; one clear costs less.
  // The pen goes first, because the clear fills with its background.
  TerminalFrame next = blankFrame(10, 40);
  write(next, 4, 4, U"Hi", pen(7, 0));
  next.cursor = {4, 6};
  const std::string bytes = renderFrame(next, state, xtermCapabilities());
  EXPECT_EQ(pty::visible(bytes), pty::visible("\x1b[38;5;248;48;5;16m\x1b[H\x1b[2J\x1b[5;5HHi"));
}

// Listing the rows that may differ changes no byte, and no frame ever costs
// more than clearing the terminal and drawing it whole.
TEST(TerminalOutput, ListedRowsCostWhatTheWholeFrameCostsAndNeverMoreThanARedraw) {
  const TerminalCapabilities capabilities = xtermCapabilities();
  for (unsigned seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    FrameChanges changes(8, 30, k256, seed);
    // One state for each way of rendering; both go through the same 40 frames, so their bytes stay
    // comparable.
    TerminalOutputState whole;
    TerminalOutputState listed;
    TerminalFrame before = blankFrame(8, 30);
    for (int step = 0; step < 40; ++step) {
      const TerminalFrame next = changes.next();
      FrameRows rows;
      for (int row = 0; row < next.rows; ++row) {
        const bool differs =
            !std::equal(&next.at(row, 0), &next.at(row, 0) + next.columns, &before.at(row, 0));
        // Rows 0, 3 and 6 are listed even if unchanged: the list may name too many rows, but must
        // not leave out a changed one.
        if (differs || row % 3 == 0)
          rows.push_back(row);
      }
      TerminalOutputState nothingKnown;
      const std::size_t redraw = renderFrame(next, nothingKnown, capabilities).size();
      const std::string bytes = renderRows(next, rows, listed, capabilities);
      EXPECT_EQ(pty::visible(bytes), pty::visible(renderFrame(next, whole, capabilities)));
      EXPECT_LE(bytes.size(), redraw);
      before = next;
    }
  }
}

// Screens changed the ways the console changes them: text in any colours,
// wrapping and scrolling, rows cleared, the border recoloured.

}  // namespace
}  // namespace tarnwick
