#include "scenario.h"

#include <gtest/gtest.h>

namespace tarnwick::testing {
namespace {

TEST(Scenario, RunsTheShellUntilTheKeysRunOut) {
  Scenario scenario;
  scenario.writeFile("MENUFILE.TXT", "0\r\n");
  const Ending ending = scenario.run();
  // No key was typed: the run stops at the colour question, which the
  // scripted terminal has shown.
  EXPECT_EQ(ending.status, -1);
  EXPECT_TRUE(ending.message.empty()) << ending.message;
  const int row = scenario.rowWith("Do you have a color monitor");
  ASSERT_NE(row, 0) << scenario.text(1);
  EXPECT_EQ(scenario.terminal.lastShown.rowText(row), scenario.screen().rowText(row));
}

TEST(Scenario, RunsTheShellToItsEndWhenTheKeysEndIt) {
  Scenario scenario;
  scenario.writeFile("MENUFILE.TXT", "0\r\n");
  scenario.typeLine("Y");
  scenario.terminal.type({"\x1b"});
  const Ending ending = scenario.run();
  EXPECT_EQ(ending.status, 0);
  EXPECT_EQ(scenario.rowWith("Do you have a color monitor"), 0);
}

}  // namespace
}  // namespace tarnwick::testing
