// Placeholder until the menu keys land.
#include "shell/menu_keys.h"

namespace tarnwick {

Next menuKeyLoop(Shell&) { return Next::end(0); }
void moveSelection(Shell&) {}
Next executeEntry(Shell&) { return Next::end(0); }
Next leaveMenu(Shell&) { return Next::end(0); }
Next runProgram(Shell&, std::string_view) { return Next::end(255); }

}  // namespace tarnwick
