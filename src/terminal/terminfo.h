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

// A capability with one number (a count) or two (a row and a column) from
// its raw text: held as its decimal form where it has one, else spelled by
// the terminal library's interpreter; empty for the empty text.
NumberedText numberedCapability(const std::string& raw, int numbers);

// The capabilities of the current terminal description.
TerminalCapabilities capabilitiesFromTerminfo();

// The number of colours the description gives (0 when it gives none).
int describedColourCount();

// The size the description gives (0 where it gives none), for a terminal
// whose kernel does not know its window size.
TerminalSize describedSize();

// How the cursor is made the PC's blinking underline, and given the
// terminal's own shape back; all empty where the shape cannot be set.
struct CursorShapeTexts {
  std::string underline;
  // The terminal's own shape where it gives no answer to the question for
  // it: the shape sequence's default for a family whose default is its own,
  // else the description's reset (Se), else the family's own shape, else the
  // shape sequence's default.
  std::string terminalDefault;
  // The shape is set by the standard sequence, so the terminal can be asked
  // for its own (cursor_shape.h).
  bool asked = false;
  // The terminal draws its cursor in its default foreground.
  bool cursorInDefaultForeground = false;
};
// From the description's parameterised shape setting and its reset (its Ss
// and Se; empty when it has none), the terminal type and whether tmux is in
// between. Without Ss the families known to take the shape sequence get it
// (cursor_shape.h): not GNU screen, which hands it on as it stands to
// whatever terminal it runs in, nor the Linux console, which shows it as
// text.
CursorShapeTexts cursorShapeTexts(const std::string& setShape, const std::string& resetShape,
                                  std::string_view terminalType, bool underTmux);

// The texts that take the terminal into the program's mode and back out:
// the alternate screen, the question for the cursor's shape, the cursor
// shown and its shape, and (on leaving) the keypad's normal mode. Leaving
// puts the cursor's shape back before the alternate screen is left, so that
// nothing but the screen's own switch comes after it.
struct ProgramModeTexts {
  std::string enter;
  std::string leaveBeforeShape;
  std::string leaveAfterShape;
  CursorShapeTexts shape;

  // Leaving, with this shape sequence for the terminal's own shape, or the
  // default one when it is empty.
  std::string leave(std::string_view ownShape = {}) const {
    return leaveBeforeShape + std::string(ownShape.empty() ? shape.terminalDefault : ownShape) +
           leaveAfterShape;
  }
};
ProgramModeTexts programModeTexts(std::string_view terminalType, bool underTmux);

// The terminal's bell, or its visible flash when it has no bell.
std::string beepText();

// The key sequences the terminal's description names, for the key decoder.
std::vector<DescribedKey> describedKeys();

}  // namespace tarnwick
