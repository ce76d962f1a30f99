// Measures the real program in an 80 x 25 pseudo-terminal and compares it
// with dialog's menu and with less on the same documents, all on this
// machine in the same run: the time to the first screen and to the full menu,
// bytes for the menu and per key, ESC to exit, idle CPU, and the time to the
// first page and the peak memory on a 1 KiB and a 1 GiB document; the
// latency of a key in the menu and in the viewer beside dialog's, whiptail's
// and less's, and beside the floor that `stty raw -echo; cat` sets; and, in a
// table of their own, long reads of 2 GiB of zeros as the menu file and as a
// document; the CPU per key from the scheduler's account, bursts of keys and
// pastes, and, under valgrind, the instructions per key. Every figure is the
// median of several runs (the instruction counts, which hardly vary, come
// from one); the tables go to standard output.
//
//   pty_measure TARNWICK [--runs N] [--idle SECONDS] [--dialog PATH] [--whiptail PATH]
//               [--less PATH] [--valgrind PATH] [--only keys]
// --only keys measures the key latencies alone (the floor, the shell's menu
// and page keys, dialog's, whiptail's and less's), run after run, for work
// on those rows; the table leaves the other rows empty.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "figures.h"
#include "key_cpu.h"
#include "key_latency.h"
#include "long_reads.h"
#include "pastes.h"
#include "program_runs.h"
#include "result_table.h"
#include "scratch_disk.h"
#include "support/temp_directory.h"

namespace {

using namespace tarnwick::bench;
namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: pty_measure TARNWICK [--runs N] [--idle SECONDS] [--dialog PATH] [--whiptail PATH] "
    "[--less PATH] [--valgrind PATH] [--only keys]\n";
constexpr const char* kDocumentName = "Tarnwick.txt";

struct Options {
  std::string tarnwick;
  int runs = 5;
  std::chrono::seconds idle{10};
  std::optional<std::string> dialog;
  std::optional<std::string> whiptail;
  std::optional<std::string> less;
  std::optional<std::string> valgrind;
  bool keysOnly = false;
};

std::optional<Options> parseOptions(int argc, char** argv) {
  if (argc < 2)
    return std::nullopt;
  Options options;
  options.tarnwick = argv[1];
  for (int i = 2; i < argc; i += 2) {
    if (i + 1 >= argc)
      return std::nullopt;
    const std::string option = argv[i];
    const std::string value = argv[i + 1];
    if (option == "--runs") {
      options.runs = std::max(1, std::atoi(value.c_str()));
    } else if (option == "--idle") {
      options.idle = std::chrono::seconds(std::max(1, std::atoi(value.c_str())));
    } else if (option == "--dialog") {
      options.dialog = value;
    } else if (option == "--whiptail") {
      options.whiptail = value;
    } else if (option == "--less") {
      options.less = value;
    } else if (option == "--valgrind") {
      options.valgrind = value;
    } else if (option == "--only" && value == "keys") {
      options.keysOnly = true;
    } else {
      return std::nullopt;
    }
  }
  return options;
}

// The three disks of a run: a menu of nine entries, and a document of each
// size behind an empty menu.
struct Disks {
  fs::path menu;
  fs::path small;
  fs::path large;
};

Disks makeDisks(const fs::path& scratch) {
  Disks disks{makeMenuDisk(scratch / "menu", 9), makeMenuDisk(scratch / "small", 0),
              makeMenuDisk(scratch / "large", 0)};
  writeDocument(disks.small / kDocumentName, kKiB);
  std::fprintf(stderr, "writing the 1 GiB document\n");
  writeDocument(disks.large / kDocumentName, kGiB);
  return disks;
}

// Key latency: every program of the comparison one after another, so that
// they meet the machine in the same state.
void measureKeyLatency(const Options& options, const Disks& disks, Figures& figures) {
  measureFloorKeys(figures);
  measureShellMenuKeys(options.tarnwick, disks.menu, figures);
  measureShellPageKeys(options.tarnwick, disks.large, figures);
  if (options.dialog)
    measureDialogMenuKeys(*options.dialog, figures);
  if (options.whiptail)
    measureWhiptailMenuKeys(*options.whiptail, figures);
  if (options.less)
    measureLessPageKeys(*options.less, disks.large / kDocumentName, figures);
}

void measureOneRun(const Options& options, const Disks& disks, Figures& figures) {
  measureShellMenu(options.tarnwick, disks.menu, options.idle, figures);
  measureShellFirstPage(options.tarnwick, disks.small, kSmallPage, figures);
  measureShellFirstPage(options.tarnwick, disks.large, kLargePage, figures);
  if (options.dialog)
    measureDialogMenu(*options.dialog, options.idle, figures);
  if (options.less) {
    measureLessFirstPage(*options.less, disks.small / kDocumentName, kSmallPage, options.idle,
                         figures);
    measureLessFirstPage(*options.less, disks.large / kDocumentName, kLargePage,
                         std::chrono::seconds(0), figures);
  }
  measureKeyLatency(options, disks, figures);
  measureFloorKeyCpu(figures);
  measureShellKeyCpu(options.tarnwick, disks.menu, disks.large, figures);
  if (options.less)
    measureLessKeyCpu(*options.less, disks.large / kDocumentName, figures);
  measureShellPastes(options.tarnwick, disks.menu, disks.large, figures);
}

// The long reads of 2 GiB of zeros: three menu files and a document.
struct ZeroDisks {
  std::vector<ZeroMenuFile> menus = zeroMenuFiles();
  std::vector<fs::path> disks;  // one per menu file, then the document's
};

ZeroDisks makeZeroDisksIn(const fs::path& scratch) {
  ZeroDisks zero;
  std::fprintf(stderr, "writing the 2 GiB files of zeros (sparse)\n");
  zero.disks = makeZeroDisks(scratch / "zeros", zero.menus);
  return zero;
}

void measureLongReads(const Options& options, const ZeroDisks& zero, Figures& figures) {
  for (std::size_t i = 0; i < zero.menus.size(); ++i)
    measureZeroMenuFile(options.tarnwick, zero.disks[i], zero.menus[i], figures);
  measureZeroDocument(options.tarnwick, zero.disks.back(), figures);
}

void printTypedAhead(const Figures& figures) {
  std::printf(
      "\nThe shell alone: instructions per key in callgrind (%d SPACEs in the menu and %d "
      "pages, seven chunks of 200 lines with their reads, typed one at a time, in one run), "
      "bursts of SPACEs written at once, and 1 MiB of words and single spaces pasted, with no "
      "line end; medians as above.\n\n",
      kCountedKeys, kCountedPages);
  printTypedAheadTable(figures, stdout);
  std::printf(
      "\nCPU is the scheduler's account (/proc/PID/schedstat). A burst or a paste is over once "
      "the last byte is typed and nothing more has come for 200 ms; its time runs from its "
      "first byte typed to the last byte of the answer, and its last screen is checked.\n");
}

void printLongReads(const Figures& figures) {
  std::printf(
      "\nLong reads of 2 GiB of NUL bytes (sparse files, read through the host's page cache); "
      "medians as above.\n\n");
  printLongReadTable(figures, stdout);
  std::printf(
      "\nThe time to a menu file's failure leaves out the title pause of 1 s before the read.\n"
      "CPU time is counted in clock ticks of %.0f ms. SIGTERM is sent once the program has read "
      "%d MiB of the file and is still reading it.\n",
      1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK)), 64);
}

void printHeading(const Options& options) {
  std::printf(
      "Medians of %d runs in an 80 x 25 pseudo-terminal (TERM=xterm-256color, LANG=C.UTF-8); "
      "idle CPU over %lld seconds.\n\n",
      options.runs, static_cast<long long>(options.idle.count()));
}

void printNotes(const Options& options) {
  const double tickPercent =
      100.0 / static_cast<double>(sysconf(_SC_CLK_TCK)) / static_cast<double>(options.idle.count());
  std::printf(
      "\nTarnwick / other divides the shell's figure by that of the program the row names "
      "(dialog, whiptail, less or the floor).\n"
      "The shell's menu has ten entries (nine from MENUFILE.TXT), as has dialog's "
      "(dialog --menu, 20 x 60, list height 10).\n"
      "Idle CPU is counted in clock ticks: one tick over the idle time is %.3f %%.\n"
      "Time to the first page: the shell from ENTER on READ ME! to the frame with its 14 lines "
      "(the median of %d openings in each run); less from its start, the process's start "
      "included, to 24 lines and its prompt. Memory is read right then.\n"
      "Both documents are CR LF lines, written once before the runs and read from the page "
      "cache.\n"
      "Key latency: from typing the key to the last byte of its answer (over once nothing more "
      "comes for 30 ms), the median of %d keys in each run; floor is `stty raw -echo; cat` in "
      "the same pseudo-terminal, answering each key with itself. dialog runs with ESCDELAY=25, "
      "the shell's own escape delay. The viewer's pages are those of the 1 GiB document; less "
      "pages through it too, and its peak memory in the menu row is at its first page.\n"
      "CPU per key: the scheduler's account (/proc/PID/schedstat) over %d keys typed one at a "
      "time, each %lld ms after the program has answered the last and sleeps again; less's page "
      "stands beside both rows, and the floor's key is cat's echo.\n",
      tickPercent, kOpeningsPerRun, kKeysTimed, kIsolatedKeys,
      static_cast<long long>(kPauseBetweenKeys.count()));
  if (!options.dialog)
    std::printf("dialog was not measured: bench/run found no dialog (Debian package dialog).\n");
  if (!options.whiptail)
    std::printf(
        "whiptail was not measured: bench/run found no whiptail (Debian package "
        "whiptail).\n");
  if (!options.less)
    std::printf("less was not measured: bench/run found no less (Debian package less).\n");
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> options = parseOptions(argc, argv);
  if (!options) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  try {
    const tarnwick::testing::TempDirectory scratch("tarnwick-bench");
    const Disks disks = makeDisks(scratch.path());
    if (options->keysOnly) {
      Figures figures;
      for (int run = 1; run <= options->runs; ++run) {
        std::fprintf(stderr, "run %d of %d\n", run, options->runs);
        measureKeyLatency(*options, disks, figures);
      }
      printHeading(*options);
      printResultTable(figures, stdout);
      return 0;
    }
    const ZeroDisks zeroDisks = makeZeroDisksIn(scratch.path());
    Figures figures;
    for (int run = 1; run <= options->runs; ++run) {
      std::fprintf(stderr, "run %d of %d\n", run, options->runs);
      measureOneRun(*options, disks, figures);
      measureLongReads(*options, zeroDisks, figures);
    }
    if (options->valgrind) {
      std::fprintf(stderr, "counting instructions per key under callgrind\n");
      measureShellKeyInstructions(*options->valgrind, options->tarnwick, disks.menu, disks.large,
                                  scratch.path() / "callgrind", figures);
    }
    figures.deriveFirstPageGrowth();
    printHeading(*options);
    printResultTable(figures, stdout);
    printNotes(*options);
    printTypedAhead(figures);
    printLongReads(figures);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "pty_measure: %s\n", error.what());
    return 1;
  }
  return 0;
}
