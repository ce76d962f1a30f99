#include "key_cpu.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string_view>
#include <thread>
#include <vector>

#include "callgrind_counts.h"
#include "proc_stats.h"
#include "pty_session.h"
#include "screen_checks.h"
#include "shell_walks.h"

namespace tarnwick::bench {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using pty::PtySession;

// A burst is over once every key is written and nothing has come for this
// long: longer than the most the shell works through waiting keys unshown.
constexpr auto kBurstOver = 200ms;

// The CPU per key of keys typed one at a time, in microseconds.
double cpuPerIsolatedKey(PtySession& session, std::string_view key) {
  session.settle(kSettled);
  const double before = scheduledCpuMicroseconds(session.pid());
  for (int press = 0; press < kIsolatedKeys; ++press) {
    const std::size_t bytes = session.output().size();
    session.send(key);
    waitForAnswerAndSleep(session, bytes);
    // Keys typed by hand find the program asleep for a while, its caches
    // colder and its core perhaps idle: what a wake-up costs counts too.
    std::this_thread::sleep_for(kPauseBetweenKeys);
  }
  return (scheduledCpuMicroseconds(session.pid()) - before) / kIsolatedKeys;
}

// The CPU per key of this many SPACEs written at once, in microseconds.
double cpuPerBurstKey(PtySession& session, int keys) {
  session.settle(kSettled);
  const double before = scheduledCpuMicroseconds(session.pid());
  session.answerTo(std::string(static_cast<std::size_t>(keys), ' '), kBurstOver);
  require(session.waitForInputTaken(), session, "the burst taken");
  return (scheduledCpuMicroseconds(session.pid()) - before) / keys;
}

}  // namespace

void measureShellKeyInstructions(const std::string& valgrind, const std::string& tarnwick,
                                 const fs::path& menuDisk, const fs::path& documentDisk,
                                 const fs::path& dumps, Figures& figures) {
  const Callgrind callgrind(valgrind, dumps);
  {
    PtySession session(callgrind.running(tarnwick, menuDisk));
    walkToMainMenu(session);
    figures.add(Measure::MenuKeyInstructions, Program::Tarnwick,
                callgrind.instructionsPerSpace(session, kCountedKeys));
  }
  PtySession session(callgrind.running(tarnwick, documentDisk));
  walkToMainMenu(session);
  walkToFirstPage(session);
  figures.add(Measure::PageKeyInstructions, Program::Tarnwick,
              callgrind.instructionsPerSpace(session, kCountedPages));
}

void measureShellKeyCpu(const std::string& tarnwick, const fs::path& menuDisk,
                        const fs::path& documentDisk, Figures& figures) {
  {
    PtySession session(programIn(tarnwick, menuDisk));
    walkToMainMenu(session);
    figures.add(Measure::MenuKeyCpuUs, Program::Tarnwick, cpuPerIsolatedKey(session, " "));
    figures.add(Measure::MenuBurstCpuUs, Program::Tarnwick,
                cpuPerBurstKey(session, kMenuBurstKeys));
    // Ten entries: the highlight ends where the number of SPACEs puts it.
    const int row = 10 + (kIsolatedKeys + kMenuBurstKeys) % 10;
    require(session.waitUntil([&] { return session.cursorRow() == row; }), session,
            "the highlight on the entry the SPACEs lead to");
  }
  PtySession session(programIn(tarnwick, documentDisk));
  walkToMainMenu(session);
  walkToFirstPage(session);
  figures.add(Measure::PageKeyCpuUs, Program::Tarnwick, cpuPerIsolatedKey(session, " "));
  figures.add(Measure::PageBurstCpuUs, Program::Tarnwick, cpuPerBurstKey(session, kPageBurstKeys));
}

void measureLessKeyCpu(const std::string& less, const fs::path& document, Figures& figures) {
  pty::PtyProgram program = programIn(less, document.parent_path());
  program.argv.push_back(document.string());
  program.environment.push_back("LESSHISTFILE=-");  // leaves no history file behind
  PtySession session(program);
  require(session.waitUntil([&] { return session.text(24, 1, 8) == "Line 24 "; }), session,
          "less's first page");
  const double perPage = cpuPerIsolatedKey(session, " ");
  figures.add(Measure::PageKeyCpuUs, Program::Less, perPage);
  figures.add(Measure::MenuKeyCpuUs, Program::Less, perPage);
}

void measureFloorKeyCpu(Figures& figures) {
  PtySession session(rawCatProgram());
  require(waitForRawMode(session), session, "cat in raw mode");
  const double perKey = cpuPerIsolatedKey(session, "x");
  figures.add(Measure::MenuKeyCpuUs, Program::Floor, perKey);
  figures.add(Measure::PageKeyCpuUs, Program::Floor, perKey);
}

}  // namespace tarnwick::bench
