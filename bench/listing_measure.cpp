// Measures the real program's file reader listing large directories in an
// 80 x 25 pseudo-terminal, beside `ls -f` on the same directories, and prints
// the table of medians. The directories are made once in a temporary
// directory (TMPDIR chooses where) and removed at the end.
//
//   listing_measure TARNWICK LS [--runs N]
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "listings.h"
#include "support/temp_directory.h"

namespace {

using namespace tarnwick::bench;

constexpr const char* kUsage = "usage: listing_measure TARNWICK LS [--runs N]\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && !(argc == 5 && std::string(argv[3]) == "--runs")) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::string tarnwick = argv[1];
  const std::string ls = argv[2];
  const int runs = argc == 5 ? std::max(1, std::atoi(argv[4])) : 5;
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  try {
    const tarnwick::testing::TempDirectory scratch("tarnwick-listings");
    ListingFigures figures;
    for (const int entries : kListingSizes) {
      std::fprintf(stderr, "making a directory of %d entries\n", entries);
      const auto disk = makeListingDisk(scratch.path(std::to_string(entries)), entries);
      for (int run = 1; run <= runs; ++run) {
        std::fprintf(stderr, "listing %d entries, run %d of %d\n", entries, run, runs);
        measureListing(tarnwick, ls, disk, entries, figures);
      }
      std::filesystem::remove_all(disk);
    }
    std::printf(
        "\nListings of large directories at the file reader (medians of %d runs, the directory "
        "in the host's cache).\n\n",
        runs);
    printListingTable(figures, stdout);
    std::printf(
        "\nHalf of the entries are valid 8.3 names (E0000002.TXT), half long names that all "
        "share one 6-character basis (\"Listing entry 0000001.text\", LISTIN~1.TEX and on).\n"
        "The shell's time runs from the ENTER of the drive letter to the title prompt; CPU is "
        "the scheduler's time of the shell meanwhile (/proc/PID/schedstat). `ls -f` lists "
        "the same directory unsorted to /dev/null, from its start to its end; its peak is its "
        "maximum resident size.\n");
  } catch (const std::exception& error) {
    std::fprintf(stderr, "listing_measure: %s\n", error.what());
    return 1;
  }
  return 0;
}
