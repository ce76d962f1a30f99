// Listings of large directories: the file reader of the real program in an
// 80 x 25 pseudo-terminal listing a directory of 200,000 and of 1,000,000
// entries, from the drive letter typed to the title prompt, with its CPU
// time and peak memory; `ls -f` lists the same directory beside it. The
// figures have a table of their own.
#pragma once

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tarnwick::bench {

// The sizes of directory measured.
inline constexpr int kListingSizes[] = {200000, 1000000};

// A directory of this many empty files and a MENUFILE.TXT of no entries.
// Every other file has a long name that needs an alias; all of those share
// one 6-character basis, the heaviest case for the aliases (each one's
// number is its rank among all of them), and the others are valid 8.3 names.
std::filesystem::path makeListingDisk(const std::filesystem::path& where, int entries);

enum class ListingMeasure {
  TitlePromptMs,  // the drive letter's ENTER to the title prompt
  CpuMs,          // scheduler time of the shell meanwhile
  PeakKiB,        // VmHWM at the title prompt
  LsMs,           // `ls -f` of the same directory to /dev/null, from its start to its end
  LsPeakKiB,      // its maximum resident memory
};

// Samples per directory size and measure, one per run.
class ListingFigures {
 public:
  void add(int entries, ListingMeasure measure, double value);
  double median(int entries, ListingMeasure measure) const;  // 0 when none

 private:
  std::map<std::pair<int, ListingMeasure>, std::vector<double>> samples_;
};

// One run: the shell started in the disk directory lists drive C (that
// directory) at the file reader; `ls -f` lists it after.
void measureListing(const std::string& tarnwick, const std::string& ls,
                    const std::filesystem::path& disk, int entries, ListingFigures& figures);

// The table of the medians, in Markdown.
void printListingTable(const ListingFigures& figures, std::FILE* out);

}  // namespace tarnwick::bench
