// The ending after a failure that nothing takes, and the failures of the menu
// file that lead to it.
#include <gtest/gtest.h>

#include <string>

#include "base/failure.h"
#include "console/keys.h"
#include "scenario.h"
#include "shell/run_loop.h"

namespace tarnwick::testing {
namespace {

constexpr const char* kPrompt = "Hit any key to return to system";
constexpr const char* kHint =
    "MENUFILE.TXT has lines that end in LF alone; it needs CR LF line ends.";

// The second argument is the place of the failure; the message becomes "File not found in
// loadMenuFile".
const Failure kNotFound(failure_text::kFileNotFound, "loadMenuFile");

TEST(EndOnFailure, StartsANewLineUnlessInColumnOne) {
  struct Case {
    int row, column, messageRow;
  };
  // Column 1 keeps the message in row 5, and any other column moves it to row 6. With a wrap
  // pending after column 80 it must still be row 6: taking the wrap and then a new line as well
  // would put it in row 7.
  const Case cases[] = {{5, 1, 5}, {5, 10, 6}, {5, 80, 6}};
  for (const Case& c : cases) {
    Scenario scenario;
    scenario.console.moveCursor(c.row, c.column);
    if (c.column == 80)
      scenario.console.printText("x");  // a wrap is pending
    // A key typed later survives the discarding of typed-ahead keys and answers the prompt.
    // Without it the wait would throw ScriptEnded.
    scenario.terminal.typeLater("k");
    const Ending ending = endOnFailure(scenario.shell(), kNotFound);
    EXPECT_EQ(ending.status, 1);
    EXPECT_EQ(ending.message, "File not found in loadMenuFile");
    EXPECT_EQ(scenario.text(c.messageRow, 1, 30), "File not found in loadMenuFile");
    EXPECT_EQ(scenario.text(c.messageRow + 1, 1, 31), kPrompt);
  }
}

TEST(EndOnFailure, DiscardsTypedAheadKeysThenWaitsForOne) {
  Scenario scenario;
  scenario.terminal.typeAhead({"a", "b"});
  // Both keys are thrown away, so the wait finds nothing and the script ends. Had either been
  // kept, it would have answered the prompt and the call would have returned.
  EXPECT_THROW(endOnFailure(scenario.shell(), kNotFound), ScriptEnded);
  EXPECT_EQ(scenario.terminal.waitingKeys(), 0u);
  ASSERT_EQ(scenario.terminal.pauses.size(), 1u);
  EXPECT_EQ(scenario.terminal.pauses.front(), scenario.shell().endingPause);

  Scenario later;
  later.terminal.typeAhead({"a"});
  later.terminal.typeLater("k");
  EXPECT_EQ(endOnFailure(later.shell(), kNotFound).status, 1);
}

TEST(EndOnFailure, WithoutATerminalShowsNoPromptAndWaitsForNothing) {
  Scenario scenario;
  // No key is scripted, so a wait made by mistake would throw ScriptEnded and fail the test.
  scenario.shell().interactive = false;
  scenario.console.moveCursor(3, 1);
  const Ending ending = endOnFailure(scenario.shell(), kNotFound);
  EXPECT_EQ(ending.status, 1);
  EXPECT_EQ(scenario.text(3, 1, 30), "File not found in loadMenuFile");
  EXPECT_EQ(scenario.rowWith(kPrompt), 0);
  EXPECT_TRUE(scenario.terminal.pauses.empty());
}

TEST(EndOnFailure, AFailureWithoutAPlaceShowsItsMessageAlone) {
  Scenario scenario;
  scenario.shell().interactive = false;
  EXPECT_EQ(endOnFailure(scenario.shell(), Failure(failure_text::kBreak)).message, "*Break*");
}

struct MenuFailureCase {
  const char* what;
  const char* file;  // nullptr: no MENUFILE.TXT
  std::string message;
};

TEST(MenuFileFailure, EndsTheShellAfterAKey) {
  // The count asks for pairs: 3 needs six items where the second file has four, and the Ctrl-Z in
  // the third ends the text after the first pair. In the last file no CR ends a line, so the items
  // run out as well, and the message gains a second line with the hint.
  const MenuFailureCase cases[] = {
      {"a missing file", nullptr, "File not found in loadMenuFile"},
      {"too few items", "3\r\nA,a\r\nB,b\r\n", "Input past end of file in loadMenuFile"},
      {"items behind a Ctrl-Z", "2\r\nA,a\x1a\r\nB,b\r\n",
       "Input past end of file in loadMenuFile"},
      {"LF-only lines", "2\nA\nB\nC\nD\n",
       std::string("Input past end of file in loadMenuFile\n") + kHint},
  };
  for (const MenuFailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    Scenario scenario;
    if (c.file != nullptr)
      scenario.writeFile("MENUFILE.TXT", c.file);
    scenario.typeLine("Y");
    scenario.terminal.typeLater("k");
    const Ending ending = scenario.run();
    EXPECT_EQ(ending.status, 1);
    EXPECT_EQ(ending.message, c.message);
    // Only the first line of the message is looked for on the screen. When there is no line feed,
    // find gives npos and substr keeps the whole message.
    const int row = scenario.rowWith(c.message.substr(0, c.message.find('\n')));
    ASSERT_NE(row, 0);
    EXPECT_EQ(scenario.text(row + 1, 1, 31), kPrompt);
    // The hint is part of the returned message but must not be on the screen, where the prompt
    // follows the failure directly.
    EXPECT_EQ(scenario.rowWith(kHint), 0);
    EXPECT_EQ(scenario.dos().openFileCount(), 0);
  }
}

TEST(MenuFileFailure, GoesToTheFileReaderOnceArmed) {
  Scenario scenario;
  // The file is missing as in the first case above, but with the handler armed the failure is
  // taken: no prompt appears, and the status is not the 1 of a failed ending.
  scenario.shell().state.failureHandlerArmed = 1;
  scenario.typeLine("Y");
  scenario.terminal.typeLater("k");
  const Ending ending = scenario.run();
  EXPECT_NE(ending.status, 1);
  EXPECT_EQ(scenario.rowWith(kPrompt), 0);
  EXPECT_EQ(scenario.dos().openFileCount(), 0);
}

TEST(Break, EndsTheShellEvenOnceArmed) {
  Scenario scenario;
  scenario.shell().state.failureHandlerArmed = 1;
  scenario.terminal.type({"Y", characterKey(key::kCtrlC)});
  scenario.terminal.typeLater("k");
  const Ending ending = scenario.run();
  EXPECT_EQ(ending.status, 1);
  // Only the 7 characters of "*Break*" are compared, so the test holds whether or not a place
  // follows them.
  EXPECT_EQ(ending.message.substr(0, 7), "*Break*");
  EXPECT_NE(scenario.rowWith(kPrompt), 0);
}

}  // namespace
}  // namespace tarnwick::testing
