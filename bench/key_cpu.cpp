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

#include "proc_stats.h"
#include "pty_session.h"
#include "screen_checks.h"
#include "shell_walks.h"

namespace tarnwick::bench {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using pty::PtySession;

constexpr auto kSettled = 300ms;
// A burst is over once every key is written and nothing has come for this
// long: longer than the most the shell works through waiting keys unshown.
constexpr auto kBurstOver = 200ms;

// Waits until the program has answered the key typed after `before` bytes
// of output and sleeps again, reading its output meanwhile.
void waitForAnswerAndSleep(PtySession& session, std::size_t before) {
  const Clock::time_point end = Clock::now() + pty::kPatience;
  while (Clock::now() < end) {
    session.settle(0ms);
    if (session.output().size() > before && sleeping(session.pid()))
      return;
  }
  require(false, session, "the answer to a key and the program asleep again");
}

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

// The directory valgrind and callgrind_control meet in (through vgdb's
// pipes there), as TMPDIR in their environments.
std::string meetingPlace(const fs::path& dumps) {
  return "TMPDIR=" + dumps.string();
}

// Runs callgrind_control with this option for the process; true when it
// said it did.
bool controlCallgrind(const fs::path& control, const std::string& option, pid_t pid,
                      const fs::path& dumps) {
  const std::string pidText = std::to_string(pid);
  std::vector<char*> argv{const_cast<char*>(control.c_str()), const_cast<char*>(option.c_str()),
                          const_cast<char*>(pidText.c_str()), nullptr};
  std::vector<std::string> environment{meetingPlace(dumps)};
  for (char** variable = environ; *variable != nullptr; ++variable) {
    if (!std::string_view(*variable).starts_with("TMPDIR="))
      environment.emplace_back(*variable);
  }
  std::vector<char*> envp;
  for (std::string& variable : environment)
    envp.push_back(variable.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = -1;
  const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  return spawned == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

// The "summary:" count of a callgrind dump once it is written; 0 when it
// never is.
double dumpedInstructions(const fs::path& dump) {
  for (int look = 0; look < 100; ++look) {
    std::ifstream file(dump);
    for (std::string line; std::getline(file, line);) {
      if (line.starts_with("summary: "))
        return std::stod(line.substr(9));
    }
    std::this_thread::sleep_for(50ms);
  }
  return 0;
}

// Instructions per SPACE of kCountedKeys typed one at a time, the session
// waiting at the screen where they are typed.
double instructionsPerKey(PtySession& session, const fs::path& control, const fs::path& dumps) {
  session.settle(kSettled);
  require(controlCallgrind(control, "--zero", session.pid(), dumps), session,
          "callgrind's count zeroed");
  for (int press = 0; press < kCountedKeys; ++press) {
    const std::size_t bytes = session.output().size();
    session.send(" ");
    waitForAnswerAndSleep(session, bytes);
  }
  require(controlCallgrind(control, "--dump", session.pid(), dumps), session, "callgrind's dump");
  const double instructions =
      dumpedInstructions(dumps / ("callgrind." + std::to_string(session.pid()) + ".1"));
  require(instructions > 0, session, "callgrind's dump written");
  return instructions / kCountedKeys;
}

pty::PtyProgram underCallgrind(const std::string& valgrind, const std::string& tarnwick,
                               const fs::path& disk, const fs::path& dumps) {
  pty::PtyProgram program = programIn(valgrind, disk);
  program.environment.push_back(meetingPlace(dumps));
  program.argv.insert(
      program.argv.end(),
      {"--tool=callgrind", "--callgrind-out-file=" + (dumps / "callgrind.%p").string(), tarnwick});
  return program;
}

}  // namespace

void measureShellKeyInstructions(const std::string& valgrind, const std::string& tarnwick,
                                 const fs::path& menuDisk, const fs::path& documentDisk,
                                 const fs::path& dumps, Figures& figures) {
  fs::create_directories(dumps);
  fs::path control = fs::path(valgrind).parent_path() / "callgrind_control";
  if (!fs::exists(control))
    control = "callgrind_control";
  {
    PtySession session(underCallgrind(valgrind, tarnwick, menuDisk, dumps));
    walkToMainMenu(session);
    figures.add(Measure::MenuKeyInstructions, Program::Tarnwick,
                instructionsPerKey(session, control, dumps));
  }
  PtySession session(underCallgrind(valgrind, tarnwick, documentDisk, dumps));
  walkToMainMenu(session);
  walkToFirstPage(session);
  figures.add(Measure::PageKeyInstructions, Program::Tarnwick,
              instructionsPerKey(session, control, dumps));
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
