// The display from show to show: what each of the three levels of change
// lets through (rows the screen marks, rows that differ from the screen given
// last, cells that differ), the whole frame after a resize and after
// leaving, and a new border.
#include "terminal/display.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace tarnwick
