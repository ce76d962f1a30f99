// The CPU a key costs, from the scheduler's own account (/proc/PID/schedstat),
// not from clock ticks, which miss wake-ups this short: keys typed one at a
// time, each a pause after the program has answered the last and sleeps
// again, as keys typed by hand come, for the shell's main menu (SPACE) and
// viewer (SPACE, a page), less (SPACE, a page) and the floor,
// `stty raw -echo; cat`; and SPACEs in a burst written all at
// once, in the shell's menu and viewer; and the instructions a key costs,
// counted by callgrind.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "figures.h"

namespace tarnwick::bench {

inline constexpr int kIsolatedKeys = 2000;
inline constexpr std::chrono::milliseconds kPauseBetweenKeys{3};
inline constexpr int kMenuBurstKeys = 1000000;
inline constexpr int kPageBurstKeys = 100000;

// The shell on a disk whose menu file has nine entries (the menu) and on one
// whose Tarnwick.txt is long (the viewer).
void measureShellKeyCpu(const std::string& tarnwick, const std::filesystem::path& menuDisk,
                        const std::filesystem::path& documentDisk, Figures& figures);

// less paging through the document, its figure set beside both of the
// shell's.
void measureLessKeyCpu(const std::string& less, const std::filesystem::path& document,
                       Figures& figures);

void measureFloorKeyCpu(Figures& figures);

inline constexpr int kCountedKeys = 100;

// The shell run under valgrind's callgrind on the same disks: its count is
// zeroed once it waits at the menu or the first page, kCountedKeys SPACEs are
// typed one at a time, and the count is dumped (by callgrind_control, found
// beside valgrind or on PATH) into the directory given.
void measureShellKeyInstructions(const std::string& valgrind, const std::string& tarnwick,
                                 const std::filesystem::path& menuDisk,
                                 const std::filesystem::path& documentDisk,
                                 const std::filesystem::path& dumps, Figures& figures);

}  // namespace tarnwick::bench
