// The value of a line typed into readLine: one item, quoted or not, or nothing
// when the line holds more than one value and has to be typed again.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarnwick {

// Leading spaces, tabs and line feeds are skipped. A double quote starts a
// quoted value that runs to the next double quote (or the end of the line),
// after which only spaces and tabs may follow. Otherwise the value runs to
// the end of the line without its trailing spaces, and a comma would start a
// second item. A blank line gives the empty text. Nothing is returned for a
// line that is not exactly one value.
std::optional<std::string> lineValue(std::string_view line);

}  // namespace tarnwick
