// Reading the terminal description loaded from the terminal database (the
// current one, see setup.h): capability texts without their padding marks,
// and the output's capabilities as data.
#pragma once

#include <string>

#include "terminal/capabilities.h"

namespace tarnwick {

// A text without its padding marks ($<5>); the empty text for nothing.
std::string withoutPadding(const char* text);

// A capability's raw text, or the empty text when the terminal lacks it.
std::string rawCapability(const char* name);

// A capability's text without its padding marks, or the empty text.
std::string capabilityText(const char* name);

// The capabilities of the current terminal description.
TerminalCapabilities capabilitiesFromTerminfo();

}  // namespace tarnwick
