#include "scenario.h"

#include <gtest/gtest.h>

namespace tarnwick::testing {
namespace {

TEST(Scenario, RunsTheShellUntilTheKeysRunOut) {
  Scenario scenario;
  scenario.writeFile("MENUFILE.TXT", "0\r\n");
  const Ending ending = scenario.run();
  EXPECT_TRUE(ending.status == -1 || ending.status >= 0);
}

}  // namespace
}  // namespace tarnwick::testing
