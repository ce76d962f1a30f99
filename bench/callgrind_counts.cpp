/*
 * Counts the instructions a program spends on typed keys by running it under valgrind and steering
 * the count from outside with callgrind_control. The command line built here is started by the
 * caller in a PtySession; the measurement then zeroes the count, types the keys, asks for a dump
 * and reads the total from a file named after the process id. The session measured must therefore
 * come from the same object that measures it, since the dumps directory and TMPDIR have to match.
 */
#include "callgrind_counts.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "screen_checks.h"
#include "shell_walks.h"

namespace tarnwick::bench {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The directory valgrind and callgrind_control meet in (through vgdb's
// pipes there), as TMPDIR in their environments.
std::string meetingPlace(const fs::path& dumps) {
  return "TMPDIR=" + dumps.string();
}

// The "summary:" count of a callgrind dump once it is written; 0 when it
// never is.
double dumpedInstructions(const fs::path& dump) {
  // A hundred looks 50 ms apart give the dump about five seconds. The file is opened afresh each
  // time, so one that is missing or still lacks its summary line is simply looked at again.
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

}  // namespace

Callgrind::Callgrind(std::string valgrind, fs::path dumps)
    : valgrind_(std::move(valgrind)), dumps_(std::move(dumps)) {
  fs::create_directories(dumps_);
  // The tool beside valgrind is preferred: /usr/bin/valgrind leads to /usr/bin/callgrind_control.
  // Otherwise the bare name is left for posix_spawnp to find in PATH.
  control_ = fs::path(valgrind_).parent_path() / "callgrind_control";
  if (!fs::exists(control_))
    control_ = "callgrind_control";
}

pty::PtyProgram Callgrind::running(const std::string& program, const fs::path& directory) const {
  pty::PtyProgram run = programIn(valgrind_, directory);
  run.environment.push_back(meetingPlace(dumps_));
  // The options must stand before the program, as valgrind passes on whatever follows it. Valgrind
  // replaces %p with the process id, which is how the dump is found later.
  run.argv.insert(
      run.argv.end(),
      {"--tool=callgrind", "--callgrind-out-file=" + (dumps_ / "callgrind.%p").string(), program});
  return run;
}

double Callgrind::instructionsPerSpace(pty::PtySession& session, int spaces) const {
  session.settle(kSettled);
  require(control("--zero", session.pid()), session, "callgrind's count zeroed");
  for (int press = 0; press < spaces; ++press) {
    // Taken before the key is sent, so that output from earlier keys is not mistaken for its
    // answer.
    const std::size_t bytes = session.output().size();
    session.send(" ");
    waitForAnswerAndSleep(session, bytes);
  }
  require(control("--dump", session.pid()), session, "callgrind's dump");
  // Callgrind numbers the dumps of a process from 1, so this names the first one: a session serves
  // for one measurement only.
  const double instructions =
      dumpedInstructions(dumps_ / ("callgrind." + std::to_string(session.pid()) + ".1"));
  require(instructions > 0, session, "callgrind's dump written");
  return instructions / spaces;
}

// Runs callgrind_control with this option for the process; true when it
// said it did.
bool Callgrind::control(const std::string& option, pid_t pid) const {
  const std::string pidText = std::to_string(pid);
  std::vector<char*> argv{const_cast<char*>(control_.c_str()), const_cast<char*>(option.c_str()),
                          const_cast<char*>(pidText.c_str()), nullptr};
  std::vector<std::string> environment{meetingPlace(dumps_)};
  for (char** variable = environ; *variable != nullptr; ++variable) {
    if (!std::string_view(*variable).starts_with("TMPDIR="))
      environment.emplace_back(*variable);
  }
  // Pointers are taken only once the vector of strings is complete, because its growth could move
  // the strings.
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
  // The child is waited for only if it was started; death by a signal or a non-zero exit status
  // both give false.
  return spawned == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

}  // namespace tarnwick::bench
