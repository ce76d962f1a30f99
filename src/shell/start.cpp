#include "shell/start.h"

#include <string>

#include "shell/painter.h"

namespace tarnwick {
namespace {

constexpr const char* kColourQuestion =
    "Do you have a color monitor Type (Y or N) and Press ENTER ";
constexpr int kQuestionRow = 10;
constexpr int kQuestionColumn = 10;

constexpr ColourScheme kColourScheme{3, 12, 2, 9};
constexpr ColourScheme kMonochromeScheme{1, 14, 14, 1};

void askColourQuestion(Shell& shell) {
  shell.console.moveCursor(kQuestionRow, kQuestionColumn);
  shell.state.monitorAnswer = shell.console.readLine(kColourQuestion, true);
  shell.state.scheme = isColourAnswer(shell.state) ? kColourScheme : kMonochromeScheme;
}

// Drawn over the fill in its colours; the line end of row 25 scrolls the
// title and the credit line up by one row while the title shows.
void writeTitle(Console& console) {
  console.moveCursor(11, 32);
  console.printLine(kTitle);
  console.printLine("");
  console.moveCursor(13, 26);
  console.printLine(kCreditLine);
  console.moveCursor(Screen::kRows, 1);
  console.printLine(std::string(Screen::kColumns, ' '));
}

}  // namespace

Next startShell(Shell& shell) {
  ShellState& state = shell.state;
  shell.console.clearScreen();
  state.commandMode = 1;
  askColourQuestion(shell);
  state.selectHint = kSelectHint;
  state.continueHint = kContinueHint;
  paintTitleScreen(shell);
  writeTitle(shell.console);
  shell.console.pause(shell.titlePause);
  endTitleScreen(state);
  return Next::to(Step::LoadMenuFile);
}

}  // namespace tarnwick
