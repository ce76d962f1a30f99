// Setting up the real terminal as a device: which terminal to use, its
// modes while the program runs and its window size. Everything the terminal
// database says about it is read in terminfo.h.
#pragma once

#include <termios.h>

#include <cstdio>
#include <string>

#include "terminal/layout.h"

namespace tarnwick {

// The streams and descriptor of the terminal the screen goes to.
struct TerminalStreams {
  FILE* input = nullptr;
  FILE* output = nullptr;
  int fd = -1;
  bool ownsStream = false;  // opened /dev/tty, closed at the end
};

// Standard input and output when both are the terminal, otherwise the
// controlling terminal; false, with a reason, when there is none.
bool openStreams(TerminalStreams& streams, std::string& whyNot);
void closeStreams(TerminalStreams& streams);

// The terminal's modes while the program runs, from the modes found: every
// key arrives at once and as typed (no echo, no line editing, no signal
// keys, no flow control, CR not made LF), and output goes out as written but
// for the driver's own processing (LF is not made CR LF).
termios programModesFrom(const termios& found);

// The terminal's size in cells as the kernel has it, or the described size
// when the kernel does not know.
TerminalSize terminalSize(int fd, TerminalSize described);

}  // namespace tarnwick
