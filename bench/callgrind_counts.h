// Instructions the shell spends on keys, as valgrind's callgrind counts them:
// the program run under `valgrind --tool=callgrind`, its count zeroed once it
// waits at the screen measured, SPACEs typed one at a time (each once the
// last one's whole answer is written and the program sleeps again), and the
// count dumped. What the program does before and after (its start, the walk
// to the screen, its end) is not counted.
#pragma once

#include <filesystem>
#include <string>

#include "pty_session.h"

namespace tarnwick::bench {

// A viewer chunk holds 200 lines: 15 SPACEs page through it, the last of
// them reading the next chunk. Pages are counted over whole chunks, so that
// the chunk reads weigh in the average as often as they come.
inline constexpr int kPagesPerChunk = 15;

class Callgrind {
 public:
  // valgrind's path; dumps: the directory the counts are written to (and
  // valgrind and callgrind_control meet in).
  Callgrind(std::string valgrind, std::filesystem::path dumps);

  // The program at this path under callgrind, in this working directory.
  pty::PtyProgram running(const std::string& program, const std::filesystem::path& directory) const;

  // The instructions per SPACE of this many SPACEs typed one at a time, the
  // session waiting at the screen where they are typed.
  double instructionsPerSpace(pty::PtySession& session, int spaces) const;

 private:
  bool control(const std::string& option, pid_t pid) const;

  std::string valgrind_;
  std::filesystem::path dumps_;
  std::filesystem::path control_;
};

}  // namespace tarnwick::bench
