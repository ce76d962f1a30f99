// Host errors: how an errno of the host becomes one of the failure texts, for
// the parts of the host layer that call the host.
#pragma once

#include <string_view>

namespace tarnwick {

// The failure text of a host errno: ENOENT "File not found", EACCES
// "Path/File access error", ...; "Device I/O error" for one not in the table.
std::string_view failureTextOf(int error);

// Throws the Failure of a host errno.
[[noreturn]] void failWithError(int error);

}  // namespace tarnwick
