// The long-work check: called no more often than its interval, and a check
// scope gives the earlier check back.
#include <gtest/gtest.h>

#include <chrono>

#include "base/long_work.h"

namespace tarnwick {
namespace {

using namespace std::chrono_literals;

TEST(LongWork, IsNotCheckedBeforeItsInterval) {
  int checks = 0;
  const ScopedLongWorkCheck counting([&] { ++checks; }, 1h);
  for (int i = 0; i < 64; ++i)
    noteLongWork(kLongWorkUnitsPerLook);
  EXPECT_EQ(checks, 0);
}

TEST(LongWork, ACheckScopeGivesTheEarlierCheckBack) {
  int outer = 0;
  int inner = 0;
  const ScopedLongWorkCheck outerCheck([&] { ++outer; }, 0ns);
  {
    const ScopedLongWorkCheck innerCheck([&] { ++inner; }, 0ns);
    noteLongWork(kLongWorkUnitsPerLook);
  }
  noteLongWork(kLongWorkUnitsPerLook);
  EXPECT_EQ(inner, 1);
  EXPECT_EQ(outer, 1);
}

}  // namespace
}  // namespace tarnwick
