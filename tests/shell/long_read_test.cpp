// A signal that asks the shell to end, acted on in the middle of a long read
// of zeros: it leaves the shell at once, past the failure handling.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "base/long_work.h"
#include "console/terminal.h"
#include "viewer_scenario.h"

namespace tarnwick::testing {
namespace {

using namespace std::chrono_literals;

constexpr std::uintmax_t kLongFile = std::uintmax_t{64} << 20;

// A file of zeros that takes no disk space.
void writeZeros(Scenario& disk, const std::string& name) {
  disk.writeFile(name, "");
  std::filesystem::resize_file(disk.disk() / name, kLongFile);
}

// Stands for the terminal's signal handling once SIGTERM has come.
void endAsSigterm() {
  throw SignalEnding{SIGTERM};
}

void expectEndedBySigterm(const std::function<void()>& run) {
  try {
    run();
    ADD_FAILURE() << "the shell did not end";
  } catch (const SignalEnding& ending) {
    EXPECT_EQ(ending.signal, SIGTERM);
  }
}

TEST(LongRead, ASignalWhileTheMenuFileIsReadEndsTheShell) {
  Scenario scenario;
  writeZeros(scenario, "MENUFILE.TXT");
  scenario.typeLine("Y");
  const ScopedLongWorkCheck signalled(endAsSigterm, 0ns);
  expectEndedBySigterm([&] { scenario.run(); });
  EXPECT_EQ(scenario.dos().openFileCount(), 0);
  EXPECT_EQ(scenario.rowWith("Input past end of file"), 0);
}

TEST(LongRead, ASignalWhileADocumentIsReadEndsTheShell) {
  ViewerScenario scenario;
  writeZeros(scenario.disk, "Tarnwick.txt");
  // Signalled only once the main menu waits, so that the document's reading
  // is what meets it.
  const ScopedLongWorkCheck none({});
  scenario.then(openDocumentMenuEntry(1), [] { setLongWorkCheck(endAsSigterm, 0ns); });
  expectEndedBySigterm([&] { scenario.run(); });
  // The viewer had started on the document, which stays in the registry of
  // open files for the entry point's closing of every file; no failure
  // handling took the ending on (it would have closed it and asked for a drive).
  EXPECT_EQ(scenario.shell.state.failureHandlerArmed, 1);
  EXPECT_EQ(scenario.disk.dos().openFileCount(), 1);
  EXPECT_TRUE(scenario.shell.state.driveAnswer.empty());
}

}  // namespace
}  // namespace tarnwick::testing
