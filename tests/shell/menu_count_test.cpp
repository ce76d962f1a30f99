// The number grammar of the menu file's count item.
#include "shell/menu_count.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace tarnwick {
namespace {

struct CountCase {
  const char* item;
  double value;
};

// Blanks, tabs and line ends inside a decimal number are dropped, and reading stops at the first
// character that does not fit; with no number the value is 0. Four hex digits are a signed 16-bit
// value: &HFFFF is 65535 - 65536 = -1, but &H10000 stays 65536. A bare & means octal, so &17 is 8
// + 7 = 15.
TEST(MenuCount, FollowsTheCountRules) {
  const CountCase cases[] = {
      {"", 0},
      {"3", 3},
      {"2.9", 2.9},
      {"-3", -3},
      {"+4", 4},
      {"- 3", -3},
      {"1 2", 12},
      {" 1\t2\r\n3", 123},
      {".5", 0.5},
      {"1.2.3", 1.2},
      {"3 apples", 3},
      {"apples", 0},
      {"1E1", 10},
      {"1e+2", 100},
      {"25D-1", 2.5},
      {"1 E 1", 10},
      {"1E", 1},
      {"2E-", 2},
      {"1E2E3", 100},
      {"3-4", 3},
      {"&HFFFF", -1},
      {"&H7FFF", 32767},
      {"&H8000", -32768},
      {"&hff", 255},
      {"&H10000", 65536},
      {"&O17", 15},
      {"&o17", 15},
      {"&17", 15},
      {"&8", 0},
      {"&H 1", 0},
      {"&HFFFFFFFF", 4294967295.0},
      {"1E-999", 0},
  };
  for (const CountCase& c : cases) {
    SCOPED_TRACE(c.item);
    EXPECT_DOUBLE_EQ(menuCountValue(c.item), c.value);
  }
  // A number too large for a double becomes infinity instead of failing; storedEntryCount later
  // brings it within the table.
  EXPECT_EQ(menuCountValue("1E999"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(menuCountValue("-1E999"), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(menuCountValue(std::string(2000, '9')), std::numeric_limits<double>::infinity());
}

}  // namespace
}  // namespace tarnwick
