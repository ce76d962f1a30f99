// Host files: opening a file of the host for reading without ever blocking on
// it, and reading the first bytes of a program file.
#pragma once

#include <filesystem>
#include <string>

namespace tarnwick {

// Opens a regular file for reading (close-on-exec, never the controlling
// terminal). A FIFO is opened without waiting for a writer; a directory, a
// FIFO, a socket or a device fails with "Path/File access error", any host
// error with its failure text. The caller owns the descriptor.
int openForReading(const std::filesystem::path& path);

// Up to `count` bytes from the start of the file; fewer when it is shorter.
std::string readFirstBytes(const std::filesystem::path& path, std::size_t count);

}  // namespace tarnwick
