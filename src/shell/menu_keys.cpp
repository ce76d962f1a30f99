#include "shell/menu_keys.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "base/failure.h"
#include "console/keys.h"
#include "dos/program_loader.h"
#include "shell/document_menu.h"
#include "shell/painter.h"

namespace tarnwick {
namespace {

constexpr int kProgramNotStartedStatus = 255;

// The command text of an entry; a row outside the table (the cursor can be
// left anywhere by a label's control codes) has none.
std::string commandOf(const ShellState& state, int entry) {
  if (entry < 0 || static_cast<std::size_t>(entry) >= state.menu.commands.size())
    return {};
  return state.menu.commands[static_cast<std::size_t>(entry)];
}

// The row lies below row fromRow + entryCount, compared as real numbers, as
// entryCount is.
bool isBelow(std::int16_t row, float entryCount, int fromRow) {
  return static_cast<float>(row) > entryCount + static_cast<float>(fromRow);
}

// SPACE: the entry under the cursor is drawn as left, the next one (entry 1
// after the last) as selected.
void moveSelection(Shell& shell) {
  ShellState& state = shell.state;
  const ColourScheme& scheme = state.scheme;
  state.selectionRow = static_cast<std::int16_t>(shell.console.cursorRow());
  shell.console.setColours(scheme.leftForeground, scheme.leftBackground);
  // Below the last entry (entry entryCount + 1): back to entry 1.
  if (isBelow(state.selectionRow, state.entryCount, entryRow(1))) {
    state.selectionRow = entryRow(1);
  }
  drawEntry(shell, entryOnRow(state.selectionRow));
  // On or below the last entry: the highlight goes to entry 1.
  if (isBelow(state.selectionRow, state.entryCount, entryRow(0))) {
    state.selectionRow = entryRow(0);
  }
  shell.console.setColours(scheme.selectedForeground, scheme.selectedBackground);
  drawEntry(shell, entryOnRow(state.selectionRow + 1));
}

// What a key does in the menu: the step it leads to, or none to stay.
using MenuKeyAction = std::optional<Next> (*)(Shell&);

struct MenuKey {
  const std::string& key;
  MenuKeyAction action;
};

// The menu's keys; every other key is ignored.
const MenuKey kMenuKeys[] = {
    {key_text::kSpace,
     [](Shell& shell) -> std::optional<Next> {
       moveSelection(shell);
       return std::nullopt;
     }},
    {key_text::kEnter, [](Shell& shell) -> std::optional<Next> { return executeEntry(shell); }},
    {key_text::kEscape, [](Shell& shell) -> std::optional<Next> { return leaveMenu(shell); }},
};

}  // namespace

Next menuKeyLoop(Shell& shell) {
  for (;;) {
    const std::string key = shell.console.waitForKey();
    for (const MenuKey& menuKey : kMenuKeys) {
      if (key != menuKey.key)
        continue;
      if (std::optional<Next> next = menuKey.action(shell))
        return std::move(*next);
    }
  }
}

Next executeEntry(Shell& shell) {
  ShellState& state = shell.state;
  state.selectionRow = static_cast<std::int16_t>(shell.console.cursorRow());
  shell.console.resetTextMode();
  if (state.documentMenu == 1)
    return Next::onRow(Step::SelectDocument, state.selectionRow);
  if (state.selectionRow == entryRow(1))
    return Next::to(Step::EnterDocumentMenu);
  const std::string command = commandOf(state, entryOnRow(state.selectionRow));
  if (state.commandMode == 1)
    return Next::running(command);
  state.documentPath = command;
  return Next::with(Step::OpenDocument, ViewerOrigin::MenuEntry);
}

Next leaveMenu(Shell& shell) {
  if (shell.state.documentMenu == 1) {
    leaveDocumentMenu(shell.state);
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
