// Capabilities with numbers in them: a decimal form spells what its pieces
// and numbers say, in the order it names, and its length is known without
// spelling it, for numbers of every width; a form spelled by a function is
// that function's text.
#include "terminal/capabilities.h"

#include <gtest/gtest.h>

#include <string>

namespace tarnwick {
namespace {

TEST(NumberedText, ADecimalFormSpellsItsNumbersAndKnowsItsLength) {
  struct Case {
    const char* what;
    NumberedText text;
    int first;
    int second;
    std::string bytes;
  };
  const Case cases[] = {
      {"address from 1", NumberedText::decimal("\x1b[", 1, ";", "H"), 9, 29, "\x1b[10;30H"},
      {"address at home", NumberedText::decimal("\x1b[", 1, ";", "H"), 0, 0, "\x1b[1;1H"},
      {"wide numbers", NumberedText::decimal("\x1b[", 1, ";", "H"), 998, 99, "\x1b[999;100H"},
      {"column first, from 0", NumberedText::decimal("\x1b&a", 0, "c", "Y", true), 4, 12,
       "\x1b&a12c4Y"},
      {"pieces longer than the spelling's buffer",
       NumberedText::decimal(std::string(70, '['), 0, std::string(30, ';'), "H"), 3, 12345,
       std::string(70, '[') + "3" + std::string(30, ';') + "12345H"},
      {"a count", NumberedText::decimal("\x1b[", 0, "C"), 7, 0, "\x1b[7C"},
      {"a long count", NumberedText::decimal("\x1b[", 0, "C"), 1234, 0, "\x1b[1234C"},
      {"spelled by a function", NumberedText([](int row, int column) {
         // Appended: GCC 12 warns falsely (-Wrestrict) on a one-character
         // literal put before a string.
         return std::string("<").append(std::to_string(row)) + "," + std::to_string(column) + ">";
       }),
       3, 40, "<3,40>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(c.text);
    EXPECT_EQ(c.text(c.first, c.second), c.bytes);
    EXPECT_EQ(c.text.size(c.first, c.second), c.bytes.size());
    std::string bytes = "before";
    c.text.appendTo(bytes, c.first, c.second);
    EXPECT_EQ(bytes, "before" + c.bytes);
  }
}

TEST(NumberedText, AMissingCapabilityIsEmpty) {
  const NumberedText none;
  EXPECT_FALSE(none);
  EXPECT_EQ(none(3, 4), "");
  EXPECT_EQ(none.size(3, 4), 0u);
}

}  // namespace
}  // namespace tarnwick
