/*
 * Drives the shell, dialog and less through pseudo-terminals and records start-up time, bytes
 * sent, idle CPU, memory and time to exit. The pattern is the same throughout: note the clock or
 * the output size, send a key, wait for a condition on the screen, then take the difference.
 * Settling separates the steps, so that late output of one is not charged to the next. The figures
 * that need a live process are taken before the key that ends it.
 */
#include "program_runs.h"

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
using Clock = std::chrono::steady_clock;

constexpr std::string_view kFirstLine = "Line 1 of a generated document";
constexpr auto kQuiet = 300ms;
constexpr auto kPatience = 30s;   // the first page of a large document may be slow
constexpr int kMenuEntries = 10;  // the built-in one and nine from the menu file

bool cursorAt(const PtySession& session, int row, int column) {
  return session.cursorRow() == row && session.cursorColumn() == column;
}

std::size_t bytesSoFar(const PtySession& session) {
  return session.output().size();
}

// The bytes the program sends in answer to a key: until the condition holds
// and then the program has gone quiet.
double bytesForKey(PtySession& session, std::string_view key, const std::function<bool()>& shown,
                   const std::string& what) {
  // The session's output only grows here, so the difference of two sizes is what arrived in
  // between. Output still under way from an earlier key would be counted too, so callers let the
  // program go quiet first.
  const std::size_t before = bytesSoFar(session);
  session.send(key);
  require(session.waitUntil(shown), session, what);
  // The condition can hold while part of the answer is still on its way; settling collects the
  // remainder before the count.
  session.settle(100ms);
  return static_cast<double>(bytesSoFar(session) - before);
}

// The CPU the program uses over this long with no key, as a percentage of
// one core. Output, if any, is read meanwhile.
double idleCpuPercent(PtySession& session, std::chrono::seconds idle) {
  const double cpuBefore = cpuSeconds(session.pid());
  const Clock::time_point start = Clock::now();
  // The condition is only a clock, which lets the session go on reading output while time passes.
  // The limit is one second longer so that the condition, not the limit, ends the wait.
  session.waitUntil([&] { return Clock::now() >= start + idle; }, idle + 1s);
  const double seconds = millisecondsSince(start) / 1000;
  // Divided by the time that really passed, not the time asked for: 0.02 s of CPU in 10 s gives
  // 0.2 percent.
  return 100 * (cpuSeconds(session.pid()) - cpuBefore) / seconds;
}

double millisecondsToExit(PtySession& session, std::string_view key) {
  const Clock::time_point pressed = Clock::now();
  session.send(key);
  require(session.waitForExit(10s).has_value(), session, "the end after the key");
  return millisecondsSince(pressed);
}

// The shell from its start to the full main menu, having answered "Y".
void startShellToMenu(PtySession& session, Clock::time_point started, Figures* figures) {
  // With figures null the same walk is made and nothing is recorded, for callers that need only
  // the menu.
  require(session.waitForText(10, 10, kColourQuestion), session, "the colour question");
  if (figures != nullptr)
    figures->add(Measure::StartToFirstScreen, Program::Tarnwick, millisecondsSince(started));
  session.settle(100ms);
  // Read after the question has settled, so its bytes are left out. If the output stands at 500
  // bytes here, 900 after the title and 2600 after the menu, the first menu took 2100 bytes, of
  // which 1700 came after the title.
  const std::size_t beforeAnswer = bytesSoFar(session);
  const Clock::time_point answered = Clock::now();
  session.send("Y\r");
  require(session.waitForText(10, 32, kTitle), session, "the title");
  session.settle(100ms);
  const std::size_t afterTitle = bytesSoFar(session);
  require(waitForMenu(session, "Instructions"), session, "the main menu");
  if (figures == nullptr)
    return;
  // Recorded before the settling below, whose waiting would otherwise be part of the time.
  figures->add(Measure::AnswerToMenu, Program::Tarnwick, millisecondsSince(answered));
  session.settle(kQuiet);
  figures->add(Measure::FirstMenuBytes, Program::Tarnwick,
               static_cast<double>(bytesSoFar(session) - beforeAnswer));
  figures->add(Measure::MenuAfterTitleBytes, Program::Tarnwick,
               static_cast<double>(bytesSoFar(session) - afterTitle));
}

bool shellFirstPageShown(const PtySession& session) {
  return session.text(3, 3, static_cast<int>(kFirstLine.size())) == kFirstLine &&
         session.text(16, 3, 8) == "Line 14 " && session.text(20, 2, 1) == "╚" &&
         cursorAt(session, 17, 1);
}

// less's first page: 24 lines and the document's name on the prompt line.
bool lessFirstPageShown(const PtySession& session, const fs::path& document) {
  const std::string name = document.string();
  return session.text(1, 1, static_cast<int>(kFirstLine.size())) == kFirstLine &&
         session.text(24, 1, 8) == "Line 24 " &&
         session.text(25, 1, static_cast<int>(name.size())) == name;
}

}  // namespace

void measureShellMenu(const std::string& tarnwick, const fs::path& disk, std::chrono::seconds idle,
                      Figures& figures) {
  // The clock starts before the session is constructed, so the time to the first screen includes
  // starting the process.
  const Clock::time_point started = Clock::now();
  PtySession session(programIn(tarnwick, disk));
  startShellToMenu(session, started, &figures);

  // F1 means nothing in the menu: the screen stays as it is.
  const std::size_t beforeF1 = bytesSoFar(session);
  session.send("\x1bOP");
  session.settle(kQuiet);
  figures.add(Measure::UnchangedRedrawBytes, Program::Tarnwick,
              static_cast<double>(bytesSoFar(session) - beforeF1));

  // SPACE leaves the cursor on the newly highlighted entry's row.
  for (int entry = 2; entry <= kMenuEntries; ++entry) {
    // The first entry is on row 10, so entry 2 gives row 11 and entry 10 gives row 19. Nine moves
    // add nine samples and never wrap round to the top.
    const int row = 9 + entry;
    const double bytes = bytesForKey(
        session, " ", [&] { return session.cursorRow() == row; }, "the highlight to move");
    figures.add(Measure::BytesPerMove, Program::Tarnwick, bytes);
  }

  figures.add(Measure::IdleCpuPercent, Program::Tarnwick, idleCpuPercent(session, idle));
  figures.add(Measure::MenuPeakKiB, Program::Tarnwick, peakMemoryKiB(session.pid()));
  // ESC comes last because it ends the program, and after that there is no process left to read
  // CPU or memory from.
  figures.add(Measure::EscToExit, Program::Tarnwick, millisecondsToExit(session, "\x1b"));
}

void measureShellFirstPage(const std::string& tarnwick, const fs::path& disk, PageMeasures measures,
                           Figures& figures) {
  PtySession session(programIn(tarnwick, disk));
  startShellToMenu(session, Clock::now(), nullptr);
  session.send("\r");  // Instructions
  std::vector<double> openings;
  for (int opening = 1; opening <= kOpeningsPerRun; ++opening) {
    // The fourth entry, on row 13, is checked too, so that the next ENTER is not sent to a menu
    // only partly drawn.
    require(waitForMenu(session, "READ ME!") &&
                session.rowText(13).find("FILE READER") != std::string::npos,
            session, "the document menu");
    session.settle(kQuiet);
    const Clock::time_point pressed = Clock::now();
    session.send("\r");  // READ ME!
    require(session.waitUntil([&] { return shellFirstPageShown(session); }, kPatience), session,
            "the first page");
    openings.push_back(millisecondsSince(pressed));
    session.settle(kQuiet);
    // The last opening is left on the screen, so the memory figures below are taken with the
    // document still open.
    if (opening < kOpeningsPerRun)
      session.send("\x1b");  // back to the document menu
  }
  // A run contributes one sample however often it opens the document. Openings of 40, 12 and 11 ms
  // would count as 12 ms, so one slow opening does not dominate.
  figures.add(measures.time, Program::Tarnwick, median(openings));
  figures.add(measures.peak, Program::Tarnwick, peakMemoryKiB(session.pid()));
  figures.add(measures.anonymous, Program::Tarnwick, anonymousMemoryKiB(session.pid()));
}

void measureDialogMenu(const std::string& dialog, std::chrono::seconds idle, Figures& figures) {
  PtyProgram program = programIn(dialog, {});
  // The three numbers are the box's height and width and the height of its list. Ten list rows
  // show all entries without scrolling, so the appearance of "Entry 10" can stand for the whole
  // menu.
  program.argv.insert(program.argv.end(), {"--menu", "Pick one", "20", "60", "10"});
  for (int entry = 1; entry <= kMenuEntries; ++entry) {
    program.argv.push_back(std::to_string(entry));
    program.argv.push_back("Entry " + std::to_string(entry));
  }
  const Clock::time_point started = Clock::now();
  PtySession session(program);
  require(session.waitUntil([&] { return screenShows(session, "Entry 10"); }), session,
          "dialog's menu");
  figures.add(Measure::StartToFirstScreen, Program::Dialog, millisecondsSince(started));
  session.settle(kQuiet);
  // No baseline is subtracted: everything since the start belongs to the first menu.
  figures.add(Measure::FirstMenuBytes, Program::Dialog, static_cast<double>(bytesSoFar(session)));

  // dialog marks the chosen entry by colour alone; the settled output is all
  // that DOWN sends.
  for (int press = 1; press < kMenuEntries; ++press) {
    // The condition is true at once, so the count rests entirely on the settling inside
    // bytesForKey.
    figures.add(Measure::BytesPerMove, Program::Dialog,
                bytesForKey(
                    session, "\x1bOB", [] { return true; }, "dialog's highlight"));
  }

  figures.add(Measure::IdleCpuPercent, Program::Dialog, idleCpuPercent(session, idle));
  figures.add(Measure::MenuPeakKiB, Program::Dialog, peakMemoryKiB(session.pid()));
  figures.add(Measure::EscToExit, Program::Dialog, millisecondsToExit(session, "\x1b"));
}

void measureLessFirstPage(const std::string& less, const fs::path& document, PageMeasures measures,
                          std::chrono::seconds idle, Figures& figures) {
  PtyProgram program = programIn(less, document.parent_path());
  program.argv.push_back(document.string());
  program.environment.push_back("LESSHISTFILE=-");  // leaves no history file behind
  // less is given the document on its command line, so its time includes the start of the process,
  // while the shell's page time runs from a key in a program already running.
  const Clock::time_point started = Clock::now();
  PtySession session(program);
  require(session.waitUntil([&] { return lessFirstPageShown(session, document); }, kPatience),
          session, "less's first page");
  figures.add(measures.time, Program::Less, millisecondsSince(started));
  figures.add(measures.peak, Program::Less, peakMemoryKiB(session.pid()));
  figures.add(measures.anonymous, Program::Less, anonymousMemoryKiB(session.pid()));
  // An idle time of zero asks for the page figures alone; the idle CPU and exit measures are then
  // skipped and the session simply goes out of scope.
  if (idle.count() == 0)
    return;
  session.settle(kQuiet);
  figures.add(Measure::IdleCpuPercent, Program::Less, idleCpuPercent(session, idle));
  // less is ended with q, and its time is filed under the same measure as the ESC of the other
  // programs.
  figures.add(Measure::EscToExit, Program::Less, millisecondsToExit(session, "q"));
}

}  // namespace tarnwick::bench
