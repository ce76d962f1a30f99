// The instructions the shell spends on a key, as callgrind counts them
// (callgrind_counts.h), in an 80 x 25 pseudo-terminal: SPACE in a menu of
// ten entries; a viewer page of the generated document within its first
// chunk of 200 lines; and a viewer page on average over seven whole chunks,
// the reads of the chunks among them. Not run by the tests or by bench/run
// (a run under valgrind takes minutes):
//   build/bench/key_instructions build/tarnwick [VALGRIND]
// Build the program in RelWithDebInfo or Release for figures worth keeping.
#include <cstdio>
#include <stdexcept>
#include <string>

#include "callgrind_counts.h"
#include "pty_session.h"
#include "scratch_disk.h"
#include "shell_walks.h"
#include "support/temp_directory.h"

namespace tarnwick::bench {
namespace {

namespace fs = std::filesystem;

constexpr int kMenuSpaces = 100;
// Pages 2 to 11: the first chunk is read before the first page.
constexpr int kPagesWithinChunk = 10;
constexpr int kPagesOverChunks = 7 * kPagesPerChunk;

double menuSpaces(const Callgrind& callgrind, const std::string& tarnwick, const fs::path& disk) {
  pty::PtySession session(callgrind.running(tarnwick, disk));
  walkToMainMenu(session);
  return callgrind.instructionsPerSpace(session, kMenuSpaces);
}

double pages(const Callgrind& callgrind, const std::string& tarnwick, const fs::path& disk,
             int count) {
  pty::PtySession session(callgrind.running(tarnwick, disk));
  walkToMainMenu(session);
  walkToFirstPage(session);
  return callgrind.instructionsPerSpace(session, count);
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
    const Callgrind callgrind(argc == 3 ? argv[2] : "/usr/bin/valgrind", scratch.path() / "counts");
    const std::string tarnwick = fs::absolute(argv[1]).string();
    const fs::path menuDisk = makeMenuDisk(scratch.path() / "menu", 9);
    const fs::path documentDisk = makeMenuDisk(scratch.path() / "pages", 0);
    writeDocument(documentDisk / "Tarnwick.txt", 16 * kKiB * kKiB);
    std::printf("instructions per SPACE in the menu:                 %9.0f\n",
                menuSpaces(callgrind, tarnwick, menuDisk));
    std::printf("instructions per page within a chunk:               %9.0f\n",
                pages(callgrind, tarnwick, documentDisk, kPagesWithinChunk));
    std::printf("instructions per page over seven chunks, reads in:  %9.0f\n",
                pages(callgrind, tarnwick, documentDisk, kPagesOverChunks));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "key_instructions: %s\n", error.what());
    return 1;
  }
  return 0;
}
