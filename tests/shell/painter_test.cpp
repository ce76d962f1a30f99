/*
 * Checks painted screens against pictures composed in the tests. A test gets the menu on screen by
 * running the whole shell until its keys run out, or sets the flags and cursor itself and paints
 * once. It then lays the expected text and colours into a Picture, later pieces over earlier ones,
 * and compares every cell. Cursor, current colours and border are not part of that comparison and
 * have their own checks. The last tests call the choice of variant and the label formatting
 * without a screen.
 */
#include "shell/painter.h"

#include <gtest/gtest.h>

#include <string>

#include "scenario.h"

namespace tarnwick::testing {
namespace {

constexpr int kBlue = 1;
constexpr int kGreen = 2;
constexpr int kYellow = 14;

// Six tiles of 13 characters and 2 spaces give the 80 columns of a row.
std::string wallpaperRow() {
  std::string row;
  for (int tile = 0; tile < 6; ++tile)
    row += "   TARNWICK  ";
  return row + "  ";
}

// The picture a screen should show, built cell by cell.
struct Picture {
  Screen screen;

  // The pair is given as the shell sets it, for example 3 on 12, and shownCell turns it into what
  // a cell stores. The column runs on without wrapping, so the text must end by column 80. The
  // cast keeps codes above 127 from turning negative where char is signed.
  void put(int row, int column, std::string_view text, int foreground, int background) {
    for (char c : text) {
      screen.at(row, column++) = shownCell(static_cast<std::uint8_t>(c), foreground, background);
    }
  }
  void fillRows(int first, int last, std::string_view text, int foreground, int background) {
    for (int row = first; row <= last; ++row)
      put(row, 1, text, foreground, background);
  }
};

::testing::AssertionResult showsPicture(const Screen& shown, const Picture& picture) {
  for (int row = 1; row <= Screen::kRows; ++row) {
    for (int column = 1; column <= Screen::kColumns; ++column) {
      const Cell& want = picture.screen.at(row, column);
      const Cell& got = shown.at(row, column);
      if (!(want == got)) {
        return ::testing::AssertionFailure()
               << "cell (" << row << ", " << column << "): want '" << want.code << "' "
               << int{want.foreground} << " on " << int{want.background} << ", got '" << got.code
               << "' " << int{got.foreground} << " on " << int{got.background};
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// Takes the hint from the state, which startup fills in, so the shell has to have run before. Menu
// bars and shadow are laid over the backdrop afterwards.
Picture menuBackdrop(const ShellState& state) {
  Picture picture;
  picture.fillRows(1, 23, wallpaperRow(), 0, kGreen);
  picture.put(24, 1, std::string(80, ' '), kYellow, kBlue);
  picture.put(25, 1, "   " + std::string(state.selectHint) + "   ", kYellow, kBlue);
  return picture;
}

Scenario& menuScenario(Scenario& scenario, const char* answer, std::string_view menuFile) {
  scenario.writeFile("MENUFILE.TXT", menuFile);
  scenario.typeLine(answer);
  scenario.run();
  return scenario;
}

TEST(MenuScreen, ColourAnswerPictureCellByCell) {
  Scenario scenario;
  menuScenario(scenario, "Y", "2\r\nAlpha,A\r\nBeta,B\r\n");
  Picture picture = menuBackdrop(scenario.shell().state);
  picture.put(10, 30, "     Instructions   ", 3, 12);
  picture.put(11, 30, "     Alpha          ", 2, 9);
  picture.put(12, 30, "     Beta           ", 2, 9);
  // The shadow lies one column right and one row down from the bars: column 50 beside the file
  // entries, then columns 31 to 50 in the row below the last one. Row 10 has none.
  picture.put(11, 50, " ", 1, 0);
  picture.put(12, 50, " ", 1, 0);
  picture.put(13, 31, std::string(20, ' '), 1, 0);
  EXPECT_TRUE(showsPicture(scenario.screen(), picture));
  EXPECT_EQ(scenario.screen().row, 10);
  EXPECT_EQ(scenario.screen().column, 30);
  EXPECT_EQ(scenario.screen().border, 14);
  EXPECT_EQ(scenario.shell().state.menu.labels[1], "Instructions   ");
}

TEST(MenuScreen, OtherAnswerPictureHasWiderBarsAndNoShadow) {
  Scenario scenario;
  menuScenario(scenario, "N", "2\r\nAlpha,A\r\nBeta,B\r\n");
  Picture picture = menuBackdrop(scenario.shell().state);
  // One more space than after Y makes the bar 21 wide, so it ends in column 50.
  picture.put(10, 30, "     Instructions    ", 1, 14);
  picture.put(11, 30, "     Alpha           ", 2, 9);
  picture.put(12, 30, "     Beta            ", 2, 9);
  EXPECT_TRUE(showsPicture(scenario.screen(), picture));
  EXPECT_EQ(scenario.screen().row, 10);
  EXPECT_EQ(scenario.screen().column, 30);
}

TEST(MenuScreen, BuiltInEntryAloneHasOneShadowRow) {
  Scenario scenario;
  menuScenario(scenario, "Y", "0\r\n");
  Picture picture = menuBackdrop(scenario.shell().state);
  picture.put(10, 30, "     Instructions   ", 3, 12);
  picture.put(11, 31, std::string(20, ' '), 1, 0);
  EXPECT_TRUE(showsPicture(scenario.screen(), picture));
}

TEST(MenuScreen, ALabelTooLongForItsRowStartsTheNextRow) {
  Scenario scenario;
  // From column 35 only 46 columns are left, so the label moves as a whole to column 1 of row 12.
  // There the bar of the second entry, painted later, covers it from column 30 on, which leaves
  // its first 29 characters.
  const std::string longLabel = "L" + std::string(45, 'o') + "ng";  // 48 characters
  menuScenario(scenario, "N", "2\r\n" + longLabel + ",A\r\nB,B\r\n");
  EXPECT_EQ(scenario.text(11, 30, 34), "     ");
  EXPECT_EQ(scenario.text(11, 35, 80), wallpaperRow().substr(34));
  EXPECT_EQ(scenario.text(12, 1, 29), longLabel.substr(0, 29));
  EXPECT_EQ(scenario.text(12, 30, 50), "     B               ");
  EXPECT_EQ(scenario.cell(12, 1).foreground, 2);
  EXPECT_EQ(scenario.cell(12, 1).background, 1);
}

// A fractional count acts as its whole part, in the painting and in the
// SPACE wrap alike.
TEST(MenuScreen, CountsActAsTheirWholePart) {
  const char* pairs = "A,a\r\nB,b\r\nC,c\r\n";
  struct Case {
    const char* count;
    const char* same;
  };
  const Case cases[] = {{"2.9", "2"}, {"0.5", "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    // With a count of 2 the three spaces go through rows 11 and 12 and back to 10; with 0 each one
    // stays on row 10. The third pair in the file lies beyond either count.
    for (int spaces = 0; spaces <= 3; ++spaces) {
      Scenario counted;
      Scenario whole;
      counted.writeFile("MENUFILE.TXT", std::string(c.count) + "\r\n" + pairs);
      whole.writeFile("MENUFILE.TXT", std::string(c.same) + "\r\n" + pairs);
      for (Scenario* scenario : {&counted, &whole}) {
        scenario->typeLine("Y");
        for (int i = 0; i < spaces; ++i)
          scenario->terminal.typeKey(" ");
        scenario->run();
      }
      EXPECT_TRUE(counted.screen() == whole.screen()) << spaces << " spaces:\n"
                                                      << counted.screen().dump();
    }
  }
}

// A negative count shows entry 1 alone, without a shadow row below it.
TEST(MenuScreen, NegativeCountHasNoShadow) {
  Scenario scenario;
  menuScenario(scenario, "Y", "-3\r\nA,a\r\n");
  Picture picture = menuBackdrop(scenario.shell().state);
  picture.put(10, 30, "     Instructions   ", 3, 12);
  EXPECT_TRUE(showsPicture(scenario.screen(), picture));
}

TEST(MenuScreen, RepaintKeepsTheBarWidth) {
  Scenario scenario;
  scenario.writeFile("MENUFILE.TXT", "1\r\nAlpha,A\r\n");
  scenario.typeLine("N");
  scenario.run();
  // Has to be a copy, as screen() refers to the live screen and would be compared with itself. The
  // extra space of this answer must not be stored in the label, or the second painting would make
  // the bar 22 columns wide.
  const Screen first = scenario.screen();
  paintScreen(scenario.shell());
  EXPECT_EQ(scenario.screen(), first);
}

struct FillCase {
  const char* what;
  int row;
  int column;
  bool rowTwentyFiveGreen;
};

TEST(Fill, EndsOnRowTwentyFourWhereverItStarts) {
  const FillCase cases[] = {
      {"from the top", 1, 1, false},
      {"from the middle of a row", 7, 33, false},
      {"from row 24", 24, 80, false},
      {"from column 1 of row 25", 25, 1, true},
      {"from elsewhere on row 25", 25, 5, false},
  };
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.what);
    Scenario scenario;
    scenario.console.moveCursor(25, 1);
    // Marks row 25, so that a fill which touches the row shows up.
    scenario.console.printText("XXXX");
    scenario.console.moveCursor(c.row, c.column);
    scenario.shell().state.fillOnly = 1;
    EXPECT_EQ(paintScreen(scenario.shell()), PaintVariant::FillOnly);
    Picture picture;
    picture.fillRows(1, 24, std::string(80, ' '), 0, kGreen);
    // Only a start in column 1 of row 25 fills that row too; from column 5 the marks and the rest
    // of the row remain.
    if (c.rowTwentyFiveGreen) {
      picture.put(25, 1, std::string(80, ' '), 0, kGreen);
    } else {
      picture.put(25, 1, "XXXX", 7, 0);
    }
    EXPECT_TRUE(showsPicture(scenario.screen(), picture));
    EXPECT_EQ(scenario.screen().row, 24);
    EXPECT_EQ(scenario.screen().column, 1);
    EXPECT_EQ(scenario.screen().foreground, 0);
    EXPECT_EQ(scenario.screen().background, kGreen);
    EXPECT_EQ(scenario.screen().border, 14);
  }
}

TEST(Fill, WithStatusBarEndsOnRowTwentyThree) {
  Scenario scenario;
  ShellState& state = scenario.shell().state;
  state.continueHint = kContinueHint;
  state.statusBarOnly = 1;
  // Set as well to show that the status bar is chosen before the title.
  state.titlePending = 1;
  scenario.console.moveCursor(25, 1);
  scenario.console.printText("XXXX");
  scenario.console.moveCursor(5, 5);
  EXPECT_EQ(paintScreen(scenario.shell()), PaintVariant::FillWithStatusBar);
  Picture picture;
  picture.fillRows(1, 22, std::string(80, ' '), 0, kGreen);
  picture.put(23, 1, std::string(19, ' ') + kContinueHint + std::string(19, ' '), kYellow, kBlue);
  picture.put(24, 1, std::string(80, ' '), kYellow, kBlue);
  picture.put(25, 1, "XXXX", 7, 0);
  EXPECT_TRUE(showsPicture(scenario.screen(), picture));
  EXPECT_EQ(scenario.screen().row, 24);
  EXPECT_EQ(scenario.screen().column, 1);
  EXPECT_EQ(scenario.screen().foreground, kYellow);
  EXPECT_EQ(scenario.screen().background, kBlue);
}

TEST(PaintVariant, FollowsTheFlagsInOrder) {
  struct Case {
    int fillOnly, statusBarOnly, titlePending;
    PaintVariant variant;
  };
  // The first flag that equals 1 decides. Another nonzero value does not count: 2, 2, 2 falls
  // through to the menu, and -1 for the status bar passes on to the title.
  const Case cases[] = {
      {1, 1, 1, PaintVariant::FillOnly},    {0, 1, 1, PaintVariant::FillWithStatusBar},
      {0, 0, 1, PaintVariant::TitleScreen}, {0, 0, 0, PaintVariant::MenuScreen},
      {2, 2, 2, PaintVariant::MenuScreen},  {0, -1, 1, PaintVariant::TitleScreen},
  };
  for (const Case& c : cases) {
    ShellState state;
    state.fillOnly = c.fillOnly;
    state.statusBarOnly = c.statusBarOnly;
    state.titlePending = c.titlePending;
    EXPECT_EQ(paintVariant(state), c.variant);
  }
}

TEST(ShownLabel, PadsToFifteenAndAddsASpaceForOtherAnswers) {
  struct Case {
    const char* label;
    const char* answer;
    std::string shown;
  };
  // Padding only adds: a 20-character label stays whole. The extra space comes for anything but Y
  // or y, so yes gets one and Exactly15chars! grows to 16.
  const Case cases[] = {
      {"Alpha", "Y", "Alpha          "},
      {"Alpha", "N", "Alpha           "},
      {"", "y", std::string(15, ' ')},
      {"Exactly15chars!", "Y", "Exactly15chars!"},
      {"Exactly15chars!", "", "Exactly15chars! "},
      {"Twenty characters...", "Y", "Twenty characters..."},
      {"Twenty characters...", "yes", "Twenty characters... "},
  };
  for (const Case& c : cases) {
    ShellState state;
    state.monitorAnswer = c.answer;
    state.menu.labels[3] = c.label;
    EXPECT_EQ(shownLabel(state, 3), c.shown);
    EXPECT_EQ(state.menu.labels[3], c.label);
  }
  ShellState state;
  // An index outside the table counts as an empty label: 15 spaces, and one more because the fresh
  // state's answer is not Y or y.
  EXPECT_EQ(shownLabel(state, -4), std::string(16, ' '));
  EXPECT_EQ(shownLabel(state, 999), std::string(16, ' '));
}

}  // namespace
}  // namespace tarnwick::testing
