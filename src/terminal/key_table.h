// What terminals send for each key: one table from the bytes of a whole
// sequence (as the grammar reader finds it) to the keystroke, each row
// commented with the families of terminals that send it. A new family of
// terminals is rows here and rows in the table's test.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "terminal/key_names.h"

namespace tarnwick {

// The families whose TERM settles what a sequence means where two families
// send the same bytes for different keys; Common for every other terminal.
enum class TerminalFamily : std::uint8_t {
  Common,
  St,
  LinuxConsole,
};
TerminalFamily terminalFamilyOf(std::string_view terminalType);

// The keystroke a terminal of this family sends as these bytes; nothing when
// no row of the table names them (the terminal's description may).
std::optional<Keystroke> sentKeystroke(std::string_view sequence, TerminalFamily family);

}  // namespace tarnwick
