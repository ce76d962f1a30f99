/*
 * Makes the shell read 2 GiB runs of zeros, as menu files and as a document, and records time, CPU
 * and peak memory at the moment the expected screen appears. Fresh sessions then repeat each read
 * and are sent SIGTERM in its middle, which is recognised by the growth of the process's read
 * counter over a baseline taken beforehand. A signal that comes too late yields no value, and the
 * run is tried again up to a fixed number of times. The disks have to be made first, and each menu
 * file must be measured on its own disk.
 */
#include "long_reads.h"

#include <signal.h>
#include <sys/wait.h>

#include <fstream>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "proc_stats.h"
#include "pty_session.h"
#include "scratch_disk.h"
#include "screen_checks.h"
#include "shell_walks.h"

namespace tarnwick::bench {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using pty::PtySession;
using Clock = std::chrono::steady_clock;

constexpr std::string_view kLineEndHint = "lines that end in LF alone";
constexpr std::string_view kContinueHint = "Use <SPACE BAR> to Continue";
constexpr const char* kDocumentName = "Tarnwick.txt";
// Subtracted from the menu file's time, because the clock there starts when the title appears and
// the read begins only after the pause.
constexpr double kTitlePauseMs = 1000;
// The read has gone this far when the SIGTERM is sent, and is still going.
constexpr std::uint64_t kReadBeforeSignal = std::uint64_t{64} << 20;
constexpr auto kPatience = 60s;  // a 2 GiB read may be slow
constexpr int kSignalAttempts = 5;

// The bytes the process has read so far (rchar of /proc/PID/io).
std::uint64_t bytesRead(pid_t pid) {
  // The file is a list of "name: value" pairs, so two extractions take one line. The counter is
  // cumulative since the process started, which is why callers compare it with an earlier reading;
  // an unreadable file gives 0.
  std::ifstream io("/proc/" + std::to_string(pid) + "/io");
  for (std::string name, value; io >> name >> value;) {
    if (name == "rchar:")
      return std::stoull(value);
  }
  return 0;
}

// Answers the colour question; returns once the title shows.
void answerToTitle(PtySession& session) {
  answerColourQuestion(session);
  require(session.waitForText(10, 32, kTitle), session, "the title");
}

// From the colour question to the document menu, waiting for each screen.
void openDocumentMenu(PtySession& session) {
  answerToTitle(session);
  require(waitForMenu(session, "Instructions"), session, "the main menu");
  session.send("\r");
  require(waitForMenu(session, "READ ME!"), session, "the document menu");
  session.settle(300ms);
}

// Waits until the read is well under way, sends SIGTERM and returns the
// milliseconds to the program's end by it; nothing when the read ended before
// the signal could be sent in its middle.
std::optional<double> sigtermDuringRead(PtySession& session, std::uint64_t readBefore,
                                        std::string_view shownAfterRead) {
  // With 1 MiB read before, the wait ends once the counter reaches 65 MiB. It gives up after
  // kPatience, for instance when the program stopped reading early.
  const bool underWay = session.waitUntil(
      [&] { return bytesRead(session.pid()) >= readBefore + kReadBeforeSignal; }, kPatience);
  // The counter is read again because the program keeps reading after the wait has ended. If it
  // can no longer be read, 0 minus a nonzero baseline wraps to a huge unsigned number, which the
  // next test treats as a finished read.
  const std::uint64_t readAtSignal = bytesRead(session.pid()) - readBefore;
  // A signal sent after the whole run was read, or once the final screen shows, would time an idle
  // program instead of an interrupted read.
  if (!underWay || readAtSignal >= kZeroRunBytes || screenShows(session, shownAfterRead))
    return std::nullopt;
  const Clock::time_point sent = Clock::now();
  session.signal(SIGTERM);
  const std::optional<int> status = session.waitForExit(kPatience);
  require(status.has_value(), session, "the end after SIGTERM");
  const double delay = millisecondsSince(sent);
  // Death by the signal itself is required; a program that caught SIGTERM and exited with a status
  // of its own would fail here.
  require(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM, session, "an end by SIGTERM");
  return delay;
}

// Repeats a SIGTERM run until the signal met the read in its middle.
template <typename Run>
void addSigtermDelay(Measure measure, Figures& figures, Run&& run) {
  // The callable starts a new session on every attempt, since a read that got past its middle
  // cannot be used again. Exactly one sample is added on success.
  for (int attempt = 1; attempt <= kSignalAttempts; ++attempt) {
    if (const std::optional<double> delay = run()) {
      figures.add(measure, Program::Tarnwick, *delay);
      return;
    }
  }
  throw std::runtime_error("the read always ended before the SIGTERM could meet it");
}

}  // namespace

// The directory names must differ, as each becomes a subdirectory of the same parent. The hint
// flag is checked in both directions when the file is measured.
std::vector<ZeroMenuFile> zeroMenuFiles() {
  return {
      {"zero-menu",
       "",
       false,
       {Measure::ZeroMenuMs, Measure::ZeroMenuCpuMs, Measure::ZeroMenuPeakKiB,
        Measure::ZeroMenuSigtermMs}},
      {"lf-menu",
       "2\nFirst\nFIRST.EXE\n",
       true,
       {Measure::LfMenuMs, Measure::LfMenuCpuMs, Measure::LfMenuPeakKiB, Measure::LfMenuSigtermMs}},
      {"ctrl-z-menu",
       "\x1a",
       false,
       {Measure::CtrlZMenuMs, Measure::CtrlZMenuCpuMs, Measure::CtrlZMenuPeakKiB,
        Measure::CtrlZMenuSigtermMs}},
  };
}

// The paths come back in the order of the menus, so a menu and its disk share an index, and the
// document's disk follows at index menus.size().
std::vector<fs::path> makeZeroDisks(const fs::path& where, const std::vector<ZeroMenuFile>& menus) {
  std::vector<fs::path> disks;
  for (const ZeroMenuFile& menu : menus) {
    const fs::path disk = where / menu.directory;
    fs::create_directories(disk);
    writeZeroRun(disk / "MENUFILE.TXT", menu.before, kZeroRunBytes);
    disks.push_back(disk);
  }
  const fs::path document = makeMenuDisk(where / "zero-document", 0);
  writeZeroRun(document / kDocumentName, "", kZeroRunBytes);
  disks.push_back(document);
  return disks;
}

void measureZeroMenuFile(const std::string& tarnwick, const fs::path& disk,
                         const ZeroMenuFile& menu, Figures& figures) {
  const LongReadMeasures& measures = menu.measures;
  {
    PtySession session(programIn(tarnwick, disk));
    answerToTitle(session);
    const Clock::time_point titled = Clock::now();
    // Taken once the title shows, so that the CPU spent on starting up and on the colour question
    // is left out.
    const double cpuBefore = cpuSeconds(session.pid());
    require(session.waitUntil([&] { return screenShows(session, kEndingPrompt); }, kPatience),
            session, "the failure");
    // A prompt that appears 3500 ms after the title is recorded as 2500 ms of reading.
    figures.add(measures.time, Program::Tarnwick, millisecondsSince(titled) - kTitlePauseMs);
    figures.add(measures.cpu, Program::Tarnwick, 1000 * (cpuSeconds(session.pid()) - cpuBefore));
    figures.add(measures.peak, Program::Tarnwick, peakMemoryKiB(session.pid()));
    session.settle(600ms);  // the pause before the key wait
    session.send("k");
    require(session.waitForExit(kPatience).has_value(), session, "the end after the key");
    // The complete output is searched, not the current screen, and only after the exit, when no
    // more of it can come.
    const bool hinted = session.output().find(kLineEndHint) != std::string::npos;
    require(hinted == menu.hint, session, menu.hint ? "the line-end hint" : "no line-end hint");
  }
  addSigtermDelay(measures.sigterm, figures, [&] {
    PtySession session(programIn(tarnwick, disk));
    answerToTitle(session);
    // Start-up reads are already in this baseline, so only what is read after the title counts
    // towards the signal's threshold.
    return sigtermDuringRead(session, bytesRead(session.pid()), kEndingPrompt);
  });
}

void measureZeroDocument(const std::string& tarnwick, const fs::path& disk, Figures& figures) {
  PtySession session(programIn(tarnwick, disk));
  openDocumentMenu(session);
  const double cpuBefore = cpuSeconds(session.pid());
  const Clock::time_point pressed = Clock::now();
  session.send("\r");
  require(session.waitUntil([&] { return screenShows(session, kContinueHint); }, kPatience),
          session, "the end wait");
  // No pause lies between ENTER and the read, so nothing is subtracted here, unlike for the menu
  // files.
  figures.add(Measure::ZeroDocumentMs, Program::Tarnwick, millisecondsSince(pressed));
  figures.add(Measure::ZeroDocumentCpuMs, Program::Tarnwick,
              1000 * (cpuSeconds(session.pid()) - cpuBefore));
  figures.add(Measure::ZeroDocumentPeakKiB, Program::Tarnwick, peakMemoryKiB(session.pid()));

  addSigtermDelay(Measure::ZeroDocumentSigtermMs, figures, [&]() -> std::optional<double> {
    PtySession again(programIn(tarnwick, disk));
    openDocumentMenu(again);
    // The baseline must come before ENTER; taken afterwards, it could already include part of the
    // document and the signal would go out later than intended.
    const std::uint64_t before = bytesRead(again.pid());
    again.send("\r");
    return sigtermDuringRead(again, before, kContinueHint);
  });
}

}  // namespace tarnwick::bench
