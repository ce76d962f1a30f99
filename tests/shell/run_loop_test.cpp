// The run loop: screens hand back their next step, so going round the menus
// any number of times uses the same stack depth.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "scenario.h"
#include "shell/run_loop.h"
#include "support/key_script.h"

namespace tarnwick::testing {
namespace {

TEST(RunLoop, RepaintingTheMenusDoesNotDeepenTheStack) {
  Scenario scenario;
  scenario.writeFile("MENUFILE.TXT", "1\r\nAlpha,A\r\n");
  scenario.typeLine("Y");
  constexpr int kRounds = 2000;
  for (int round = 0; round < kRounds; ++round)
    scenario.terminal.type({key_text::kEnter, key_text::kEscape});
  EXPECT_EQ(scenario.run().status, -1);
  const std::vector<std::uintptr_t>& frames = scenario.terminal.waitFrames;
  ASSERT_GT(frames.size(), static_cast<std::size_t>(kRounds));
  // The colour question waits at one depth and every menu at another; a
  // call kept per painting would give every round a deeper wait.
  const std::set<std::uintptr_t> depths(frames.begin(), frames.end());
  EXPECT_LE(depths.size(), 3u);
  EXPECT_GT(std::count(frames.begin(), frames.end(), frames.back()), 2 * kRounds);
  EXPECT_EQ(scenario.shell().state.documentMenu, 0);
}

// A failure that ends the shell names the operation it happened in, whichever
// screen handed over to it.
TEST(RunLoop, AnEndingFailureNamesItsOperation) {
  struct Case {
    const char* what;
    const char* menuFile;  // none: no menu file
    const char* keys;
    const char* message;
  };
  const Case cases[] = {
      {"a break at the colour question", nullptr, "Y<^C>", "*Break* in startShell"},
      {"a missing menu file", nullptr, "Y<Enter>", "File not found in loadMenuFile"},
      {"a missing program", "1\r\nRun,NOPE\r\n", "Y<Enter> <Enter>",
       "File not found in runProgram"},
      {"a break at the drive prompt", "0\r\n", "Y<Enter><Enter>   <Enter><^C>",
       "*Break* in openFileReader"},
      {"a break at the title prompt", "0\r\n", "Y<Enter><Enter>   <Enter>C<Enter><^C>",
       "*Break* in openFileReader"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scenario scenario;
    if (c.menuFile != nullptr)
      scenario.writeFile("MENUFILE.TXT", c.menuFile);
    for (std::string& key : keysOf(c.keys))
      scenario.terminal.typeKey(std::move(key));
    scenario.terminal.typeLater("k");
    const Ending ending = scenario.run();
    EXPECT_EQ(ending.status, 1);
    EXPECT_EQ(ending.message, c.message);
    EXPECT_NE(scenario.rowWith(c.message), 0);
  }
}

TEST(RunLoop, OtherExceptionsPassThrough) {
  Scenario scenario;
  EXPECT_THROW(runShell(scenario.shell()), ScriptEnded);
}

}  // namespace
}  // namespace tarnwick::testing
