// Host directories: reading the entries of a directory of the host with their
// DOS attributes, matching a DOS name part against them, and the free space.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick {

struct HostEntry {
  std::string name;  // the host's own name
  std::uint8_t attributes = 0;
};

// The names of a directory in the order the host yields them, "." and ".."
// included; none when the directory cannot be read.
std::optional<std::vector<std::string>> readEntryNames(const std::filesystem::path& directory);

// Every entry of a directory in the host's order, "." and ".." included, with
// its DOS attributes (links followed): directory, archive for a regular file,
// system for anything else (a dangling link included), hidden for a name
// starting with ".", read-only when the owner may not write. Fails with the
// failure of the host's error.
std::vector<HostEntry> readDirectory(const std::filesystem::path& directory);

// The host name in the directory that a DOS name part names: the exact name,
// else a case-insensitive match (the first in byte order), else the host name
// whose short name it is. None when nothing matches.
std::optional<std::string> matchEntry(const std::filesystem::path& directory,
                                      std::string_view part);

// True when the path names a directory (links followed).
bool isDirectory(const std::filesystem::path& path);

// The bytes still free to an ordinary user on the file system of the path.
std::uint64_t freeBytesOf(const std::filesystem::path& path);

}  // namespace tarnwick
