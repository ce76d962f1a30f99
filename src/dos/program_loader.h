// The program loader: which program file a command text names, the
// hand-over of the process to it, and what a refused hand-over is called.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_names.h"

namespace tarnwick {

// The bytes of a program file's header that are read before it is started.
inline constexpr std::size_t kProgramHeaderSize = 28;

// The name of the program file a command text names: the text is one name (a
// space is part of it), upper-cased, checked as DOS checks it ("Bad file
// name", the empty text included), and with ".EXE" appended to a last part
// without an extension ("NANO." has an empty one and gets nothing).
DosName programNameOf(std::string_view commandText);

// A program file that begins with "MZ" is relocatable.
bool isRelocatable(std::string_view header);

// Replaces the process by the program: argv is the host path followed by the
// arguments, the environment is handed on as it is. Returns the host's errno
// only when it refuses.
int execProgram(const std::filesystem::path& hostPath, const std::vector<std::string>& arguments,
                const std::vector<std::string>& environment);

// What the shell prints when the host refuses to start a program, by errno:
// the run-time error and its reason, on two lines.
std::string execRefusalMessage(int error);

}  // namespace tarnwick
