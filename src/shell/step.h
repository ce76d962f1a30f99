// The next step: what every screen hands back to the run loop instead of
// calling the next screen itself, with what that screen is given.
#pragma once

#include <string>
#include <utility>

#include "shell/shell_state.h"

namespace tarnwick {

// How the program ends: its exit status and what to print on standard error
// once the terminal has been given back.
struct Ending {
  int status = 0;
  std::string message;
};

// The operations the run loop performs, one a step.
enum class Step {
  StartShell,         // startShell
  LoadMenuFile,       // loadMenuFile
  PaintMenu,          // paintScreen of the current menu, then the menu key loop
  MenuKeyLoop,        // menuKeyLoop
  RunProgram,         // runProgram with commandText
  EnterDocumentMenu,  // enterDocumentMenu
  SelectDocument,     // selectDocument with row
  StartViewer,        // startViewer with origin
  OpenDocument,       // openDocument with origin
  OpenFileReader,     // openFileReader with origin
  End,                // the program ends with ending
};

struct Next {
  Step step = Step::End;
  ViewerOrigin origin = ViewerOrigin::MenuEntry;
  int row = 0;
  std::string commandText;
  Ending ending;

  static Next to(Step step) { return Next{step, ViewerOrigin::MenuEntry, 0, {}, {}}; }
  static Next with(Step step, ViewerOrigin origin) { return Next{step, origin, 0, {}, {}}; }
  static Next onRow(Step step, int row) { return Next{step, ViewerOrigin::MenuEntry, row, {}, {}}; }
  static Next running(std::string commandText) {
    return Next{Step::RunProgram, ViewerOrigin::MenuEntry, 0, std::move(commandText), {}};
  }
  static Next end(int status, std::string message = {}) {
    return Next{Step::End, ViewerOrigin::MenuEntry, 0, {}, Ending{status, std::move(message)}};
  }
};

}  // namespace tarnwick
