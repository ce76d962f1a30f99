#include "console/terminal_ncurses.h"

#include <curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

#include "console/terminal_colours.h"
#include "console/terminal_keys.h"
#include "console/terminal_output.h"
#include "console/terminal_setup.h"
#include "console/terminal_signals.h"

namespace tarnwick {

namespace {

constexpr int kEscapeDelayMilliseconds = 25;
constexpr char32_t kEscapeCharacter = 27;

class NcursesTerminal : public Terminal {
 public:
  NcursesTerminal(TerminalStreams streams, const termios& foundModes)
      : streams_(streams), foundModes_(foundModes) {}
  ~NcursesTerminal() override;

  bool start(std::string& whyNot);

  void show(const Screen& screen) override;
  void waitForInput() override;
  std::optional<std::string> takeKey() override;
  void beep() override;
  void pause(std::chrono::milliseconds duration) override;
  void restore() override;

 private:
  void draw();
  void write(const std::string& bytes);
  void enterProgramMode();
  void leaveProgramMode();

  std::optional<KeyInput> readInput();
  std::optional<KeyInput> nextInput();
  void actOnSignals();
  void redrawAll();
  void takeNewSize();
  void suspend();
  void waitReadable(int timeoutMilliseconds, bool withTerminal);

  TerminalStreams streams_;
  termios foundModes_;
  SCREEN* library_ = nullptr;
  // Keys are read from a window that is never drawn in, so that reading
  // never makes the library draw over the screen.
  WINDOW* keys_ = nullptr;
  SignalWatch signals_;
  ColourDepth depth_ = ColourDepth::None;
  TerminalCapabilities capabilities_;
  TerminalOutputState output_;
  std::vector<ModifiedKeyCode> modifiedKeys_;
  std::deque<KeyInput> pending_;
  Screen shown_;
  bool haveShown_ = false;
  bool restored_ = false;
};

NcursesTerminal::~NcursesTerminal() {
  restore();
  if (keys_ != nullptr)
    delwin(keys_);
  if (library_ != nullptr)
    delscreen(library_);
  closeStreams(streams_);
}

bool NcursesTerminal::start(std::string& whyNot) {
  if (!signals_.noteFoundState()) {
    whyNot = std::string("cannot watch signals: ") + std::strerror(errno);
    return false;
  }
  chooseCharacterEncoding();
  library_ = newterm(nullptr, streams_.output, streams_.input);
  if (library_ == nullptr) {
    whyNot = "cannot open the terminal";
    return false;
  }
  set_term(library_);
  keys_ = newwin(1, 1, 0, 0);
  if (keys_ == nullptr) {
    whyNot = "cannot open the terminal";
    return false;
  }
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  for (WINDOW* window : {stdscr, keys_}) {
    keypad(window, TRUE);
    meta(window, TRUE);
    nodelay(window, TRUE);
  }
  if (std::getenv("ESCDELAY") == nullptr)
    set_escdelay(kEscapeDelayMilliseconds);
  // The library draws nothing but its blank screen on entering the
  // terminal's program mode; every frame is the backend's own output.
  depth_ = colourDepthFor(tigetnum("colors"));
  capabilities_ = capabilitiesFromTerminfo();
  curs_set(1);
  modifiedKeys_ = lookUpModifiedKeys();
  defineNormalCursorKeys();
  signals_.install(streams_.fd, foundModes_, crashResetText());
  enterProgramMode();
  return true;
}

// Lets the library enter the terminal's program mode (at the start, and
// again after endwin) and send what it has buffered; what the terminal shows
// afterwards is not known, so the next frame is drawn whole.
void NcursesTerminal::enterProgramMode() {
  doupdate();
  untouchwin(keys_);
  output_ = {};
}

void NcursesTerminal::write(const std::string& bytes) {
  std::fflush(streams_.output);
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t written = ::write(streams_.fd, bytes.data() + sent, bytes.size() - sent);
    if (written < 0 && errno == EINTR)
      continue;
    // A terminal that takes nothing more has gone; the wait for input finds out.
    if (written <= 0)
      return;
    sent += static_cast<std::size_t>(written);
  }
}

void NcursesTerminal::draw() {
  write(renderFrame(composeFrame(shown_, LINES, COLS, depth_), output_, capabilities_));
}

void NcursesTerminal::leaveProgramMode() {
  write(resetForLeaving(output_, capabilities_));
  endwin();
  std::fflush(streams_.output);
}

void NcursesTerminal::show(const Screen& screen) {
  if (restored_)
    return;
  shown_ = screen;
  haveShown_ = true;
  draw();
}

void NcursesTerminal::redrawAll() {
  enterProgramMode();
  if (haveShown_)
    draw();
}

void NcursesTerminal::takeNewSize() {
  winsize size{};
  if (ioctl(streams_.fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resize_term(size.ws_row, size.ws_col);
  }
  redrawAll();
}

void NcursesTerminal::suspend() {
  leaveProgramMode();
  signals_.stopAsSuspended();
  // Continued: the next update enters the terminal's program mode again.
  signals_.reinstall();
  takeNewSize();
}

void NcursesTerminal::actOnSignals() {
  const SignalNews news = signals_.take();
  if (news.ending != 0)
    throw SignalEnding{news.ending};
  if (news.suspend) {
    suspend();
    // The continue that ended the stop needs nothing more.
    signals_.take();
    return;
  }
  if (news.continued) {
    // Stopped and continued from outside: whatever ran meanwhile may have
    // changed the terminal, so enter it afresh.
    leaveProgramMode();
    signals_.reinstall();
    takeNewSize();
    return;
  }
  if (news.resized)
    takeNewSize();
}

std::optional<KeyInput> NcursesTerminal::readInput() {
  wint_t value = 0;
  const int kind = wget_wch(keys_, &value);
  if (kind == ERR)
    return std::nullopt;
  if (kind == KEY_CODE_YES)
    return KeyInput::keyCode(static_cast<int>(value));
  return KeyInput::character(static_cast<char32_t>(value));
}

std::optional<KeyInput> NcursesTerminal::nextInput() {
  if (!pending_.empty()) {
    const KeyInput input = pending_.front();
    pending_.pop_front();
    return input;
  }
  return readInput();
}

// Blocks until the wake pipe (and, when asked, the terminal) is readable or
// the time is up (-1: no limit). A terminal that has hung up ends the program
// as SIGHUP would, rather than waking the wait without end.
void NcursesTerminal::waitReadable(int timeoutMilliseconds, bool withTerminal) {
  std::array<pollfd, 2> watched{{{signals_.wakeDescriptor(), POLLIN, 0}, {streams_.fd, POLLIN, 0}}};
  const nfds_t count = withTerminal ? 2 : 1;
  const int ready = poll(watched.data(), count, timeoutMilliseconds);
  if (ready <= 0 || !withTerminal)
    return;
  // A hung-up terminal also reads as readable, but gives nothing ever again.
  if ((watched[1].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0)
    throw SignalEnding{SIGHUP};
}

void NcursesTerminal::waitForInput() {
  if (restored_)
    return;
  for (;;) {
    actOnSignals();
    if (!pending_.empty())
      return;
    if (const auto input = readInput()) {
      pending_.push_back(*input);
      return;
    }
    waitReadable(-1, true);
  }
}

std::optional<std::string> NcursesTerminal::takeKey() {
  if (restored_)
    return std::nullopt;
  actOnSignals();
  while (const auto first = nextInput()) {
    if (first->isKeyCode && first->value == KEY_RESIZE) {
      takeNewSize();
      continue;
    }
    std::vector<KeyInput> inputs{*first};
    if (!first->isKeyCode && first->value == kEscapeCharacter) {
      if (const auto next = nextInput())
        inputs.push_back(*next);
    }
    const DecodedKey decoded = decodeKey(inputs, modifiedKeys_);
    if (decoded.inputsTaken < static_cast<int>(inputs.size()))
      pending_.push_front(inputs.back());
    if (decoded.key)
      return decoded.key;
  }
  return std::nullopt;
}

void NcursesTerminal::beep() {
  if (!restored_)
    ::beep();
}

void NcursesTerminal::pause(std::chrono::milliseconds duration) {
  using Clock = std::chrono::steady_clock;
  if (restored_)
    return;
  const Clock::time_point end = Clock::now() + duration;
  for (;;) {
    actOnSignals();
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now());
    if (left.count() <= 0)
      return;
    waitReadable(static_cast<int>(left.count()), false);
  }
}

void NcursesTerminal::restore() {
  if (restored_ || library_ == nullptr)
    return;
  restored_ = true;
  leaveProgramMode();
  signals_.putBack();
}

}  // namespace

std::unique_ptr<Terminal> openTerminal(std::string& whyNot) {
  TerminalStreams streams;
  if (!openStreams(streams, whyNot))
    return nullptr;
  termios foundModes{};
  if (tcgetattr(streams.fd, &foundModes) != 0 || !terminalTypeUsable(streams.fd, whyNot)) {
    if (whyNot.empty())
      whyNot = "no terminal to show the screen on";
    closeStreams(streams);
    return nullptr;
  }
  auto terminal = std::make_unique<NcursesTerminal>(streams, foundModes);
  if (!terminal->start(whyNot))
    return nullptr;
  return terminal;
}

void endBySignal(int signal) {
  struct sigaction defaultAction {};
  defaultAction.sa_handler = SIG_DFL;
  sigemptyset(&defaultAction.sa_mask);
  sigaction(signal, &defaultAction, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  std::raise(signal);
  std::_Exit(128 + signal);
}

}  // namespace tarnwick
