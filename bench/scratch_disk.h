// The disks a benchmark run works on, in a temporary directory of its own
// (support/temp_directory.h): a menu file and documents.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tarnwick::bench {

inline constexpr std::uint64_t kKiB = 1024;
inline constexpr std::uint64_t kGiB = kKiB * kKiB * kKiB;

// The error for a host call that failed: what was asked, and errno's text.
std::runtime_error systemError(const std::string& what);

// Makes a disk directory holding a MENUFILE.TXT of this many entries
// ("Entry 1", "PROGRAM1.EXE", ...), and returns its path.
std::filesystem::path makeMenuDisk(const std::filesystem::path& where, int entries);

// Writes a document of exactly this many bytes of numbered CR LF lines
// ("Line 1 of a generated document"), in large writes, and waits until it is
// on disk so that no write-back disturbs what is measured after it.
void writeDocument(const std::filesystem::path& file, std::uint64_t bytes);

// The number that line `line` (counted from 1) of such a document shows: the
// document repeats a block of numbered lines.
std::uint64_t shownLineNumber(std::uint64_t line);

// Writes these bytes followed by a run of zero bytes of this length, the run
// as a hole of a sparse file: it takes no disk space, and reading it costs
// what the host's read of a hole costs.
void writeZeroRun(const std::filesystem::path& file, std::string_view before, std::uint64_t zeros);

}  // namespace tarnwick::bench
