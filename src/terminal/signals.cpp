#include "terminal/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <iterator>

namespace tarnwick {

namespace {

enum class Watch { Ending, Resize, Suspend, Continue, Crash };

struct WatchedSignal {
  int number;
  Watch watch;
};

// Every signal whose default action ends the process is watched: one from
// outside (or from a limit, a closed pipe, a timer) ends the program once the
// terminal is given back; one from a fault in the program itself gives the
// terminal back in the handler.
constexpr WatchedSignal kWatchedSignals[] = {
    {SIGTERM, Watch::Ending},   {SIGHUP, Watch::Ending},   {SIGINT, Watch::Ending},
    {SIGQUIT, Watch::Ending},   {SIGPIPE, Watch::Ending},  {SIGUSR1, Watch::Ending},
    {SIGUSR2, Watch::Ending},   {SIGALRM, Watch::Ending},  {SIGXCPU, Watch::Ending},
    {SIGXFSZ, Watch::Ending},   {SIGSYS, Watch::Ending},   {SIGTRAP, Watch::Ending},
    {SIGVTALRM, Watch::Ending}, {SIGPROF, Watch::Ending},  {SIGPWR, Watch::Ending},
    {SIGSTKFLT, Watch::Ending}, {SIGWINCH, Watch::Resize}, {SIGTSTP, Watch::Suspend},
    {SIGCONT, Watch::Continue}, {SIGSEGV, Watch::Crash},   {SIGBUS, Watch::Crash},
    {SIGFPE, Watch::Crash},     {SIGILL, Watch::Crash},    {SIGABRT, Watch::Crash},
};
constexpr int kWatchedCount = static_cast<int>(std::size(kWatchedSignals));

// All the handlers' state is here: a handler may touch nothing else.
struct sigaction g_foundDispositions[kWatchedCount];
sigset_t g_foundMask;
int g_wakePipe[2] = {-1, -1};
volatile sig_atomic_t g_ending = 0;
volatile sig_atomic_t g_resized = 0;
volatile sig_atomic_t g_suspend = 0;
volatile sig_atomic_t g_continued = 0;
// Set after any of the flags above and before the wake: while it is clear,
// the pipe is empty and there is no news, so a look costs no system call.
volatile sig_atomic_t g_recorded = 0;
int g_terminalFd = -1;
termios g_foundModes;
constexpr std::size_t kCrashResetCapacity = 256;
char g_crashReset[kCrashResetCapacity];
volatile sig_atomic_t g_crashResetLength = 0;

int indexOf(int signal) {
  for (int i = 0; i < kWatchedCount; ++i) {
    if (kWatchedSignals[i].number == signal)
      return i;
  }
  return -1;
}

void wake() {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(g_wakePipe[1], &byte, 1);
}

void recordSignal(int signal) {
  const int savedErrno = errno;
  const int i = indexOf(signal);
  switch (i < 0 ? Watch::Crash : kWatchedSignals[i].watch) {
    case Watch::Ending:
      if (g_ending == 0)
        g_ending = signal;
      break;
    case Watch::Resize:
      g_resized = 1;
      break;
    case Watch::Suspend:
      g_suspend = 1;
      break;
    case Watch::Continue:
      g_continued = 1;
      break;
    case Watch::Crash:
      break;
  }
  g_recorded = 1;
  wake();
  errno = savedErrno;
}

// Gives the terminal back with async-signal-safe calls only, then lets the
// signal act as it would have without this program's handler.
void restoreOnCrash(int signal) {
  if (g_terminalFd >= 0) {
    const auto length = static_cast<std::size_t>(g_crashResetLength);
    if (length > 0) {
      [[maybe_unused]] const ssize_t written = write(g_terminalFd, g_crashReset, length);
    }
    tcsetattr(g_terminalFd, TCSANOW, &g_foundModes);
  }
  const int i = indexOf(signal);
  if (i >= 0)
    sigaction(signal, &g_foundDispositions[i], nullptr);
  // The signal is blocked while this handler runs; it acts on return.
  raise(signal);
}

// Clears a flag only when it was seen set, so that no signal goes unseen.
bool takeFlag(volatile sig_atomic_t& flag) {
  if (flag == 0)
    return false;
  flag = 0;
  return true;
}

bool foundIgnored(int i) {
  return g_foundDispositions[i].sa_handler == SIG_IGN;
}

void installHandler(int i) {
  const WatchedSignal& watched = kWatchedSignals[i];
  // A signal the program was started to ignore (nohup, a background job)
  // stays ignored.
  if ((watched.watch == Watch::Ending || watched.watch == Watch::Suspend) && foundIgnored(i)) {
    struct sigaction ignored {};
    ignored.sa_handler = SIG_IGN;
    sigaction(watched.number, &ignored, nullptr);
    return;
  }
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  if (watched.watch == Watch::Crash) {
    action.sa_handler = restoreOnCrash;
  } else {
    action.sa_handler = recordSignal;
    action.sa_flags = SA_RESTART;
  }
  sigaction(watched.number, &action, nullptr);
}

}  // namespace

SignalWatch::~SignalWatch() {
  if (installed_)
    putBack();
  for (int& fd : g_wakePipe) {
    if (fd >= 0)
      close(fd);
    fd = -1;
  }
}

bool SignalWatch::noteFoundState() {
  for (int i = 0; i < kWatchedCount; ++i) {
    if (sigaction(kWatchedSignals[i].number, nullptr, &g_foundDispositions[i]) != 0)
      return false;
  }
  if (sigprocmask(SIG_SETMASK, nullptr, &g_foundMask) != 0)
    return false;
  if (g_wakePipe[0] < 0 && pipe2(g_wakePipe, O_NONBLOCK | O_CLOEXEC) != 0)
    return false;
  g_ending = 0;
  g_resized = 0;
  g_suspend = 0;
  g_continued = 0;
  // The first look empties whatever an earlier watch left in the pipe.
  g_recorded = 1;
  return true;
}

void SignalWatch::install(int terminalFd, const termios& foundModes, std::string_view crashReset) {
  g_terminalFd = terminalFd;
  g_foundModes = foundModes;
  setCrashReset(crashReset);
  reinstall();
}

void SignalWatch::setCrashReset(std::string_view crashReset) {
  // A crash meanwhile writes nothing rather than half of either text.
  const std::size_t length = std::min(crashReset.size(), kCrashResetCapacity);
  g_crashResetLength = 0;
  std::memcpy(g_crashReset, crashReset.data(), length);
  g_crashResetLength = static_cast<sig_atomic_t>(length);
}

void SignalWatch::reinstall() {
  for (int i = 0; i < kWatchedCount; ++i)
    installHandler(i);
  installed_ = true;
}

void SignalWatch::putBack() {
  for (int i = 0; i < kWatchedCount; ++i) {
    sigaction(kWatchedSignals[i].number, &g_foundDispositions[i], nullptr);
  }
  sigprocmask(SIG_SETMASK, &g_foundMask, nullptr);
  g_terminalFd = -1;
  installed_ = false;
}

int SignalWatch::wakeDescriptor() const {
  return g_wakePipe[0];
}

SignalNews SignalWatch::take() {
  SignalNews news;
  news.ending = g_ending;
  // Looked at for every key taken: nothing recorded since the last look is
  // the common case.
  if (g_recorded == 0)
    return news;
  // Clear the mark and empty the pipe first: a signal that comes after this
  // marks and writes again.
  g_recorded = 0;
  char drained[64];
  while (read(g_wakePipe[0], drained, sizeof drained) > 0) {
  }
  news.ending = g_ending;
  news.resized = takeFlag(g_resized);
  news.suspend = takeFlag(g_suspend);
  news.continued = takeFlag(g_continued);
  return news;
}

void SignalWatch::stopAsSuspended() {
  // SIGSTOP rather than the default action of SIGTSTP, which the kernel
  // drops for a process group without a job-control parent: whoever asked
  // for the stop gets it.
  raise(SIGSTOP);
}

}  // namespace tarnwick
