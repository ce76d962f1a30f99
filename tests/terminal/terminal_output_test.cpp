// The terminal's own output with a terminal behind it: the capabilities read
// from terminal descriptions, and, through a terminal emulator, that the
// bytes make the terminal show exactly each next frame.
#include "terminal/display.h"
#include "terminal/renderer.h"
#include "terminal/terminfo.h"

#include <vterm.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>

#include "console/screen_rules.h"
#include "output_fixtures.h"
#include "pty_session.h"
#include "shell_in_pty.h"
#include "support/visible_bytes.h"
#include "terminal_description.h"

namespace tarnwick {
namespace {

using namespace output_fixtures;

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

// The forms spelled without the terminal library give, for every number,
// what the library's interpreter gives; the others go through it.
TEST(TerminalOutputCapabilities, NumberedFormsSpellWhatTheInterpreterSpells) {
  const TerminalDescription description("xterm-256color");
  if (!description.loaded())
    GTEST_SKIP() << "no description of xterm-256color here";
  struct Form {
    const char* raw;
    int numbers;
  };
  const Form forms[] = {
      {"\x1b[%i%p1%d;%p2%dH", 2},          // the standard address
      {"\x1b[%i%p1%d;%p2%dH$<5>", 2},      // with padding
      {"\x1b[%p1%d;%p2%dH", 2},            // counted from 0
      {"\x1b&a%p2%dc%p1%dY", 2},           // column first
      {"\x1b[%i%p2%d;%p1%dH", 2},          // column first, from 1
      {"%%\x1b[%i%p1%d;%p2%dH%%", 2},      // literal percent signs
      {"\x1b[%i%p1%02d;%p2%03dH", 2},      // fixed widths: the interpreter
      {"\x1b=%p1%' '%+%c%p2%' '%+%c", 2},  // characters: the interpreter
      {"\x1b[%p1%dC", 1},                  // a count
      {"\x1b[%p1%d$<2>D", 1},              // a count with padding
      {"\x1b[%p1%{1}%+%dB", 1},            // arithmetic: the interpreter
  };
  const int numbers[] = {0, 1, 8, 9, 10, 98, 99, 100, 254};
  for (const Form& form : forms) {
    SCOPED_TRACE(pty::visible(form.raw));
    const NumberedText text = numberedCapability(form.raw, form.numbers);
    ASSERT_TRUE(text);
    for (const int first : numbers) {
      for (const int second : numbers) {
        const std::string expected =
            withoutPadding(interpretedByLibrary(form.raw, first, second).c_str());
        EXPECT_EQ(text(first, second), expected) << first << ", " << second;
        EXPECT_EQ(text.size(first, second), expected.size());
      }
    }
  }
  EXPECT_FALSE(numberedCapability("", 2));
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
    cell.pen.underline = shown.attrs.underline != 0;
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
      {"never writing the last cell", neverWritesLastCell(), ColourDepth::None},
      {"inserting before the last cell", scrollingCapabilities(false, true, false), k256},
      {"inserting in insert mode", scrollingCapabilities(false, false, true), k256},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.what);
    // A terminal that would scroll and can neither turn its margins off nor
    // insert keeps its last cell as the first clear left it.
    const bool lastCellWritten = !kind.capabilities.lastCellScrolls ||
                                 !kind.capabilities.insertBlank.empty() ||
                                 !kind.capabilities.insertModeOn.empty();
    for (unsigned seed = 1; seed <= 20; ++seed) {
      SCOPED_TRACE(seed);
      EmulatedTerminal terminal(8, 30);
      TerminalOutputState state;
      FrameChanges changes(8, 30, kind.depth, seed);
      for (int step = 0; step < 40; ++step) {
        TerminalFrame frame = changes.next();
        if (!lastCellWritten)
          frame.at(7, 29) = TerminalCell{};
        terminal.feed(render(frame, state, kind.capabilities));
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
    Display display(kind.capabilities, kind.depth);
    display.resize(30, 100);
    // A screen in blue that leaves the pen in yellow on blue, blinking.
    Screen screen = menuWithHighlightOn(1);
    screen.border = 1;
    screen.at(25, 80) = Cell{'Z', 14, 1, true};
    terminal.feed(display.show(screen));
    terminal.feed(display.leave());
    expectShows(terminal, blankFrame(30, 100, TerminalPen{}));
  }
}

TEST(TerminalOutputEmulated, AScreenInABorderRedrawnAfterLeavingShowsWhole) {
  EmulatedTerminal terminal(30, 100);
  Display display(xtermCapabilities(), k256);
  display.resize(30, 100);
  Screen screen = menuWithHighlightOn(1);
  screen.border = 12;
  terminal.feed(display.show(screen));
  terminal.feed(display.leave());
  // Whatever ran meanwhile left the terminal in another state.
  terminal.feed("\x1b[H\x1b[2Jelsewhere\x1b[5m");
  Screen next = menuWithHighlightOn(2);
  next.border = 12;
  terminal.feed(display.show(next));
  expectShows(terminal, composeFrame(next, 30, 100, k256));
}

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
  for (const Size size : {Size{25, 80}, Size{30, 100}}) {
    for (unsigned seed = 1; seed <= 10; ++seed) {
      SCOPED_TRACE(seed);
      EmulatedTerminal terminal(size.rows, size.columns);
      Display display(xtermCapabilities(), k256);
      display.resize(size.rows, size.columns);
      ScreenChanges changes(seed);
      for (int step = 0; step < 60; ++step) {
        Screen& screen = changes.next();
        if (step % 25 == 24) {
          // Left and come back to: the terminal shows anything meanwhile.
          terminal.feed(display.leave());
          terminal.feed("\x1b[H\x1b[2Jelsewhere");
          terminal.feed(display.resize(size.rows, size.columns));
        }
        terminal.feed(display.show(screen));
        screen.writtenRows = 0;
        expectShows(terminal, composeFrame(screen, size.rows, size.columns, k256));
        if (HasFatalFailure())
          return;
      }
    }
  }
}

// Terminals whose last cell scrolls the screen when it is written and that
// cannot turn their margins off: where the description can insert a
// character the main menu's hint bar reaches the bottom right cell; where it
// cannot, that cell is left as it was; the screen never scrolls.
TEST(TerminalOutputLastCell, TheHintBarReachesTheLastCellWhereTheTerminalCanInsert) {
  struct Type {
    const char* name;
    bool canInsert;
  };
  for (const Type type : {Type{"ansi", true}, Type{"cons25", true}, Type{"pcansi", false}}) {
    SCOPED_TRACE(type.name);
    if (!TerminalDescription(type.name).loaded()) {
      std::printf("no description of %s here; not tried\n", type.name);
      continue;
    }
    pty::ScratchDisk disk;
    pty::PtyProgram program = pty::shellProgram(disk);
    for (std::string& variable : program.environment) {
      if (variable.starts_with("TERM="))
        variable = std::string("TERM=") + type.name;
    }
    auto session = pty::startShell(program);
    ASSERT_TRUE(session);
    ASSERT_TRUE(pty::answerColourQuestion(*session)) << session->rowText(25);
    const auto barCell = [&](int column) { return session->cell(25, column); };
    const auto lastCellInTheBar = [&] {
      return barCell(80).background == barCell(79).background && barCell(80).glyph == U' ';
    };
    // The bar is there up to its column 79 before its last cell is looked at.
    const int barColour = session->cell(25, 1).background;
    ASSERT_TRUE(session->waitUntil([&] { return barCell(79).background == barColour; }));
    if (type.canInsert)
      EXPECT_TRUE(session->waitUntil(lastCellInTheBar)) << barCell(80).background;
    else
      EXPECT_FALSE(lastCellInTheBar());
    // Nothing scrolled: the wallpaper's first row and the bar stand where
    // they belong.
    EXPECT_EQ(session->rowText(1).substr(0, 13), "   TARNWICK  ");
    EXPECT_EQ(session->rowText(25).substr(3, 5), "Use <");
  }
}

}  // namespace
}  // namespace tarnwick
