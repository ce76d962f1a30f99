// Placeholder until the ncursesw backend lands.
#include "console/terminal_ncurses.h"

#include <csignal>
#include <cstdlib>

namespace tarnwick {

std::unique_ptr<Terminal> openTerminal(std::string& whyNot) {
  whyNot = "the terminal backend is not built yet";
  return nullptr;
}

void endBySignal(int signal) {
  std::signal(signal, SIG_DFL);
  std::raise(signal);
  std::_Exit(128 + signal);
}

}  // namespace tarnwick
