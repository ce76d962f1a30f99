// The text form of bytes a terminal is sent, with escapes and controls made
// visible, for test messages that compare output byte by byte.
#pragma once

#include <string>
#include <string_view>

namespace tarnwick::pty {

// ESC as \e, the other controls as \xNN, the rest as it is.
std::string visible(std::string_view bytes);

}  // namespace tarnwick::pty
