#include "support/scripted_terminal.h"

#include <algorithm>
#include <stdexcept>

namespace tarnwick {

void ScriptedTerminal::type(std::initializer_list<std::string> keys) {
  for (const std::string& k : keys)
    keys_.push_back(k);
}

void ScriptedTerminal::typeText(std::string_view text) {
  for (char c : text)
    keys_.push_back(std::string(1, c));
}

// A real terminal looks only at the rows marked written, so a row that
// changed unmarked would never reach it: that ends the test.
void ScriptedTerminal::show(const Screen& screen) {
  for (int row = 1; row <= Screen::kRows; ++row) {
    if ((screen.writtenRows & Screen::rowBit(row)) != 0)
      continue;
    if (!std::equal(screen.rowCells(row), screen.rowCells(row) + Screen::kColumns,
                    lastShown.rowCells(row))) {
      throw std::logic_error("row " + std::to_string(row) + " changed but was not marked written");
    }
  }
  lastShown = screen;
  ++shows;
}

void ScriptedTerminal::waitForInput() {
  if (keys_.empty())
    throw ScriptEnded{};
}

std::optional<std::string> ScriptedTerminal::takeKey() {
  if (keys_.empty())
    return std::nullopt;
  std::string k = std::move(keys_.front());
  keys_.pop_front();
  return k;
}

void ScriptedTerminal::pause(std::chrono::milliseconds duration) {
  pauses.push_back(duration);
  shownAtPause.push_back(lastShown);
}

}  // namespace tarnwick
