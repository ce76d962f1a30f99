// Fuzzes the value rules of a typed line on arbitrary bytes. The line must be
// exactly its blanks, the value and what the rules allow around it: a plain
// value has no comma, no blank in front, no trailing space and no double quote
// in front; a quoted value holds no double quote and is followed by nothing
// but its closing quote and spaces or tabs. A line that is not one value is
// one whose plain text holds a comma or whose closing quote is followed by
// something else. A value typed again, plain or quoted, gives itself.
#include "fuzz_target.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "console/line_value.h"

namespace {

using namespace tarnwick;

constexpr std::string_view kLeadingBlanks = " \t\n";
constexpr std::string_view kBlanksAfterQuote = " \t";
constexpr char kQuote = '"';

void require(bool condition) {
  if (!condition)
    std::abort();
}

bool onlyOf(std::string_view text, std::string_view allowed) {
  return text.find_first_not_of(allowed) == std::string_view::npos;
}

void checkPlain(std::string_view text, const std::optional<std::string>& value) {
  const bool hasComma = text.find(',') != std::string_view::npos;
  require(value.has_value() == !hasComma);
  if (!value)
    return;
  require(value->empty() || value->back() != ' ');
  require(text.substr(0, value->size()) == *value);
  require(onlyOf(text.substr(value->size()), " "));
  require(lineValue(*value) == value);
}

void checkQuoted(std::string_view text, const std::optional<std::string>& value) {
  const std::size_t closing = text.find(kQuote, 1);
  const bool closed = closing != std::string_view::npos;
  const bool onlyBlanksAfter = !closed || onlyOf(text.substr(closing + 1), kBlanksAfterQuote);
  require(value.has_value() == onlyBlanksAfter);
  if (!value)
    return;
  require(value->find(kQuote) == std::string::npos);
  require(text.substr(1, value->size()) == *value);
  require(1 + value->size() == (closed ? closing : text.size()));
  const std::string retyped = "\"" + *value + "\"";
  require(lineValue(retyped) == value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const std::optional<std::string> value = lineValue(line);

  const std::size_t start = line.find_first_not_of(kLeadingBlanks);
  if (start == std::string_view::npos) {
    require(value == std::string());
    return 0;
  }
  const std::string_view text = line.substr(start);
  if (text.front() == kQuote) {
    checkQuoted(text, value);
  } else {
    checkPlain(text, value);
  }
  if (value && !value->empty())
    require(kLeadingBlanks.find(value->front()) == std::string_view::npos || text[0] == kQuote);
  return 0;
}
