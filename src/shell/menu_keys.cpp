#include "shell/menu_keys.h"

#include <cstddef>
#include <string>

#include "base/failure.h"
#include "console/keys.h"
#include "dos/program_loader.h"
#include "shell/painter.h"

namespace tarnwick {
namespace {

constexpr const char* kLabelIndent = "     ";
constexpr int kProgramNotStartedStatus = 255;

// The entry on a screen row: row 10 is entry 1.
int entryOnRow(int row) {
  return row - (kFirstEntryRow - 1);
}

// The command text of an entry; a row outside the table (the cursor can be
// left anywhere by a label's control codes) has none.
std::string commandOf(const ShellState& state, int entry) {
  if (entry < 0 || static_cast<std::size_t>(entry) >= state.menu.commands.size())
    return {};
  return state.menu.commands[static_cast<std::size_t>(entry)];
}

void printEntry(Shell& shell, int row) {
  shell.console.moveCursor(row, kEntryColumn);
  shell.console.printText(kLabelIndent);
  shell.console.printText(shownLabel(shell.state, entryOnRow(row)));
}

// Compared as real numbers, as entryCount is.
bool isBelow(std::int16_t row, float entryCount, int rowsPastCount) {
  return static_cast<float>(row) > entryCount + static_cast<float>(rowsPastCount);
}

}  // namespace

Next menuKeyLoop(Shell& shell) {
  for (;;) {
    const std::string key = shell.console.waitForKey();
    if (key == key_text::kSpace)
      moveSelection(shell);
    if (key == key_text::kEnter)
      return executeEntry(shell);
    if (key == key_text::kEscape)
      return leaveMenu(shell);
  }
}

void moveSelection(Shell& shell) {
  ShellState& state = shell.state;
  const ColourScheme& scheme = state.scheme;
  state.selectionRow = static_cast<std::int16_t>(shell.console.cursorRow());
  shell.console.setColours(scheme.leftForeground, scheme.leftBackground);
  // Below the last entry (row entryCount + 10): back to entry 1.
  if (isBelow(state.selectionRow, state.entryCount, 10)) {
    state.selectionRow = kFirstEntryRow;
  }
  printEntry(shell, state.selectionRow);
  // On or below the last entry: the highlight goes to entry 1.
  if (isBelow(state.selectionRow, state.entryCount, 9)) {
    state.selectionRow = kFirstEntryRow - 1;
  }
  shell.console.setColours(scheme.selectedForeground, scheme.selectedBackground);
  printEntry(shell, state.selectionRow + 1);
}

Next executeEntry(Shell& shell) {
  ShellState& state = shell.state;
  state.selectionRow = static_cast<std::int16_t>(shell.console.cursorRow());
  shell.console.resetTextMode();
  if (state.documentMenu == 1)
    return Next::onRow(Step::SelectDocument, state.selectionRow);
  if (state.selectionRow == kFirstEntryRow)
    return Next::to(Step::EnterDocumentMenu);
  const std::string command = commandOf(state, entryOnRow(state.selectionRow));
  if (state.commandMode == 1)
    return Next::running(command);
  state.documentPath = command;
  return Next::with(Step::OpenDocument, ViewerOrigin::MenuEntry);
}

Next leaveMenu(Shell& shell) {
  if (shell.state.documentMenu == 1) {
    shell.state.documentMenu = 0;
    pickMenuScreen(shell.state);
    return Next::to(Step::LoadMenuFile);
  }
  shell.console.clearScreen();
  return Next::end(0);
}

Next runProgram(Shell& shell, std::string_view commandText) {
  const ProgramFile program = shell.dos.findProgram(commandText);
  shell.dos.closeAll();
  shell.console.handOverTerminal();
  const int error = shell.dos.startProgram(program);
  return Next::end(kProgramNotStartedStatus, execRefusalMessage(error));
}

}  // namespace tarnwick
