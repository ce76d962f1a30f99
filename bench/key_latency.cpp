/*
 * Times single keys typed into programs in a pseudo-terminal, from the key to the first and last
 * byte of the answer. Each measurement starts its own session, waits for a screen or terminal
 * state that shows the program is ready, and passes the session to one shared timing loop; the
 * medians of what that returns go into the figures. A wait that fails or a key without an answer
 * throws, so key figures are added only from runs in which every timed key was answered.
 */
#include "key_latency.h"

#include <functional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "proc_stats.h"
#include "pty_session.h"
#include "screen_checks.h"
#include "shell_walks.h"

namespace tarnwick::bench {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using pty::PtyProgram;
using pty::PtySession;

// Long enough for every program's answer to be over, short enough for 50
// keys: the answers take well under a millisecond.
constexpr auto kAnswerOver = 30ms;
// Quiet time asked for before the first key, so that late start-up output is not counted as its
// answer.
constexpr auto kStartSettled = 300ms;
constexpr int kMenuEntries = 10;
// Cursor keys in the form xterm sends in application mode, ESC O and a letter, rather than ESC [.
constexpr const char* kDown = "\x1bOB";
constexpr const char* kUp = "\x1bOA";

void require(bool condition, const std::string& what) {
  if (!condition)
    throw std::runtime_error("key latency: gave up waiting for " + what);
}

// A floating-point duration keeps the fraction: 1,500,000 ns becomes 1.5, where whole milliseconds
// would give 1.
double milliseconds(std::chrono::nanoseconds span) {
  return std::chrono::duration<double, std::milli>(span).count();
}

// Times kKeysTimed keys; before each, untimed, whatever brings the program
// back to where the next key can be timed. A key with no answer is not
// counted and ends the run's figures.
struct TimedKeys {
  // The three vectors run in parallel, with one entry per timed key in the order typed.
  std::vector<double> latencies;
  std::vector<double> firstBytes;
  std::vector<double> bytes;
};

TimedKeys timeKeys(PtySession& session, std::string_view key,
                   const std::function<void(int)>& beforeKey = {}) {
  TimedKeys timed;
  session.settle(kStartSettled);
  for (int press = 0; press < kKeysTimed; ++press) {
    // An empty std::function tests as false, so callers that need no preparation leave it out.
    if (beforeKey)
      beforeKey(press);
    const PtySession::Answer answer = session.answerTo(key, kAnswerOver);
    require(answer.bytes > 0, "an answer to a key");
    timed.latencies.push_back(milliseconds(answer.latency));
    timed.firstBytes.push_back(milliseconds(answer.firstByte));
    timed.bytes.push_back(static_cast<double>(answer.bytes));
  }
  return timed;
}

// A menu of ten entries that DOWN walks through: at the last entry the keys
// go UP to the first, untimed, so that every timed DOWN moves the highlight.
void timeMenuDowns(PtySession& session, Program program, Figures& figures) {
  const TimedKeys timed = timeKeys(session, kDown, [&](int press) {
    // Nine DOWNs lead from entry 1 to entry 10, so the way back comes before presses 9, 18, 27 and
    // so on. Press 0 is left out because the highlight still stands on the first entry.
    if (press > 0 && press % (kMenuEntries - 1) == 0) {
      // Nine UPs, each with its answer waited for and dropped, so that none of their output runs
      // into the next timed DOWN.
      for (int up = 1; up < kMenuEntries; ++up)
        session.answerTo(kUp, kAnswerOver);
    }
  });
  figures.add(Measure::MenuKeyLatencyMs, program, median(timed.latencies));
  figures.add(Measure::MenuKeyFirstByteMs, program, median(timed.firstBytes));
}

PtyProgram menuProgram(const std::string& path, const std::vector<std::string>& options) {
  PtyProgram program = programIn(path, {});
  program.argv.insert(program.argv.end(), options.begin(), options.end());
  // The numbers are height, width and visible entries: with room for all ten, no DOWN scrolls the
  // list. A tag and a text for each entry must follow them.
  program.argv.insert(program.argv.end(), {"--menu", "Pick one", "20", "60", "10"});
  for (int entry = 1; entry <= kMenuEntries; ++entry) {
    program.argv.push_back(std::to_string(entry));
    program.argv.push_back("Entry " + std::to_string(entry));
  }
  return program;
}

}  // namespace

void measureShellMenuKeys(const std::string& tarnwick, const fs::path& disk, Figures& figures) {
  PtySession session(programIn(tarnwick, disk));
  walkToMainMenu(session);
  // No way back is needed here, as SPACE on the last entry goes round to the first.
  const TimedKeys timed = timeKeys(session, " ");
  figures.add(Measure::MenuKeyLatencyMs, Program::Tarnwick, median(timed.latencies));
  figures.add(Measure::MenuKeyFirstByteMs, Program::Tarnwick, median(timed.firstBytes));
}

void measureShellPageKeys(const std::string& tarnwick, const fs::path& disk, Figures& figures) {
  PtySession session(programIn(tarnwick, disk));
  walkToMainMenu(session);
  walkToFirstPage(session);
  const TimedKeys timed = timeKeys(session, " ");
  figures.add(Measure::PageKeyLatencyMs, Program::Tarnwick, median(timed.latencies));
  figures.add(Measure::PageKeyFirstByteMs, Program::Tarnwick, median(timed.firstBytes));
  figures.add(Measure::PageKeyBytes, Program::Tarnwick, median(timed.bytes));
}

void measureDialogMenuKeys(const std::string& dialog, Figures& figures) {
  PtyProgram program = menuProgram(dialog, {});
  // Milliseconds ncurses waits after an ESC byte for the rest of a key sequence; the timed keys
  // begin with that byte.
  program.environment.push_back("ESCDELAY=25");
  PtySession session(program);
  // The last entry on the screen means the list has been drawn down to its end.
  require(session.waitUntil([&] { return screenShows(session, "Entry 10"); }), "dialog's menu");
  timeMenuDowns(session, Program::Dialog, figures);
}

void measureWhiptailMenuKeys(const std::string& whiptail, Figures& figures) {
  PtySession session(menuProgram(whiptail, {}));
  require(session.waitUntil([&] { return screenShows(session, "Entry 10"); }), "whiptail's menu");
  timeMenuDowns(session, Program::Whiptail, figures);
}

void measureLessPageKeys(const std::string& less, const fs::path& document, Figures& figures) {
  PtyProgram program = programIn(less, document.parent_path());
  program.argv.push_back(document.string());
  program.environment.push_back("LESSHISTFILE=-");  // leaves no history file behind
  PtySession session(program);
  // The space after the number keeps a longer one, such as 240, from matching.
  require(session.waitUntil([&] { return session.text(24, 1, 8) == "Line 24 "; }),
          "less's first page");
  session.settle(kStartSettled);
  // Read before any paging, because the peak never falls and would otherwise take in the later
  // pages.
  figures.add(Measure::MenuPeakKiB, Program::Less, peakMemoryKiB(session.pid()));
  const TimedKeys timed = timeKeys(session, " ");
  figures.add(Measure::PageKeyLatencyMs, Program::Less, median(timed.latencies));
  figures.add(Measure::PageKeyFirstByteMs, Program::Less, median(timed.firstBytes));
  figures.add(Measure::PageKeyBytes, Program::Less, median(timed.bytes));
}

void measureFloorKeys(Figures& figures) {
  PtySession session(rawCatProgram());
  // Before raw mode the terminal itself echoes a key and holds it back from cat until a line end,
  // so the time would not be that of cat's answer.
  require(waitForRawMode(session), "cat in raw mode");
  const TimedKeys timed = timeKeys(session, "x");
  // The floor has neither menu nor pages, so the same median stands beside both kinds of key.
  for (const Measure measure : {Measure::MenuKeyLatencyMs, Measure::PageKeyLatencyMs})
    figures.add(measure, Program::Floor, median(timed.latencies));
  for (const Measure measure : {Measure::MenuKeyFirstByteMs, Measure::PageKeyFirstByteMs})
    figures.add(measure, Program::Floor, median(timed.firstBytes));
}

}  // namespace tarnwick::bench
