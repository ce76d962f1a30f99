#include "console/console.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "base/failure.h"
#include "console/line_editor.h"
#include "console/line_value.h"
#include "console/screen_rules.h"

namespace tarnwick {

namespace {

constexpr int kMaxForeground = 31;
constexpr int kMaxBackground = 15;
constexpr int kMaxBorder = 15;
constexpr std::string_view kQuestionMark = "? ";
constexpr std::string_view kRedoFromStart = "Redo from start";

[[noreturn, gnu::noinline]] void failIllegalFunctionCall() {
  throw Failure(failure_text::kIllegalFunctionCall);
}

// A compare where the value is in range: a screen sets colours and moves the
// cursor on nearly every row it prints, and at -Os the compiler would rather
// call this check (and save registers around it) than inline it.
[[gnu::always_inline]] inline void requireInRange(int value, int first, int last) {
  if (value < first || value > last)
    failIllegalFunctionCall();
}

}  // namespace

Console::Console(Terminal& terminal, std::function<Clock::time_point()> now)
    : terminal_(terminal), now_(std::move(now)) {}

void Console::clearScreen() {
  rules::clearScreen(screen_);
}

void Console::failOutOfRange() {
  failIllegalFunctionCall();
}

void Console::setColours(int foreground) {
  requireInRange(foreground, 0, kMaxForeground);
  screen_.foreground = foreground;
}

void Console::setColours(int foreground, int background) {
  requireInRange(foreground, 0, kMaxForeground);
  requireInRange(background, 0, kMaxBackground);
  screen_.foreground = foreground;
  screen_.background = background;
}

void Console::setColours(int foreground, std::optional<int> background, std::optional<int> border) {
  requireInRange(foreground, 0, kMaxForeground);
  requireInRange(background.value_or(0), 0, kMaxBackground);
  requireInRange(border.value_or(0), 0, kMaxBorder);
  screen_.foreground = foreground;
  screen_.background = background.value_or(screen_.background);
  screen_.border = border.value_or(screen_.border);
}

// The common text or run fits on the cursor's row and holds no code that
// acts: the console's rules write it in one call, and only the others are
// printed by the general rules (kept out of line, so that the common print
// saves no registers for them).
void Console::printText(std::string_view text) {
  if (!rules::printFittingText(screen_, text))
    printGenerally(text, false);
}

void Console::printLine(std::string_view text) {
  if (!rules::printFittingLine(screen_, text))
    printGenerally(text, true);
}

void Console::printText(Run run) {
  const auto count = static_cast<std::size_t>(std::max(run.count, 0));
  if (!rules::printFittingRun(screen_, static_cast<std::uint8_t>(run.code), count))
    printGenerally(run, false);
}

void Console::printLine(Run run) {
  const auto count = static_cast<std::size_t>(std::max(run.count, 0));
  if (!rules::printFittingLine(screen_, static_cast<std::uint8_t>(run.code), count))
    printGenerally(run, true);
}

void Console::printLine(EdgedRun line) {
  if (line.inside.count > 0 &&
      rules::printFittingEdgedLine(screen_, static_cast<std::uint8_t>(line.left),
                                   static_cast<std::uint8_t>(line.inside.code),
                                   static_cast<std::size_t>(line.inside.count),
                                   static_cast<std::uint8_t>(line.right)))
    return;
  printText(std::string_view(&line.left, 1));
  printText(line.inside);
  printLine(std::string_view(&line.right, 1));
}

void Console::printLines(Run run, int count) {
  int printed = 0;
  if (run.count == Screen::kColumns)
    printed = rules::printWholeRows(screen_, static_cast<std::uint8_t>(run.code), count);
  for (; printed < count; ++printed)
    printLine(run);
}

void Console::printLineOnRows(std::string_view text, int firstRow, int lastRow, int column) {
  if (firstRow >= 1 && firstRow <= lastRow && lastRow < Screen::kScrollRows && column >= 1 &&
      column <= Screen::kColumns &&
      rules::printFittingLineOnRows(screen_, text, firstRow, lastRow, column))
    return;
  for (int row = firstRow; row <= lastRow; ++row) {
    moveCursor(row, column);
    printLine(text);
  }
}

void Console::printLinesOnRows(std::span<const std::string> lines, int firstRow, int column) {
  std::size_t printed = 0;
  if (firstRow >= 1 && firstRow - 1 + static_cast<std::ptrdiff_t>(lines.size()) <= Screen::kRows &&
      column >= 1 && column <= Screen::kColumns)
    printed = rules::printFittingLinesOnRows(screen_, lines, firstRow, column);
  for (; printed < lines.size(); ++printed) {
    moveCursor(firstRow + static_cast<int>(printed), column);
    printLine(lines[printed]);
  }
}

void Console::printGenerally(std::string_view text, bool endsLine) {
  beep(rules::printText(screen_, text));
  if (endsLine)
    rules::lineEnd(screen_);
}

void Console::printGenerally(Run run, bool endsLine) {
  beep(rules::printRun(screen_, static_cast<std::uint8_t>(run.code),
                       static_cast<std::size_t>(std::max(run.count, 0))));
  if (endsLine)
    rules::lineEnd(screen_);
}

int Console::cursorRow() const {
  return rules::cursorRow(screen_);
}

std::string Console::pollKey() {
  return terminal_.takeKey().value_or(std::string());
}

std::string Console::waitForKey() {
  if (std::optional<std::string> key = terminal_.takeKey()) {
    if (now_() - currentAt_ >= kLongestUnshownWork)
      show();
    else
      keysUnshown_ = true;
    return *key;
  }
  show();
  for (;;) {
    terminal_.waitForInput();
    if (std::optional<std::string> key = terminal_.takeKey()) {
      // The time spent waiting showed a screen that was up to date.
      currentAt_ = now_();
      return *key;
    }
  }
}

void Console::discardKeys() {
  while (terminal_.takeKey()) {
  }
}

std::string Console::readLine(std::string_view prompt, bool questionMark) {
  for (;;) {
    writePrompt(prompt, questionMark);
    if (auto value = lineValue(typeLine()))
      return *value;
    rules::lineEnd(screen_);
    beep(rules::printCodes(screen_, kRedoFromStart));
    rules::lineEnd(screen_);
  }
}

// The prompt is written without the fit test: it wraps at column 80.
void Console::writePrompt(std::string_view prompt, bool questionMark) {
  beep(rules::printCodes(screen_, prompt));
  if (questionMark)
    rules::printCodes(screen_, kQuestionMark);
}

std::string Console::typeLine() {
  LineEditor editor(screen_);
  for (;;) {
    switch (editor.press(waitForKey())) {
      case LineEditor::Outcome::Editing:
        break;
      case LineEditor::Outcome::Beep:
        ring();
        break;
      case LineEditor::Outcome::Entered:
        return editor.line();
      case LineEditor::Outcome::Break:
        discardKeys();
        throw Failure(failure_text::kBreak);
    }
  }
}

void Console::resetTextMode() {
  if (textModeSet_)
    return;
  textModeSet_ = true;
  screen_.foreground = 7;
  screen_.background = 0;
  screen_.border = 0;
  rules::clearScreen(screen_);
}

void Console::pause(std::chrono::milliseconds duration) {
  show();
  terminal_.pause(duration);
}

void Console::show() {
  terminal_.show(screen_);
  screen_.writtenRows = 0;
  currentAt_ = now_();
  keysUnshown_ = false;
  rungSinceShow_ = false;
}

void Console::handOverTerminal() {
  show();
  terminal_.restore();
}

void Console::beep(int times) {
  for (int i = 0; i < times; ++i)
    ring();
}

// Keys acted on while their screens go unshown ring at most one bell until the
// next show: a paste that beeps at every key beeps once a frame, not once a
// key.
void Console::ring() {
  if (keysUnshown_ && rungSinceShow_)
    return;
  terminal_.beep();
  rungSinceShow_ = true;
}

}  // namespace tarnwick
