// Terminal: where the console shows its screen and takes its keys. Abstract so
// that the whole shell runs in tests on a scripted terminal; the real one is
// the backend over the terminal database (terminal/real_terminal.h).
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "console/screen.h"

namespace tarnwick {

// Thrown out of a wait when a signal whose default action ends the process
// came (SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGPIPE ...), or the terminal hung
// up; the entry point restores the terminal and ends by the same signal.
struct SignalEnding {
  int signal;
};

class Terminal {
 public:
  virtual ~Terminal() = default;

  // Makes the terminal show this screen; sends only what changed since the
  // last show. Only the rows marked in screen.writtenRows (besides the
  // cursor, the colours and the border) can differ from the screen shown
  // last; the caller clears the marks afterwards.
  virtual void show(const Screen& screen) = 0;
  // Blocks, costing no CPU, until a key is waiting (it may also return early,
  // for instance after a resize; callers poll again). Keys are not taken.
  virtual void waitForInput() = 0;
  // The next waiting key in the console's key form (keys.h), or nothing; never
  // waits.
  virtual std::optional<std::string> takeKey() = 0;
  virtual void beep() = 0;
  // Waits this long without taking any key.
  virtual void pause(std::chrono::milliseconds duration) = 0;
  // False while the terminal cannot show the screen (too small, it asks to
  // be enlarged instead): nobody sees a prompt there, and a wait for a key
  // would wait behind the request.
  virtual bool screenSeen() const { return true; }
  // Gives the terminal back as the program found it. Safe to call twice.
  virtual void restore() = 0;
  // Acts at once on signals that came meanwhile, as the wait for input does:
  // throws SignalEnding for one that ends the program, suspends, redraws.
  // Never waits; long work calls it as it goes.
  virtual void actOnSignals() = 0;
};

}  // namespace tarnwick
