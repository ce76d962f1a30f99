// The instructions the shell spends on a key, as callgrind counts them: the
// real program run under `valgrind --tool=callgrind` in an 80 x 25
// pseudo-terminal, once with few keys and once with more, each key typed once
// the last one is answered; the difference of the two counts divided by the
// keys between them. Rows: SPACE in a menu of ten entries; a viewer page of
// the generated document within one chunk of 200 lines; and a viewer page on
// average over 100 pages, the chunks read between them included. Not run by
// the tests or by bench/run (a run under valgrind takes minutes):
//   build/bench/key_instructions build/tarnwick [VALGRIND]
// Build the program in RelWithDebInfo or Release for figures worth keeping.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

#include "pty_session.h"
#include "scratch_disk.h"
#include "screen_checks.h"
#include "shell_walks.h"
#include "support/temp_directory.h"

namespace tarnwick::bench {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Long enough for an answer under valgrind to be over.
constexpr auto kAnswerOver = 300ms;

enum class Where { Menu, Page };

struct Run {
  std::string valgrind;
  std::string tarnwick;
  fs::path menuDisk;
  fs::path documentDisk;
  fs::path scratch;
};

// The instructions of the program's whole run with this many SPACEs at
// this screen, then ESC until it ends.
double instructionsOfRun(const Run& run, Where screen, int keys) {
  const fs::path counts = run.scratch / ("callgrind." + std::to_string(keys));
  pty::PtyProgram program =
      programIn(run.valgrind, screen == Where::Menu ? run.menuDisk : run.documentDisk);
  program.argv = {run.valgrind, "--tool=callgrind", "--callgrind-out-file=" + counts.string(),
                  run.tarnwick};
  {
    pty::PtySession session(program);
    walkToMainMenu(session);
    if (screen == Where::Page)
      walkToFirstPage(session);
    session.settle(kAnswerOver);
    for (int key = 0; key < keys; ++key)
      require(session.answerTo(" ", kAnswerOver).bytes > 0, session, "an answer to SPACE");
    // ESC leaves the viewer, the document menu and the main menu in turn.
    std::optional<int> ended;
    for (int escape = 0; escape < 3 && !ended; ++escape) {
      session.send("\x1b");
      ended = session.waitForExit(kAnswerOver * 5);
    }
    require(ended.has_value(), session, "the end of the shell");
  }
  std::ifstream in(counts);
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("summary: "))
      return std::stod(line.substr(9));
  }
  throw std::runtime_error("no summary in " + counts.string());
}

double instructionsPerKey(const Run& run, Where screen, int fewer, int more) {
  const double few = instructionsOfRun(run, screen, fewer);
  const double many = instructionsOfRun(run, screen, more);
  return (many - few) / (more - fewer);
}

}  // namespace
}  // namespace tarnwick::bench

int main(int argc, char** argv) {
  using namespace tarnwick::bench;
  if (argc < 2 || argc > 3) {
    std::fputs("usage: key_instructions TARNWICK [VALGRIND]\n", stderr);
    return 2;
  }
  try {
    const tarnwick::testing::TempDirectory scratch("tarnwick-key-instructions");
    Run run{argc == 3 ? argv[2] : "/usr/bin/valgrind", fs::absolute(argv[1]).string(),
            makeMenuDisk(scratch.path() / "menu", 9), makeMenuDisk(scratch.path() / "pages", 0),
            scratch.path()};
    writeDocument(run.documentDisk / "Tarnwick.txt", 16 * kKiB * kKiB);
    std::printf("instructions per SPACE in the menu:           %9.0f\n",
                instructionsPerKey(run, Where::Menu, 10, 110));
    std::printf("instructions per page within a chunk:         %9.0f\n",
                instructionsPerKey(run, Where::Page, 2, 12));
    std::printf("instructions per page over 100, chunks read:  %9.0f\n",
                instructionsPerKey(run, Where::Page, 10, 110));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "key_instructions: %s\n", error.what());
    return 1;
  }
  return 0;
}
