/*
 * Pure arithmetic on sizes, where the placement computed first supplies the offsets that turn
 * console positions into terminal ones.
 */
#include "terminal/layout.h"

#include <algorithm>

#include "console/screen.h"

namespace tarnwick {

ScreenPlacement placeScreen(int terminalRows, int terminalColumns) {
  if (terminalRows < Screen::kRows || terminalColumns < Screen::kColumns)
    return {};
  // An odd spare cell goes below or right: 101 columns give left 10.
  return {true, (terminalRows - Screen::kRows) / 2, (terminalColumns - Screen::kColumns) / 2};
}

std::string enlargeRequest(int terminalRows, int terminalColumns) {
  std::string text = "Enlarge the terminal to 80 x 25 and the shell goes on (it is " +
                     std::to_string(terminalColumns) + " x " + std::to_string(terminalRows) + ")";
  // Tested before the cast, which would make a negative width huge.
  if (terminalColumns >= 0 && text.size() > static_cast<std::size_t>(terminalColumns)) {
    text.resize(static_cast<std::size_t>(terminalColumns));
  }
  return text;
}

TerminalPosition cursorPosition(const ScreenPlacement& placement, int row, int column) {
  // With left 10, column 81 becomes 80 and lands on 89.
  const int shownColumn = std::min(column, Screen::kColumns);
  return {placement.top + row - 1, placement.left + shownColumn - 1};
}

}  // namespace tarnwick
