// Signals while the terminal is open. The handlers only record what came and
// wake the wait through a self-pipe; the backend acts on the record outside
// the handler. Crash signals restore the terminal with async-signal-safe calls
// and end the program by the same signal. A signal that ends the process or
// stops it and was ignored when the program started stays ignored, and is
// handed on ignored.
#pragma once

#include <termios.h>

#include <string_view>

namespace tarnwick {

// What the handlers recorded since the last look.
struct SignalNews {
  int ending = 0;          // the first signal that ends the program; 0 when none
  bool resized = false;    // SIGWINCH
  bool suspend = false;    // SIGTSTP
  bool continued = false;  // SIGCONT
};

class SignalWatch {
 public:
  SignalWatch() = default;
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;
  ~SignalWatch();

  // Remembers the signal dispositions and the signal mask as the program
  // found them. Call before anything installs handlers.
  bool noteFoundState();
  // Installs the handlers. A crash writes crashReset to terminalFd and puts
  // back foundModes before the program ends by the signal.
  void install(int terminalFd, const termios& foundModes, std::string_view crashReset);
  // Changes what a crash writes to the terminal (the cursor's own shape came
  // to be known).
  void setCrashReset(std::string_view crashReset);
  // Installs the handlers once more, as install did (the backend does so
  // once a stopped process is continued).
  void reinstall();
  // Puts back the dispositions and the mask as found; the handlers are gone.
  void putBack();

  // The descriptor that becomes readable when a handler has recorded news.
  int wakeDescriptor() const;
  // Takes the news (the ending signal stays recorded once it came).
  SignalNews take();

  // Stops the process by SIGSTOP, as SIGTSTP asked, and comes back here once
  // it is continued.
  void stopAsSuspended();

 private:
  bool installed_ = false;
};

}  // namespace tarnwick
