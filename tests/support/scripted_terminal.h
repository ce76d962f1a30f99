// ScriptedTerminal: a Terminal for tests. Keys come from a queue as a person
// types them: each typed key arrives when the shell waits for input with no
// key waiting, that is once it has shown the screen; keys typed ahead arrive
// together, as a paste does. Every show and beep is recorded, pauses are
// instant; a show with a changed row that is not marked written, or with a
// row noted as one cell that holds more than one, throws std::logic_error.
// When the shell waits for a key and the queue is empty, the wait throws
// ScriptEnded, which ends a scenario.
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
  // Queues keys typed one at a time: each string is one key in the
  // console's key form.
  void type(std::initializer_list<std::string> keys);
  // Queues every character of text as one key typed.
  void typeText(std::string_view text);
  void typeKey(std::string key);
  // Queues keys that are all waiting at once, as a paste or keys typed ahead
  // of the shell: at once when nothing else is queued, else when the shell
  // next waits for input after the keys queued before them.
  void typeAhead(const std::vector<std::string>& keys);

  void show(const Screen& screen) override;
  void waitForInput() override;
  std::optional<std::string> takeKey() override;
  void beep() override { ++beeps; }
  void pause(std::chrono::milliseconds duration) override;
  void restore() override { ++restores; }
  void actOnSignals() override {}

  // The keys queued and not yet taken, waiting or still to be typed.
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
  struct QueuedKey {
    std::string key;
    bool withKeyBefore = false;  // arrives together with the key before it
  };
  std::deque<QueuedKey> keys_;
  // How many keys at the front of the queue are waiting now.
  std::size_t arrived_ = 0;
};

}  // namespace tarnwick
