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

#include "callgrind_counts.h"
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
// Seven whole chunks of the viewer's pages, each read of the next chunk
// among them.
inline constexpr int kCountedPages = 7 * kPagesPerChunk;

// The shell run under valgrind's callgrind on the same disks
// (callgrind_counts.h): kCountedKeys SPACEs at the menu, and kCountedPages
// from the first page, typed one at a time.
void measureShellKeyInstructions(const std::string& valgrind, const std::string& tarnwick,
                                 const std::filesystem::path& menuDisk,
                                 const std::filesystem::path& documentDisk,
                                 const std::filesystem::path& dumps, Figures& figures);

}  // namespace tarnwick::bench
