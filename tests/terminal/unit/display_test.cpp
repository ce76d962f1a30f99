// The display from show to show: what each of the three levels of change
// lets through (rows the screen marks, rows that differ from the screen given
// last, cells that differ), the whole frame after a resize and after
// leaving, and a new border.
#include "terminal/display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen_rules.h"

#include "support/visible_bytes.h"
#include "terminal/output_fixtures.h"

namespace tarnwick {
namespace {

using namespace output_fixtures;

constexpr const char* kClear = "\x1b[H\x1b[2J";

bool drawsWhole(const std::string& bytes) {
  return bytes.find(kClear) != std::string::npos;
}

Display xtermDisplay(int rows = Screen::kRows, int columns = Screen::kColumns) {
  Display display(xtermCapabilities(), k256);
  display.resize(rows, columns);
  return display;
}

TEST(Display, AScreenPaintedAfreshOverTheSamePictureCostsNothing) {
  Display display = xtermDisplay();
  Screen screen = menuWithHighlightOn(1);
  EXPECT_TRUE(drawsWhole(display.show(screen)));
  screen.writtenRows = Screen::kEveryRow;
  EXPECT_EQ(display.show(screen), "");
}

TEST(Display, OnlyTheRowsTheScreenMarksAreLookedAt) {
  Display display = xtermDisplay();
  Screen screen = menuWithHighlightOn(1);
  display.show(screen);
  screen.writtenRows = 0;
  screen.cells[0].code = 'Q';  // written without marking its row
  EXPECT_EQ(display.show(screen), "");
  screen.markWritten(1);
  EXPECT_EQ(pty::visible(display.show(screen)), pty::visible("\x1b[1;1HQ\x1b[10;50H"));
}

TEST(Display, MovingTheHighlightSendsOnlyTheCellsOfTheTwoBars) {
  Display display = xtermDisplay();
  display.show(menuWithHighlightOn(1));
  const std::string bytes = display.show(menuWithHighlightOn(2));
  // The pen the whole screen was drawn in last is entry 1's new one.
  EXPECT_EQ(pty::visible(bytes),
            pty::visible("\x1b[20D     Entry 1\x1b[K"
                         "\x1b[11;30H\x1b[38;5;37;48;5;124m     Entry 2        "));
}

TEST(Display, AfterAResizeOrLeavingTheScreenIsDrawnWhole) {
  Display display(xtermCapabilities(), k256);
  EXPECT_EQ(display.resize(25, 80), "") << "no screen given yet";
  const Screen screen = menuWithHighlightOn(1);
  display.show(screen);

  // The attributes first, so that the clear erases in the terminal's own
  // colours.
  EXPECT_EQ(display.leave(), "\x1b(B\x1b[m\x1b[39;49m\x1b[H\x1b[2J");
  EXPECT_TRUE(drawsWhole(display.show(screen)));

  EXPECT_TRUE(drawsWhole(display.resize(30, 100)));
  EXPECT_EQ(display.show(screen), "");
  const std::string request = display.resize(20, 70);
  EXPECT_NE(request.find("Enlarge the terminal"), std::string::npos);
  EXPECT_TRUE(drawsWhole(display.resize(25, 80)));
}

// No row of the screen is marked, but the border around it is new.
TEST(Display, ANewBorderIsDrawnWithNoRowMarked) {
  Display display = xtermDisplay(30, 100);
  Screen screen = menuWithHighlightOn(1);
  display.show(screen);
  screen.border = 4;
  screen.writtenRows = 0;
  EXPECT_NE(display.show(screen).find("\x1b[48;5;124m"), std::string::npos);
}

// Screens as the console prints them, which note the rows they fill with
// one cell: a backdrop, a box over it and a message.
void printRowRun(Screen& screen, int row, std::uint8_t code, int foreground, int background) {
  screen.row = row;
  screen.column = 1;
  screen.foreground = foreground;
  screen.background = background;
  rules::printRun(screen, code, Screen::kColumns);
}

void printAt(Screen& screen, int row, int column, std::string_view text) {
  screen.row = row;
  screen.column = column;
  rules::printText(screen, text);
}

Screen backdrop() {
  Screen screen;
  for (int row = 1; row <= Screen::kRows; ++row)
    printRowRun(screen, row, 0xB1, 1, 3);
  return screen;
}

Screen boxPage(int firstLine) {
  Screen screen = backdrop();
  screen.foreground = 15;
  screen.background = 1;
  for (int row = 2; row <= 20; ++row) {
    std::string text(78, ' ');
    if (row > 2 && row < 20 && firstLine > 0)
      text.replace(1, 30, "Line " + std::to_string(firstLine + row) + " of a document");
    text.front() = text.back() = '\xBA';
    printAt(screen, row, 2, text);
  }
  return screen;
}

// The same screen with no row noted as one cell: compared cell by cell.
Screen unnoted(Screen screen) {
  screen.uniformRows = 0;
  return screen;
}

// Rows of one cell compared by that cell must send what comparing them cell
// by cell sends: rows of one cell against rows of many, rows turning into
// one cell (of the one kept, of another, of one differing at either end)
// and back.
TEST(Display, RowsOfOneCellDrawAsRowsComparedCellByCell) {
  std::vector<Screen> screens{backdrop(), boxPage(1), boxPage(15), backdrop()};
  printAt(screens.back(), 12, 15, "Reading the next part");
  screens.push_back(boxPage(200));
  Screen rows = boxPage(0);
  printRowRun(rows, 3, ' ', 15, 1);   // the box's inside, and its edges
  printRowRun(rows, 4, 0xB1, 1, 3);   // the backdrop but in column 2 and 79
  printRowRun(rows, 21, 0xB1, 1, 2);  // the backdrop in another colour
  printRowRun(rows, 22, 0xB2, 1, 3);  // another code
  screens.push_back(rows);
  printAt(rows, 21, 1, "A");          // one cell differs at the start
  printAt(rows, 22, 80, "Z");         // and at the end
  printRowRun(rows, 4, 0xBA, 15, 1);  // a row of the box's edge
  screens.push_back(rows);
  screens.push_back(backdrop());

  Display noted = xtermDisplay();
  Display compared = xtermDisplay();
  for (std::size_t i = 0; i < screens.size(); ++i) {
    const std::string bytes = noted.show(screens[i]);
    EXPECT_EQ(pty::visible(bytes), pty::visible(compared.show(unnoted(screens[i])))) << i;
    EXPECT_TRUE(i == 0 || !bytes.empty()) << i;
  }
}

// The spans of a screen's rows whose cells differ from another's, found
// cell by cell: what the renderer is given to draw the next screen.
RowSpans differingSpans(const Screen& before, const Screen& after) {
  RowSpans spans;
  for (int row = 1; row <= Screen::kRows; ++row) {
    int first = 0;
    int last = 0;
    for (int column = 1; column <= Screen::kColumns; ++column) {
      if (before.at(row, column) == after.at(row, column))
        continue;
      first = first == 0 ? column : first;
      last = column;
    }
    if (first != 0)
      spans.push_back({row - 1, first - 1, last});
  }
  return spans;
}

// Screens repainted whole with changes of every size and place, into rows of
// one cell and out of them, from a few cells so that rows often come out
// the same: each show sends what rendering the cells that differ sends.
TEST(Display, EachShowSendsWhatTheCellsThatDifferSend) {
  std::mt19937 random(17);
  const auto pick = [&](int below) {
    return std::uniform_int_distribution<int>(0, below - 1)(random);
  };
  const std::uint8_t codes[] = {' ', 'a', 0xB1};
  const auto cell = [&] { return shownCell(codes[pick(3)], 1 + pick(2), pick(2)); };
  Display display = xtermDisplay();
  TerminalOutputState state;
  Screen screen = backdrop();
  Screen before = screen;
  for (int step = 0; step < 400; ++step) {
    const int row = 1 + pick(Screen::kRows);
    const int column = 1 + pick(Screen::kColumns);
    switch (pick(5)) {
      case 0:
        for (int at = column; at <= std::min(Screen::kColumns, column + pick(20)); ++at)
          screen.at(row, at) = cell();
        break;
      case 1: {
        const Cell run = cell();
        printRowRun(screen, row, run.code, run.foreground, run.background);
        break;
      }
      case 2:
        screen.at(row, pick(2) == 0 ? 1 : Screen::kColumns) = cell();
        break;
      case 3:
        screen.at(row, column) = cell();
        screen.at(1 + pick(Screen::kRows), column) = cell();
        break;
      default:
        break;
    }
    screen.writtenRows = Screen::kEveryRow;
    std::string expected;
    const TerminalFrame frame = composeFrame(screen, Screen::kRows, Screen::kColumns, k256);
    renderChanges(frame, step == 0 ? everyRow(frame) : differingSpans(before, screen), state,
                  xtermCapabilities(), expected);
    ASSERT_EQ(pty::visible(display.show(screen)), pty::visible(expected)) << "step " << step;
    before = screen;
  }
}

}  // namespace
}  // namespace tarnwick
