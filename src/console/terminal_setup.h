// Setting up the real terminal: which terminal to use, whether its type can
// show the screen, the character encoding for glyphs, and what the terminal's
// description says about keys and resetting.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "console/terminal_keys.h"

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

// Checks TERM before anything is sent: false, with a one-line reason, for an
// unknown type or one that cannot address the cursor (dumb).
bool terminalTypeUsable(int fd, std::string& whyNot);

// Glyphs are wide characters in the locale's encoding; a locale that cannot
// encode them (the plain C locale) gives way to C.UTF-8.
void chooseCharacterEncoding();

// Once the terminal library has read the description:

// What a crash writes to leave the terminal usable: attributes off, cursor
// shown, keypad back to normal, the alternate screen left.
std::string crashResetText();
// The key sequences the terminal's description names, for the key decoder.
std::vector<DescribedKey> describedKeys();

}  // namespace tarnwick
