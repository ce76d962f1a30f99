/*
 * Reads single figures from a process's /proc files, each call opening the file afresh, so callers
 * obtain usage over an interval by subtracting two readings. A file that cannot be read yields an
 * empty text, which the functions turn into 0 or false instead of an error.
 */
#include "proc_stats.h"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

namespace tarnwick::bench {

namespace {

std::string procFile(pid_t pid, const char* name) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/" + name);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The figure of a "Name:  1234 kB" line of /proc/PID/status.
double statusKiB(pid_t pid, std::string_view name) {
  std::istringstream lines(procFile(pid, "status"));
  for (std::string line; std::getline(lines, line);) {
    // The colon must follow at once, so that a longer name with the same beginning does not match.
    // stod skips the blanks and stops before "kB".
    if (line.starts_with(name) && line.size() > name.size() && line[name.size()] == ':')
      return std::stod(line.substr(name.size() + 1));
  }
  return 0;
}

}  // namespace

double cpuSeconds(pid_t pid) {
  const std::string content = procFile(pid, "stat");
  // The fields are counted from 1; the command name (field 2) stands in
  // parentheses and may hold spaces, so counting starts after it.
  const std::size_t nameEnd = content.rfind(')');
  if (nameEnd == std::string::npos)
    return 0;
  // In "42 (a b) S 1", the first word after the parenthesis is S, field 3, which is where the loop
  // starts counting.
  std::istringstream fields(content.substr(nameEnd + 1));
  constexpr int kUserTime = 14;
  constexpr int kSystemTime = 15;
  std::string field;
  double ticks = 0;
  for (int number = 3; number <= kSystemTime && fields >> field; ++number) {
    if (number == kUserTime || number == kSystemTime)
      ticks += std::stod(field);
  }
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double scheduledCpuMicroseconds(pid_t pid) {
  std::istringstream fields(procFile(pid, "schedstat"));
  // The first number in schedstat is the time on the CPU in nanoseconds; it stays 0 if the file is
  // empty.
  double nanoseconds = 0;
  fields >> nanoseconds;
  return nanoseconds / 1000;
}

bool sleeping(pid_t pid) {
  const std::string content = procFile(pid, "stat");
  const std::size_t nameEnd = content.rfind(')');
  // The state letter stands two characters after the parenthesis, behind one space.
  return nameEnd != std::string::npos && nameEnd + 2 < content.size() &&
         content[nameEnd + 2] == 'S';
}

double peakMemoryKiB(pid_t pid) {
  return statusKiB(pid, "VmHWM");
}

double anonymousMemoryKiB(pid_t pid) {
  return statusKiB(pid, "RssAnon");
}

}  // namespace tarnwick::bench
