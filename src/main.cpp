// The entry point: builds the host, the console and the shell state, runs the
// shell, and ends as the shell says once the terminal has been given back.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/terminal_ncurses.h"
#include "dos/dos.h"
#include "dos/long_work.h"
#include "shell/run_loop.h"

extern char** environ;

int main(int argc, char** argv) {
  using namespace tarnwick;

  std::string whyNot;
  std::unique_ptr<Terminal> terminal = openTerminal(whyNot);
  if (!terminal) {
    std::fprintf(stderr, "tarnwick: %s\n", whyNot.c_str());
    return 1;
  }

  Dos::Setup setup;
  std::error_code error;
  setup.currentDirectory = std::filesystem::current_path(error);
  setup.arguments.assign(argv + 1, argv + argc);
  for (char** variable = environ; *variable != nullptr; ++variable) {
    setup.environment.emplace_back(*variable);
  }
  Dos dos(std::move(setup));
  // Long reads act on signals as they go, as the wait for a key does.
  const ScopedLongWorkCheck signalsDuringLongWork([&terminal] { terminal->actOnSignals(); });
  Console console(*terminal);
  Shell shell(console, dos);
  shell.interactive = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);

  Ending ending;
  try {
    ending = runShell(shell);
    console.show();
  } catch (const SignalEnding& signalEnding) {
    dos.closeAll();
    terminal->restore();
    endBySignal(signalEnding.signal);
  }
  dos.closeAll();
  terminal->restore();
  if (!ending.message.empty())
    std::fprintf(stderr, "%s\n", ending.message.c_str());
  return ending.status;
}
