// Attribute encoding: the bytes that change the terminal's pen from one look
// to the next, as one combined ESC [ ... m sequence where the terminal takes
// it, or as the description's own sequences one after another.
#pragma once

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

}  // namespace tarnwick
