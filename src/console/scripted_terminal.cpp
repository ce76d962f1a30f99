/*
 * Plays back queued keys in order and records the screens and pauses it is given, so a run needs
 * no real terminal.
 */
#include "console/scripted_terminal.h"

namespace tarnwick {

void ScriptedTerminal::type(std::initializer_list<std::string> keys) {
  for (const std::string& k : keys)
    keys_.push_back(k);
}

// Each byte becomes its own key, so a two-character key has to go through type.
void ScriptedTerminal::typeText(std::string_view text) {
  for (char c : text)
    keys_.push_back(std::string(1, c));
}

void ScriptedTerminal::show(const Screen& screen) {
  lastShown = screen;
  ++shows;
}

// An empty queue throws, as blocking here would never end.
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
  // Pushed together with the duration, so equal indexes describe the same pause.
  shownAtPause.push_back(lastShown);
}

}  // namespace tarnwick
