#include "console/terminal_ncurses.h"

#include <curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <utility>
#include <vector>

#include "console/terminal_colours.h"
#include "console/terminal_glyphs.h"
#include "console/terminal_keys.h"
#include "console/terminal_layout.h"
#include "console/terminal_setup.h"
#include "console/terminal_signals.h"

namespace tarnwick {

namespace {

constexpr int kEscapeDelayMilliseconds = 25;
constexpr char32_t kEscapeCharacter = 27;

// Colour pairs, made when first needed: a terminal has only so many.
class ColourPairs {
 public:
  short pairFor(short foreground, short background) {
    const auto key = std::make_pair(foreground, background);
    if (const auto found = pairs_.find(key); found != pairs_.end())
      return found->second;
    if (next_ >= COLOR_PAIRS || next_ > SHRT_MAX)
      return 0;
    const auto pair = static_cast<short>(next_++);
    init_pair(pair, foreground, background);
    pairs_.emplace(key, pair);
    return pair;
  }

 private:
  std::map<std::pair<short, short>, short> pairs_;
  int next_ = 1;
};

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
  void drawScreen(const Screen& screen);
  void drawEnlargeRequest();
  void drawBorder(int border, const ScreenPlacement& placement);
  void drawCell(int y, int x, const Cell& cell);
  cchar_t glyph(std::uint8_t code, int foreground, int background, bool blink);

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
  SignalWatch signals_;
  ColourDepth depth_ = ColourDepth::None;
  ColourPairs pairs_;
  std::vector<ModifiedKeyCode> modifiedKeys_;
  std::deque<KeyInput> pending_;
  Screen shown_;
  bool haveShown_ = false;
  bool redrawEverything_ = true;
  bool enlargeRequestShown_ = false;
  bool restored_ = false;
};

NcursesTerminal::~NcursesTerminal() {
  restore();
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
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  // Draw every change at once, even while keys are waiting.
  typeahead(-1);
  if (std::getenv("ESCDELAY") == nullptr)
    set_escdelay(kEscapeDelayMilliseconds);
  if (has_colors()) {
    start_color();
    // Pair 0 is the terminal's own colours: the request to enlarge shows in
    // them, and resetting to them after an update costs fewest bytes.
    use_default_colors();
    depth_ = colourDepthFor(COLORS);
  }
  curs_set(1);
  modifiedKeys_ = lookUpModifiedKeys();
  defineNormalCursorKeys();
  signals_.install(streams_.fd, foundModes_, crashResetText());
  return true;
}

cchar_t NcursesTerminal::glyph(std::uint8_t code, int foreground, int background, bool blink) {
  const wchar_t text[2] = {static_cast<wchar_t>(glyphOf(code)), L'\0'};
  const TerminalColour shownForeground = foregroundColour(foreground, depth_);
  attr_t attributes = A_NORMAL;
  if (shownForeground.bold)
    attributes |= A_BOLD;
  if (blink)
    attributes |= A_BLINK;
  short pair = 0;
  if (depth_ == ColourDepth::None) {
    if ((background & 7) != 0)
      attributes |= A_REVERSE;
  } else {
    pair = pairs_.pairFor(shownForeground.number, backgroundColour(background, depth_));
  }
  cchar_t shown{};
  setcchar(&shown, text, attributes, pair, nullptr);
  return shown;
}

void NcursesTerminal::drawCell(int y, int x, const Cell& cell) {
  const cchar_t shown = glyph(cell.code, cell.foreground, cell.background, cell.blink);
  mvwadd_wch(stdscr, y, x, &shown);
}

void NcursesTerminal::drawBorder(int border, const ScreenPlacement& placement) {
  constexpr int kBorderForeground = 7;
  const cchar_t blank = glyph(' ', kBorderForeground, border, false);
  for (int y = 0; y < LINES; ++y) {
    const bool besideScreen = y >= placement.top && y < placement.top + Screen::kRows;
    for (int x = 0; x < COLS; ++x) {
      if (besideScreen && x >= placement.left && x < placement.left + Screen::kColumns)
        continue;
      mvwadd_wch(stdscr, y, x, &blank);
    }
  }
}

void NcursesTerminal::drawEnlargeRequest() {
  werase(stdscr);
  const std::string request = enlargeRequest(LINES, COLS);
  mvwaddnstr(stdscr, 0, 0, request.c_str(), static_cast<int>(request.size()));
  enlargeRequestShown_ = true;
}

void NcursesTerminal::drawScreen(const Screen& screen) {
  const ScreenPlacement placement = placeScreen(LINES, COLS);
  if (!placement.fits) {
    if (!enlargeRequestShown_)
      drawEnlargeRequest();
    redrawEverything_ = true;
    return;
  }
  enlargeRequestShown_ = false;
  if (redrawEverything_ || screen.border != shown_.border)
    drawBorder(screen.border, placement);
  for (int row = 1; row <= Screen::kRows; ++row) {
    for (int column = 1; column <= Screen::kColumns; ++column) {
      const Cell& cell = screen.at(row, column);
      if (!redrawEverything_ && cell == shown_.at(row, column))
        continue;
      drawCell(placement.top + row - 1, placement.left + column - 1, cell);
    }
  }
  const TerminalPosition cursor = cursorPosition(placement, screen.row, screen.column);
  wmove(stdscr, cursor.row, cursor.column);
  redrawEverything_ = false;
}

void NcursesTerminal::show(const Screen& screen) {
  if (restored_)
    return;
  drawScreen(screen);
  shown_ = screen;
  haveShown_ = true;
  wnoutrefresh(stdscr);
  doupdate();
}

void NcursesTerminal::redrawAll() {
  clearok(curscr, TRUE);
  redrawEverything_ = true;
  enlargeRequestShown_ = false;
  if (haveShown_) {
    show(shown_);
  } else {
    wnoutrefresh(stdscr);
    doupdate();
  }
}

void NcursesTerminal::takeNewSize() {
  winsize size{};
  if (ioctl(streams_.fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resize_term(size.ws_row, size.ws_col);
  }
  redrawAll();
}

void NcursesTerminal::suspend() {
  endwin();
  std::fflush(streams_.output);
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
    endwin();
    signals_.reinstall();
    takeNewSize();
    return;
  }
  if (news.resized)
    takeNewSize();
}

std::optional<KeyInput> NcursesTerminal::readInput() {
  wint_t value = 0;
  const int kind = wget_wch(stdscr, &value);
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
  endwin();
  std::fflush(streams_.output);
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
