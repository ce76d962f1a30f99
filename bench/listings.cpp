/*
 * Builds directories with huge numbers of files and times the shell's file reader listing them,
 * with `ls -f` on the same directory for comparison. A run first walks the shell through its menus
 * to the drive prompt, takes a CPU baseline, types the drive letter and waits for the title
 * prompt; `ls` is then spawned directly, with no terminal. Each run adds one sample per measure to
 * ListingFigures, keyed by directory size and measure. The table printer reduces the samples to
 * medians, so it belongs after the last run.
 */
#include "listings.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string_view>

#include "figures.h"
#include "proc_stats.h"
#include "pty_session.h"
#include "scratch_disk.h"
#include "screen_checks.h"
#include "shell_walks.h"

extern char** environ;

namespace tarnwick::bench {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using pty::PtySession;
using Clock = std::chrono::steady_clock;

constexpr auto kPatience = 120s;  // a listing of a million entries before it was made faster

void createEmptyFile(const fs::path& file) {
  // O_EXCL makes a name that already exists an error, so the number of files created is exactly
  // the number of calls that succeeded.
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0)
    throw systemError("create " + file.string());
  close(fd);
}

// "Listing entry 0000001.text" (alias LISTIN~1.TEX and on) for odd numbers,
// "E0000002.TXT" for even ones.
std::string entryName(int number) {
  char name[32];
  if (number % 2 == 1) {
    std::snprintf(name, sizeof name, "Listing entry %07d.text", number);
  } else {
    std::snprintf(name, sizeof name, "E%07d.TXT", number);
  }
  return name;
}

// From the colour question to the file reader's drive prompt.
void openDrivePrompt(PtySession& session) {
  answerColourQuestion(session);
  require(waitForMenu(session, "Instructions"), session, "the main menu");
  session.send("\r");
  require(waitForMenu(session, "READ ME!"), session, "the document menu");
  // The highlight starts on the first entry, so three SPACEs bring it to the fourth before ENTER
  // opens it.
  session.send("   \r");  // FILE READER, the fourth entry
  require(session.waitForText(24, 1, kDrivePrompt), session, "the drive prompt");
  // The prompt's text can be on the screen before the shell has finished its work. Waiting here
  // keeps that remainder out of the CPU baseline taken next.
  require(session.waitForInputTaken(), session, "the wait at the drive prompt");
}

struct ProgramRun {
  double milliseconds = 0;
  double peakKiB = 0;
};

// Runs a program to its end with standard output on /dev/null.
ProgramRun runQuietly(const std::vector<std::string>& argv) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> arguments;
  // The pointers borrow from argv, which outlives the spawn. posix_spawn takes non-const char
  // pointers, hence the cast, and needs the closing null pointer to find the end of the list.
  for (const std::string& argument : argv)
    arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);
  const Clock::time_point started = Clock::now();
  pid_t pid = -1;
  const int error =
      posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, arguments.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    // posix_spawn returns its error number instead of setting errno, so the number is stored there
    // before the exception is built.
    errno = error;
    throw systemError("start " + argv[0]);
  }
  int status = 0;
  rusage usage{};
  // A signal can interrupt the wait, in which case it is simply repeated. wait4 rather than
  // waitpid, because it also hands back the resource usage of this one child.
  while (wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR)
      throw systemError("wait for " + argv[0]);
  }
  // The clock is read before the status is examined, and ru_maxrss is already in KiB on Linux.
  ProgramRun run{millisecondsSince(started), static_cast<double>(usage.ru_maxrss)};
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error(argv[0] + " failed");
  return run;
}

}  // namespace

fs::path makeListingDisk(const fs::path& where, int entries) {
  const fs::path disk = makeMenuDisk(where, 0);
  // Counting starts at 2 because MENUFILE.TXT is itself the first entry. For 200,000 entries this
  // makes 199,999 files: 100,000 even numbers with 8.3 names and 99,999 odd ones, from 3, with
  // long names.
  for (int number = 2; number <= entries; ++number)
    createEmptyFile(disk / entryName(number));
  return disk;
}

void ListingFigures::add(int entries, ListingMeasure measure, double value) {
  samples_[{entries, measure}].push_back(value);
}

double ListingFigures::median(int entries, ListingMeasure measure) const {
  const auto found = samples_.find({entries, measure});
  // The qualification is needed: inside the class, plain median would find this member instead of
  // the free function.
  return found == samples_.end() ? 0 : bench::median(found->second);
}

void measureListing(const std::string& tarnwick, const std::string& ls, const fs::path& disk,
                    int entries, ListingFigures& figures) {
  {
    // The inner block destroys the session before `ls` starts, so the shell's session does not
    // overlap the comparison run.
    PtySession session(programIn(tarnwick, disk));
    openDrivePrompt(session);
    // The CPU baseline is read before the clock starts, which keeps the /proc access out of the
    // measured time.
    const double cpuBefore = scheduledCpuMicroseconds(session.pid());
    const Clock::time_point typed = Clock::now();
    session.send("C\r");
    require(session.waitForText(24, 1, kTitlePrompt, kPatience), session, "the title prompt");
    figures.add(entries, ListingMeasure::TitlePromptMs, millisecondsSince(typed));
    figures.add(entries, ListingMeasure::CpuMs,
                (scheduledCpuMicroseconds(session.pid()) - cpuBefore) / 1000);
    figures.add(entries, ListingMeasure::PeakKiB, peakMemoryKiB(session.pid()));
    require(session.rowText(21).find("Bytes free") != std::string::npos, session,
            "the free-space line above the bars");
  }
  const ProgramRun listed = runQuietly({ls, "-f", disk.string()});
  figures.add(entries, ListingMeasure::LsMs, listed.milliseconds);
  figures.add(entries, ListingMeasure::LsPeakKiB, listed.peakKiB);
}

namespace {

// What the shell is held to for a million entries.
constexpr double kMillionMsTarget = 4000;
constexpr double kMillionPeakKiBTarget = 64 * 1024;

// Only the million-entry row is judged, and a value of 0 means that no sample exists. The limit
// itself passes: 4000 ms gives " ok", 4001 ms gives " MISSED".
std::string verdict(int entries, double value, double target) {
  if (entries != 1000000 || value <= 0)
    return "";
  return value <= target ? " ok" : " MISSED";
}

}  // namespace

void printListingTable(const ListingFigures& figures, std::FILE* out) {
  std::fprintf(out,
               "| entries | drive letter to the title prompt, ms | CPU, ms | peak memory (VmHWM), "
               "KiB | `ls -f`, ms | `ls -f` peak, KiB | time / `ls -f` |\n"
               "|---:|---:|---:|---:|---:|---:|---:|\n");
  for (const int entries : kListingSizes) {
    const double shell = figures.median(entries, ListingMeasure::TitlePromptMs);
    const double peak = figures.median(entries, ListingMeasure::PeakKiB);
    const double ls = figures.median(entries, ListingMeasure::LsMs);
    // The strings from verdict are temporaries that live until the whole call ends, so their
    // c_str() pointers stay valid while printing. Without an `ls` time the ratio is printed as 0.0
    // instead of dividing by zero; 3000 ms against 500 ms gives 6.0.
    std::fprintf(out, "| %d | %.0f%s | %.0f | %.0f%s | %.0f | %.0f | %.1f |\n", entries, shell,
                 verdict(entries, shell, kMillionMsTarget).c_str(),
                 figures.median(entries, ListingMeasure::CpuMs), peak,
                 verdict(entries, peak, kMillionPeakKiBTarget).c_str(), ls,
                 figures.median(entries, ListingMeasure::LsPeakKiB), ls > 0 ? shell / ls : 0);
  }
  std::fprintf(out,
               "\nTargets for 1,000,000 entries: at most %.0f ms to the title prompt and %.0f KiB "
               "(64 MiB) of peak memory.\n",
               kMillionMsTarget, kMillionPeakKiBTarget);
}

}  // namespace tarnwick::bench
