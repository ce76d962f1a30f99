// The shell: its state and the services every screen works through. Each
// screen is an operation on it that hands back the next step (step.h).
#pragma once

#include <chrono>

#include "console/console.h"
#include "dos/dos.h"
#include "shell/shell_state.h"
#include "shell/step.h"

namespace tarnwick {

struct Shell {
  Shell(Console& shellConsole, Dos& shellDos) : console(shellConsole), dos(shellDos) {}

  ShellState state;
  Console& console;
  Dos& dos;
  // False when standard input or output is not a terminal: an ending failure
  // then shows no prompt and waits for no key.
  bool interactive = true;
  std::chrono::milliseconds titlePause{1000};
  std::chrono::milliseconds endingPause{500};
  // Set when reading the menu file failed and its lines end in LF alone: the
  // ending then adds a hint on standard error.
  bool menuFileLinesEndInLfAlone = false;
};

}  // namespace tarnwick
