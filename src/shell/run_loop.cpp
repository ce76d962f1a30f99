#include "shell/run_loop.h"

#include <cstddef>

#include "shell/document_menu.h"
#include "shell/file_reader.h"
#include "shell/menu_file.h"
#include "shell/menu_keys.h"
#include "shell/painter.h"
#include "shell/start.h"
#include "shell/viewer.h"

namespace tarnwick {
namespace {

constexpr const char* kEndingPrompt = "Hit any key to return to system";
constexpr const char* kLineEndHint =
    "MENUFILE.TXT has lines that end in LF alone; it needs CR LF line ends.";
constexpr int kFailureStatus = 1;

// Every menu painting ends in the menu key loop.
Next paintMenu(Shell& shell) {
  paintScreen(shell);
  return Next::to(Step::MenuKeyLoop);
}

// Each step's operation: the name a failure in it is reported in ("File not
// found in loadMenuFile"), and what it does with the step's arguments.
struct StepOperation {
  Step step;
  const char* operation;
  Next (*perform)(Shell& shell, const Next& next);
};

constexpr StepOperation kStepOperations[] = {
    {Step::StartShell, "startShell", [](Shell& shell, const Next&) { return startShell(shell); }},
    {Step::LoadMenuFile, "loadMenuFile",
     [](Shell& shell, const Next&) { return loadMenuFile(shell); }},
    {Step::PaintMenu, "paintScreen", [](Shell& shell, const Next&) { return paintMenu(shell); }},
    {Step::MenuKeyLoop, "menuKeyLoop",
     [](Shell& shell, const Next&) { return menuKeyLoop(shell); }},
    {Step::RunProgram, "runProgram",
     [](Shell& shell, const Next& next) { return runProgram(shell, next.commandText); }},
    {Step::EnterDocumentMenu, "enterDocumentMenu",
     [](Shell& shell, const Next&) { return enterDocumentMenu(shell); }},
    {Step::SelectDocument, "selectDocument",
     [](Shell& shell, const Next& next) { return selectDocument(shell, next.row); }},
    {Step::StartViewer, "startViewer",
     [](Shell& shell, const Next& next) { return startViewer(shell, next.origin); }},
    {Step::OpenDocument, "openDocument",
     [](Shell& shell, const Next& next) { return openDocument(shell, next.origin); }},
    {Step::OpenFileReader, "openFileReader",
     [](Shell& shell, const Next& next) { return openFileReader(shell, next.origin); }},
};

// The table holds every step but End, in the order of Step.
constexpr bool inStepOrder() {
  std::size_t index = 0;
  for (const StepOperation& operation : kStepOperations) {
    if (operation.step != static_cast<Step>(index++))
      return false;
  }
  return static_cast<Step>(index) == Step::End;
}
static_assert(inStepOrder());

const StepOperation& operationOf(Step step) {
  return kStepOperations[static_cast<std::size_t>(step)];
}

Next perform(Shell& shell, const Next& next) {
  const StepOperation& operation = operationOf(next.step);
  return inOperation(operation.operation, [&] { return operation.perform(shell, next); });
}

// The one place where failures are taken: once the viewer has armed the
// failure handler, every failure but a break closes every file and opens the
// file reader; before that, the failure ends the program.
template <typename Work>
Next takingFailures(Shell& shell, Work&& work) {
  try {
    return work();
  } catch (const Failure& failure) {
    if (!failure.isBreak() && shell.state.failureHandlerArmed == 1) {
      shell.dos.closeAll();
      return Next::with(Step::OpenFileReader, ViewerOrigin::FileReaderAfterFailure);
    }
    const Ending ending = endOnFailure(shell, failure);
    return Next::end(ending.status, ending.message);
  }
}

std::string placedMessage(const Failure& failure) {
  std::string text(failure.message());
  if (!failure.operation.empty())
    text += " in " + failure.operation;
  return text;
}

// The text for standard error, with a hint when the menu file's lines run
// together for want of carriage returns.
std::string endingMessage(Shell& shell, const Failure& failure) {
  std::string text = placedMessage(failure);
  if (failure.operation == "loadMenuFile" && shell.menuFileLinesEndInLfAlone) {
    text += '\n';
    text += kLineEndHint;
  }
  return text;
}

void startNewLine(Console& console) {
  if (console.screen().column != 1)
    console.printLine("");
}

}  // namespace

Ending runShell(Shell& shell) {
  Next next = Next::to(Step::StartShell);
  while (next.step != Step::End) {
    next = takingFailures(shell, [&] { return perform(shell, next); });
  }
  return next.ending;
}

Ending endOnFailure(Shell& shell, const Failure& failure) {
  shell.dos.closeAll();
  startNewLine(shell.console);
  shell.console.printLine(placedMessage(failure));
  // Where nobody can see the screen (the terminal asks to be enlarged), the
  // program ends at once, as when output is redirected: the message follows
  // on standard error once the terminal is given back.
  if (shell.interactive && shell.console.screenSeen()) {
    shell.console.printLine(kEndingPrompt);
    shell.console.pause(shell.endingPause);
    shell.console.discardKeys();
    shell.console.waitForKey();
  }
  return Ending{kFailureStatus, endingMessage(shell, failure)};
}

}  // namespace tarnwick
