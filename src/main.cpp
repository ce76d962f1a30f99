// The entry point: builds the host, the console and the shell state, runs the
// shell, and ends as the shell says once the terminal has been given back.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/long_work.h"
#include "console/console.h"
#include "dos/dos.h"
#include "shell/run_loop.h"
#include "terminal/real_terminal.h"

extern char** environ;

namespace {

constexpr std::string_view kUsage =
    "Usage: tarnwick [argument ...]\n"
    "\n"
    "A full-screen text-mode menu shell of 80 x 25 cells in sixteen colours.\n"
    "Every argument is handed on to the programs that its menu starts.\n"
    "\n"
    "Keys:\n"
    "  SPACE  next entry in a menu; next page in the viewer\n"
    "  ENTER  act on the highlighted entry\n"
    "  ESC    leave: the viewer, then the document menu; the main menu ends it\n"
    "\n"
    "Files it reads in the current directory:\n"
    "  MENUFILE.TXT  the main menu's entries\n"
    "  Tarnwick.txt  the document menu's READ ME!\n"
    "  Catalog.txt   its Catalog\n"
    "  Author.txt    its Authors\n"
    "\n"
    "Options, each only as the one argument:\n"
    "  --help     show this text\n"
    "  --version  show the version\n"
    "\n"
    "See man tarnwick for the whole description.\n";

// --help or --version as the only argument: the text for standard output.
// Any other argument list belongs to the programs the shell starts.
const char* informationAsked(int argc, char** argv) {
  if (argc != 2)
    return nullptr;
  const std::string_view argument = argv[1];
  if (argument == "--help")
    return kUsage.data();
  if (argument == "--version")
    return "tarnwick " TARNWICK_VERSION "\n";
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tarnwick;

  if (const char* information = informationAsked(argc, argv)) {
    return std::fputs(information, stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
  }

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
