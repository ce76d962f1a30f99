// The renderer over capabilities written out by hand: the bytes for one
// changed cell, for two menu bars, for an unchanged frame and for a whole
// frame, and that listing only the rows that may differ changes no byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>

#include "support/visible_bytes.h"
#include "terminal/output_fixtures.h"
#include "terminal/renderer.h"

namespace tarnwick {
namespace {

using namespace output_fixtures;

TEST(Renderer, AnUnchangedFrameCostsNothing) {
  TerminalFrame frame = blankFrame(25, 80);
  write(frame, 4, 10, U"Hello ╔═╗", pen(14, 1));
  frame.cursor = {4, 19};
  TerminalOutputState state = stateShowing(frame, pen(14, 1));
  EXPECT_EQ(render(frame, state, xtermCapabilities()), "");
  EXPECT_EQ(render(frame, state, eightColourCapabilities()), "");
}

struct OneCellCase {
  const char* what;
  TerminalPosition cell;
  TerminalPen cellPen;
  TerminalPosition cursorBefore;
  TerminalPosition cursorAfter;
  std::string bytes;
};

TEST(Renderer, OneChangedCellCostsItsMoveItsPenAndItsGlyph) {
  const TerminalPen text = pen(7, 0);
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
    EXPECT_EQ(pty::visible(render(next, state, xtermCapabilities())), pty::visible(c.bytes));
  }
}

TEST(Renderer, GlyphsGoAsUtf8) {
  TerminalFrame before = blankFrame(3, 10);
  TerminalOutputState state = stateShowing(before, pen(7, 0));
  TerminalFrame next = before;
  write(next, 0, 0, U"═☺░é", pen(7, 0));
  next.cursor = {0, 4};
  EXPECT_EQ(render(next, state, xtermCapabilities()),
            "\xe2\x95\x90\xe2\x98\xba\xe2\x96\x91\xc3\xa9");
}

TEST(Renderer, MovingTheHighlightCostsTwoBarsInOneSequenceEach) {
  const TerminalFrame before = composeFrame(menuWithHighlightOn(1), 25, 80, k256);
  TerminalOutputState state = stateShowing(before, pen(3, 4));
  const TerminalFrame next = composeFrame(menuWithHighlightOn(2), 25, 80, k256);
  const std::string bytes = render(next, state, xtermCapabilities());
  // Entry 1's trailing blanks run on to the row's end: erased, not written.
  EXPECT_EQ(pty::visible(bytes), pty::visible("\x1b[20D\x1b[38;5;34;48;5;19m     Entry 1\x1b[K"
                                              "\x1b[11;30H\x1b[38;5;37;48;5;124m     Entry 2    "
                                              "    "));
  EXPECT_LE(bytes.size(), 100u);
}

TEST(Renderer, AWholeFrameClearsInItsCommonestBlankThenDrawsTheRest) {
  TerminalFrame next = blankFrame(3, 6, pen(7, 1));
  write(next, 1, 1, U"Hi", pen(14, 1));
  next.cursor = {2, 0};
  TerminalOutputState nothingKnown;
  EXPECT_EQ(pty::visible(render(next, nothingKnown, xtermCapabilities())),
            pty::visible("\x1b[0;38;5;248;48;5;19m\x1b[H\x1b[2J\x1b[2;2H\x1b[38;5;227mHi"
                         "\x1b[3;1H"));
  // The terminal's own sequences, and every cell when erasing leaves the
  // default colours.
  TerminalFrame small = blankFrame(1, 3, penFor(7, 1, false, ColourDepth::Eight));
  small.at(0, 2) = {U'X', penFor(9, 1, false, ColourDepth::Eight)};
  TerminalOutputState plain;
  EXPECT_EQ(pty::visible(render(small, plain, plainCapabilities())),
            pty::visible("\x1b(B\x1b[m\x1b[39;49m\x1b[H\x1b[2J\x1b[37m\x1b[44m  "
                         "\x1b[1m\x1b[34mX\x1b[1;1H"));
}

TEST(Renderer, ARowThatEndsBlankIsErasedToItsEnd) {
  TerminalFrame before = blankFrame(2, 40);
  write(before, 0, 2, std::u32string(36, U'x'), pen(7, 0));
  before.cursor = {1, 0};
  TerminalOutputState state = stateShowing(before, pen(7, 0));
  TerminalFrame next = blankFrame(2, 40);
  write(next, 0, 2, U"y", pen(7, 0));
  next.cursor = {1, 0};
  EXPECT_EQ(pty::visible(render(next, state, xtermCapabilities())),
            pty::visible("\x1b[1;3Hy\x1b[K\x1b[2;1H"));
}

TEST(Renderer, WritingTheLastColumnForgetsWhereTheCursorStands) {
  TerminalFrame before = blankFrame(3, 10);
  TerminalOutputState state = stateShowing(before, pen(7, 0));
  TerminalFrame next = before;
  next.at(0, 9).glyph = U'a';
  next.at(1, 0).glyph = U'b';
  next.cursor = {1, 1};
  EXPECT_EQ(render(next, state, xtermCapabilities()), "\x1b[9Ca\x1b[2;1Hb");
}

// Where writing the bottom right cell scrolls: with the margins off, or
// written one column to the left and pushed into place by an insert in front
// of it (the cell there is written again, in its own pen), or not at all.
TEST(Renderer, TheLastCellIsWrittenWithoutEverScrolling) {
  struct LastCellCase {
    const char* what;
    TerminalCapabilities capabilities;
    std::string bytes;
  };
  const LastCellCase cases[] = {
      {"margins off", scrollingCapabilities(true, false, false),
       "\x1b[2;4H\x1b[?7lz\x1b[?7h\x1b[1;1H"},
      {"one blank inserted", scrollingCapabilities(false, true, false),
       "\x1b[2;3Hz\b\x1b[38;5;34;48;5;19m\x1b[@y\x1b[1;1H"},
      {"insert mode", scrollingCapabilities(false, false, true),
       "\x1b[2;3Hz\b\x1b[38;5;34;48;5;19m\x1b[4hy\x1b[4l\x1b[1;1H"},
      {"neither", scrollingCapabilities(false, false, false), ""},
  };
  TerminalFrame before = blankFrame(2, 4);
  TerminalFrame next = before;
  next.at(1, 2) = {U'y', pen(2, 1)};
  next.at(1, 3).glyph = U'z';
  before.at(1, 2) = next.at(1, 2);
  for (const LastCellCase& c : cases) {
    SCOPED_TRACE(c.what);
    TerminalOutputState state = stateShowing(before, pen(7, 0));
    EXPECT_EQ(pty::visible(render(next, state, c.capabilities)), pty::visible(c.bytes));
  }
}

// A run of changes, a few cells as they were, then changes again: the cells
// between are written once more where that is shorter than any move (they
// are in the pen set and take fewer bytes), and moved over otherwise.
TEST(Renderer, CellsBetweenChangesAreWrittenThroughOnlyWhereThatIsShortest) {
  struct GapCase {
    const char* what;
    std::u32string gap;
    TerminalPen gapPen;
    std::string bytes;
  };
  const TerminalPen text = pen(7, 0);
  const TerminalPen bright = pen(14, 1);
  const std::string toBright = "\x1b[38;5;227;48;5;19m";
  const GapCase cases[] = {
      {"one cell in the pen set", U"-", bright, toBright + "ab-cd"},
      {"two cells in the pen set", U"--", bright, toBright + "ab--cd"},
      {"a cell in another pen", U"-", text, toBright + "ab\x1b[Ccd"},
      {"a glyph as long as a move", U"═", bright, toBright + "ab\x1b[Ccd"},
  };
  for (const GapCase& c : cases) {
    SCOPED_TRACE(c.what);
    TerminalFrame before = blankFrame(3, 12);
    for (int row = 1; row < 3; ++row)
      write(before, row, 0, std::u32string(12, U'x'), text);
    write(before, 0, 4, c.gap, c.gapPen);
    before.cursor = {0, 2};
    TerminalOutputState state = stateShowing(before, text);
    TerminalFrame next = before;
    write(next, 0, 2, U"ab", bright);
    write(next, 0, 4 + static_cast<int>(c.gap.size()), U"cd", bright);
    next.cursor = {0, 6 + static_cast<int>(c.gap.size())};
    EXPECT_EQ(pty::visible(render(next, state, xtermCapabilities())), pty::visible(c.bytes));
  }
}

TEST(Renderer, AFrameMostlyBlankedIsClearedWhole) {
  TerminalFrame before = blankFrame(10, 40);
  for (int row = 0; row < 10; ++row)
    write(before, row, 0, std::u32string(40, U'#'), pen(14, 1));
  TerminalOutputState state = stateShowing(before, pen(14, 1));
  TerminalFrame next = blankFrame(10, 40);
  write(next, 4, 4, U"Hi", pen(7, 0));
  next.cursor = {4, 6};
  const std::string bytes = render(next, state, xtermCapabilities());
  EXPECT_EQ(pty::visible(bytes), pty::visible("\x1b[38;5;248;48;5;16m\x1b[H\x1b[2J\x1b[5;5HHi"));
}

// The part of a row from its first to its last changed cell, widened on each
// side by up to three cells; nothing for a row that is the same.
std::optional<RowSpan> spanOfChanges(const TerminalFrame& before, const TerminalFrame& next,
                                     int row, std::mt19937& random) {
  int first = 0;
  while (first < next.columns && next.at(row, first) == before.at(row, first))
    ++first;
  if (first == next.columns)
    return std::nullopt;
  int end = next.columns;
  while (next.at(row, end - 1) == before.at(row, end - 1))
    --end;
  std::uniform_int_distribution<int> widen(0, 3);
  return RowSpan{row, std::max(0, first - widen(random)),
                 std::min(next.columns, end + widen(random))};
}

// Renders random frames through their spans and whole, beside a redraw and
// beside the changes alone (see the test below).
void checkSpansOfChangesAgainstRedraws(const TerminalCapabilities& capabilities) {
  TerminalCapabilities withoutClear = capabilities;
  withoutClear.clearScreen.clear();
  for (unsigned seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    FrameChanges changes(8, 30, k256, seed);
    TerminalOutputState whole;
    TerminalOutputState listed;
    TerminalFrame before = blankFrame(8, 30);
    render(before, whole, capabilities);
    render(before, listed, capabilities);
    for (int step = 0; step < 40; ++step) {
      const TerminalFrame next = changes.next();
      RowSpans spans;
      for (int row = 0; row < next.rows; ++row) {
        if (const auto span = spanOfChanges(before, next, row, random))
          spans.push_back(*span);
      }
      TerminalOutputState nothingKnown;
      const std::size_t redraw = render(next, nothingKnown, capabilities).size();
      // The changes alone, from the same state.
      TerminalOutputState changesAlone = listed;
      const std::string changes = render(next, changesAlone, withoutClear);
      std::string bytes;
      renderChanges(next, spans, listed, capabilities, bytes);
      EXPECT_EQ(pty::visible(bytes), pty::visible(render(next, whole, capabilities)));
      EXPECT_LE(bytes.size(), redraw);
      EXPECT_TRUE(bytes == changes || bytes.size() < changes.size()) << pty::visible(bytes);
      before = next;
    }
  }
}

// Listing only the cells that may differ changes no byte, and no frame ever
// costs more than clearing the terminal and drawing it whole, nor more than
// drawing the changes alone (as a terminal without a clear must): whichever
// way is drawn first, and whichever is ruled out by its fewest bytes (its
// glyphs, erases, moves into rows and changes of pen), the shorter is taken,
// the changes where both are as long; on terminals of each kind.
TEST(Renderer, SpansOfChangesCostWhatTheWholeFrameCostsAndNeverMoreThanARedraw) {
  const std::pair<const char*, TerminalCapabilities> terminals[] = {
      {"xterm", xtermCapabilities()},
      {"eight colours", eightColourCapabilities()},
      {"plain", plainCapabilities()},
      {"last cell with margins off", scrollingCapabilities(true, false, false)},
      {"last cell inserted", scrollingCapabilities(false, true, false)},
      {"last cell never written", neverWritesLastCell()},
  };
  for (const auto& [name, capabilities] : terminals) {
    SCOPED_TRACE(name);
    checkSpansOfChangesAgainstRedraws(capabilities);
  }
}

}  // namespace
}  // namespace tarnwick
