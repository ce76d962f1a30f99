// The run loop: screens hand back their next step, so going round the menus
// any number of times uses the same stack depth.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "scenario.h"
#include "shell/shell.h"

namespace tarnwick::testing {
namespace {

TEST(RunLoop, RepaintingTheMenusDoesNotDeepenTheStack) {
  Scenario scenario;
  scenario.writeFile("MENUFILE.TXT", "1\r\nAlpha,A\r\n");
  scenario.typeLine("Y");
  constexpr int kRounds = 2000;
  for (int round = 0; round < kRounds; ++round)
    scenario.terminal.type({"\r", "\x1b"});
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

TEST(RunLoop, OtherExceptionsPassThrough) {
  Scenario scenario;
  EXPECT_THROW(runShell(scenario.shell()), ScriptEnded);
}

}  // namespace
}  // namespace tarnwick::testing
