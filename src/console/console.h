// Console: the operations of the 80 x 25 text console that every screen of the
// shell is made of: printing by the console's rules, the cursor, colours, keys
// and the line editor, over a Screen that a Terminal shows.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "console/screen.h"
#include "console/terminal.h"

namespace tarnwick {

// count copies of one code, printed as the text of them would be: the runs of
// spaces and box edges that screens are made of, each written as a fill.
struct Run {
  char code;
  int count;
};

// A run between two codes: the top or bottom edge of a box.
struct EdgedRun {
  char left;
  Run inside;
  char right;
};

class Console {
 public:
  using Clock = std::chrono::steady_clock;
  // Keys that are already waiting (typed ahead, pasted, a held-down key) are
  // acted on before the screen is shown again, but the screen goes unshown no
  // longer than this while the console works through them, so that a long
  // paste still shows its progress.
  static constexpr std::chrono::milliseconds kLongestUnshownWork{50};

  // now: the clock the console holds kLongestUnshownWork by; tests give one
  // of their own.
  explicit Console(Terminal& terminal, std::function<Clock::time_point()> now = Clock::now);

  // All 25 rows become spaces in the current colours; cursor (1, 1).
  void clearScreen();
  // Row 1 to 25, column 1 to 80; a pending wrap is dropped. Inline, as a
  // screen moves the cursor before nearly every row it prints.
  void moveCursor(int row, int column) {
    if (row < 1 || row > Screen::kRows || column < 1 || column > Screen::kColumns)
      failOutOfRange();
    screen_.row = row;
    screen_.column = column;
  }
  // Foreground 0-31, background 0-15, border 0-15; a left-out one keeps its
  // value. Out of range: "Illegal function call", nothing changed.
  void setColours(int foreground);
  void setColours(int foreground, int background);
  void setColours(int foreground, std::optional<int> background, std::optional<int> border);
  void printText(std::string_view text);
  void printLine(std::string_view text);
  void printText(Run run);
  void printLine(Run run);
  // As printText of the left code, printText(inside), then printLine of the
  // right code: when the three fit on the cursor's row, written at once.
  void printLine(EdgedRun line);
  // count lines of the run, as printLine(run) count times: lines that fill
  // whole rows above row 24 are written as one fill.
  void printLines(Run run, int count);
  // The text as a line from column on each row from firstRow to lastRow, as
  // moveCursor(row, column) then printLine(text) for each row in turn: a
  // common line on rows that do not scroll is written once and copied.
  void printLineOnRows(std::string_view text, int firstRow, int lastRow, int column);
  // Line k of lines (from 0) from column on row firstRow + k, as
  // moveCursor(firstRow + k, column) then printLine(lines[k]) for each line in
  // turn.
  void printLinesOnRows(std::span<const std::string> lines, int firstRow, int column);
  // The cursor's row; while a wrap is pending, the row the next character goes
  // to (the next row on rows 1 to 23, 24 on rows 24 and 25).
  int cursorRow() const;

  // The waiting key, taken from the queue, or the empty text; never waits.
  std::string pollKey();
  // The shell's wait for a key: takes the next key, blocking without using
  // CPU while none is typed. A key that is waiting already is handed out at
  // once, the screen shown first only when kLongestUnshownWork has passed
  // since it last was; otherwise the screen is shown before the wait. So a
  // burst of keys is drawn once, and only frames nobody could see are left
  // out. While keys are handed out unshown, at most one beep sounds per
  // screen shown.
  std::string waitForKey();
  // Throws away every key typed so far.
  void discardKeys();

  // The line editor: prompt (and "? " when questionMark), one typed line,
  // its value. Ctrl+C throws the "*Break*" failure.
  std::string readLine(std::string_view prompt, bool questionMark);

  // The first call clears every cell to a space in 7 on 0, sets colours 7 on 0
  // with border 0 and the cursor to (1, 1); later calls do nothing.
  void resetTextMode();

  // Shows the screen, then waits this long; keys typed meanwhile stay queued.
  void pause(std::chrono::milliseconds duration);
  // False while the terminal cannot show the screen (Terminal::screenSeen).
  bool screenSeen() const { return terminal_.screenSeen(); }
  // Sends the screen to the terminal (only what changed).
  void show();
  // Shows the screen and gives the terminal back as the program found it:
  // the console's last act before another program takes the process over.
  void handOverTerminal();

  const Screen& screen() const { return screen_; }
  Screen& screen() { return screen_; }

 private:
  // A text or run that is not the common one, by the general rules, then the
  // line end when endsLine.
  [[gnu::noinline]] void printGenerally(std::string_view text, bool endsLine);
  [[gnu::noinline]] void printGenerally(Run run, bool endsLine);
  // "Illegal function call".
  [[noreturn]] static void failOutOfRange();
  void writePrompt(std::string_view prompt, bool questionMark);
  // One line typed from an empty start, up to and including ENTER.
  std::string typeLine();
  void beep(int times);
  void ring();

  Terminal& terminal_;
  std::function<Clock::time_point()> now_;
  Screen screen_;
  bool textModeSet_ = false;
  // When the screen was last shown, or the shell last stopped waiting with
  // the shown screen up to date: where the unshown work started.
  Clock::time_point currentAt_{};
  // A key has been handed out since the last show without the screen shown.
  bool keysUnshown_ = false;
  // A beep has sounded since the last show.
  bool rungSinceShow_ = false;
};

}  // namespace tarnwick
