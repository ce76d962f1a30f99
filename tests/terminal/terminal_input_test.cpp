// Keys at the real shell's prompts as terminals send them, whatever TERM
// says, the terminal's replies, which are never typed, however their pieces
// come, and keys typed while the request to enlarge the terminal shows.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <thread>

#include "pty_session.h"
#include "shell_in_pty.h"

namespace tarnwick {
namespace {

using pty::PtySession;
using pty::ScratchDisk;

constexpr std::string_view kDrivePrompt = "Type in letter of disk drive or Q to Quit to menu. ? ";
constexpr int kAnswerColumn = 1 + static_cast<int>(kDrivePrompt.size());
// Longer than an unterminated string is waited for.
constexpr std::chrono::milliseconds kStringGivenUp{700};
constexpr std::string_view kColourQuestion =
    "Do you have a color monitor Type (Y or N) and Press ENTER ? ";

// Waits until the answer at the drive prompt reads this, with the cursor at
// this place in it (counted from 0).
bool answerShown(PtySession& session, std::string_view answer, int cursorAt) {
  return session.waitUntil([&] {
    return session.text(24, kAnswerColumn, static_cast<int>(answer.size()) + 1) ==
               std::string(answer) + " " &&
           session.cursorRow() == 24 && session.cursorColumn() == kAnswerColumn + cursorAt;
  });
}

// Keys typed at the drive prompt, and the answer and cursor they leave.
struct Step {
  const char* what;
  std::string_view typed;
  std::string_view answer;
  int cursorAt;
};

void typeSteps(PtySession& session, std::span<const Step> steps) {
  for (const Step& step : steps) {
    session.send(step.typed);
    EXPECT_TRUE(answerShown(session, step.answer, step.cursorAt))
        << step.what << ": " << session.rowText(24);
  }
}

TEST(ShellInput, HomeAndEndAsTmuxAndRxvtSendThemEditTheLine) {
  ScratchDisk disk;
  auto session = pty::startShell(disk);
  ASSERT_TRUE(pty::answerColourQuestion(*session));
  ASSERT_TRUE(pty::enterDocumentMenu(*session));
  ASSERT_TRUE(pty::openFileReader(*session));

  // TERM is xterm-256color, whose description names ESC O H and ESC O F.
  const Step steps[] = {
      {"typed", "XY", "XY", 2},
      {"home as tmux sends it, then overwritten",
       "\x1b[1~"
       "C",
       "CY", 1},
      {"end as tmux sends it", "\x1b[4~", "CY", 2},
      {"a key typed at the end", "Z", "CYZ", 3},
      {"home as rxvt sends it, then delete", "\x1b[7~\x1b[3~", "YZ", 0},
      {"end as rxvt sends it, then a key", "\x1b[8~W", "YZW", 3},
      {"sequences it does not know, and a console F1", "\x1b[99~\x1b[1;2;3;4;5;6X\x1b[[A", "YZW",
       3},
  };
  typeSteps(*session, steps);
}

// The shell at the file reader's drive prompt, with TERM set to this.
std::unique_ptr<PtySession> atDrivePrompt(const ScratchDisk& disk, std::string_view type) {
  pty::PtyProgram program = pty::shellProgram(disk);
  for (std::string& variable : program.environment) {
    if (variable.starts_with("TERM="))
      variable = "TERM=" + std::string(type);
  }
  auto session = pty::startShell(program);
  if (!pty::answerColourQuestion(*session) || !pty::enterDocumentMenu(*session) ||
      !pty::openFileReader(*session))
    return nullptr;
  return session;
}

TEST(ShellInput, TerminalRepliesAreNeverTypedHoweverTheyCome) {
  using namespace std::chrono_literals;
  ScratchDisk disk;
  auto session = atDrivePrompt(disk, "xterm-256color");
  ASSERT_TRUE(session);

  // A colour reply, a title with BEL, a DECRQSS answer and a graphics reply.
  session->send(
      "\x1b]11;rgb:1a1a/1a1a/1a1a\x1b\\\x1b]0;title\a\x1bP1$r0m\x1b\\\x1b_Gi=1;OK\x1b\\X");
  EXPECT_TRUE(answerShown(*session, "X", 1)) << session->rowText(24);

  // A reply in pieces further apart than the escape delay is still one.
  session->send("\x1b]11;rgb:");
  std::this_thread::sleep_for(100ms);
  session->send("1a1a/1a1a");
  std::this_thread::sleep_for(100ms);
  session->send("/1a1a\x1b\\Y");
  EXPECT_TRUE(answerShown(*session, "XY", 2)) << session->rowText(24);

  // An unterminated one is given up, and what came of it dropped; the keys
  // typed after the wait are keys.
  session->send("\x1bP1$r2 q");
  std::this_thread::sleep_for(kStringGivenUp);
  session->send("Z");
  EXPECT_TRUE(answerShown(*session, "XYZ", 3)) << session->rowText(24);
}

TEST(ShellInput, StsKeysWithoutKeypadTransmitEditTheLineUnderItsTerm) {
  ScratchDisk disk;
  auto session = atDrivePrompt(disk, "st-256color");
  ASSERT_TRUE(session);
  const Step steps[] = {
      {"typed", "ABCD", "ABCD", 4},
      {"home, then delete as st sends it", "\x1b[H\x1b[P", "BCD", 0},
      {"insert as st sends it, then a key", "\x1b[4hX", "XBCD", 1},
      {"ctrl end as st sends it", "\x1b[J", "X", 1},
      {"ctrl delete, then a key typed at once", "\x1b[MC", "XC", 2},
  };
  typeSteps(*session, steps);
}

// The colour question as it waits for its answer, nothing typed.
bool colourQuestionWaits(PtySession& session) {
  return session.waitUntil([&] {
    return session.text(10, 10, static_cast<int>(kColourQuestion.size()) + 1) ==
               std::string(kColourQuestion) + " " &&
           session.cursorRow() == 10 && session.cursorColumn() == 70;
  });
}

bool enlargeRequestShown(PtySession& session) {
  return session.waitForText(1, 1, "Enlarge the terminal to 80 x 25 and the shell goes on");
}

int rowWith(const PtySession& session, std::string_view text) {
  for (int row = 1; row <= session.rows(); ++row) {
    if (session.rowText(row).find(text) != std::string::npos)
      return row;
  }
  return 0;
}

TEST(ShellInput, KeysTypedAtTheEnlargeRequestAreDroppedButCtrlCEndsTheShellAtOnce) {
  ScratchDisk disk;
  pty::PtyProgram program;
  program.argv = {TARNWICK_BINARY};
  program.directory = disk.path().string();
  program.environment = pty::defaultEnvironment();
  program.rows = 24;
  auto session = std::make_unique<PtySession>(program);
  ASSERT_TRUE(enlargeRequestShown(*session)) << session->rowText(1);

  session->send("y\r");
  ASSERT_TRUE(session->waitForInputTaken());
  session->resize(25, 80);
  ASSERT_TRUE(colourQuestionWaits(*session)) << session->rowText(10);

  // The break ends the shell without a wait for a key behind the request:
  // its message comes on the terminal's own screen once it is given back.
  session->resize(24, 80);
  ASSERT_TRUE(enlargeRequestShown(*session)) << session->rowText(1);
  session->send("\x03");
  const auto status = session->waitForExit();
  ASSERT_TRUE(status) << "still running: " << session->rowText(1);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << pty::describeStatus(*status);
  EXPECT_FALSE(session->alternateScreen());
  EXPECT_TRUE(session->waitUntil([&] { return rowWith(*session, "*Break*") != 0; }))
      << session->rowText(1);
  EXPECT_EQ(rowWith(*session, "Hit any key to return to system"), 0);
}

}  // namespace
}  // namespace tarnwick
