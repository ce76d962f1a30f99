// Start-up: the colour question, the colour scheme and hints, and the title
// screen with its pause; then the menu file is read.
#pragma once

#include "shell/shell.h"

namespace tarnwick {

inline constexpr const char* kTitle = "Tarnwick DOS Shell";
inline constexpr const char* kCreditLine = "Copyright 2026 Tarnwick Team";

Next startShell(Shell& shell);

}  // namespace tarnwick
