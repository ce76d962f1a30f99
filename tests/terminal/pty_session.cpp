/*
 * Runs a program on a pseudo-terminal and keeps a libvterm screen of what it shows. The
 * constructor forks: the child makes the slave side its terminal and executes the program, while
 * the parent keeps the master side. Bytes read from the master go through feed into output_ and
 * the emulator, whose callbacks update the session's state or write replies back as input. Nothing
 * reads in the background, so the screen moves on only while a method such as settle, waitUntil or
 * answerTo is reading; wait first, then look at cells.
 */
#include "pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "support/deep_directory.h"

namespace tarnwick::pty {

namespace {

using Clock = std::chrono::steady_clock;

// Reads errno, so it has to be called before anything else can overwrite the failed call's error.
std::runtime_error failure(const std::string& what) {
  return std::runtime_error(what + ": " + std::strerror(errno));
}

// The default flags are tested first because libvterm sets them beside the indexed or RGB type.
// Bit 24 keeps direct colours apart from palette numbers: red 255, 0, 0 gives 0x1FF0000, and even
// black gives 0x1000000, not 0.
int colourNumber(const VTermColor& colour, bool foreground) {
  if (foreground && VTERM_COLOR_IS_DEFAULT_FG(&colour))
    return kDefaultColour;
  if (!foreground && VTERM_COLOR_IS_DEFAULT_BG(&colour))
    return kDefaultColour;
  if (VTERM_COLOR_IS_INDEXED(&colour))
    return colour.indexed.idx;
  return 0x1000000 | (colour.rgb.red << 16) | (colour.rgb.green << 8) | colour.rgb.blue;
}

// The child's side: the terminal becomes its controlling terminal and its
// standard streams, then the program replaces it. Never returns.
[[noreturn]] void startChild(const PtyProgram& program, int slave, int master, int notesWriter) {
  // A copy of the master left open here would keep the terminal from hanging up when the parent
  // closes its own.
  close(master);
  if (login_tty(slave) != 0)
    _exit(126);
  // This follows login_tty, which points all three standard streams at the terminal; only the
  // input is then replaced.
  if (program.inputFromNull) {
    const int null = open("/dev/null", O_RDONLY);
    if (null >= 0)
      dup2(null, STDIN_FILENO);
  }
  if (notesWriter >= 0) {
    dup2(notesWriter, 3);
  } else {
    close(3);
  }
  if (!program.directory.empty() && !testing::enterDirectory(program.directory))
    _exit(126);
  // The arrays point into the strings of program, which must stay unchanged until execve has
  // copied them.
  std::vector<char*> argv;
  for (const std::string& argument : program.argv)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> environment;
  for (const std::string& variable : program.environment) {
    environment.push_back(const_cast<char*>(variable.c_str()));
  }
  environment.push_back(nullptr);
  // The signals as a shell would hand them to a program it starts.
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGTSTP, SIGPIPE})
    ::signal(s, SIG_DFL);
  // Ignored signals stay ignored across execve. These settings come after the loop above, which
  // would otherwise put SIGHUP and the others back to their defaults.
  if (program.ignoreHangUp)
    ::signal(SIGHUP, SIG_IGN);
  for (const int s : program.ignoredSignals)
    ::signal(s, SIG_IGN);
  execve(argv[0], argv.data(), environment.data());
  // Reached only when execve fails. _exit skips the exit handlers and stdio buffers copied from
  // the parent, which belong to the test process.
  _exit(127);
}

}  // namespace

// libvterm's callbacks: the state the tests read besides the cells.
struct PtyCallbacks {
  static int setTerminalProperty(VTermProp property, VTermValue* value, void* user) {
    auto* session = static_cast<PtySession*>(user);
    if (property == VTERM_PROP_ALTSCREEN)
      session->alternateScreen_ = value->boolean != 0;
    if (property == VTERM_PROP_CURSORVISIBLE)
      session->cursorVisible_ = value->boolean != 0;
    if (property == VTERM_PROP_CURSORSHAPE)
      session->cursorShape_ = value->number;
    if (property == VTERM_PROP_CURSORBLINK)
      session->cursorBlinking_ = value->boolean != 0;
    // Titles and icon names share one list, in the order they arrive, so tests see every change
    // and not just the last.
    if (property == VTERM_PROP_TITLE || property == VTERM_PROP_ICONNAME)
      session->titlesSet_.emplace_back(value->string != nullptr ? value->string : "");
    return 1;
  }
  // Answers the program's queries (cursor position reports and the like).
  static void answer(const char* bytes, std::size_t length, void* user) {
    auto* session = static_cast<PtySession*>(user);
    // Writing to the master makes the reply arrive as the program's input, just as if it had been
    // typed.
    [[maybe_unused]] const ssize_t written = write(session->master_, bytes, length);
  }
};

namespace {
// The position in this table decides the event: the fourth entry is the one for terminal
// properties.
const VTermScreenCallbacks kScreenCallbacks = {
    nullptr, nullptr, nullptr, &PtyCallbacks::setTerminalProperty,
    nullptr, nullptr, nullptr, nullptr,
};
}  // namespace

std::vector<std::string> defaultEnvironment() {
  return {"TERM=xterm-256color", "LANG=C.UTF-8", "PATH=/usr/local/bin:/usr/bin:/bin", "HOME=/tmp"};
}

PtySession::PtySession(const PtyProgram& program) : rows_(program.rows), columns_(program.columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows_);
  size.ws_col = static_cast<unsigned short>(columns_);
  int slave = -1;
  if (openpty(&master_, &slave, nullptr, nullptr, &size) != 0)
    throw failure("openpty");
  // Taken before the fork, so the program cannot have changed the modes yet.
  tcgetattr(slave, &modesAtStart_);
  int notes[2] = {-1, -1};
  if (program.notes && pipe2(notes, O_CLOEXEC) != 0)
    throw failure("pipe");
  // A relative program path is relative to where the caller stands, not to
  // the program's working directory.
  PtyProgram resolved = program;
  // The child changes directory before execve, so the path is made absolute here. at(0) throws
  // std::out_of_range when argv is empty.
  resolved.argv.at(0) = std::filesystem::absolute(program.argv.at(0)).string();
  std::fflush(nullptr);
  pid_ = fork();
  if (pid_ < 0)
    throw failure("fork");
  if (pid_ == 0)
    startChild(resolved, slave, master_, notes[1]);
  // While the parent held the slave side open, reading the master would not report that the
  // program had closed its side.
  close(slave);
  if (program.notes) {
    close(notes[1]);
    notesFd_ = notes[0];
    fcntl(notesFd_, F_SETFL, O_NONBLOCK);
  }
  // The read loops of readOutput and readNotes go on until read has nothing more to give; on a
  // blocking descriptor they would hang there.
  fcntl(master_, F_SETFL, O_NONBLOCK);
  fcntl(master_, F_SETFD, FD_CLOEXEC);

  vterm_ = vterm_new(rows_, columns_);
  vterm_set_utf8(vterm_, 1);
  vterm_output_set_callback(vterm_, &PtyCallbacks::answer, this);
  screen_ = vterm_obtain_screen(vterm_);
  vterm_screen_set_callbacks(screen_, &kScreenCallbacks, this);
  vterm_screen_enable_altscreen(screen_, program.alternateScreenExists ? 1 : 0);
  // The reset comes after the callbacks are set, so the emulator's initial cursor properties reach
  // the session through setTerminalProperty.
  vterm_screen_reset(screen_, 1);
}

PtySession::~PtySession() {
  // Once waitForExit has collected the child, its process number may belong to another process and
  // must not be killed. Otherwise SIGKILL, which cannot be caught, lets waitpid return, so no
  // zombie remains.
  if (!ended_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  if (master_ >= 0)
    close(master_);
  if (notesFd_ >= 0)
    close(notesFd_);
  if (vterm_ != nullptr)
    vterm_free(vterm_);
}

// The emulator takes the bytes in pieces: fed tens of megabytes at once (the
// answer to a long paste), it crashes.
void PtySession::feed(const char* bytes, std::size_t length) {
  constexpr std::size_t kPiece = 64 * 1024;
  output_.append(bytes, length);
  // For example, 150000 bytes go in as 65536, 65536 and 18928. The emulator keeps its parsing
  // state between calls, so a sequence may be cut anywhere.
  for (std::size_t at = 0; at < length; at += kPiece)
    vterm_input_write(vterm_, bytes + at, std::min(kPiece, length - at));
}

// Reads what is there, waiting at most this long for the first byte; false
// when nothing came.
bool PtySession::readOutput(std::chrono::milliseconds wait) {
  // After hangUp there is nothing to read; sleeping for the wait keeps loops such as waitUntil
  // from spinning.
  if (master_ < 0) {
    std::this_thread::sleep_for(wait);
    return false;
  }
  pollfd watched{master_, POLLIN, 0};
  if (poll(&watched, 1, static_cast<int>(wait.count())) <= 0)
    return false;
  bool any = false;
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(master_, buffer, sizeof buffer);
    // Ends the loop both when the output is drained (EAGAIN) and when the program's side is closed
    // (EIO or 0). In the second case poll reports readiness but any stays false, so settle still
    // ends.
    if (got <= 0)
      break;
    feed(buffer, static_cast<std::size_t>(got));
    any = true;
  }
  return any;
}

void PtySession::send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(master_, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EAGAIN || errno == EINTR) {
        // The input queue is full. The program may itself be stuck writing output nobody has read,
        // so reading here lets both sides move on.
        readOutput(10ms);
        continue;
      }
      throw failure("write to the terminal");
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

// Each arrival starts the quiet period again, so this returns only after a whole period without
// output; a program that never stops writing keeps it here.
void PtySession::settle(std::chrono::milliseconds quiet) {
  while (readOutput(quiet)) {
  }
}

// Types the keys and times the output that follows, until it has been quiet for the given time.
// The bytes are gathered aside and fed to the emulator only after the loop, so emulation does not
// slow the measurement; until then the screen is unchanged and the program's queries go
// unanswered. Without any output both times are zero.
PtySession::Answer PtySession::answerTo(std::string_view keys, std::chrono::milliseconds quiet) {
  std::string answer;
  const Clock::time_point typed = Clock::now();
  Clock::time_point first = typed;
  Clock::time_point last = typed;
  Clock::time_point progress = typed;  // the last key written or byte read
  pollfd watched{master_, POLLIN, 0};
  for (;;) {
    if (!keys.empty()) {
      const ssize_t written = write(master_, keys.data(), keys.size());
      if (written > 0) {
        keys.remove_prefix(static_cast<std::size_t>(written));
        progress = Clock::now();
      } else if (written < 0 && errno != EAGAIN && errno != EINTR)
        throw failure("write to the terminal");
    }
    // While keys are left, wait for room for them as well as for output.
    watched.events = keys.empty() ? POLLIN : POLLIN | POLLOUT;
    const int ready = poll(&watched, 1, static_cast<int>(quiet.count()));
    if (ready < 0 && errno == EINTR)
      continue;
    if (ready <= 0 && keys.empty())
      break;
    // With keys left, one quiet period is not the end: the loop goes on until kPatience has passed
    // since a key was last written or a byte read.
    if (ready <= 0 && Clock::now() - progress > kPatience)
      throw failure("the program taking the keys");
    // Input is looked at before a hang-up, so output still waiting after the program has closed
    // its side is read first.
    if ((watched.revents & POLLIN) == 0) {
      if ((watched.revents & (POLLHUP | POLLERR)) != 0)
        break;
      continue;
    }
    char buffer[4096];
    const ssize_t got = read(master_, buffer, sizeof buffer);
    if (got < 0 && (errno == EAGAIN || errno == EINTR))
      continue;
    if (got <= 0) {
      if (!keys.empty())
        throw failure("the program taking the keys, which ended");
      break;
    }
    last = Clock::now();
    progress = last;
    // The answer is still empty only for the first piece, which fixes the time of the first byte.
    if (answer.empty())
      first = last;
    answer.append(buffer, static_cast<std::size_t>(got));
  }
  feed(answer.data(), answer.size());
  const auto since = [&](Clock::time_point then) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(then - typed);
  };
  return {since(last), since(first), answer.size()};
}

bool PtySession::waitUntil(const std::function<bool()>& condition,
                           std::chrono::milliseconds patience) {
  const Clock::time_point end = Clock::now() + patience;
  for (;;) {
    // Tested before the clock, so the condition is tried at least once even with no patience, and
    // once more after the last wait.
    if (condition())
      return true;
    if (Clock::now() >= end)
      return false;
    readOutput(20ms);
  }
}

bool PtySession::waitForText(int row, int column, std::string_view text,
                             std::chrono::milliseconds patience) {
  // This counts bytes but is used as a number of cells. Each cell gives at least one byte, so
  // enough cells are read, and starts_with ignores the surplus.
  const int length = static_cast<int>(text.size());
  return waitUntil([&] { return this->text(row, column, length).starts_with(text); }, patience);
}

bool PtySession::waitForInputTaken(std::chrono::milliseconds patience) {
  char name[64];
  if (master_ < 0 || ptsname_r(master_, name, sizeof name) != 0)
    return false;
  // The program's side of the terminal tells how much typed input waits there.
  const int programSide = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (programSide < 0)
    return false;
  // Bytes just typed reach the program's side a moment later, so an empty
  // queue counts only when it is still empty at the next look; and what the
  // program read is acted on only once it sleeps in its wait for input again.
  int emptyLooks = 0;
  const bool taken = waitUntil(
      [&] {
        int waiting = 0;
        const bool empty = ioctl(programSide, FIONREAD, &waiting) == 0 && waiting == 0;
        // One look that finds input waiting, or a failed ioctl, starts the count again.
        emptyLooks = empty ? emptyLooks + 1 : 0;
        return emptyLooks >= 2 && waitsForInput();
      },
      patience);
  close(programSide);
  return taken;
}

bool PtySession::waitsForInput() const {
  // The system call the program sleeps in; "running" when it is not in one.
  std::ifstream syscall("/proc/" + std::to_string(pid_) + "/syscall");
  long number = -1;
  // The file begins with the call's number. The word "running", or a file that cannot be opened,
  // fails to parse as a number and counts as not waiting.
  if (!(syscall >> number))
    return false;
  constexpr long kWaits[] = {SYS_poll,     SYS_ppoll,      SYS_select,
                             SYS_pselect6, SYS_epoll_wait, SYS_epoll_pwait};
  return std::find(std::begin(kWaits), std::end(kWaits), number) != std::end(kWaits);
}

ShownCell PtySession::cell(int row, int column) const {
  VTermScreenCell shown{};
  // Rows and columns count from 1 here and from 0 in libvterm. A cell never written has no
  // character and is shown as a space; of combined characters only the first is kept.
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &shown);
  ShownCell result;
  result.glyph = shown.chars[0] == 0 ? U' ' : static_cast<char32_t>(shown.chars[0]);
  result.foreground = colourNumber(shown.fg, true);
  result.background = colourNumber(shown.bg, false);
  result.blink = shown.attrs.blink != 0;
  result.bold = shown.attrs.bold != 0;
  result.reverse = shown.attrs.reverse != 0;
  result.underline = shown.attrs.underline != 0;
  return result;
}

bool PtySession::onlyDefaultColours() const {
  for (int row = 1; row <= rows_; ++row) {
    for (int column = 1; column <= columns_; ++column) {
      const ShownCell shown = cell(row, column);
      if (shown.foreground != kDefaultColour || shown.background != kDefaultColour || shown.bold ||
          shown.blink)
        return false;
    }
  }
  return true;
}

std::string PtySession::text(int row, int column, int length) const {
  std::string result;
  // Stops at the right edge: with 80 columns, column 78 and length 10 give three cells.
  for (int i = 0; i < length && column + i <= columns_; ++i)
    result += utf8(cell(row, column + i).glyph);
  return result;
}

std::string PtySession::rowText(int row) const {
  return text(row, 1, columns_);
}

int PtySession::cursorRow() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return position.row + 1;
}

int PtySession::cursorColumn() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return position.col + 1;
}

void PtySession::forgetShownScreens() {
  // Straight into the emulator, never to the program: the screen in use is
  // erased, and the other one too by passing through it.
  const std::string_view erase = alternateScreen_ ? "\x1b[2J\x1b[?1049l\x1b[2J\x1b[?1049h"
                                                  : "\x1b[2J\x1b[?1049h\x1b[2J\x1b[?1049l";
  // This goes round feed, so output_ keeps only what the program sent. Both sequences end on the
  // screen they began on.
  vterm_input_write(vterm_, erase.data(), erase.size());
}

termios PtySession::modes() const {
  termios now{};
  // On Linux the master side reports the modes the program set on its own side.
  tcgetattr(master_, &now);
  return now;
}

void PtySession::resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  // The emulator is resized before the ioctl, which sends the program SIGWINCH; what it then
  // redraws meets a screen of the new size.
  vterm_set_size(vterm_, rows, columns);
  ioctl(master_, TIOCSWINSZ, &size);
}

void PtySession::hangUp() {
  close(master_);
  // The value -1 tells readOutput and the destructor that the descriptor is gone.
  master_ = -1;
}

void PtySession::signal(int signal) {
  kill(pid_, signal);
}

void PtySession::readNotes() {
  char buffer[256];
  for (;;) {
    const ssize_t got = read(notesFd_, buffer, sizeof buffer);
    if (got <= 0)
      break;
    notes_.append(buffer, static_cast<std::size_t>(got));
  }
}

std::optional<std::string> PtySession::nextNote(std::chrono::milliseconds patience) {
  if (notesFd_ < 0)
    return std::nullopt;
  const Clock::time_point end = Clock::now() + patience;
  for (;;) {
    readNotes();
    // An unfinished line stays in notes_ for a later call: "71\n0D" returns "71" and keeps "0D".
    if (const auto lineEnd = notes_.find('\n'); lineEnd != std::string::npos) {
      std::string note = notes_.substr(0, lineEnd);
      notes_.erase(0, lineEnd + 1);
      return note;
    }
    if (Clock::now() >= end)
      return std::nullopt;
    pollfd watched[2] = {{notesFd_, POLLIN, 0}, {master_, POLLIN, 0}};
    poll(watched, 2, 20);
    // The terminal is drained as well, since a program blocked on unread output would never get to
    // its next note. After hangUp, poll ignores the negative descriptor.
    if (watched[1].revents & POLLIN)
      readOutput(0ms);
  }
}

std::optional<int> PtySession::waitForExit(std::chrono::milliseconds patience) {
  const Clock::time_point end = Clock::now() + patience;
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      ended_ = true;
      // The last output can still be in the terminal when the program has ended; it is read before
      // the caller looks at the screen.
      settle(50ms);
      return status;
    }
    if (Clock::now() >= end)
      return std::nullopt;
    readOutput(10ms);
  }
}

bool PtySession::waitForStop(std::chrono::milliseconds patience) {
  const Clock::time_point end = Clock::now() + patience;
  for (;;) {
    int status = 0;
    // WUNTRACED makes waitpid report a stopped child as well as an ended one.
    if (waitpid(pid_, &status, WNOHANG | WUNTRACED) == pid_ && WIFSTOPPED(status))
      return true;
    if (Clock::now() >= end)
      return false;
    readOutput(10ms);
  }
}

std::string describeStatus(int status) {
  if (WIFEXITED(status))
    return "exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status))
    return std::string("signal ") + strsignal(WTERMSIG(status));
  // What is neither an exit nor a death by signal, such as a stop, is shown as the raw number.
  return "status " + std::to_string(status);
}

std::string utf8(char32_t c) {
  std::string bytes;
  if (c < 0x80) {
    bytes += static_cast<char>(c);
  } else if (c < 0x800) {
    bytes += static_cast<char>(0xC0 | (c >> 6));
    bytes += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // U+2550 has the parts 2, 0x15 and 0x10, which give E2 95 90.
    bytes += static_cast<char>(0xE0 | (c >> 12));
    bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    bytes += static_cast<char>(0xF0 | (c >> 18));
    bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (c & 0x3F));
  }
  return bytes;
}

}  // namespace tarnwick::pty
