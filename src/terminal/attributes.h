// Attribute encoding: the bytes that change the terminal's pen from one look
// to the next, as one combined ESC [ ... m sequence where the terminal takes
// it, or as the description's own sequences one after another.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "terminal/capabilities.h"
#include "terminal/frame.h"

namespace tarnwick {

// The bytes that take the terminal from the pen from (nothing known: any
// pen) to the pen to; nothing when they are the same. Attributes and colours
// that cannot be turned off alone are given up by resetting first.
std::string penText(const std::optional<TerminalPen>& from, const TerminalPen& to,
                    const TerminalCapabilities& capabilities);

// The most bytes a combined sequence takes.
inline constexpr std::size_t kMostCombinedPenBytes = 48;

// Writes, where there is room for kMostCombinedPenBytes, the combined
// sequence of penText for a terminal that takes one (combinedAttributes),
// and returns where it ends.
char* writeCombinedPenText(char* out, const std::optional<TerminalPen>& from,
                           const TerminalPen& to);

}  // namespace tarnwick
