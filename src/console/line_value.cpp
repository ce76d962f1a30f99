/*
 * Skips the leading blanks, then lets the first character left choose the quoted or the plain
 * reading, so both helpers get a text that is never empty.
 */
#include "console/line_value.h"

namespace tarnwick {

namespace {

constexpr std::string_view kLeadingBlanks = " \t\n";
constexpr std::string_view kBlanksAfterQuote = " \t";
constexpr char kQuote = '"';
constexpr char kItemSeparator = ',';

std::optional<std::string> quotedValue(std::string_view text) {
  const std::size_t closing = text.find(kQuote, 1);
  if (closing == std::string_view::npos)
    return std::string(text.substr(1));
  // With the closing quote last, the search starts at the text's end and finds nothing, so the
  // value is accepted.
  if (text.find_first_not_of(kBlanksAfterQuote, closing + 1) != std::string_view::npos) {
    return std::nullopt;
  }
  return std::string(text.substr(1, closing - 1));
}

std::optional<std::string> plainValue(std::string_view text) {
  if (text.find(kItemSeparator) != std::string_view::npos)
    return std::nullopt;
  // For "ab" and two spaces the last non-space is at 1, so two characters stay; a trailing tab is
  // kept.
  return std::string(text.substr(0, text.find_last_not_of(' ') + 1));
}

}  // namespace

std::optional<std::string> lineValue(std::string_view line) {
  const std::size_t start = line.find_first_not_of(kLeadingBlanks);
  if (start == std::string_view::npos)
    return std::string();
  const std::string_view text = line.substr(start);
  return text.front() == kQuote ? quotedValue(text) : plainValue(text);
}

}  // namespace tarnwick
