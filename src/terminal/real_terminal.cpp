#include "terminal/real_terminal.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "console/keys.h"
#include "terminal/colours.h"
#include "terminal/cursor_shape.h"
#include "terminal/display.h"
#include "terminal/key_decoder.h"
#include "terminal/layout.h"
#include "terminal/renderer.h"
#include "terminal/setup.h"
#include "terminal/signals.h"
#include "terminal/terminfo.h"

namespace tarnwick {

namespace {

// Bytes read from the terminal at a time: a paste is read in few system calls
// and waits in the decoder.
constexpr std::size_t kReadBytes = 4096;
// Reading stops while this much waits undecoded, so that a flood of input
// costs no more memory than this.
constexpr std::size_t kMostBytesWaiting = 4096;

// How long after the question for the cursor's shape an ending waits for the
// answer still on its way, which whatever reads the terminal next would
// otherwise read (a shell would type it). A terminal that gives no answer
// costs an ending this only within this time of the start.
constexpr std::chrono::milliseconds kShapeAnswerWait{200};

InputTime inputTimeNow() {
  return std::chrono::duration_cast<InputTime>(std::chrono::steady_clock::now().time_since_epoch());
}

class RealTerminal : public Terminal {
 public:
  RealTerminal(TerminalStreams streams, const termios& foundModes)
      : streams_(streams), foundModes_(foundModes) {}
  ~RealTerminal() override;

  bool start(std::string& whyNot);

  void show(const Screen& screen) override;
  void waitForInput() override;
  std::optional<std::string> takeKey() override;
  void beep() override;
  void pause(std::chrono::milliseconds duration) override;
  bool screenSeen() const override;
  void restore() override;
  void actOnSignals() override;

 private:
  void write(const std::string& bytes);
  void enterProgramMode();
  void leaveProgramMode();

  void reenterProgramMode();
  void awaitShapeAnswer();
  void takeDeviceReply();
  void updateLeaving();
  Screen withCursorSeen(const Screen& screen);
  enum class Input { None, Read, HungUp };
  Input readWaiting();
  bool readInput();
  std::optional<KeyCode> nextKey();
  bool keyCounts(KeyCode key) const;
  bool havePendingKey();
  void takeNewSize();
  void suspend();
  void waitReadable(int timeoutMilliseconds, bool withTerminal);

  TerminalStreams streams_;
  termios foundModes_;
  termios programModes_{};
  ProgramModeTexts modeTexts_;
  // Everything leaving sends, the same for every ending: written as it
  // stands by the crash handler too.
  std::string leaving_;
  TerminalCapabilities capabilities_;
  // The terminal's own cursor shape, once its answer came; while the
  // question is unanswered, when it was asked.
  std::optional<int> ownShape_;
  std::optional<InputTime> shapeAskedAt_;
  // The row whose cursor cell was drawn reversed last (0: none).
  int reversedCursorRow_ = 0;
  std::string beep_;
  SignalWatch signals_;
  KeyDecoder decoder_;
  // A key that counts, decoded while waiting for input, not yet taken.
  std::optional<KeyCode> pending_;
  // What the last look at the terminal found: readable (by the wait, so the
  // next read need not look again), or nothing to read (so a wait right
  // after it need not look again either). Each holds only until the next
  // look or read.
  bool terminalReadable_ = false;
  bool terminalEmpty_ = false;
  TerminalSize size_;
  // Drawing: the screen last given, kept to draw again after a resize or a
  // stop, and what the terminal shows.
  Display display_;
  bool started_ = false;
  bool restored_ = false;
};

RealTerminal::~RealTerminal() {
  restore();
  releaseTerminalDescription();
  closeStreams(streams_);
}

bool RealTerminal::start(std::string& whyNot) {
  if (!signals_.noteFoundState()) {
    whyNot = std::string("cannot watch signals: ") + std::strerror(errno);
    return false;
  }
  const char* type = std::getenv("TERM");
  decoder_ = KeyDecoder(escapeDelayFrom(std::getenv("ESCDELAY")), describedKeys(),
                        terminalFamilyOf(type == nullptr ? "" : type));
  capabilities_ = capabilitiesFromTerminfo();
  display_ = Display(capabilities_, colourDepthFor(describedColourCount()));
  programModes_ = programModesFrom(foundModes_);
  modeTexts_ = programModeTexts(type == nullptr ? "" : type, std::getenv("TMUX") != nullptr);
  leaving_ = leavingText(capabilities_) + modeTexts_.leave();
  beep_ = beepText();
  size_ = terminalSize(streams_.fd, describedSize());
  display_.resize(size_.rows, size_.columns);
  signals_.install(streams_.fd, foundModes_, leaving_);
  enterProgramMode();
  started_ = true;
  return true;
}

// Enters the terminal's program mode: the program's own modes, the alternate
// screen and the cursor.
void RealTerminal::enterProgramMode() {
  tcsetattr(streams_.fd, TCSADRAIN, &programModes_);
  write(modeTexts_.enter);
  if (modeTexts_.shape.asked)
    shapeAskedAt_ = inputTimeNow();
}

// Gives the crash handler and every later ending the terminal's own cursor
// shape, once it is known.
void RealTerminal::updateLeaving() {
  const std::string ownShape = ownShape_ ? cursorShapeSequence(*ownShape_) : std::string();
  leaving_ = leavingText(capabilities_) + modeTexts_.leave(ownShape);
  signals_.setCrashReset(leaving_);
}

// The answer to the question for the cursor's shape, when the decoder has
// read one.
void RealTerminal::takeDeviceReply() {
  const std::optional<std::string> reply = decoder_.takeDeviceReply();
  if (!reply)
    return;
  if (const std::optional<int> shape = cursorShapeInAnswer(*reply)) {
    ownShape_ = shape;
    shapeAskedAt_.reset();
    updateLeaving();
  }
}

// Reads input until the answer to the question for the cursor's shape came
// or the wait for it is over; what else came is dropped, as at every ending.
// Never throws: a terminal that has gone answers nothing.
void RealTerminal::awaitShapeAnswer() {
  while (shapeAskedAt_) {
    const auto left = *shapeAskedAt_ + kShapeAnswerWait - inputTimeNow();
    if (left.count() <= 0)
      break;
    pollfd watched{streams_.fd, POLLIN, 0};
    if (poll(&watched, 1, static_cast<int>(left.count())) <= 0 || readWaiting() != Input::Read)
      break;
    while (decoder_.next(inputTimeNow()))
      takeDeviceReply();
    takeDeviceReply();
  }
  shapeAskedAt_.reset();
}

void RealTerminal::write(const std::string& bytes) {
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

// Gives the terminal back as it was found: the screen cleared in its own
// colours, its cursor and keypad as they were, the alternate screen left,
// and exactly the modes found at the start.
void RealTerminal::leaveProgramMode() {
  awaitShapeAnswer();
  const std::string ownShape = ownShape_ ? cursorShapeSequence(*ownShape_) : std::string();
  write(display_.leave() + modeTexts_.leave(ownShape));
  tcsetattr(streams_.fd, TCSADRAIN, &foundModes_);
}

// The screen to draw where the terminal draws its cursor in its default
// foreground whatever the cell's colours (rxvt-unicode and mlterm, black by
// default): the cursor's cell, when its background is black (as at the
// colour question), is drawn reversed, so that the cursor on it can be
// seen. The cursor's own colour is never changed, so nothing of it needs
// giving back (rxvt-unicode could not be given it back: it takes no reset
// of the cursor's colour and tells nobody its default foreground).
Screen RealTerminal::withCursorSeen(const Screen& screen) {
  Screen shown = screen;
  if (reversedCursorRow_ != 0)
    shown.markWritten(reversedCursorRow_);
  reversedCursorRow_ = 0;
  Cell& cell = shown.at(screen.row, std::min(screen.column, Screen::kColumns));
  const int foreground = cell.foreground & 7;
  if ((cell.background & 7) == 0 && foreground != 0) {
    cell.foreground = static_cast<std::uint8_t>((cell.foreground & ~15) | (cell.background & 7));
    cell.background = static_cast<std::uint8_t>(foreground);
    reversedCursorRow_ = screen.row;
  }
  return shown;
}

void RealTerminal::show(const Screen& screen) {
  if (restored_)
    return;
  if (modeTexts_.shape.cursorInDefaultForeground)
    write(display_.show(withCursorSeen(screen)));
  else
    write(display_.show(screen));
}

// The terminal may show anything after a resize or a stop: the screen given
// last is drawn whole at the size it has now.
void RealTerminal::takeNewSize() {
  size_ = terminalSize(streams_.fd, describedSize());
  write(display_.resize(size_.rows, size_.columns));
}

// Back from a stop, or from whatever ran while the program was stopped: in
// the program's modes again, with the handlers again, at whatever size the
// terminal has now.
void RealTerminal::reenterProgramMode() {
  signals_.reinstall();
  enterProgramMode();
  takeNewSize();
}

void RealTerminal::suspend() {
  leaveProgramMode();
  signals_.stopAsSuspended();
  reenterProgramMode();
}

void RealTerminal::actOnSignals() {
  if (restored_)
    return;
  const SignalNews news = signals_.take();
  if (news.ending != 0)
    throw SignalEnding{news.ending};
  if (news.suspend || news.continued) {
    // Whatever ran while the program was stopped may have read the
    // terminal: what the last look found holds no more.
    terminalReadable_ = false;
    terminalEmpty_ = false;
  }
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
    reenterProgramMode();
    return;
  }
  if (news.resized)
    takeNewSize();
}

// A terminal that has hung up ends the program as SIGHUP would: it reads as
// readable but gives nothing ever again, so waiting on would never end.
[[noreturn]] void endByHangUp() {
  throw SignalEnding{SIGHUP};
}

bool hungUp(short pollEvents) {
  return (pollEvents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

// Reads what the terminal has sent, without waiting, into the decoder.
RealTerminal::Input RealTerminal::readWaiting() {
  if (decoder_.bytesWaiting() >= kMostBytesWaiting)
    return Input::None;
  // The wait that just ended found the terminal readable: read at once.
  // Otherwise look first, as the terminal is read in blocking mode.
  if (!std::exchange(terminalReadable_, false)) {
    pollfd watched{streams_.fd, POLLIN, 0};
    const int ready = poll(&watched, 1, 0);
    terminalEmpty_ = ready == 0;
    if (ready <= 0)
      return Input::None;
    if ((watched.revents & POLLIN) == 0)
      return hungUp(watched.revents) ? Input::HungUp : Input::None;
  }
  terminalEmpty_ = false;
  std::array<char, kReadBytes> bytes;
  ssize_t got = -1;
  do {
    got = ::read(streams_.fd, bytes.data(), bytes.size());
  } while (got < 0 && errno == EINTR);
  if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
    return Input::None;
  // Readable but nothing to read (end of file, or EIO once the far side has
  // closed): the terminal is gone.
  if (got <= 0)
    return Input::HungUp;
  decoder_.feed(std::string_view(bytes.data(), static_cast<std::size_t>(got)), inputTimeNow());
  return Input::Read;
}

// As readWaiting; false when nothing was there.
bool RealTerminal::readInput() {
  const Input input = readWaiting();
  if (input == Input::HungUp)
    endByHangUp();
  return input == Input::Read;
}

bool RealTerminal::screenSeen() const {
  return placeScreen(size_.rows, size_.columns).fits;
}

// While the request to enlarge the terminal shows, keys were typed at a
// screen nobody could see: only Ctrl+C, the break, still counts.
bool RealTerminal::keyCounts(KeyCode key) const {
  return screenSeen() || key == key::kCtrlC;
}

// The next key from what waits in the decoder and what the terminal has
// sent; never waits.
std::optional<KeyCode> RealTerminal::nextKey() {
  for (;;) {
    // Nothing taken waits to be decoded: only new bytes can make a key.
    if (decoder_.idle()) {
      if (!readInput())
        return std::nullopt;
      continue;
    }
    // The rest of a sequence may be there already: read it before the
    // decoder decides that what waits stands alone.
    if (decoder_.decideAt())
      readInput();
    auto key = decoder_.next(inputTimeNow());
    takeDeviceReply();
    if (key)
      return key;
    if (decoder_.decideAt() || !readInput())
      return std::nullopt;
  }
}

// The one place keys are filtered: true once a key that counts waits in
// pending_. A key decoded before the terminal became too small counts no
// more either.
bool RealTerminal::havePendingKey() {
  if (pending_ && !keyCounts(*pending_))
    pending_.reset();
  while (!pending_) {
    const std::optional<KeyCode> key = nextKey();
    if (!key)
      return false;
    if (keyCounts(*key))
      pending_ = key;
  }
  return true;
}

// Blocks until the wake pipe (and, when asked, the terminal) is readable or
// the time is up (-1: no limit).
void RealTerminal::waitReadable(int timeoutMilliseconds, bool withTerminal) {
  std::array<pollfd, 2> watched{{{signals_.wakeDescriptor(), POLLIN, 0}, {streams_.fd, POLLIN, 0}}};
  const nfds_t count = withTerminal ? 2 : 1;
  terminalReadable_ = false;
  terminalEmpty_ = false;
  const int ready = poll(watched.data(), count, timeoutMilliseconds);
  if (ready <= 0 || !withTerminal)
    return;
  if (hungUp(watched[1].revents))
    endByHangUp();
  terminalReadable_ = (watched[1].revents & POLLIN) != 0;
}

void RealTerminal::waitForInput() {
  if (restored_)
    return;
  for (;;) {
    actOnSignals();
    // A look that found nothing to read, with nothing decoded or waiting to
    // be, leaves nothing to look for before the wait: the wait itself ends at
    // once if bytes came since.
    const bool lookedJustNow = terminalEmpty_ && !pending_ && decoder_.idle();
    if (!lookedJustNow && havePendingKey())
      return;
    // Bytes that may start a sequence wait no longer than the escape delay.
    int timeout = -1;
    if (const auto decideAt = decoder_.decideAt()) {
      timeout = static_cast<int>(std::max<InputTime::rep>((*decideAt - inputTimeNow()).count(), 0));
    }
    waitReadable(timeout, true);
  }
}

std::optional<std::string> RealTerminal::takeKey() {
  if (restored_)
    return std::nullopt;
  actOnSignals();
  if (!havePendingKey())
    return std::nullopt;
  // Keys are codes up to here; the console takes them as its key texts.
  return keyText(*std::exchange(pending_, std::nullopt));
}

void RealTerminal::beep() {
  if (!restored_)
    write(beep_);
}

void RealTerminal::pause(std::chrono::milliseconds duration) {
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

void RealTerminal::restore() {
  if (restored_ || !started_)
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
  if (tcgetattr(streams.fd, &foundModes) != 0 || !loadTerminalDescription(streams.fd, whyNot)) {
    if (whyNot.empty())
      whyNot = "no terminal to show the screen on";
    closeStreams(streams);
    return nullptr;
  }
  auto terminal = std::make_unique<RealTerminal>(streams, foundModes);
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
