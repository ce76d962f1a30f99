#include "shell/shell.h"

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
  inOperation("paintScreen", [&] { paintScreen(shell); });
  return menuKeyLoop(shell);
}

Next perform(Shell& shell, const Next& next) {
  switch (next.step) {
    case Step::LoadMenuFile:
      return loadMenuFile(shell);
    case Step::PaintMenu:
      return paintMenu(shell);
    case Step::EnterDocumentMenu:
      return inOperation("enterDocumentMenu", [&] { return enterDocumentMenu(shell); });
    case Step::StartViewer:
      return inOperation("startViewer", [&] { return startViewer(shell, next.origin); });
    case Step::OpenDocument:
      return inOperation("openDocument", [&] { return openDocument(shell, next.origin); });
    case Step::OpenFileReader:
      return inOperation("openFileReader", [&] { return openFileReader(shell, next.origin); });
    case Step::End:
      break;
  }
  return next;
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
  Next next = takingFailures(shell, [&] { return startShell(shell); });
  while (next.step != Step::End) {
    next = takingFailures(shell, [&] { return perform(shell, next); });
  }
  return next.ending;
}

Ending endOnFailure(Shell& shell, const Failure& failure) {
  shell.dos.closeAll();
  startNewLine(shell.console);
  shell.console.printLine(placedMessage(failure));
  if (shell.interactive) {
    shell.console.printLine(kEndingPrompt);
    shell.console.pause(shell.endingPause);
    shell.console.discardKeys();
    shell.console.waitForKey();
  }
  return Ending{kFailureStatus, endingMessage(shell, failure)};
}

}  // namespace tarnwick
