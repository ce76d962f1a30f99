// PtySession: a program run in a pseudo-terminal of a given size, its output
// read into a terminal emulator (libvterm), so that tests and measurements see
// the cells as a user would, and every byte the program wrote.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/visible_bytes.h"

struct VTerm;
struct VTermScreen;

namespace tarnwick::pty {

using namespace std::chrono_literals;

// How long a wait for the program may take before a test gives up. A wait,
// not a timed assertion: the program is normally there in milliseconds.
inline constexpr std::chrono::milliseconds kPatience = 10s;

// What a program writes when it gives the terminal back and leaves the
// alternate screen (xterm-256color's sequence).
inline constexpr std::string_view kLeaveAlternateScreen = "\x1b[?1049l";

// True in a build with AddressSanitizer, whose own handler reports a crash
// signal instead of the program's.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#else
inline constexpr bool kSanitized = false;
#endif

struct PtyProgram {
  std::vector<std::string> argv;         // argv[0] is the program's path
  std::string directory;                 // working directory; empty: this one
  std::vector<std::string> environment;  // the whole environment
  int rows = 25;
  int columns = 80;
  bool inputFromNull = false;       // standard input is /dev/null, not the terminal
  bool notes = false;               // descriptor 3 is a pipe the program writes notes to
  bool ignoreHangUp = false;        // started with SIGHUP ignored, as by nohup
  std::vector<int> ignoredSignals;  // more signals ignored at the start
  // False for a terminal without an alternate screen (the Linux console, GNU
  // screen as it comes): asking for it changes nothing.
  bool alternateScreenExists = true;
};

// The environment a program gets by default: an xterm with 256 colours in a
// UTF-8 locale.
std::vector<std::string> defaultEnvironment();

// One cell as the terminal shows it. Colours are palette numbers, or
// kDefaultColour for the terminal's own colour.
struct ShownCell {
  char32_t glyph = U' ';
  int foreground = 0;
  int background = 0;
  bool blink = false;
  bool bold = false;
  bool reverse = false;
  bool underline = false;
};
inline constexpr int kDefaultColour = -1;

class PtySession {
 public:
  explicit PtySession(const PtyProgram& program);
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Types bytes into the terminal.
  void send(std::string_view bytes);
  // Reads output until none has come for this long.
  void settle(std::chrono::milliseconds quiet = 200ms);

  // What keys cost the program: the time from typing the first to the last
  // byte of the answer and to its first byte, and the answer's bytes. Keys
  // of any length (a paste) are written as fast as the program takes them
  // while its answer is read. The answer is over once every key is written
  // and nothing has come for `quiet`; it reaches the terminal emulator only
  // afterwards, so that emulating it does not count. Call it with the output
  // settled.
  struct Answer {
    std::chrono::nanoseconds latency{0};
    std::chrono::nanoseconds firstByte{0};
    std::size_t bytes = 0;
  };
  Answer answerTo(std::string_view keys, std::chrono::milliseconds quiet);
  // Reads output until the condition holds; false when patience runs out.
  bool waitUntil(const std::function<bool()>& condition,
                 std::chrono::milliseconds patience = kPatience);
  // Waits until the program has read every byte typed so far and acted on
  // it: it waits for input again.
  bool waitForInputTaken(std::chrono::milliseconds patience = kPatience);
  // True while the program sleeps in a wait for input (poll, select, ...).
  bool waitsForInput() const;
  // Waits until text stands at (row, column), counted from 1.
  bool waitForText(int row, int column, std::string_view text,
                   std::chrono::milliseconds patience = kPatience);

  // What the terminal shows, rows and columns counted from 1.
  std::string text(int row, int column, int length) const;  // UTF-8
  std::string rowText(int row) const;
  ShownCell cell(int row, int column) const;
  int cursorRow() const;
  int cursorColumn() const;
  bool alternateScreen() const { return alternateScreen_; }
  bool cursorVisible() const { return cursorVisible_; }
  // The cursor's shape as the program last set it (a VTERM_PROP_CURSORSHAPE
  // value; the terminal's own default is a blinking block).
  int cursorShape() const { return cursorShape_; }
  bool cursorBlinking() const { return cursorBlinking_; }
  // True when every cell shows the terminal's own colours, without bold or
  // blink: nothing of the program's look is left on the screen.
  bool onlyDefaultColours() const;
  // Every window title the program has set, in order.
  const std::vector<std::string>& titlesSet() const { return titlesSet_; }
  int rows() const { return rows_; }
  int columns() const { return columns_; }

  // Makes the terminal forget what both its screens show, as if another
  // program had drawn over them: only what the program draws next shows.
  void forgetShownScreens();

  // Every byte the program has written so far.
  const std::string& output() const { return output_; }
  // The terminal modes now, and as they were before the program started.
  termios modes() const;
  const termios& modesAtStart() const { return modesAtStart_; }

  // Changes the terminal's size; the kernel sends SIGWINCH.
  void resize(int rows, int columns);
  void signal(int signal);
  // Closes the terminal's far side, as when a terminal window goes away.
  void hangUp();
  pid_t pid() const { return pid_; }

  // The next note the program wrote on descriptor 3 (one line, without its
  // line end), or nothing when patience runs out.
  std::optional<std::string> nextNote(std::chrono::milliseconds patience = kPatience);

  // The wait status once the program has ended, or nothing.
  std::optional<int> waitForExit(std::chrono::milliseconds patience = kPatience);
  // True once the program has stopped (SIGTSTP and the like).
  bool waitForStop(std::chrono::milliseconds patience = kPatience);

 private:
  bool readOutput(std::chrono::milliseconds wait);
  void feed(const char* bytes, std::size_t length);
  void readNotes();

  int master_ = -1;
  int notesFd_ = -1;
  pid_t pid_ = -1;
  bool ended_ = false;
  int rows_;
  int columns_;
  termios modesAtStart_{};
  VTerm* vterm_ = nullptr;
  VTermScreen* screen_ = nullptr;
  std::string output_;
  std::string notes_;
  bool alternateScreen_ = false;
  bool cursorVisible_ = true;
  int cursorShape_ = 1;
  bool cursorBlinking_ = true;
  std::vector<std::string> titlesSet_;

  friend struct PtyCallbacks;
};

// Waits for the program's exit and tells how it ended, for test messages.
std::string describeStatus(int status);

// The UTF-8 form of one character.
std::string utf8(char32_t c);

}  // namespace tarnwick::pty
