// Host errors: how an errno of the host becomes one of the failure texts.
// failureTextOf itself is declared in dos.h, where the shell sees it.
#pragma once

#include <string_view>

namespace tarnwick {

std::string_view failureTextOf(int error);

// Throws the Failure of a host errno.
[[noreturn]] void failWithError(int error);

}  // namespace tarnwick
