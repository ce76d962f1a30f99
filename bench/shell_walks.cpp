/*
 * Sets up the programs to start and drives the shell from screen to screen by typed keys.
 * walkToMainMenu() comes first, then either walkToFirstPage() or walkToDrivePrompt(), as both
 * begin at the main menu. Each walk waits for a screen before it types the next key, and a wait
 * that fails throws through require().
 */
#include "shell_walks.h"

#include <termios.h>

#include <chrono>

#include "proc_stats.h"
#include "screen_checks.h"

namespace tarnwick::bench {

namespace {

using namespace std::chrono_literals;

}  // namespace

pty::PtyProgram programIn(const std::string& path, const std::filesystem::path& directory) {
  pty::PtyProgram program;
  program.argv = {path};
  program.directory = directory.string();
  program.environment = pty::defaultEnvironment();
  return program;
}

pty::PtyProgram rawCatProgram() {
  pty::PtyProgram program = programIn("/bin/sh", {});
  // With exec, cat takes the place of the shell that ran stty, and it starts only if stty
  // succeeded.
  program.argv.insert(program.argv.end(), {"-c", "stty raw -echo && exec cat"});
  return program;
}

bool waitForRawMode(pty::PtySession& session) {
  // The modes are set once a typed character comes back alone.
  return session.waitUntil([&] {
    // Each try types another "x", so the output may hold several when this returns.
    session.send("x");
    session.settle(50ms);
    return (session.modes().c_lflag & ECHO) == 0;
  });
}

// Returns once the answer is sent; unlike walkToMainMenu(), it doesn't wait for the menu.
void answerColourQuestion(pty::PtySession& session) {
  require(session.waitForText(10, 10, kColourQuestion), session, "the colour question");
  session.settle(100ms);
  session.send("Y\r");
}

void walkToMainMenu(pty::PtySession& session) {
  require(session.waitForText(10, 10, kColourQuestion), session, "the colour question");
  session.send("Y\r");
  require(waitForMenu(session, "Instructions"), session, "the main menu");
}

void walkToFirstPage(pty::PtySession& session) {
  session.send("\r");  // Instructions
  require(waitForMenu(session, "READ ME!"), session, "the document menu");
  session.settle(kSettled);
  session.send("\r");  // READ ME!
  require(session.waitUntil([&] { return session.text(20, 2, 1) == "╚"; }), session,
          "the first page");
  session.settle(kSettled);
}

void walkToDrivePrompt(pty::PtySession& session) {
  session.send("\r");  // Instructions
  require(waitForMenu(session, "READ ME!"), session, "the document menu");
  session.settle(kSettled);
  session.send("   \r");  // FILE READER
  require(session.waitUntil([&] {
    // The cursor is tested too, as the text alone doesn't show that the cursor has reached row 24.
    return session.text(24, 1, static_cast<int>(kDrivePrompt.size())) == kDrivePrompt &&
           session.cursorRow() == 24;
  }),
          session, "the drive prompt");
  session.settle(kSettled);
}

void waitForAnswerAndSleep(pty::PtySession& session, std::size_t before) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point end = Clock::now() + pty::kPatience;
  while (Clock::now() < end) {
    session.settle(std::chrono::milliseconds(0));
    // Both tests are needed: the program may still be asleep from before the key, and its first
    // output may not be its last. With 500 bytes before the key, sleep at 500 is no answer yet.
    // The caller must take the count before typing.
    if (session.output().size() > before && sleeping(session.pid()))
      return;
  }
  require(false, session, "the answer to a key and the program asleep again");
}

}  // namespace tarnwick::bench
