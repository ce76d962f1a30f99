// The real terminal: the backend of Terminal on a Linux terminal, which uses
// the terminal library only for its database of terminal descriptions. It
// shows the 80 x 25 screen centred in any terminal with code page 437 glyphs
// and the sixteen PC colours, turns the terminal's keys into the console's
// keys, waits for input without using CPU, and gives the terminal back on
// every way out.
#pragma once

#include <memory>
#include <string>

#include "console/terminal.h"

namespace tarnwick {

// Opens the controlling terminal (standard input and output when they are
// one). Returns nothing, with a one-line reason, when no usable terminal is
// there (an unknown terminal type, TERM=dumb).
std::unique_ptr<Terminal> openTerminal(std::string& whyNot);

// Ends the process by a signal with its default action, after the terminal
// has been restored.
[[noreturn]] void endBySignal(int signal);

}  // namespace tarnwick
