// The run loop: performs the steps the screens hand back, one after another,
// names the operation every failure happened in, and takes every failure in
// one place.
#pragma once

#include "base/failure.h"
#include "shell/shell.h"
#include "shell/step.h"

namespace tarnwick {

// Starts the shell and runs it until it ends; returns how it ended. A started
// program replaces the process and never comes back here.
Ending runShell(Shell& shell);

// The ending for a failure that nothing takes: the message and its place on a
// new line, "Hit any key to return to system", a pause, typed-ahead keys
// thrown away, one key awaited; exit status 1.
Ending endOnFailure(Shell& shell, const Failure& failure);

}  // namespace tarnwick
