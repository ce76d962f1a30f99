// The comparison table of a benchmark: one row per measure, the medians of
// the shell, dialog and less side by side, the shell's ratio to the program
// it is compared with, and the target the shell is held to.
#pragma once

#include <cstdio>

#include "figures.h"

namespace tarnwick::bench {

// Prints the table in Markdown, its columns aligned for reading as text.
void printResultTable(const Figures& figures, std::FILE* out);

// The long reads of 2 GiB of zeros, a table of the shell's figures alone.
void printLongReadTable(const Figures& figures, std::FILE* out);

// Bursts of SPACEs and pastes, a table of the shell's figures alone.
void printTypedAheadTable(const Figures& figures, std::FILE* out);

}  // namespace tarnwick::bench
