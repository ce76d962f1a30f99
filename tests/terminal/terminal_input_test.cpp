// Keys at the real shell's prompts as terminals send them, whatever TERM
// says, and keys typed while the request to enlarge the terminal shows.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "pty_session.h"
#include "shell_in_pty.h"

namespace tarnwick {
namespace {

using pty::PtySession;
using pty::ScratchDisk;

constexpr std::string_view kDrivePrompt = "Type in letter of disk drive or Q to Quit to menu. ? ";
constexpr int kAnswerColumn = 1 + static_cast<int>(kDrivePrompt.size());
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

TEST(ShellInput, HomeAndEndAsTmuxAndRxvtSendThemEditTheLine) {
  ScratchDisk disk;
  auto session = pty::startShell(disk);
  ASSERT_TRUE(pty::answerColourQuestion(*session));
  ASSERT_TRUE(pty::enterDocumentMenu(*session));
  ASSERT_TRUE(pty::openFileReader(*session));

  struct Step {
    const char* what;
    std::string_view typed;
    std::string_view answer;
    int cursorAt;
  };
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
  for (const Step& step : steps) {
    session->send(step.typed);
    EXPECT_TRUE(answerShown(*session, step.answer, step.cursorAt))
        << step.what << ": " << session->rowText(24);
  }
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
