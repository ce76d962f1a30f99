// The console's operations over the scripted terminal: arguments, colours,
// the text mode, keys, beeps and shows.
#include "console/console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/failure.h"
#include "console/keys.h"
#include "console/screen_rules.h"
#include "support/scripted_terminal.h"

namespace tarnwick {
namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  // Declared before the console, which is built on it and is destroyed first.
  ScriptedTerminal terminal;
  Console console{terminal};
};

TEST_F(ConsoleTest, ArgumentsOutOfRangeFailAndChangeNothing) {
  // Colours, cursor and text are moved off their starting values so that a reset by a failing call
  // would show as well.
  console.setColours(14, 1, 3);
  console.moveCursor(7, 9);
  console.printText("abc");
  const Screen before = console.screen();

  // Rows run from 1 to 25, columns from 1 to 80, the foreground from 0 to 31, the background and
  // border from 0 to 15. Most calls step just outside one end. Calls such as (40, 0, 0) mix a bad
  // value with good ones, so the whole set has to be checked before any of it is stored.
  const std::function<void()> calls[] = {
      [&] { console.moveCursor(0, 1); },
      [&] { console.moveCursor(26, 1); },
      [&] { console.moveCursor(1, 0); },
      [&] { console.moveCursor(1, 81); },
      [&] { console.moveCursor(-1, -1); },
      [&] { console.setColours(32); },
      [&] { console.setColours(-1); },
      [&] { console.setColours(7, 16); },
      [&] { console.setColours(7, -1); },
      [&] { console.setColours(7, 0, 16); },
      [&] { console.setColours(7, 0, -1); },
      [&] { console.setColours(40, 0, 0); },
      [&] { console.setColours(7, std::nullopt, 99); },
  };
  for (std::size_t i = 0; i < std::size(calls); ++i) {
    try {
      calls[i]();
      // Reached only when the call returned normally. An exception of another type is not caught
      // and ends the test.
      ADD_FAILURE() << "call " << i << " did not fail";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.message(), failure_text::kIllegalFunctionCall) << "call " << i;
    }
    // Compared after each call, so that a change is reported against the call that made it.
    EXPECT_EQ(console.screen(), before) << "call " << i;
  }
}

TEST_F(ConsoleTest, ArgumentsAtTheEndsOfTheirRangesAreTaken) {
  console.moveCursor(25, 80);
  EXPECT_EQ(console.cursorRow(), 25);
  console.setColours(31, 15, 15);
  EXPECT_EQ(console.screen().foreground, 31);
  EXPECT_EQ(console.screen().background, 15);
  EXPECT_EQ(console.screen().border, 15);
}

TEST_F(ConsoleTest, LeftOutColoursKeepTheirValues) {
  console.setColours(14, 1, 4);
  console.setColours(3);
  EXPECT_EQ(console.screen().foreground, 3);
  EXPECT_EQ(console.screen().background, 1);
  EXPECT_EQ(console.screen().border, 4);
  console.setColours(5, 2);
  EXPECT_EQ(console.screen().background, 2);
  EXPECT_EQ(console.screen().border, 4);
}

TEST_F(ConsoleTest, MoveCursorDropsAPendingWrap) {
  console.moveCursor(3, 80);
  console.printText("x");
  // A character in column 80 leaves the wrap pending, and cursorRow already counts the row after
  // it: 4, not 3.
  EXPECT_EQ(console.cursorRow(), 4);
  console.moveCursor(3, 80);
  EXPECT_EQ(console.cursorRow(), 3);
  console.printText("y");
  // With the old wrap still pending, y would have gone to row 4.
  EXPECT_EQ(console.screen().at(3, 80).code, 'y');
}

TEST_F(ConsoleTest, PrintLineEndsTheLineAndBeepsGoToTheTerminal) {
  console.moveCursor(5, 1);
  console.printLine(std::string(80, 'q'));
  // Eighty characters fill row 5 and leave a wrap pending; ending the line uses up that wrap, so
  // the cursor is on row 6 and no blank row 6 is left behind.
  EXPECT_EQ(console.cursorRow(), 6);
  EXPECT_EQ(console.screen().column, 1);
  console.printText("a\ab\a");
  EXPECT_EQ(terminal.beeps, 2);
  // The bells take no cell, so a and b stand side by side.
  EXPECT_EQ(console.screen().rowText(6).substr(0, 3), "ab ");
}

TEST_F(ConsoleTest, ClearScreenClearsRow25AndCode12DoesNot) {
  console.moveCursor(25, 1);
  console.printText("status");
  console.printText("\f");
  EXPECT_EQ(console.screen().rowText(25).substr(0, 6), "status");
  console.setColours(1, 2);
  console.clearScreen();
  EXPECT_EQ(console.screen().rowText(25), std::string(80, ' '));
  // The cleared cells take the colours current at the clearing, not those the text was printed in.
  EXPECT_EQ(console.screen().at(25, 80), shownCell(' ', 1, 2));
}

TEST_F(ConsoleTest, ResetTextModeClearsOnlyTheFirstTime) {
  console.setColours(14, 1, 4);
  console.moveCursor(25, 30);
  console.printText("row 25");
  console.resetTextMode();
  Screen blank;
  EXPECT_EQ(console.screen(), blank);

  // The same console is changed again, so that a second clearing could not go unnoticed.
  console.setColours(14, 1, 4);
  console.moveCursor(10, 10);
  console.printText("kept");
  const Screen before = console.screen();
  console.resetTextMode();
  EXPECT_EQ(console.screen(), before);
}

TEST_F(ConsoleTest, PollKeyNeverWaits) {
  EXPECT_EQ(console.pollKey(), "");
  terminal.typeAhead({"a", extendedKey(scan::kF1)});
  EXPECT_EQ(console.pollKey(), "a");
  EXPECT_EQ(console.pollKey(), extendedKey(scan::kF1));
  EXPECT_EQ(console.pollKey(), "");
  // Looking for a key does not bring the screen up to date; waitForKey does that.
  EXPECT_EQ(terminal.shows, 0);
}

TEST_F(ConsoleTest, WaitForKeyShowsTheScreenFirst) {
  console.printText("shown");
  terminal.type({"x"});
  EXPECT_EQ(console.waitForKey(), "x");
  EXPECT_EQ(terminal.shows, 1);
  EXPECT_EQ(terminal.lastShown, console.screen());
  // With the script used up, the scripted terminal throws instead of letting the test hang.
  EXPECT_THROW(console.waitForKey(), ScriptEnded);
}

// The terminal is told which rows were written since it last took the
// screen; a row changed behind the console's back is refused, not lost.
TEST_F(ConsoleTest, AShowTellsTheRowsWrittenSinceTheLast) {
  console.show();
  // Showing the screen hands the marks over and leaves none behind.
  EXPECT_EQ(console.screen().writtenRows, 0u);
  console.moveCursor(3, 1);
  console.printText("row three");
  // Moving the cursor marks no row; printing marks the row it writes.
  EXPECT_EQ(console.screen().writtenRows, Screen::rowBit(3));
  console.show();
  EXPECT_EQ(terminal.lastShown.rowText(3).substr(0, 9), "row three");

  console.screen().cells[0].code = 'x';  // row 1, not marked
  EXPECT_THROW(console.show(), std::logic_error);
}

TEST_F(ConsoleTest, DiscardKeysEmptiesTheQueue) {
  terminal.typeAhead({"a", "b", "c"});
  console.discardKeys();
  EXPECT_EQ(terminal.waitingKeys(), 0u);
}

TEST_F(ConsoleTest, PauseShowsTheScreenAndKeepsKeys) {
  console.printText("title");
  terminal.typeAhead({"k"});
  console.pause(std::chrono::milliseconds(1000));
  ASSERT_EQ(terminal.pauses.size(), 1u);
  EXPECT_EQ(terminal.pauses[0], std::chrono::milliseconds(1000));
  EXPECT_EQ(terminal.shownAtPause[0], console.screen());
  // The key waiting during the pause is still there for the next read.
  EXPECT_EQ(terminal.waitingKeys(), 1u);
}

// Printing many lines in one call must leave what the same lines printed one
// call at a time leave: the cells, cursor, pending wrap, colours, beeps, the
// rows written and the rows known to be uniform (which must hold one cell
// across), or the same failure at the same point.
struct Printed {
  Screen screen;
  int beeps = 0;
  // Empty when nothing failed, so a failure on one side alone makes the two results differ.
  std::string failure;
};

// Each run gets its own terminal and console and a copy of the start, so the two sides of a
// comparison share nothing and their beeps count from 0.
template <typename Print>
Printed printedFrom(const Screen& start, Print print) {
  ScriptedTerminal terminal;
  Console console(terminal);
  console.screen() = start;
  Printed printed;
  // The screen is read after the catch, so whatever was printed before a failure is part of the
  // result.
  try {
    print(console);
  } catch (const Failure& failure) {
    printed.failure = failure.message();
  }
  printed.screen = console.screen();
  printed.beeps = terminal.beeps;
  return printed;
}

void expectSamePrinting(const Printed& together, const Printed& oneByOne) {
  EXPECT_EQ(together.screen, oneByOne.screen);
  EXPECT_EQ(together.screen.writtenRows, oneByOne.screen.writtenRows);
  EXPECT_EQ(together.beeps, oneByOne.beeps);
  EXPECT_EQ(together.failure, oneByOne.failure);
  // The two sides may know different rows to be uniform, so these marks are not compared with each
  // other. Each row that printing together marks must really hold 80 equal cells; a row left
  // unmarked is no error.
  for (int row = 1; row <= Screen::kRows; ++row) {
    if ((together.screen.uniformRows & Screen::rowBit(row)) == 0)
      continue;
    const Cell* cells = together.screen.rowCells(row);
    EXPECT_EQ(std::count(cells, cells + Screen::kColumns, cells[0]), Screen::kColumns)
        << "row " << row << " is not uniform";
  }
}

// A screen with a letter in every cell (no row uniform, none written) but the
// rows cleared in the colours given, and the cursor at (row, column); column
// 81 is a pending wrap.
Screen startScreen(int row, int column) {
  Screen screen;
  for (int r = 1; r <= Screen::kRows; ++r) {
    // Neighbouring cells differ, and so do all 25 rows, since they are fewer than the 26 letters.
    // Text shifted by a cell or scrolled by a row therefore shows: cell (1, 1) holds 'c', (1, 2)
    // and (2, 1) hold 'd'.
    for (int c = 1; c <= Screen::kColumns; ++c)
      screen.at(r, c).code = static_cast<std::uint8_t>('a' + (r + c) % 26);
  }
  // The letters were stored without the console's bookkeeping, so the uniform marks are dropped by
  // hand. This comes before clearRows, which would otherwise lose what it notes about rows 10 to
  // 12; the written marks are dropped after it.
  screen.uniformRows = 0;
  rules::clearRows(screen, 10, 12);
  screen.writtenRows = 0;
  screen.foreground = 30;
  screen.background = 9;
  screen.row = row;
  screen.column = column;
  return screen;
}

constexpr int kPending = Screen::kPendingWrapColumn;

TEST(PrintLinesTest, PrintsAsTheLinesOneByOne) {
  // The places include a start within a row, a pending wrap, the cleared row 11 and the rows at
  // the bottom, where the lines run out of room.
  const int places[][2] = {{1, 1},  {5, 1},  {5, 40}, {5, kPending}, {11, 1},
                           {22, 1}, {23, 1}, {24, 1}, {25, 1},       {25, kPending}};
  // The runs are a full row, one cell short of it and nothing at all, with bells and tabs among
  // them because those do more than fill cells.
  const tarnwick::Run runs[] = {{' ', 80},  {'\xcd', 80}, {'\x07', 80},
                                {'\t', 80}, {' ', 79},    {' ', 0}};
  for (const auto& place : places) {
    for (const tarnwick::Run run : runs) {
      // From no line at all to 30, more than the screen has rows.
      for (const int count : {0, 1, 2, 12, 23, 24, 30}) {
        // The code goes through unsigned char so that 0xCD is reported as 205 and not as a
        // negative number.
        SCOPED_TRACE(testing::Message()
                     << "at " << place[0] << ", " << place[1] << ": " << count << " lines of "
                     << run.count << " of code " << int{static_cast<unsigned char>(run.code)});
        const Screen start = startScreen(place[0], place[1]);
        expectSamePrinting(printedFrom(start, [&](Console& c) { c.printLines(run, count); }),
                           printedFrom(start, [&](Console& c) {
                             for (int i = 0; i < count; ++i)
                               c.printLine(run);
                           }));
      }
    }
  }
}

TEST(PrintLineOnRowsTest, PrintsAsTheLineOnEachRowInTurn) {
  // 78 characters, which from column 3 end exactly in column 80.
  const std::string side = std::string(1, '\xba').append(76, ' ').append(1, '\xba');
  // Replacing a character by a tab or a bell keeps the length at 78, so those texts differ from
  // the plain one only in the control code. The text of 81 fits no row. The last two have matching
  // ends around differing letters, and different ends around a run of 40 dashes.
  const std::string texts[] = {
      side,
      "Line 12 of a generated document",
      "",
      "x",
      std::string(80, ' '),
      std::string(80, '\xcd'),
      std::string(79, 'y'),
      std::string(side).replace(40, 1, 1, '\t'),
      std::string(side).replace(40, 1, 1, '\x07'),
      std::string(81, 'z'),
      std::string("|a").append("bcdefghijklmnopqrstu").append("a|"),
      std::string("<").append(40, '-').append(">"),
  };
  // Rows 5 to 4 are an empty range, for which nothing is printed. Rows 25 to 26 fail after row 25
  // has been printed, and rows 0 to 3 fail before anything is.
  const int rowRanges[][2] = {{3, 20},  {1, 1},   {1, 23},  {23, 23}, {5, 4},
                              {20, 24}, {24, 25}, {25, 26}, {0, 3}};
  for (const std::string& text : texts) {
    for (const auto& rows : rowRanges) {
      // Columns 81 and 0 are refused by moveCursor. In the empty range it is not called, so there
      // even a bad column must not fail.
      for (const int column : {1, 2, 3, 80, 81, 0}) {
        SCOPED_TRACE(testing::Message() << "rows " << rows[0] << " to " << rows[1]
                                        << " from column " << column << ": \"" << text << '"');
        // The start has a wrap pending, which the first move has to drop.
        const Screen start = startScreen(7, kPending);
        expectSamePrinting(
            printedFrom(start,
                        [&](Console& c) { c.printLineOnRows(text, rows[0], rows[1], column); }),
            printedFrom(start, [&](Console& c) {
              for (int row = rows[0]; row <= rows[1]; ++row) {
                c.moveCursor(row, column);
                c.printLine(text);
              }
            }));
      }
    }
  }
}

TEST(PrintEdgedLineTest, PrintsAsItsLeftCodeRunAndRightCodeOneByOne) {
  // With the run of 76 the whole line takes 78 cells: from column 2 it ends in column 79, from
  // column 3 in column 80, and from column 4 it is one cell too long. The run of 78 fills a row
  // from column 1.
  const int places[][2] = {{2, 2},  {2, 1},  {5, 3},  {5, 4},  {5, kPending},
                           {24, 2}, {25, 2}, {1, 79}, {1, 80}, {11, 1}};
  // Counts of 0 and -3 must do in an edged line whatever they do when the run is printed alone.
  const tarnwick::Run runs[] = {{'\xcd', 76}, {'\xcd', 0},  {' ', 78},  {'\t', 5},
                                {'\xcd', 80}, {'\xcd', -3}, {'\x07', 2}};
  // A control code stands once on the left and once on the right. The blanks around a run of
  // blanks make a line of one code throughout.
  const char edges[][2] = {{'\xc9', '\xbb'}, {'\x07', 'x'}, {'x', '\t'}, {' ', ' '}};
  for (const auto& place : places) {
    for (const tarnwick::Run run : runs) {
      for (const auto& edge : edges) {
        SCOPED_TRACE(testing::Message()
                     << "at " << place[0] << ", " << place[1] << ": " << run.count << " of code "
                     << int{static_cast<unsigned char>(run.code)} << " between codes "
                     << int{static_cast<unsigned char>(edge[0])} << " and "
                     << int{static_cast<unsigned char>(edge[1])});
        const Screen start = startScreen(place[0], place[1]);
        expectSamePrinting(printedFrom(start,
                                       [&](Console& c) {
                                         c.printLine(EdgedRun{edge[0], run, edge[1]});
                                       }),
                           printedFrom(start, [&](Console& c) {
                             c.printText(std::string_view(&edge[0], 1));
                             c.printText(run);
                             // The line end belongs to the right code, so the pieces before it are
                             // printed without one.
                             c.printLine(std::string_view(&edge[1], 1));
                           }));
      }
    }
  }
}

TEST(PrintLinesOnRowsTest, PrintsAsEachLineOnItsRowInTurn) {
  std::vector<std::string> lines;
  // Fourteen lines from row 11 end on row 24 and from row 12 on row 25. From row 13 the last would
  // need row 26 and fails after thirteen are printed; from row 0 the first already fails.
  for (int k = 1; k <= 14; ++k)
    lines.push_back("Line " + std::to_string(k) + " of a generated document");
  lines[2] = "";
  lines[4] = "a tab\there, a beep\a and a line\rend";
  // From column 3 this one ends exactly in column 80.
  lines[6] = std::string(78, 'w');
  // From column 3 it takes 78, 80 and 42 cells on three rows, and the lines after it are printed
  // over its later rows.
  lines[8] = std::string(200, 'v');
  for (const int firstRow : {3, 11, 12, 13, 0}) {
    for (const int column : {3, 1, 80, 81}) {
      SCOPED_TRACE(testing::Message() << "from row " << firstRow << ", column " << column);
      const Screen start = startScreen(7, kPending);
      expectSamePrinting(
          printedFrom(start, [&](Console& c) { c.printLinesOnRows(lines, firstRow, column); }),
          printedFrom(start, [&](Console& c) {
            for (std::size_t k = 0; k < lines.size(); ++k) {
              c.moveCursor(firstRow + static_cast<int>(k), column);
              c.printLine(lines[k]);
            }
          }));
    }
  }
}

TEST(KeysTest, AltLettersFollowTheKeyboardRows) {
  struct Case {
    char letter;
    std::uint8_t scanCode;
  };
  // The codes count along each keyboard row: Q to P are 0x10 to 0x19, A to L 0x1E to 0x26, Z to M
  // 0x2C to 0x32. Either case gives the same code, and what is no letter gives 0.
  for (const Case& c : {Case{'Q', 0x10}, Case{'p', 0x19}, Case{'A', 0x1E}, Case{'l', 0x26},
                        Case{'Z', 0x2C}, Case{'m', 0x32}, Case{'1', 0}, Case{';', 0}}) {
    EXPECT_EQ(altLetterScanCode(c.letter), c.scanCode) << c.letter;
  }
}

// Keys already waiting are acted on before the screen is shown again. The
// console's clock is the test's, and every wait for input takes a second of
// it, as a person types after looking at the screen.
class TypeAheadTest : public ::testing::Test {
 protected:
  class SlowTypist : public ScriptedTerminal {
   public:
    explicit SlowTypist(Console::Clock::time_point& now) : now_(now) {}
    // The clock moves before the key arrives, so the console sees the second as already gone when
    // the wait returns.
    void waitForInput() override {
      now_ += std::chrono::seconds(1);
      ScriptedTerminal::waitForInput();
    }

   private:
    Console::Clock::time_point& now_;
  };

  // Declared first because the terminal keeps a reference to it and the console's clock reads it
  // at each call; a test moves time by adding to it.
  Console::Clock::time_point now{std::chrono::hours(1)};
  SlowTypist terminal{now};
  Console console{terminal, [this] { return now; }};
};

TEST_F(TypeAheadTest, PastedKeysAreActedOnBeforeTheScreenIsShownAgain) {
  terminal.type({"x"});
  terminal.typeAhead({"a", "b", "c"});
  EXPECT_EQ(console.waitForKey(), "x");
  EXPECT_EQ(console.waitForKey(), "a");  // shown, then the paste arrives
  console.printText("a");
  // The second spent waiting showed a screen that was up to date.
  EXPECT_EQ(console.waitForKey(), "b");
  console.printText("b");
  EXPECT_EQ(console.waitForKey(), "c");
  console.printText("c");
  // One show before x and one before a; b and c were already waiting and were taken without
  // another.
  EXPECT_EQ(terminal.shows, 2);
  // With no key left the wait first shows what was printed for the paste, which is the third show,
  // and then finds the script at its end.
  EXPECT_THROW(console.waitForKey(), ScriptEnded);
  EXPECT_EQ(terminal.shows, 3);
  EXPECT_EQ(terminal.lastShown, console.screen());
}

TEST_F(TypeAheadTest, TheScreenGoesUnshownNoLongerThanTheLongestUnshownWork) {
  console.show();
  terminal.typeAhead({"a", "b", "c", "d"});
  console.waitForKey();
  // One millisecond short of the limit since the show above, so b is still taken unshown.
  now += Console::kLongestUnshownWork - std::chrono::milliseconds(1);
  console.printText("a");
  console.waitForKey();
  EXPECT_EQ(terminal.shows, 1);
  // The time since that show is now exactly the limit, and that is enough for a show before c is
  // taken.
  now += std::chrono::milliseconds(1);
  console.printText("b");
  console.waitForKey();
  EXPECT_EQ(terminal.shows, 2);
  EXPECT_EQ(terminal.lastShown, console.screen());
  // Counted again from that show.
  now += Console::kLongestUnshownWork - std::chrono::milliseconds(1);
  // The limit less one millisecond has passed since the second show, so d needs no new one.
  // Counted from the first show it would have.
  console.waitForKey();
  EXPECT_EQ(terminal.shows, 2);
}

TEST_F(TypeAheadTest, KeysActedOnUnshownRingOneBellAShow) {
  console.show();
  console.printText("\a\a");
  EXPECT_EQ(terminal.beeps, 2) << "bells with the screen shown ring as they come";
  console.show();
  terminal.typeAhead({"a", "b", "c", "d"});
  for (int key = 1; key <= 4; ++key) {
    console.waitForKey();
    console.printText("\a");
    // The limit passes once b has been acted on, so the wait for c has to show the screen.
    if (key == 2)
      now += Console::kLongestUnshownWork;
  }
  // a and b ring once before c's show, c and d once after it.
  EXPECT_EQ(terminal.shows, 3);
  // Two from the opening text, one for a and b together, and one for c and d.
  EXPECT_EQ(terminal.beeps, 4);
}

}  // namespace
}  // namespace tarnwick
