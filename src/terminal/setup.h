// Setting up the real terminal: which terminal to use, its description from
// the terminal database (the one thing the terminal library is used for),
// the modes while the program runs, and what the description says about
// keys, the cursor's shape, the size and the program's mode.
#pragma once

#include <termios.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/key_decoder.h"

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

// Loads the description of TERM before anything is sent, as the current
// one: false, with a one-line reason, for an unknown type or one that cannot
// address the cursor (dumb), which is not kept loaded.
bool loadTerminalDescription(int fd, std::string& whyNot);
void releaseTerminalDescription();
// The number of colours the description gives (0 when it gives none).
int describedColourCount();

// The terminal's modes while the program runs, from the modes found: every
// key arrives at once and as typed (no echo, no line editing, no signal
// keys, no flow control, CR not made LF), and output goes out as written but
// for the driver's own processing (LF is not made CR LF).
termios programModesFrom(const termios& found);

// How the cursor is made the PC's blinking underline, and given the
// terminal's own shape back; both empty where the shape cannot be set.
struct CursorShapeTexts {
  std::string underline;
  std::string terminalDefault;
};
// From the description's parameterised shape setting (its Ss; empty when it
// has none), the terminal type and whether tmux is in between. Without Ss
// only tmux is known to take the shape sequence: GNU screen hands it on
// as it stands to whatever terminal it runs in, and the Linux console shows
// it as text.
CursorShapeTexts cursorShapeTexts(const std::string& setShape, std::string_view terminalType,
                                  bool underTmux);

// Once the description is loaded:

// The terminal's size in cells as the kernel has it, or as the description
// gives it when the kernel does not know.
struct TerminalSize {
  int rows = 0;
  int columns = 0;
};
TerminalSize terminalSize(int fd);

// The texts that take the terminal into the program's mode and back out:
// the alternate screen, the cursor shown and its shape, and (on leaving) the
// keypad's normal mode. Leaving puts the cursor's shape back before the
// alternate screen is left, so that nothing but the screen's own switch
// comes after it.
struct ProgramModeTexts {
  std::string enter;
  std::string leave;
};
ProgramModeTexts programModeTexts(std::string_view terminalType, bool underTmux);
// The terminal's bell, or its visible flash when it has no bell.
std::string beepText();
// The key sequences the terminal's description names, for the key decoder.
std::vector<DescribedKey> describedKeys();

}  // namespace tarnwick
