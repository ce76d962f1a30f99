// The value of a typed line: blanks around it, quoted values, and the lines
// that must be typed again.
#include "console/line_value.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace tarnwick {
namespace {

// The optional tells an empty value from a refused line: "" is an answer, nullopt means the line
// must be typed again.
struct ValueCase {
  const char* name;
  std::string line;
  std::optional<std::string> value;  // nothing: "Redo from start"
};
// Prints only the name in a failure, since lines may hold control characters.
void PrintTo(const ValueCase& c, std::ostream* os) {
  *os << c.name;
}

class LineValueTest : public ::testing::TestWithParam<ValueCase> {};

// One comparison covers both outcomes, because an optional holding "" is not equal to nullopt.
TEST_P(LineValueTest, GivesTheValueOrAsksAgain) {
  EXPECT_EQ(lineValue(GetParam().line), GetParam().value);
}

// Spaces, tabs and line feeds are skipped in front, but only spaces are removed at the end, so
// "a\t" keeps its tab. A quote counts only as the value's first character: it protects commas and
// blanks, and after the closing one only blanks may follow. Without a closing quote the value runs
// to the end, trailing spaces included.
INSTANTIATE_TEST_SUITE_P(
    Lines, LineValueTest,
    ::testing::Values(ValueCase{"Empty", "", ""}, ValueCase{"OnlyBlanks", " \t\n  ", ""},
                      ValueCase{"Plain", "Y", "Y"},
                      ValueCase{"CaseAndInnerSpacesStay", "my File.txt", "my File.txt"},
                      ValueCase{"LeadingBlanksSkipped", " \t\n y", "y"},
                      ValueCase{"TrailingSpacesRemoved", "C:   ", "C:"},
                      ValueCase{"TrailingTabStays", "a\t", "a\t"},
                      ValueCase{"CommaStartsASecondItem", "Y,N", std::nullopt},
                      ValueCase{"TrailingComma", "Y,", std::nullopt},
                      ValueCase{"LeadingComma", " ,Y", std::nullopt},
                      ValueCase{"Quoted", "\"a, b \"", "a, b "},
                      ValueCase{"QuotedThenBlanks", "  \"x\" \t ", "x"},
                      ValueCase{"QuotedEmpty", "\"\"", ""},
                      ValueCase{"UnclosedQuoteRunsToTheEnd", "\"abc, d  ", "abc, d  "},
                      ValueCase{"CharactersAfterClosingQuote", "\"a\"b", std::nullopt},
                      ValueCase{"CommaAfterClosingQuote", "\"a\",b", std::nullopt},
                      ValueCase{"QuoteInsidePlainValueStays", "a\"b\"", "a\"b\""},
                      ValueCase{"ControlCharactersStay", "\x01x\x1a", "\x01x\x1a"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnwick
