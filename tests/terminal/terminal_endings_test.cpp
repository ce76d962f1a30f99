// Every way the shell ends leaves the terminal's screen as the user had it,
// also on terminals without an alternate screen (the Linux console, GNU
// screen as it comes): not one cell in the shell's colours, the cursor at the
// top left of a cleared screen. And the cursor is the PC's blinking underline
// while the shell runs, the terminal's own shape once it has gone.
#include <signal.h>
#include <sys/wait.h>
#include <vterm.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "pty_session.h"
#include "shell_in_pty.h"

namespace tarnwick {
namespace {

using namespace std::chrono_literals;
using pty::PtySession;
using pty::ScratchDisk;

constexpr std::string_view kUnderline = "\x1b[3 q";
constexpr std::string_view kAskShape = "\x1bP$q q\x1b\\";
// The emulator's own shape, as it answers the question for it.
constexpr std::string_view kEmulatorsShape = "\x1b[1 q";

struct TerminalKind {
  const char* name;
  const char* type;
  bool shapeSet;  // whether the cursor's shape is set (and asked for) there
};

const TerminalKind kWithoutAlternateScreen[] = {
    {"TheLinuxConsole", "linux", false},
    {"GnuScreen", "screen", false},
    {"AnXtermWithoutIt", "xterm-256color", true},
};

bool rowShown(const PtySession& session, std::string_view text) {
  for (int row = 1; row <= session.rows(); ++row) {
    if (session.rowText(row).find(text) != std::string::npos)
      return true;
  }
  return false;
}

// How the shell is brought to its end, and what the terminal shows after.
struct Ending {
  const char* name;
  void (*prepare)(const ScratchDisk& disk);
  bool (*end)(PtySession& session);  // false when a screen on the way never came
  bool bySignal;
  int status;             // the exit status, or the signal
  const char* firstLine;  // what the shell wrote on standard error at the end
  bool crash = false;     // a crash signal, which a sanitizer reports its own way
};

const Ending kEndings[] = {
    {"Esc", [](const ScratchDisk&) {},
     [](PtySession& session) {
       if (!pty::answerColourQuestion(session))
         return false;
       session.send("\x1b");
       return true;
     },
     false, 0, ""},
    {"AFailureEnding", [](const ScratchDisk& disk) { disk.remove("MENUFILE.TXT"); },
     [](PtySession& session) {
       session.send("Y\r");
       const auto prompted = [&] { return rowShown(session, "Hit any key to return to system"); };
       if (!session.waitUntil(prompted))
         return false;
       // Keys typed during the pause before the key wait are dropped: a
       // key is typed until one is taken.
       for (int tries = 0; tries < 30; ++tries) {
         session.send(" ");
         if (session.waitUntil([&] { return !prompted(); }, 300ms))
           return true;
       }
       return false;
     },
     false, 1, "File not found in loadMenuFile"},
    {"Sigterm", [](const ScratchDisk&) {},
     [](PtySession& session) {
       if (!pty::answerColourQuestion(session))
         return false;
       session.signal(SIGTERM);
       return true;
     },
     true, SIGTERM, ""},
    {"ACrash", [](const ScratchDisk&) {},
     [](PtySession& session) {
       if (!pty::answerColourQuestion(session))
         return false;
       session.signal(SIGSEGV);
       return true;
     },
     true, SIGSEGV, "", true},
};

class EndingTest : public ::testing::TestWithParam<std::tuple<const TerminalKind*, const Ending*>> {
};

TEST_P(EndingTest, LeavesNoCellInTheShellsColoursAndTheCursorHome) {
  const auto [kind, ending] = GetParam();
  if (ending->crash && pty::kSanitized)
    GTEST_SKIP() << "the sanitizer's own handler reports the crash on the terminal";
  ScratchDisk disk;
  ending->prepare(disk);
  pty::PtyProgram program = pty::shellProgram(disk);
  program.environment = {std::string("TERM=") + kind->type, "LANG=C.UTF-8", "PATH=/usr/bin:/bin"};
  program.alternateScreenExists = false;
  auto session = pty::startShell(program);
  ASSERT_TRUE(ending->end(*session)) << session->rowText(10) << "\n" << session->rowText(12);

  const auto status = session->waitForExit();
  ASSERT_TRUE(status) << "still running";
  if (ending->bySignal) {
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == ending->status)
        << pty::describeStatus(*status);
  } else {
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == ending->status)
        << pty::describeStatus(*status);
  }
  const std::string firstLine = ending->firstLine;
  const int cursorRow = firstLine.empty() ? 1 : 2;
  const auto given = [&] {
    return session->onlyDefaultColours() && session->rowText(1).starts_with(firstLine) &&
           session->cursorRow() == cursorRow && session->cursorColumn() == 1;
  };
  EXPECT_TRUE(session->waitUntil(given, 2s))
      << "row 1: " << session->rowText(1) << "\nrow 12: " << session->rowText(12)
      << "\ncell (12, 40) background " << session->cell(12, 40).background << "\ncursor at "
      << session->cursorRow() << ", " << session->cursorColumn();
  for (int row = 2; row <= session->rows(); ++row)
    EXPECT_EQ(session->rowText(row), std::string(80, ' ')) << "row " << row;

  const std::string& output = session->output();
  EXPECT_EQ(output.find(kUnderline) != std::string::npos, kind->shapeSet);
  EXPECT_EQ(output.find(kAskShape) != std::string::npos, kind->shapeSet);
  EXPECT_EQ(output.find(kEmulatorsShape) != std::string::npos, kind->shapeSet);
}

INSTANTIATE_TEST_SUITE_P(WithoutAnAlternateScreen, EndingTest,
                         ::testing::Combine(::testing::ValuesIn([] {
                                              std::vector<const TerminalKind*> kinds;
                                              for (const TerminalKind& kind :
                                                   kWithoutAlternateScreen)
                                                kinds.push_back(&kind);
                                              return kinds;
                                            }()),
                                            ::testing::ValuesIn([] {
                                              std::vector<const Ending*> endings;
                                              for (const Ending& ending : kEndings)
                                                endings.push_back(&ending);
                                              return endings;
                                            }())),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param)->name) + "_" +
                                  std::get<1>(info.param)->name;
                         });

// The cursor's shape as the terminal shows it.
bool blinkingUnderline(const PtySession& session) {
  return session.cursorShape() == VTERM_PROP_CURSORSHAPE_UNDERLINE && session.cursorBlinking();
}

bool steadyUnderline(const PtySession& session) {
  return session.cursorShape() == VTERM_PROP_CURSORSHAPE_UNDERLINE && !session.cursorBlinking();
}

// The terminal's own shape, a steady underline here, is asked for at the
// start; the answer types nothing, and that shape comes back at every
// leaving.
TEST(CursorShape, ThePcsUnderlineWhileRunningAndTheTerminalsOwnAfterEveryLeaving) {
  ScratchDisk disk;
  pty::PtyProgram program = pty::shellProgram(disk);
  program.argv = {"/bin/sh", "-c", std::string("printf '\\033[4 q'; exec ") + TARNWICK_BINARY};
  auto session = pty::startShell(program);
  EXPECT_TRUE(session->waitUntil([&] { return blinkingUnderline(*session); }));
  ASSERT_TRUE(session->waitForInputTaken());
  // Nothing of the answer was typed at the colour question.
  EXPECT_EQ(session->text(10, 70, 11), std::string(11, ' '));
  EXPECT_EQ(session->cursorColumn(), 70);
  ASSERT_TRUE(pty::answerColourQuestion(*session)) << session->rowText(10);
  EXPECT_TRUE(blinkingUnderline(*session));

  // Stopped, the terminal has its own shape; continued, the PC's again.
  session->signal(SIGTSTP);
  ASSERT_TRUE(session->waitForStop());
  EXPECT_TRUE(session->waitUntil([&] { return !session->alternateScreen(); }));
  EXPECT_TRUE(steadyUnderline(*session));
  session->signal(SIGCONT);
  ASSERT_TRUE(pty::mainMenuShown(*session)) << session->rowText(10);
  EXPECT_TRUE(session->waitUntil([&] { return blinkingUnderline(*session); }));

  const std::size_t before = session->output().size();
  session->send("\x1b");
  ASSERT_TRUE(session->waitForExit());
  const std::string_view after = std::string_view(session->output()).substr(before);
  EXPECT_NE(after.find("\x1b[4 q"), std::string_view::npos) << pty::visible(after);
  EXPECT_TRUE(steadyUnderline(*session));
  EXPECT_TRUE(session->cursorVisible());
}

// rxvt-unicode draws its cursor in its default foreground (black) whatever
// the cell's colours: on a black cell the cell is drawn reversed, so that
// the cursor can be seen, and only while the cursor is there.
TEST(CursorShape, ACursorInTheDefaultForegroundIsSeenOnABlackCell) {
  ScratchDisk disk;
  pty::PtyProgram program = pty::shellProgram(disk);
  program.environment = {"TERM=rxvt-unicode-256color", "LANG=C.UTF-8", "PATH=/usr/bin:/bin"};
  auto session = pty::startShell(program);
  const auto reversed = [&](int row, int column) {
    const pty::ShownCell cell = session->cell(row, column);
    return cell.foreground == 16 && cell.background == 248;
  };
  EXPECT_TRUE(
      session->waitUntil([&] { return reversed(10, 70) && session->cursorColumn() == 70; }));
  EXPECT_FALSE(reversed(10, 69));
  session->send("Y");
  EXPECT_TRUE(session->waitUntil([&] { return reversed(10, 71) && !reversed(10, 70); }))
      << session->rowText(10);
  EXPECT_EQ(session->output().find("\x1b]12"), std::string::npos);
}

}  // namespace
}  // namespace tarnwick
