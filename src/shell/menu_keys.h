// The menu key loop of both menus: SPACE moves the selection, ENTER acts on
// the selected entry, ESC leaves; and runProgram, which starts the program a
// main menu entry names in the shell's place.
#pragma once

#include <string_view>

#include "shell/shell.h"

namespace tarnwick {

// Takes keys until one of them leads to another screen: SPACE moves the
// selection to the next entry, ENTER is executeEntry, ESC leaveMenu.
Next menuKeyLoop(Shell& shell);
// ENTER: the step for the selected entry (selectDocument in the document
// menu, enterDocumentMenu for entry 1, runProgram or openDocument for the
// others).
Next executeEntry(Shell& shell);
Next leaveMenu(Shell& shell);
// Returns only when the program cannot be started (Step::End with status and
// message); failures before the hand-over are thrown.
Next runProgram(Shell& shell, std::string_view commandText);

}  // namespace tarnwick
