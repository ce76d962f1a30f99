// Placeholder until start-up lands.
#include "shell/start.h"

namespace tarnwick {

Next startShell(Shell&) { return Next::to(Step::LoadMenuFile); }

}  // namespace tarnwick
