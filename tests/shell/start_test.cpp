/*
 * Checks the way from the first question to the menu: the colour question, the scheme chosen from
 * its answer, and the title screen shown during a pause. Keys are queued before the run, and the
 * title is gone by its end, so that screen is taken from the picture that the scripted terminal
 * kept at the first pause.
 */
#include "shell/start.h"

#include <gtest/gtest.h>

#include <string>

#include "console/keys.h"
#include "scenario.h"

namespace tarnwick::testing {
namespace {

// 58 characters with the final space, so from column 10 it ends in 67, the marker fills 68 and 69,
// and the answer starts in 70.
constexpr const char* kQuestion = "Do you have a color monitor Type (Y or N) and Press ENTER ";
constexpr int kGreen = 2;

TEST(ColourQuestion, IsAskedAtRowTenWithTheMarker) {
  Scenario scenario;
  // Without ENTER the run stops while the answer is still on screen.
  scenario.terminal.typeText("Y");
  EXPECT_EQ(scenario.run().status, -1);
  EXPECT_EQ(scenario.text(10, 10, 67), kQuestion);
  EXPECT_EQ(scenario.text(10, 68, 69), "? ");
  EXPECT_EQ(scenario.cell(10, 70).code, 'Y');
  EXPECT_EQ(scenario.screen().row, 10);
  EXPECT_EQ(scenario.screen().column, 71);
  EXPECT_EQ(scenario.text(10, 1, 9), std::string(9, ' '));
}

struct AnswerCase {
  const char* typed;
  const char* answer;
  bool colour;
};

TEST(ColourQuestion, OnlyYAndLowerYAreAColourAnswer) {
  // Quotes and outer spaces are dropped before the comparison, which takes only a single Y or y;
  // yes and an empty answer select the other scheme.
  const AnswerCase cases[] = {
      {"Y", "Y", true},       {"y", "y", true},      {"\"Y\"", "Y", true},
      {"   Y   ", "Y", true}, {"N", "N", false},     {"n", "n", false},
      {"yes", "yes", false},  {"YES", "YES", false}, {"", "", false},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.typed);
    Scenario scenario;
    scenario.writeFile("MENUFILE.TXT", "0\r\n");
    scenario.typeLine(c.typed);
    scenario.run();
    const ShellState& state = scenario.shell().state;
    EXPECT_EQ(state.monitorAnswer, c.answer);
    const ColourScheme expected = c.colour ? ColourScheme{3, 12, 2, 9} : ColourScheme{1, 14, 14, 1};
    EXPECT_EQ(state.scheme.selectedForeground, expected.selectedForeground);
    EXPECT_EQ(state.scheme.selectedBackground, expected.selectedBackground);
    EXPECT_EQ(state.scheme.leftForeground, expected.leftForeground);
    EXPECT_EQ(state.scheme.leftBackground, expected.leftBackground);
    EXPECT_EQ(state.selectHint, kSelectHint);
    EXPECT_EQ(state.continueHint, kContinueHint);
    EXPECT_EQ(state.commandMode, 1);
    EXPECT_EQ(state.titlePending, 0);
  }
}

TEST(ColourQuestion, AnAnswerWithACommaIsAskedAgain) {
  Scenario scenario;
  // The comma splits the reply into two values where one is asked for, so nothing is stored and
  // the question returns at column 1 of the row after the message.
  scenario.typeLine("Y,N");
  scenario.run();
  const int redo = scenario.rowWith("Redo from start");
  ASSERT_NE(redo, 0);
  EXPECT_EQ(scenario.text(redo + 1, 1, 60), std::string(kQuestion) + "? ");
  EXPECT_TRUE(scenario.shell().state.monitorAnswer.empty());

  Scenario again;
  again.writeFile("MENUFILE.TXT", "0\r\n");
  again.typeLine("Y,N");
  again.typeLine("y");
  again.run();
  EXPECT_EQ(again.shell().state.monitorAnswer, "y");
}

TEST(TitleScreen, ShowsDuringThePauseOneRowUp) {
  Scenario scenario;
  scenario.writeFile("MENUFILE.TXT", "0\r\n");
  scenario.typeLine("Y");
  scenario.run();
  ASSERT_FALSE(scenario.terminal.shownAtPause.empty());
  ASSERT_FALSE(scenario.terminal.pauses.empty());
  EXPECT_EQ(scenario.terminal.pauses.front(), scenario.shell().titlePause);
  const Screen& title = scenario.terminal.shownAtPause.front();
  // Offset 31 is column 32: 18 characters with 31 free columns on either side.
  EXPECT_EQ(title.rowText(10).substr(31, 18), kTitle);
  EXPECT_EQ(title.rowText(12).substr(25, 28), kCreditLine);
  EXPECT_EQ(title.rowText(11), std::string(80, ' '));
  EXPECT_EQ(title.rowText(13), std::string(80, ' '));
  for (int row = 1; row <= Screen::kRows; ++row) {
    for (int column = 1; column <= Screen::kColumns; ++column) {
      ASSERT_EQ(title.at(row, column).background, kGreen) << row << "," << column;
      ASSERT_EQ(title.at(row, column).foreground, 0) << row << "," << column;
    }
  }
  EXPECT_EQ(title.border, 14);
  EXPECT_EQ(title.row, 24);
  EXPECT_EQ(title.column, 1);
}

TEST(TitleScreen, KeysTypedDuringThePauseReachTheMenu) {
  Scenario scenario;
  scenario.writeFile("MENUFILE.TXT", "1\r\nEntry,CMD\r\n");
  scenario.typeLine("Y");
  // Queued before the title pause; had the pause dropped them, ESC would be lost and the run would
  // end with -1.
  scenario.terminal.type({key_text::kSpace, key_text::kEscape});
  const Ending ending = scenario.run();
  EXPECT_EQ(ending.status, 0);
  // ESC cleared the screen in the selected pair that SPACE set: red.
  EXPECT_EQ(scenario.cell(12, 40).background, 4);
}

}  // namespace
}  // namespace tarnwick::testing
