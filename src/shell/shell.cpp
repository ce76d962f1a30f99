// Placeholder until the run loop lands.
#include "shell/shell.h"

namespace tarnwick {

Ending runShell(Shell&) { return Ending{1, "the shell is not built yet"}; }
Ending endOnFailure(Shell&, const Failure& failure) {
  return Ending{1, std::string(failure.message())};
}

}  // namespace tarnwick
