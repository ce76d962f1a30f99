// The whole program in a pseudo-terminal, as a user sees it: the colour
// question, the title, the menu's colours and glyphs, keys, and every way out
// giving the terminal back.
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "pty_session.h"
#include "shell_in_pty.h"
#include "support/deep_directory.h"
#include "support/temp_directory.h"
#include "terminal/terminal_given_back.h"

namespace tarnwick {
namespace {

using namespace std::chrono_literals;
using pty::PtyProgram;
using pty::PtySession;
using testing::expectGivenBack;

// 60 characters long with its trailing space: printed from column 10 it fills columns 10 to 69,
// which is why the cursor is expected at column 70 once it stands.
constexpr std::string_view kColourQuestion =
    "Do you have a color monitor Type (Y or N) and Press ENTER ? ";
// 74 characters, so from column 4 it reaches column 77 of the bottom row. The missing space in
// "Press<ENTER>" belongs to the expected text, since the comparison is exact.
constexpr std::string_view kSelectHint =
    "Use <SPACE BAR> to select.  Press<ENTER> to execute.  Press <ESC> to exit.";
// The PC colours the menu uses, as a 256-colour terminal shows them.
constexpr int kBlack = 16;
// An index into the 256-colour palette, not a PC colour number. The palette's colour cube starts
// at 16 and counts 36 per step of red, 6 of green and 1 of blue: 19 is 16 + 3, blue at step 3; 37
// is 16 + 3 * 6 + 3, green and blue at step 3.
constexpr int kBlue = 19;
constexpr int kGreen = 34;
constexpr int kCyan = 37;
constexpr int kRed = 124;
// Taken from the palette's grey ramp, which starts at 232, and not from the colour cube.
constexpr int kWhite = 248;
constexpr int kYellow = 227;

// Gives each test a directory of its own with a menu file in it, and the program started there.
// Tests put further files in place before they start the program. Screen checks come in two kinds:
// conditions polled until the output has arrived, and expectations that look once and report the
// values found.
class ProgramTest : public ::testing::Test {
 protected:
  // A menu file with no entries, so the menu holds only the built-in "Instructions" on row 10. A
  // test that needs an entry on row 11 writes the file again before starting the program.
  void SetUp() override { writeFile("MENUFILE.TXT", "0\r\n"); }

  void writeFile(const std::string& name, const std::string& content) {
    directory_.file(name, content);
  }

  // Returns with the colour question on screen and unanswered. The check is an EXPECT because an
  // ASSERT cannot stand in a function that returns a value; so after a failure the session is
  // still returned and the test goes on with it.
  std::unique_ptr<PtySession> start(std::vector<std::string> arguments = {}) {
    PtyProgram program;
    program.argv = {TARNWICK_BINARY};
    program.argv.insert(program.argv.end(), arguments.begin(), arguments.end());
    program.directory = directory_.path().string();
    program.environment = pty::defaultEnvironment();
    auto session = std::make_unique<PtySession>(program);
    EXPECT_TRUE(session->waitForText(10, 10, kColourQuestion)) << session->rowText(10);
    return session;
  }

  // Hint, first entry and cursor must all be right at the same moment, since the output arrives in
  // pieces. The cursor at row 10, column 30 means the first entry is selected, so this stays false
  // once the highlight has moved. Colours are not looked at: tests poll for those separately, and
  // a terminal without colours passes too.
  static bool menuShown(PtySession& session) {
    return session.waitUntil([&] {
      return session.text(25, 4, static_cast<int>(kSelectHint.size())) == kSelectHint &&
             session.text(10, 35, 12) == "Instructions" && session.cursorRow() == 10 &&
             session.cursorColumn() == 30;
    });
  }

  // Starts the program, answers the colour question and waits for the menu.
  std::unique_ptr<PtySession> startInMenu(std::vector<std::string> arguments = {}) {
    auto session = start(std::move(arguments));
    session->send("Y\r");
    EXPECT_TRUE(menuShown(*session)) << session->rowText(10);
    // Tests take the output's size right after this as their baseline. Bytes of the menu still on
    // their way would otherwise count as a reaction to the next key.
    session->settle(100ms);
    return session;
  }

  // The silent form, for use inside waitUntil, where a mismatch only means that the output has not
  // arrived yet.
  static bool coloured(const PtySession& session, int row, int column, int foreground,
                       int background) {
    const pty::ShownCell cell = session.cell(row, column);
    return cell.foreground == foreground && cell.background == background;
  }

  // Used after a wait on the same cells: when that wait times out, this shows which colour was
  // wrong and what stood there instead.
  static void expectColours(const PtySession& session, int row, int column, int foreground,
                            int background) {
    const pty::ShownCell cell = session.cell(row, column);
    EXPECT_EQ(cell.foreground, foreground) << "at " << row << ", " << column;
    EXPECT_EQ(cell.background, background) << "at " << row << ", " << column;
  }

  // Belongs to the fixture, so it outlives the sessions, which are local to the test bodies.
  testing::TempDirectory directory_{"tarnwick-pty"};
};

TEST_F(ProgramTest, ColourQuestionStandsAtRow10Column10) {
  auto session = start();
  EXPECT_TRUE(session->waitUntil([&] {
    return session->cursorRow() == 10 && session->cursorColumn() == 70 &&
           coloured(*session, 10, 10, kWhite, kBlack);
  }));
  EXPECT_EQ(session->cursorRow(), 10);
  EXPECT_EQ(session->cursorColumn(), 70);
  expectColours(*session, 10, 10, kWhite, kBlack);
}

TEST_F(ProgramTest, TitleThenTheMenuInItsColours) {
  auto session = start();
  session->send("Y\r");
  ASSERT_TRUE(session->waitForText(10, 32, "Tarnwick DOS Shell")) << session->rowText(10);
  // This cell tells title and menu apart: in the menu it lies inside the highlighted entry,
  // columns 30 to 49, and is cyan on red. The colours must therefore be seen while the title still
  // stands.
  EXPECT_TRUE(session->waitUntil([&] { return coloured(*session, 10, 32, kBlack, kGreen); }));
  expectColours(*session, 10, 32, kBlack, kGreen);
  ASSERT_TRUE(menuShown(*session)) << session->rowText(10);
  EXPECT_TRUE(session->waitUntil([&] {
    for (const int row : {1, 12, 23}) {
      if (session->text(row, 1, 13) != "   TARNWICK  " ||
          !coloured(*session, row, 4, kBlack, kGreen))
        return false;
    }
    return coloured(*session, 24, 1, kYellow, kBlue) && coloured(*session, 25, 4, kYellow, kBlue) &&
           session->text(10, 30, 20) == "     Instructions   " &&
           coloured(*session, 10, 30, kCyan, kRed) && coloured(*session, 10, 49, kCyan, kRed) &&
           coloured(*session, 11, 31, kBlue, kBlack) && coloured(*session, 11, 50, kBlue, kBlack);
  }));

  for (const int row : {1, 12, 23}) {
    EXPECT_EQ(session->text(row, 1, 13), "   TARNWICK  ") << "row " << row;
    expectColours(*session, row, 4, kBlack, kGreen);
  }
  expectColours(*session, 24, 1, kYellow, kBlue);
  expectColours(*session, 25, 4, kYellow, kBlue);
  // Entry 1 in the selected colours, 3 on 12; the shadow, 1 on 0, beside it.
  EXPECT_EQ(session->text(10, 30, 20), "     Instructions   ");
  // The background 12 is expected as plain red: 12 - 8 = 4, the dark colour of the pair.
  expectColours(*session, 10, 30, kCyan, kRed);
  expectColours(*session, 10, 49, kCyan, kRed);
  // The shadow lies one row down and one column right of the 20-column entry: 30 to 49 becomes 31
  // to 50. Row 11 is free for it only because the menu file has no entries.
  expectColours(*session, 11, 31, kBlue, kBlack);
  expectColours(*session, 11, 50, kBlue, kBlack);
}

TEST_F(ProgramTest, KeysTypedDuringTheTitleAreNotLost) {
  writeFile("MENUFILE.TXT", "1\r\nSecond,SECOND.EXE\r\n");
  // Not startInMenu(), which would wait the title out. The SPACE has to be sent while the title is
  // up, and menuShown() could not be used afterwards because it wants the cursor on row 10.
  auto session = start();
  session->send("Y\r");
  ASSERT_TRUE(session->waitForText(10, 32, "Tarnwick DOS Shell"));
  session->send(" ");
  ASSERT_TRUE(session->waitUntil([&] {
    return session->text(11, 35, 6) == "Second" && session->cell(11, 30).background == kRed &&
           session->cursorRow() == 11;
  })) << session->rowText(11);
  // The entry the selection left shows in the left colours, 2 on 9.
  EXPECT_TRUE(session->waitUntil([&] { return coloured(*session, 10, 30, kGreen, kBlue); }));
  // Here too the background loses its bright bit: 9 - 8 = 1, blue.
  expectColours(*session, 10, 30, kGreen, kBlue);
}

// Both keys reach the program as sequences beginning with the ESC byte, and ESC alone ends the
// program. Taking either sequence apart would thus leave the menu; the pauses keep the two from
// running together.
TEST_F(ProgramTest, AltXAndF1InTheMenuDoNothing) {
  auto session = startInMenu();
  const std::size_t before = session->output().size();
  session->send("\x1bx");
  session->settle(300ms);
  session->send("\x1bOP");
  session->settle(300ms);
  EXPECT_EQ(session->output().size(), before) << pty::visible(session->output().substr(before));

  // The exit with status 0 also proves that the program was still running and taking keys, and had
  // not merely fallen silent.
  session->send("\x1b");
  const auto status = session->waitForExit();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << pty::describeStatus(*status);
}

TEST_F(ProgramTest, EscEndsWithStatus0AndTheTerminalAsItWas) {
  auto session = startInMenu();
  const std::size_t before = session->output().size();
  session->send("\x1b");
  const auto status = session->waitForExit();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << pty::describeStatus(*status);
  expectGivenBack(*session, before);
}

TEST_F(ProgramTest, SigtermInTheMenuEndsBySigtermWithTheTerminalGivenBack) {
  auto session = startInMenu();
  const std::size_t before = session->output().size();
  session->signal(SIGTERM);
  const auto status = session->waitForExit();
  ASSERT_TRUE(status);
  // Exiting normally with a status that stands for the signal would not do: the parent must see a
  // death by SIGTERM itself.
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) << pty::describeStatus(*status);
  expectGivenBack(*session, before);
}

TEST_F(ProgramTest, TheViewersFrameShowsInBoxGlyphs) {
  writeFile("Tarnwick.txt", "The first line of the document\r\n");
  auto session = startInMenu();
  session->send("\r");
  ASSERT_TRUE(session->waitForText(10, 35, "READ ME!")) << session->rowText(10);
  // The first ENTER opened the document menu from "Instructions"; this one opens its entry "READ
  // ME!".
  session->send("\r");
  // The bottom edge is drawn after the page's first line.
  ASSERT_TRUE(session->waitForText(3, 3, "The first line of the document")) << session->rowText(3);
  ASSERT_TRUE(session->waitForText(20, 79, "╝")) << session->rowText(20);
  // The frame runs from row 2, column 2 to row 20, column 79, with the text starting just inside
  // at row 3, column 3. The lengths given to text() count cells, not bytes: "╔══" is 3 cells but 9
  // bytes of UTF-8.
  EXPECT_TRUE(session->waitUntil([&] {
    return session->text(2, 2, 3) == "╔══" && session->text(2, 78, 2) == "═╗" &&
           session->text(3, 2, 1) == "║" && session->text(20, 2, 2) == "╚═" &&
           coloured(*session, 2, 2, kBlack, kWhite) && coloured(*session, 3, 3, kBlack, kWhite);
  }));
  EXPECT_EQ(session->text(2, 2, 3), "╔══");
  EXPECT_EQ(session->text(2, 78, 2), "═╗");
  EXPECT_EQ(session->text(3, 2, 1), "║");
  EXPECT_EQ(session->text(20, 2, 2), "╚═");
  EXPECT_EQ(session->text(20, 79, 1), "╝");
  expectColours(*session, 2, 2, kBlack, kWhite);
  expectColours(*session, 3, 3, kBlack, kWhite);
}

TEST_F(ProgramTest, AStartedProgramFindsTheTerminalAndSignalsAsTheShellFoundThem) {
  // The entry starts /bin/sh, which gets the shell's own arguments.
  writeFile("MENUFILE.TXT", "1\r\nShell,C:\\BIN\\SH.\r\n");
  // Blocked and ignored signals survive an exec, whereas handlers do not, so grep reading its own
  // status reveals what the shell passed on. The "--" keeps grep from taking the pattern's leading
  // minus for an option.
  auto session = startInMenu(
      {"-c", "grep -E '^Sig(Blk|Ign)' /proc/self/status; stty -a | grep -o -- '-\\?icanon'"});
  session->send(" ");
  // ENTER on row 10 would open "Instructions" instead of starting the entry.
  ASSERT_TRUE(session->waitUntil([&] { return session->cursorRow() == 11; }));
  const std::size_t before = session->output().size();
  session->send("\r");
  const auto status = session->waitForExit();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << pty::describeStatus(*status);
  const std::string after = session->output().substr(before);
  EXPECT_NE(after.find("SigBlk:\t0000000000000000"), std::string::npos) << pty::visible(after);
  EXPECT_NE(after.find("SigIgn:\t0000000000000000"), std::string::npos) << pty::visible(after);
  // Also matches "-icanon", so this only proves that stty answered; the next check is the one that
  // rules out a terminal left in raw input.
  EXPECT_NE(after.find("icanon"), std::string::npos) << pty::visible(after);
  EXPECT_EQ(after.find("-icanon"), std::string::npos) << pty::visible(after);
  EXPECT_FALSE(session->alternateScreen());
}

// A terminal without colours shows the highlight by attributes: reversed
// and underlined, where the other entries are plain and the wallpaper is
// reversed alone; SPACE moves it.
TEST_F(ProgramTest, WithoutColoursTheHighlightShowsAndMoves) {
  writeFile("MENUFILE.TXT", "1\r\nSecond,SECOND.EXE\r\n");
  PtyProgram program;
  program.argv = {TARNWICK_BINARY};
  program.directory = directory_.path().string();
  program.environment = {"TERM=vt100", "LANG=C.UTF-8", "PATH=/usr/bin:/bin"};
  // The fixture's start() always uses the default environment, and this test needs its own TERM.
  auto session = pty::startShell(program);
  session->send("Y\r");
  ASSERT_TRUE(menuShown(*session)) << session->rowText(10);
  const auto highlighted = [&](int row) {
    // Column 36 falls within the names of both entries, which start at column 35, so one column
    // serves for rows 10 and 11.
    const pty::ShownCell cell = session->cell(row, 36);
    return cell.reverse && cell.underline;
  };
  const auto plain = [&](int row) {
    const pty::ShownCell cell = session->cell(row, 36);
    return !cell.reverse && !cell.underline;
  };
  EXPECT_TRUE(session->waitUntil([&] { return highlighted(10) && plain(11); }));
  const pty::ShownCell wallpaper = session->cell(1, 1);
  EXPECT_TRUE(wallpaper.reverse && !wallpaper.underline);
  session->send(" ");
  EXPECT_TRUE(session->waitUntil([&] { return plain(10) && highlighted(11); }))
      << session->rowText(11);
}

TEST(DeepDirectory, AStartFromThereShowsTheMenuTheDocumentsAndTheListing) {
  pty::ScratchDisk disk;
  testing::DeepDirectory deep(disk.path(), 5000);
  deep.file("MENUFILE.TXT", "1\r\nDeep down,DEEP.EXE\r\n");
  deep.file("Tarnwick.txt", "The first line down here\r\n");
  PtyProgram program = pty::shellProgram(disk);
  program.directory = deep.path().string();
  auto session = pty::startShell(program);
  ASSERT_TRUE(pty::answerColourQuestion(*session)) << session->rowText(10);
  EXPECT_EQ(session->text(11, 35, 9), "Deep down");
  ASSERT_TRUE(pty::enterDocumentMenu(*session)) << session->rowText(10);
  ASSERT_TRUE(pty::openReadMe(*session, "The first line down here")) << session->rowText(3);
  // In the viewer ESC goes back to the document menu, where in the main menu it ends the program.
  session->send("\x1b");
  ASSERT_TRUE(pty::documentMenuShown(*session)) << session->rowText(10);
  ASSERT_TRUE(pty::openFileReader(*session)) << session->rowText(24);
  // The path expected below is 60 characters: 7 for "C:\...\", then six names of 8 with five
  // separators, 53. A seventh name and its separator would make 69, over the 63 allowed. The space
  // after it shows that the path ends there.
  ASSERT_TRUE(pty::listDriveC(*session)) << session->rowText(3);
  // The path line shows the last parts that fit in DOS's 63 characters.
  EXPECT_EQ(session->text(3, 1, 61),
            "C:\\...\\DDDDDD~1\\DDDDDD~1\\DDDDDD~1\\DDDDDD~1\\DDDDDD~1\\DDDDDD~1 ");
  EXPECT_NE(session->rowText(4).find("MENUFILE.TXT"), std::string::npos) << session->rowText(4);
}

}  // namespace
}  // namespace tarnwick
