// Benchmarks of the document viewer on generated documents: the time from
// ENTER on READ ME! to the first page, and the peak memory of the process, for
// 1 KiB, 100 MiB and 1 GiB of CR LF lines, and for 200 MiB with no line end,
// which must end at the file reader's drive prompt as an "Out of memory"
// failure in less than 24 MiB; and the time to the end wait of a document of
// 2 GiB of zeros (a sparse file), which shows no line. Each run is a child process of its own, so
// that its peak memory (ru_maxrss) is its own. The documents are written to a
// temporary directory and removed afterwards. Not run by the tests:
// build/bench/viewer_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/failure.h"
#include "console/console.h"
#include "dos/dos.h"
#include "shell/run_loop.h"
#include "shell/viewer.h"
#include "support/scripted_terminal.h"
#include "support/temp_directory.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::uint64_t kKiB = 1024;
constexpr std::uint64_t kMiB = kKiB * kKiB;
constexpr double kPeakLimitMiB = 24;
constexpr const char* kDocumentName = "Tarnwick.txt";
constexpr const char* kDrivePrompt = "Type in letter of disk drive or Q to Quit to menu. ? ";

// A disk of its own in the temporary directory, removed at the end.
class BenchDisk {
 public:
  BenchDisk() { directory_.file("MENUFILE.TXT", "0\r\n"); }

  const fs::path& path() const { return directory_.path(); }

  // Writes the document: bytes of numbered CR LF lines, or of one letter with
  // no line end at all.
  void writeDocument(std::uint64_t bytes, bool lineEnds) const {
    std::ofstream out(path() / kDocumentName, std::ios::binary);
    std::string block;
    std::uint64_t line = 0;
    while (block.size() < kMiB) {
      block += lineEnds ? "Line " + std::to_string(++line) + " of a generated document\r\n"
                        : std::string(64, 'x');
    }
    for (std::uint64_t written = 0; written < bytes; written += block.size()) {
      const std::uint64_t count = std::min<std::uint64_t>(block.size(), bytes - written);
      out.write(block.data(), static_cast<std::streamsize>(count));
    }
  }

 private:
  testing::TempDirectory directory_{"tarnwick-viewer-bench"};
};

// What the document holds.
enum class Content { Lines, OneLongLine, Zeros };

// Writes the document; zeros as a sparse file, which takes no disk space.
void writeContent(const BenchDisk& disk, std::uint64_t bytes, Content content) {
  if (content != Content::Zeros) {
    disk.writeDocument(bytes, content == Content::Lines);
    return;
  }
  std::ofstream(disk.path() / kDocumentName, std::ios::binary).flush();
  fs::resize_file(disk.path() / kDocumentName, bytes);
}

// The scripted terminal of a run: the colour answer, ENTER on Instructions
// and on READ ME!, then the time until the shell next waits for a key.
class FirstPageTerminal : public ScriptedTerminal {
 public:
  FirstPageTerminal() { type({"N", "\r", "\r", "\r"}); }

  std::optional<std::string> takeKey() override {
    std::optional<std::string> key = ScriptedTerminal::takeKey();
    if (key && waitingKeys() == 0)
      opened = Clock::now();
    return key;
  }
  void waitForInput() override {
    if (waitingKeys() == 0) {
      firstWait = Clock::now();
      throw ScriptEnded{};
    }
  }

  Clock::time_point opened;
  Clock::time_point firstWait;
};

// What a child reports back through its pipe.
struct RunReport {
  double secondsToFirstWait = 0;
  bool pageShown = false;    // row 3 holds the document's first line
  bool drivePrompt = false;  // the file reader's drive prompt is up
  bool outOfMemory = false;  // reading the document fails with "Out of memory"
  bool endWait = false;      // the end wait is up, with nothing shown of the document
};

bool readingFailsWithOutOfMemory(Dos& dos) {
  try {
    const FileHandle handle = dos.openText(kDocumentName);
    std::size_t budget = kMaxChunkBytes;
    for (int line = 1; line <= kChunkLines && !atDocumentEnd(dos.reader(handle)); ++line)
      readDocumentLine(dos.reader(handle), budget);
    dos.closeAll();
  } catch (const Failure& failure) {
    dos.closeAll();
    return failure.message() == failure_text::kOutOfMemory;
  }
  return false;
}

RunReport runShellToFirstPage(const fs::path& disk) {
  Dos dos(Dos::Setup{disk, disk, {}, {}});
  FirstPageTerminal terminal;
  Console console(terminal);
  Shell shell(console, dos);
  shell.interactive = false;
  try {
    runShell(shell);
  } catch (const ScriptEnded&) {
  }
  RunReport report;
  report.secondsToFirstWait =
      std::chrono::duration<double>(terminal.firstWait - terminal.opened).count();
  const Screen& screen = console.screen();
  report.pageShown = screen.rowText(3).substr(2, 7) == "Line 1 ";
  report.drivePrompt = screen.rowText(24).rfind(kDrivePrompt, 0) == 0;
  report.outOfMemory = report.drivePrompt && readingFailsWithOutOfMemory(dos);
  report.endWait = screen.rowText(23).find(shell.state.continueHint) != std::string::npos &&
                   shell.state.lineBuffer.loadedCount == 0;
  return report;
}

// Runs the shell in a child process; its report and its peak memory in MiB.
bool runInChild(const fs::path& disk, RunReport& report, double& peakMiB) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0)
    return false;
  const pid_t child = fork();
  if (child < 0)
    return false;
  if (child == 0) {
    close(pipeEnds[0]);
    const RunReport childReport = runShellToFirstPage(disk);
    const bool sent = write(pipeEnds[1], &childReport, sizeof childReport) == sizeof childReport;
    _exit(sent ? 0 : 1);
  }
  close(pipeEnds[1]);
  const bool received = read(pipeEnds[0], &report, sizeof report) == sizeof report;
  close(pipeEnds[0]);
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child)
    return false;
  peakMiB = static_cast<double>(usage.ru_maxrss) / kKiB;  // ru_maxrss is in KiB
  return received && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Whether the run ended where the document leads: its first page, the drive
// prompt of an "Out of memory" failure within the peak limit, or the end wait
// of a document of zeros; the reason when it did not.
const char* wrongEnding(Content content, const RunReport& report, double peakMiB) {
  switch (content) {
    case Content::Lines:
      return report.pageShown ? nullptr : "the first page was not shown";
    case Content::OneLongLine:
      if (!(report.drivePrompt && report.outOfMemory))
        return "did not end at the drive prompt as an Out of memory failure";
      return peakMiB < kPeakLimitMiB ? nullptr : "peak memory of 24 MiB or more";
    case Content::Zeros:
      return report.endWait ? nullptr : "the end wait was not shown";
  }
  return "unknown content";
}

void runCase(benchmark::State& state, std::uint64_t bytes, Content content) {
  BenchDisk disk;
  writeContent(disk, bytes, content);
  double highestPeakMiB = 0;
  double firstRunMs = -1;
  for (auto _ : state) {
    RunReport report;
    double peakMiB = 0;
    if (!runInChild(disk.path(), report, peakMiB)) {
      state.SkipWithError("the child run failed");
      return;
    }
    if (const char* wrong = wrongEnding(content, report, peakMiB)) {
      state.SkipWithError(wrong);
      return;
    }
    state.SetIterationTime(report.secondsToFirstWait);
    // The first run reads the file into the page cache (for a sparse file,
    // pages of zeros made on the way); the later ones read it from there.
    if (firstRunMs < 0)
      firstRunMs = 1000 * report.secondsToFirstWait;
    highestPeakMiB = std::max(highestPeakMiB, peakMiB);
  }
  state.counters["peak_MiB"] = highestPeakMiB;
  state.counters["document_MiB"] = static_cast<double>(bytes) / kMiB;
  state.counters["first_run_ms"] = firstRunMs;
}

void BM_FirstPage_1KiB(benchmark::State& state) {
  runCase(state, kKiB, Content::Lines);
}
void BM_FirstPage_100MiB(benchmark::State& state) {
  runCase(state, 100 * kMiB, Content::Lines);
}
void BM_FirstPage_1GiB(benchmark::State& state) {
  runCase(state, 1024 * kMiB, Content::Lines);
}
void BM_OutOfMemory_200MiBOneLine(benchmark::State& state) {
  runCase(state, 200 * kMiB, Content::OneLongLine);
}
void BM_EndWait_2GiBOfZeros(benchmark::State& state) {
  runCase(state, 2048 * kMiB, Content::Zeros);
}

BENCHMARK(BM_FirstPage_1KiB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_FirstPage_100MiB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FirstPage_1GiB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OutOfMemory_200MiBOneLine)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_EndWait_2GiBOfZeros)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace tarnwick
