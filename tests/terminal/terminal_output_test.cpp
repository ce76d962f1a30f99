// The terminal's own output: the bytes for one changed cell, for two menu
// bars, for an unchanged screen and for a whole frame; the capabilities read
// from terminal descriptions; and, through a terminal emulator, that the
// bytes make the terminal show exactly each next frame.
#include "terminal/renderer.h"

#include <vterm.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>

#include "console/screen_rules.h"
#include "pty_session.h"
#include "terminal_description.h"

namespace tarnwick {
namespace {

std::string csi(const std::string& body) {
  return "\x1b[" + body;
}

TerminalCapabilities::Count csiCount(char final) {
  return [final](int count) { return csi(std::to_string(count) + final); };
}

// An xterm with 256 colours, as its terminal description has it.
TerminalCapabilities xtermCapabilities() {
  TerminalCapabilities c;
  c.cursorAddress = [](int row, int column) {
    return csi(std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H");
  };
  c.cursorRight = csiCount('C');
  c.cursorLeft = csiCount('D');
  c.cursorUp = csiCount('A');
  c.cursorDown = csiCount('B');
  c.cursorRightOne = csi("C");
  c.cursorLeftOne = "\b";
  c.carriageReturn = "\r";
  c.clearScreen = csi("H") + csi("2J");
  c.clearToLineEnd = csi("K");
  c.resetAttributes = "\x1b(B" + csi("m");
  c.defaultColours = csi("39;49m");
  c.bold = csi("1m");
  c.blink = csi("5m");
  c.reverse = csi("7m");
  c.foreground = [](short colour) { return csi("38;5;" + std::to_string(colour) + "m"); };
  c.background = [](short colour) { return csi("48;5;" + std::to_string(colour) + "m"); };
  c.combinedAttributes = true;
  c.erasesInColour = true;
  c.automaticMarginsOff = csi("?7l");
  c.automaticMarginsOn = csi("?7h");
  return c;
}

// An eight-colour terminal: its own sequences, one per attribute and colour.
TerminalCapabilities eightColourCapabilities() {
  TerminalCapabilities c = xtermCapabilities();
  c.foreground = [](short colour) {
    return csi(std::string("3").append(std::to_string(colour)).append("m"));
  };
  c.background = [](short colour) {
    return csi(std::string("4").append(std::to_string(colour)).append("m"));
  };
  c.combinedAttributes = false;
  return c;
}

// A terminal that neither erases in colour nor moves the cursor to the
// right but by addressing it.
TerminalCapabilities plainCapabilities() {
  TerminalCapabilities c = eightColourCapabilities();
  c.cursorRight = c.cursorLeft = c.cursorUp = c.cursorDown = {};
  c.cursorRightOne.clear();
  c.erasesInColour = false;
  return c;
}

// A plain terminal that scrolls when its last cell is written and cannot
// turn its margins off: that cell is never written.
TerminalCapabilities scrollingCapabilities() {
  TerminalCapabilities c = plainCapabilities();
  c.lastCellScrolls = true;
  c.automaticMarginsOff.clear();
  c.automaticMarginsOn.clear();
  return c;
}

constexpr ColourDepth k256 = ColourDepth::TwoHundredFiftySix;

TerminalPen pen(int foreground, int background, bool blink = false) {
  return penFor(foreground, background, blink, k256);
}

TerminalFrame blankFrame(int rows, int columns, TerminalPen blankPen = pen(7, 0)) {
  TerminalFrame frame;
  frame.rows = rows;
  frame.columns = columns;
  frame.cells.assign(static_cast<std::size_t>(rows * columns), TerminalCell{U' ', blankPen});
  return frame;
}

void write(TerminalFrame& frame, int row, int column, const std::u32string& text, TerminalPen p) {
  for (const char32_t glyph : text)
    frame.at(row, column++) = {glyph, p};
}

// The state after a frame was drawn: what it shows, in its last pen, with the
// cursor where the frame has it.
TerminalOutputState stateShowing(const TerminalFrame& frame, TerminalPen last) {
  return {frame, last, frame.cursor};
}

TEST(TerminalOutput, AnUnchangedFrameCostsNothing) {
  TerminalFrame frame = blankFrame(25, 80);
  write(frame, 4, 10, U"Hello ╔═╗", pen(14, 1));
  frame.cursor = {4, 19};
  TerminalOutputState state = stateShowing(frame, pen(14, 1));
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

// Two entry bars of a menu: the highlight leaves entry 1 for entry 2, and
// the cursor follows it.
Screen menuWithHighlightOn(int entry) {
  Screen screen;
  for (Cell& cell : screen.cells)
    cell = shownCell(' ', 2, 1);
  for (int row = 10; row <= 11; ++row) {
    const std::string label = "     Entry " + std::to_string(row - 9) + "        ";
    const bool highlighted = row - 9 == entry;
    for (int i = 0; i < 20; ++i) {
      screen.at(row, 30 + i) =
          shownCell(static_cast<std::uint8_t>(label[i]), highlighted ? 3 : 2, highlighted ? 4 : 1);
    }
  }
  screen.row = 9 + entry;
  screen.column = 50;
  return screen;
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
  EXPECT_LE(bytes.size(), 100u);
}

TEST(TerminalOutput, AWholeFrameClearsInItsCommonestBlankThenDrawsTheRest) {
  TerminalFrame next = blankFrame(3, 6, pen(7, 1));
  write(next, 1, 1, U"Hi", pen(14, 1));
  next.cursor = {2, 0};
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
  scrolling.lastCellScrolls = true;
  EXPECT_EQ(renderFrame(next, state, scrolling), "\x1b[2;4H\x1b[?7lz\x1b[?7h\x1b[1;1H");

  TerminalOutputState again = stateShowing(before, pen(7, 0));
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
  EXPECT_NE(renderFrame(frame, state, xtermCapabilities()), "");
}

TEST(TerminalOutput, PensFollowTheColourDepth) {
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

TEST(TerminalOutputCapabilities, A256ColourXtermCombinesItsAttributes) {
  const TerminalDescription description("xterm-256color");
  if (!description.loaded())
    GTEST_SKIP() << "no description of xterm-256color here";
  const TerminalCapabilities c = capabilitiesFromTerminfo();
  EXPECT_TRUE(c.combinedAttributes);
  EXPECT_TRUE(c.erasesInColour);
  EXPECT_FALSE(c.lastCellScrolls);
  EXPECT_EQ(c.cursorAddress(9, 29), "\x1b[10;30H");
  EXPECT_EQ(c.cursorRight(5), "\x1b[5C");
  EXPECT_EQ(c.resetAttributes, "\x1b(B\x1b[m");
  EXPECT_EQ(c.clearToLineEnd, "\x1b[K");
}

TEST(TerminalOutputCapabilities, FewerColoursUseTheDescriptionsOwnSequences) {
  struct Described {
    const char* type;
    short colour;
    const char* foreground;
    const char* background;
  };
  for (const Described& d : {Described{"xterm-16color", 9, "\x1b[91m", "\x1b[101m"},
                             Described{"xterm", 4, "\x1b[34m", "\x1b[44m"}}) {
    SCOPED_TRACE(d.type);
    const TerminalDescription description(d.type);
    if (!description.loaded()) {
      std::printf("no description of %s here; not tried\n", d.type);
      continue;
    }
    const TerminalCapabilities c = capabilitiesFromTerminfo();
    EXPECT_FALSE(c.combinedAttributes);
    EXPECT_EQ(c.foreground(d.colour), d.foreground);
    EXPECT_EQ(c.background(d.colour), d.background);
    EXPECT_EQ(c.bold, "\x1b[1m");
  }
}

// ---- Through a terminal emulator ----------------------------------------

// An emulated terminal the output is fed to, read back as cells.
class EmulatedTerminal {
 public:
  EmulatedTerminal(int rows, int columns) : vterm_(vterm_new(rows, columns)) {
    vterm_set_utf8(vterm_, 1);
    screen_ = vterm_obtain_screen(vterm_);
    vterm_screen_reset(screen_, 1);
  }
  ~EmulatedTerminal() { vterm_free(vterm_); }
  EmulatedTerminal(const EmulatedTerminal&) = delete;
  EmulatedTerminal& operator=(const EmulatedTerminal&) = delete;

  void feed(const std::string& bytes) { vterm_input_write(vterm_, bytes.data(), bytes.size()); }

  TerminalCell cell(int row, int column) const {
    VTermScreenCell shown{};
    vterm_screen_get_cell(screen_, VTermPos{row, column}, &shown);
    TerminalCell cell;
    cell.glyph = shown.chars[0] == 0 ? U' ' : static_cast<char32_t>(shown.chars[0]);
    cell.pen.foreground = colour(shown.fg, VTERM_COLOR_IS_DEFAULT_FG(&shown.fg));
    cell.pen.background = colour(shown.bg, VTERM_COLOR_IS_DEFAULT_BG(&shown.bg));
    cell.pen.bold = shown.attrs.bold != 0;
    cell.pen.blink = shown.attrs.blink != 0;
    cell.pen.reverse = shown.attrs.reverse != 0;
    return cell;
  }

  TerminalPosition cursor() const {
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
    return {position.row, position.col};
  }

 private:
  static short colour(const VTermColor& shown, bool isDefault) {
    if (isDefault || !VTERM_COLOR_IS_INDEXED(&shown))
      return -1;
    return shown.indexed.idx;
  }

  VTerm* vterm_;
  VTermScreen* screen_;
};

// Frames that change the way screens do: bars recoloured, text written,
// areas cleared, single cells, the last column and the last cell.
class FrameChanges {
 public:
  FrameChanges(int rows, int columns, ColourDepth depth, unsigned seed)
      : frame_(blankFrame(rows, columns, penFor(7, 0, false, depth))),
        depth_(depth),
        random_(seed) {}

  const TerminalFrame& next() {
    switch (pick(5)) {
      case 0:
        fill(pick(frame_.rows), pick(frame_.columns), 1 + pick(frame_.columns), randomPen(), U' ');
        break;
      case 1:
        fill(pick(frame_.rows), pick(frame_.columns), 1 + pick(12), randomPen(), U'═');
        break;
      case 2:
        fill(frame_.rows - 1, frame_.columns - 1 - pick(2), 2, randomPen(), U'Z');
        break;
      case 3:
        for (int row = 0; row < frame_.rows; ++row)
          fill(row, 0, frame_.columns, randomPen(), U' ');
        break;
      default:
        frame_.at(pick(frame_.rows), pick(frame_.columns)) = {U'☺', randomPen()};
        break;
    }
    frame_.cursor = {pick(frame_.rows), pick(frame_.columns)};
    return frame_;
  }

 private:
  int pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }

  TerminalPen randomPen() { return penFor(pick(16), pick(16), pick(4) == 0, depth_); }

  void fill(int row, int column, int length, TerminalPen p, char32_t glyph) {
    for (int i = 0; i < length && column + i < frame_.columns; ++i)
      frame_.at(row, column + i) = {glyph, p};
  }

  TerminalFrame frame_;
  ColourDepth depth_;
  std::mt19937 random_;
};

void expectShows(const EmulatedTerminal& terminal, const TerminalFrame& frame) {
  for (int row = 0; row < frame.rows; ++row) {
    for (int column = 0; column < frame.columns; ++column) {
      const TerminalCell shown = terminal.cell(row, column);
      const TerminalCell& wanted = frame.at(row, column);
      ASSERT_EQ(shown.glyph, wanted.glyph) << row << ", " << column;
      ASSERT_EQ(shown.pen, wanted.pen) << row << ", " << column;
    }
  }
  EXPECT_EQ(terminal.cursor().row, frame.cursor.row);
  EXPECT_EQ(terminal.cursor().column, frame.cursor.column);
}

TEST(TerminalOutputEmulated, EveryFrameShowsExactlyAsComposed) {
  struct Kind {
    const char* what;
    TerminalCapabilities capabilities;
    ColourDepth depth;
  };
  const Kind kinds[] = {
      {"256 colours", xtermCapabilities(), k256},
      {"eight colours", eightColourCapabilities(), ColourDepth::Eight},
      {"no moves right, no erasing in colour", plainCapabilities(), ColourDepth::Eight},
      {"scrolling at the last cell", scrollingCapabilities(), ColourDepth::None},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.what);
    // A terminal that would scroll keeps its last cell as the first clear
    // left it.
    const bool lastCellWritten = !kind.capabilities.lastCellScrolls;
    for (unsigned seed = 1; seed <= 20; ++seed) {
      SCOPED_TRACE(seed);
      EmulatedTerminal terminal(8, 30);
      TerminalOutputState state;
      FrameChanges changes(8, 30, kind.depth, seed);
      for (int step = 0; step < 40; ++step) {
        TerminalFrame frame = changes.next();
        if (!lastCellWritten)
          frame.at(7, 29) = TerminalCell{};
        terminal.feed(renderFrame(frame, state, kind.capabilities));
        expectShows(terminal, frame);
        if (HasFatalFailure())
          return;
      }
    }
  }
}

TEST(TerminalOutputEmulated, LeavingClearsToTheTerminalsOwnBlankWithTheCursorHome) {
  struct Kind {
    const char* name;
    TerminalCapabilities capabilities;
    ColourDepth depth;
  };
  for (const Kind& kind : {Kind{"xterm", xtermCapabilities(), k256},
                           Kind{"eight colours", eightColourCapabilities(), ColourDepth::Eight}}) {
    SCOPED_TRACE(kind.name);
    EmulatedTerminal terminal(30, 100);
    TerminalOutputState state;
    // A screen in blue that leaves the pen in yellow on blue, blinking.
    Screen screen = menuWithHighlightOn(1);
    screen.border = 1;
    screen.at(25, 80) = Cell{'Z', 14, 1, true};
    terminal.feed(renderFrame(composeFrame(screen, 30, 100, kind.depth), state, kind.capabilities));
    terminal.feed(resetForLeaving(state, kind.capabilities));
    expectShows(terminal, blankFrame(30, 100, TerminalPen{}));
  }
}

TEST(TerminalOutputEmulated, AScreenInABorderRedrawnAfterLeavingShowsWhole) {
  EmulatedTerminal terminal(30, 100);
  TerminalOutputState state;
  const TerminalCapabilities capabilities = xtermCapabilities();
  Screen screen = menuWithHighlightOn(1);
  screen.border = 12;
  terminal.feed(renderFrame(composeFrame(screen, 30, 100, k256), state, capabilities));
  terminal.feed(resetForLeaving(state, capabilities));
  // Whatever ran meanwhile left the terminal in another state.
  terminal.feed("\x1b[H\x1b[2Jelsewhere\x1b[5m");
  const TerminalFrame frame = composeFrame(menuWithHighlightOn(2), 30, 100, k256);
  terminal.feed(renderFrame(frame, state, capabilities));
  expectShows(terminal, frame);
}

TEST(TerminalOutput, AFrameMostlyBlankedIsClearedWhole) {
  TerminalFrame before = blankFrame(10, 40);
  for (int row = 0; row < 10; ++row)
    write(before, row, 0, std::u32string(40, U'#'), pen(14, 1));
  TerminalOutputState state = stateShowing(before, pen(14, 1));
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
    TerminalOutputState whole;
    TerminalOutputState listed;
    TerminalFrame before = blankFrame(8, 30);
    for (int step = 0; step < 40; ++step) {
      const TerminalFrame next = changes.next();
      FrameRows rows;
      for (int row = 0; row < next.rows; ++row) {
        const bool differs =
            !std::equal(&next.at(row, 0), &next.at(row, 0) + next.columns, &before.at(row, 0));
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
class ScreenChanges {
 public:
  explicit ScreenChanges(unsigned seed) : random_(seed) {}

  Screen& next() {
    switch (pick(6)) {
      case 0:
        rules::clearRows(screen_, 1 + pick(25), 25);
        break;
      case 1:
        screen_.border = pick(16);
        break;
      case 2:
        screen_.row = 24;
        screen_.column = 1 + pick(80);
        rules::printCodes(screen_, std::string(static_cast<std::size_t>(1 + pick(90)), 'S'));
        break;
      default: {
        screen_.row = 1 + pick(25);
        screen_.column = 1 + pick(80);
        std::string text;
        for (int i = pick(40); i >= 0; --i)
          text.push_back(static_cast<char>(32 + pick(224)));
        rules::printCodes(screen_, text);
        break;
      }
    }
    screen_.foreground = pick(32);
    screen_.background = pick(16);
    return screen_;
  }

 private:
  int pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }

  Screen screen_;
  std::mt19937 random_;
};

TEST(TerminalOutputEmulated, AKeptFrameShowsEveryScreenExactly) {
  struct Size {
    int rows;
    int columns;
  };
  const TerminalCapabilities capabilities = xtermCapabilities();
  for (const Size size : {Size{25, 80}, Size{30, 100}}) {
    for (unsigned seed = 1; seed <= 10; ++seed) {
      SCOPED_TRACE(seed);
      EmulatedTerminal terminal(size.rows, size.columns);
      TerminalOutputState state;
      FrameKeeper frames;
      ScreenChanges changes(seed);
      for (int step = 0; step < 60; ++step) {
        Screen& screen = changes.next();
        if (step % 25 == 24) {
          // Left and come back to: the terminal shows anything meanwhile.
          terminal.feed(resetForLeaving(state, capabilities));
          terminal.feed("\x1b[H\x1b[2Jelsewhere");
          terminal.feed(frames.redraw(size.rows, size.columns, k256, state, capabilities));
        }
        terminal.feed(frames.show(screen, size.rows, size.columns, k256, state, capabilities));
        screen.writtenRows = 0;
        expectShows(terminal, composeFrame(screen, size.rows, size.columns, k256));
        if (HasFatalFailure())
          return;
      }
    }
  }
}

}  // namespace
}  // namespace tarnwick
