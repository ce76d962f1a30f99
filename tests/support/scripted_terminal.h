// ScriptedTerminal: a Terminal for tests. Keys come from a queue, every show
// and beep is recorded, pauses are instant; a show with a changed row that is
// not marked written throws std::logic_error. When the shell waits for a key and
// the queue is empty, the wait throws ScriptEnded, which ends a scenario.
#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "console/terminal.h"

namespace tarnwick {

struct ScriptEnded {};

class ScriptedTerminal : public Terminal {
 public:
  // Queues keys: each string is one key in the console's key form.
  void type(std::initializer_list<std::string> keys);
  // Queues every character of text as one key each.
  void typeText(std::string_view text);
  void typeKey(std::string key) { keys_.push_back(std::move(key)); }

  void show(const Screen& screen) override;
  void waitForInput() override;
  std::optional<std::string> takeKey() override;
  void beep() override { ++beeps; }
  void pause(std::chrono::milliseconds duration) override;
  void restore() override { ++restores; }
  void actOnSignals() override {}

  std::size_t waitingKeys() const { return keys_.size(); }

  // What the terminal was shown: the last screen, how many shows, and the
  // screen shown at each pause (the title screen during its pause).
  Screen lastShown;
  int shows = 0;
  std::vector<Screen> shownAtPause;
  std::vector<std::chrono::milliseconds> pauses;
  int beeps = 0;
  int restores = 0;

 private:
  std::deque<std::string> keys_;
};

}  // namespace tarnwick
