// 1 MiB of text pasted into the shell in an 80 x 25 pseudo-terminal: in the
// viewer, in the main menu and at the file reader's drive prompt. The text is
// words and single spaces, with no line end or control character, so that
// only SPACE acts in the viewer and the menus, and at the prompt the line
// fills and every further key beeps. Each paste is measured from its first
// byte typed to the last byte of the answer, and checked against the screen
// its last key leads to; its CPU comes from the scheduler's account.
#pragma once

#include <filesystem>
#include <string>

#include "figures.h"

namespace tarnwick::bench {

inline constexpr std::size_t kPasteBytes = 1 << 20;

// The viewer on a disk whose Tarnwick.txt is long; the menu and the drive
// prompt on one whose menu file has nine entries.
void measureShellPastes(const std::string& tarnwick, const std::filesystem::path& menuDisk,
                        const std::filesystem::path& documentDisk, Figures& figures);

}  // namespace tarnwick::bench
