// Everything the terminal database says about the terminal in use: loading
// its description (the one thing the terminal library is used for) as the
// current one, capability texts without their padding marks, and what the
// description gives the program: the output's capabilities as data, the
// colours, the size, the keys, the cursor's shape and the program's mode.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "terminal/capabilities.h"
#include "terminal/key_decoder.h"
#include "terminal/layout.h"

namespace tarnwick {

// Loads the description of TERM before anything is sent, as the current
// one: false, with a one-line reason, for an unknown type or one that cannot
// address the cursor (dumb), which is not kept loaded.
bool loadTerminalDescription(int fd, std::string& whyNot);
void releaseTerminalDescription();

// Once the description is loaded:

// A text without its padding marks ($<5>); the empty text for nothing.
std::string withoutPadding(const char* text);

// A capability's raw text, or the empty text when the terminal lacks it.
std::string rawCapability(const char* name);

// A capability's text without its padding marks, or the empty text.
std::string capabilityText(const char* name);

// The capabilities of the current terminal description.
TerminalCapabilities capabilitiesFromTerminfo();

// The number of colours the description gives (0 when it gives none).
int describedColourCount();

// The size the description gives (0 where it gives none), for a terminal
// whose kernel does not know its window size.
TerminalSize describedSize();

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
