// Key latency in an 80 x 25 pseudo-terminal: the time from a key to the last
// byte of its answer, the median of 50 keys, for the shell's main menu
// (SPACE) beside dialog's and whiptail's menus (DOWN), the shell's viewer
// (SPACE, a page of 14 lines) beside less (SPACE, 24 lines), and the floor,
// `stty raw -echo; cat`, that answers each key with the key itself.
#pragma once

#include <filesystem>
#include <string>

#include "figures.h"

namespace tarnwick::bench {

inline constexpr int kKeysTimed = 50;

// The shell on a disk whose menu file has nine entries: SPACE in the main menu.
void measureShellMenuKeys(const std::string& tarnwick, const std::filesystem::path& disk,
                          Figures& figures);

// The shell on a disk with MENUFILE.TXT "0" and a long document as
// Tarnwick.txt: SPACE in the viewer, one page after another.
void measureShellPageKeys(const std::string& tarnwick, const std::filesystem::path& disk,
                          Figures& figures);

// dialog --menu with ten entries and ESCDELAY=25, the shell's own escape
// delay: DOWN through the entries (UP back to the top is not timed).
void measureDialogMenuKeys(const std::string& dialog, Figures& figures);

// whiptail --menu with ten entries, the same way.
void measureWhiptailMenuKeys(const std::string& whiptail, Figures& figures);

// less on the document: SPACE, one page after another; and its peak memory
// at its first page, beside the shell's in the menu.
void measureLessPageKeys(const std::string& less, const std::filesystem::path& document,
                         Figures& figures);

// The floor, for both rows of key latency.
void measureFloorKeys(Figures& figures);

}  // namespace tarnwick::bench
