// The shell: its state and the services it works through, the next step that
// every screen hands back, and the run loop that dispatches those steps and
// takes every failure in one place.
#pragma once

#include <chrono>
#include <string>
#include <utility>

#include "console/console.h"
#include "dos/dos.h"
#include "dos/failure.h"
#include "shell/shell_state.h"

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

// How the program ends: its exit status and what to print on standard error
// once the terminal has been given back.
struct Ending {
  int status = 0;
  std::string message;
};

// Screens never return to their callers: each hands back the next step.
enum class Step {
  LoadMenuFile,       // read MENUFILE.TXT, then paint the main menu
  PaintMenu,          // paintScreen, then the menu key loop
  EnterDocumentMenu,  // enterDocumentMenu
  StartViewer,        // startViewer with origin
  OpenDocument,       // openDocument with origin
  OpenFileReader,     // openFileReader with origin
  End,                // the program ends with ending
};

struct Next {
  Step step = Step::End;
  ViewerOrigin origin = ViewerOrigin::MenuEntry;
  Ending ending;

  static Next to(Step step) { return Next{step, ViewerOrigin::MenuEntry, {}}; }
  static Next with(Step step, ViewerOrigin origin) { return Next{step, origin, {}}; }
  static Next end(int status, std::string message = {}) {
    return Next{Step::End, ViewerOrigin::MenuEntry, Ending{status, std::move(message)}};
  }
};

// Starts the shell and runs it until it ends; returns how it ended. A started
// program replaces the process and never comes back here.
Ending runShell(Shell& shell);

// The ending for a failure that nothing takes: the message and its place on a
// new line, "Hit any key to return to system", a pause, typed-ahead keys
// thrown away, one key awaited; exit status 1.
Ending endOnFailure(Shell& shell, const Failure& failure);

}  // namespace tarnwick
