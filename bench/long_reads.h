// Long reads of the real program in an 80 x 25 pseudo-terminal: a menu file
// and a document of 2 GiB of zero bytes (sparse files), with and without the
// line-end hint's reading, measured for the time the read takes, its CPU
// time, the peak memory, and how soon a SIGTERM sent in the middle of the
// read ends the program.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "figures.h"

namespace tarnwick::bench {

inline constexpr std::uint64_t kZeroRunBytes = std::uint64_t{2} << 30;

// Which measures one long read feeds.
struct LongReadMeasures {
  Measure time;
  Measure cpu;
  Measure peak;
  Measure sigterm;
};

// A menu file of 2 GiB of zeros with these bytes ahead of them.
struct ZeroMenuFile {
  const char* directory;
  std::string before;
  bool hint;  // the ending's message carries the line-end hint
  LongReadMeasures measures;
};

// The menu files measured: zeros alone; LF-only lines ahead of them, whose
// failure carries the hint; a Ctrl-Z ahead of them, so that the menu's reading
// stops at once and the hint reads the rest.
std::vector<ZeroMenuFile> zeroMenuFiles();

// Makes a disk directory for each menu file and one with a 2 GiB document of
// zeros behind an empty menu; returns their paths, the document's last.
std::vector<std::filesystem::path> makeZeroDisks(const std::filesystem::path& where,
                                                 const std::vector<ZeroMenuFile>& menus);

// The shell reading the menu file to its failure: from the end of the title
// pause to the failure message, its CPU time and peak memory then; in a
// second run, the time from a SIGTERM sent in the middle of the read to the
// program's end.
void measureZeroMenuFile(const std::string& tarnwick, const std::filesystem::path& disk,
                         const ZeroMenuFile& menu, Figures& figures);

// The shell reading the 2 GiB document of zeros: from ENTER on READ ME! to
// the end wait (the document shows no line), its CPU time and peak memory;
// then, opened again, the time from a SIGTERM in the middle of the read to
// the program's end.
void measureZeroDocument(const std::string& tarnwick, const std::filesystem::path& disk,
                         Figures& figures);

}  // namespace tarnwick::bench
