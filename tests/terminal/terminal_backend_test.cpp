// The real terminal backend in a pseudo-terminal, through the test driver
// program: glyphs, colours, placement, keys, drawing only what changed,
// signals and giving the terminal back.
#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "pty_session.h"
#include "terminal/colours.h"
#include "terminal/glyphs.h"
#include "terminal/terminal_given_back.h"

namespace tarnwick {
namespace {

using namespace std::chrono_literals;
using pty::kSanitized;
using pty::PtyProgram;
using pty::PtySession;
using testing::expectGivenBack;

// Runs the test driver in a pseudo-terminal and watches it in two ways: through the cells the
// terminal shows and through the notes the driver writes on descriptor 3. start only launches it,
// for tests where the usual screen cannot appear; startShown also waits for that screen. Notes
// come in a queue, so a test that leaves one unread hands it to the next keyNoted.
class DriverTest : public ::testing::Test {
 protected:
  std::unique_ptr<PtySession> start(PtyProgram program) {
    // An empty field counts as not set, so a test fills in only what differs from the usual run.
    if (program.argv.empty())
      program.argv = {TARNWICK_DRIVER};
    if (program.environment.empty())
      program.environment = pty::defaultEnvironment();
    // Set whatever the test asked for, since nextNote has nothing to read without it.
    program.notes = true;
    return std::make_unique<PtySession>(program);
  }

  // Starts the driver and waits for its screen, placed at (top, left).
  std::unique_ptr<PtySession> startShown(PtyProgram program = {}, int top = 1, int left = 1) {
    auto session = start(std::move(program));
    // An ASSERT would need a function returning void, so a failure here is recorded and the test
    // goes on with the session.
    EXPECT_TRUE(wholeScreenShown(*session, top, left)) << session->rowText(top);
    return session;
  }

  // Waits until the last things drawn are there: the blinking B and the
  // cursor.
  static bool wholeScreenShown(PtySession& session, int top = 1, int left = 1) {
    // All places are offsets from the screen's first cell. At (1, 1) the cursor is awaited at row
    // 22, column 80; at (3, 11), on a terminal of 30 x 100, at row 24, column 90.
    return session.waitUntil([&] {
      return session.text(top, left + 1, 3) == "☺☻♥" &&
             session.cell(top + 17, left).glyph == U'B' && session.cursorRow() == top + 21 &&
             session.cursorColumn() == left + 79;
    });
  }

  // Types a key and waits for the driver to note it.
  static std::string keyNoted(PtySession& session, std::string_view bytes) {
    session.send(bytes);
    // A note that never came turns into text that equals no key, so the comparison fails with a
    // readable message instead of reading an empty optional.
    return session.nextNote().value_or("(no note)");
  }
};

// True once every cell code 0-255 stands as its glyph in rows 1-16.
bool everyGlyphShown(const PtySession& session) {
  // Sixteen codes stand in a row: code 192 is at row 192 / 16 + 1 = 13, column 1.
  for (int code = 0; code < 256; ++code) {
    if (session.cell(code / 16 + 1, code % 16 + 1).glyph !=
        glyphOf(static_cast<std::uint8_t>(code)))
      return false;
  }
  return true;
}

TEST_F(DriverTest, EveryCodeShowsItsGlyph) {
  auto session = startShown();
  // The wait gives the drawing time to finish; the loop after it compares again so that a failure
  // names the code that is wrong. The colour tests below do the same.
  EXPECT_TRUE(session->waitUntil([&] { return everyGlyphShown(*session); }));
  for (int code = 0; code < 256; ++code) {
    const int row = code / 16 + 1;
    const int column = code % 16 + 1;
    EXPECT_EQ(session->cell(row, column).glyph, glyphOf(static_cast<std::uint8_t>(code)))
        << "code " << code;
  }
  for (const char byte : session->output()) {
    // Without the cast, the bytes of UTF-8 glyphs would be negative where char is signed and would
    // fail the test for 32 and above.
    const auto c = static_cast<unsigned char>(byte);
    // No control code reaches the terminal but ESC, and the CR and LF that
    // the renderer may use to move; glyphs are UTF-8.
    EXPECT_TRUE(c >= 32 || c == 27 || c == 13 || c == 10 || c == 8) << "byte " << int{c};
  }
}

TEST_F(DriverTest, GlyphsShowInThePlainCLocaleToo) {
  PtyProgram program;
  // This is the whole environment: with neither LANG nor an LC_ variable in it, the program gets
  // the C locale.
  program.environment = {"TERM=xterm-256color", "PATH=/usr/bin:/bin"};
  auto session = startShown(program);
  EXPECT_TRUE(session->waitUntil([&] { return session->cell(13, 1).glyph == U'└'; }))
      << session->rowText(13);
}

// True once the colour table in rows 1 to (backgrounds), columns 21-36,
// shows each foreground on each background at the depth.
bool colourTableShown(const PtySession& session, ColourDepth depth, int backgrounds) {
  for (int foreground = 0; foreground < 16; ++foreground) {
    for (int background = 0; background < backgrounds; ++background) {
      // The foreground picks the column and the background the row: foreground 15 on background 7
      // stands at row 8, column 36.
      const pty::ShownCell cell = session.cell(background + 1, 21 + foreground);
      const TerminalColour expected = foregroundColour(foreground, depth);
      // Bold counts only at the lesser depths, where the expected colour tells whether it must be
      // set; at 256 colours it is not compared.
      const bool boldAsExpected =
          depth == ColourDepth::TwoHundredFiftySix || cell.bold == expected.bold;
      if (cell.foreground != expected.number || !boldAsExpected ||
          cell.background != backgroundColour(background, depth))
        return false;
    }
  }
  return true;
}

TEST_F(DriverTest, PcColoursShowAsTheFixedCubeColours) {
  auto session = startShown();
  EXPECT_TRUE(session->waitUntil(
      [&] { return colourTableShown(*session, ColourDepth::TwoHundredFiftySix, 8); }));
  for (int foreground = 0; foreground < 16; ++foreground) {
    for (int background = 0; background < 8; ++background) {
      const pty::ShownCell cell = session->cell(background + 1, 21 + foreground);
      EXPECT_EQ(cell.foreground,
                foregroundColour(foreground, ColourDepth::TwoHundredFiftySix).number)
          << foreground << " on " << background;
      EXPECT_EQ(cell.background, backgroundColour(background, ColourDepth::TwoHundredFiftySix))
          << foreground << " on " << background;
      EXPECT_FALSE(cell.blink);
    }
  }
  // The blinking B that wholeScreenShown waited for. In the colour cube 231 is levels 5, 5, 5,
  // white, and 19 is 0, 0, 3, a blue.
  const pty::ShownCell blinking = session->cell(18, 1);
  EXPECT_EQ(blinking.glyph, U'B');
  EXPECT_TRUE(blinking.blink);
  EXPECT_EQ(blinking.foreground, 231);
  EXPECT_EQ(blinking.background, 19);
}

// Whether this machine's terminal database describes a terminal type.
bool terminalTypeKnown(const std::string& type) {
  // Only the exit status matters, so the output is dropped. Where infocmp itself is not installed
  // the shell returns an error too, and the type counts as unknown.
  const std::string command = "infocmp " + type + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

TEST_F(DriverTest, FewerColoursShowAsTheAnsiColoursByName) {
  struct Depth {
    const char* type;
    ColourDepth depth;
  };
  for (const Depth& depth :
       {Depth{"xterm-16color", ColourDepth::Sixteen}, Depth{"xterm", ColourDepth::Eight}}) {
    SCOPED_TRACE(depth.type);
    // A missing description is a matter of the machine, not of the backend, so that depth is
    // passed over with a message instead of failing.
    if (!terminalTypeKnown(depth.type)) {
      std::printf("no terminal description for %s here; not tried\n", depth.type);
      continue;
    }
    PtyProgram program;
    program.environment = {std::string("TERM=") + depth.type, "LANG=C.UTF-8"};
    auto session = startShown(program);
    EXPECT_TRUE(session->waitUntil([&] { return colourTableShown(*session, depth.depth, 7); }));
    // Seven backgrounds by sixteen foregrounds fit in an eight-colour
    // terminal's 63 colour pairs.
    for (int foreground = 0; foreground < 16; ++foreground) {
      for (int background = 0; background < 7; ++background) {
        const pty::ShownCell cell = session->cell(background + 1, 21 + foreground);
        const TerminalColour expected = foregroundColour(foreground, depth.depth);
        EXPECT_EQ(cell.foreground, expected.number) << foreground << " on " << background;
        EXPECT_EQ(cell.bold, expected.bold) << foreground << " on " << background;
        EXPECT_EQ(cell.background, backgroundColour(background, depth.depth))
            << foreground << " on " << background;
      }
    }
    EXPECT_TRUE(session->cell(18, 1).blink);
  }
}

// An xterm keeps the cursor in the last column after a glyph is written there and wraps only when
// the next one comes. Until then the cursor must count as standing at row 22, column 80, not at
// column 1 of row 23.
TEST_F(DriverTest, CursorStandsInColumn80WhileAWrapIsPending) {
  auto session = startShown();
  EXPECT_TRUE(session->waitUntil([&] {
    return session->cursorRow() == 22 && session->cursorColumn() == 80 &&
           session->cursorVisible() && session->alternateScreen();
  }));
  EXPECT_EQ(session->cursorRow(), 22);
  EXPECT_EQ(session->cursorColumn(), 80);
  EXPECT_TRUE(session->cursorVisible());
  EXPECT_TRUE(session->alternateScreen());
}

TEST_F(DriverTest, ScreenIsCentredWithTheBorderColourAround) {
  PtyProgram program;
  program.argv = {TARNWICK_DRIVER, "9"};
  program.rows = 30;
  program.columns = 100;
  // The 80 x 25 screen leaves 5 rows and 20 columns over: 2 rows above and 3 below, 10 columns on
  // either side. It therefore fills rows 3 to 27 and columns 11 to 90.
  auto session = startShown(program, 3, 11);
  const int lightBlue = backgroundColour(9, ColourDepth::TwoHundredFiftySix);
  // Cells on all four sides of the screen, among them (3, 10), right beside its first cell, and
  // the terminal's first and last.
  const std::vector<std::pair<int, int>> around = {{1, 1},    {2, 50}, {3, 10},
                                                   {27, 100}, {28, 1}, {30, 100}};
  EXPECT_TRUE(session->waitUntil([&] {
    for (const auto& [row, column] : around) {
      if (session->cell(row, column).background != lightBlue ||
          session->cell(row, column).glyph != U' ')
        return false;
    }
    return session->cell(3, 11).background == 16 && session->cell(27, 90).background == 16 &&
           session->cursorRow() == 24 && session->cursorColumn() == 90;
  }));
  for (const auto& [row, column] : around) {
    EXPECT_EQ(session->cell(row, column).background, lightBlue) << row << ", " << column;
    EXPECT_EQ(session->cell(row, column).glyph, U' ') << row << ", " << column;
  }
  EXPECT_EQ(session->cell(3, 11).background, 16);   // the screen's own black
  EXPECT_EQ(session->cell(27, 90).background, 16);  // its last cell
  EXPECT_EQ(session->cursorRow(), 24);
  EXPECT_EQ(session->cursorColumn(), 90);

  // A note gives the key's code in hex, 62 for b. The key changes the border to 83, in the cube 1,
  // 5, 1, a light green, while the screen's own first cell must keep its black.
  EXPECT_EQ(keyNoted(*session, "b"), "62");
  EXPECT_TRUE(session->waitUntil([&] { return session->cell(1, 1).background == 83; }));
  EXPECT_EQ(session->cell(3, 11).background, 16);
}

TEST_F(DriverTest, TooSmallATerminalAsksToBeEnlargedUntilResized) {
  PtyProgram program;
  program.rows = 20;
  program.columns = 75;
  // Not startShown, which would wait for a screen that has no room here. The request names columns
  // before rows, the other way round from resize below.
  auto session = start(program);
  ASSERT_TRUE(session->waitForText(
      1, 1, "Enlarge the terminal to 80 x 25 and the shell goes on (it is 75 x 20)"))
      << session->rowText(1);
  // Keys typed at the request are dropped, all but Ctrl+C; the note of Ctrl+C
  // comes after the keys before it were read.
  session->send("x\x1bOD\x03");
  EXPECT_EQ(session->nextNote(), "03");

  session->resize(25, 80);
  ASSERT_TRUE(wholeScreenShown(*session)) << session->rowText(1);
  // The key noted while the request stood is drawn once there is room for the screen.
  EXPECT_TRUE(session->waitForText(20, 1, "key 03")) << session->rowText(20);
  EXPECT_TRUE(session->waitUntil([&] { return session->cell(1, 21).foreground == 16; }));
  EXPECT_EQ(keyNoted(*session, "y"), "79");

  // Growing further must move the screen to the middle again, with its first cell at (3, 11).
  session->resize(30, 100);
  EXPECT_TRUE(wholeScreenShown(*session, 3, 11)) << session->rowText(3);
}

// One key as a terminal sends it. The bytes end at the first null, so a key that sends a zero byte
// cannot be listed. A key without a character of its own is noted as 00 and a second code, as on
// the PC.
struct TypedKey {
  const char* what;
  const char* bytes;
  const char* noted;  // the console's key in hex
};

TEST_F(DriverTest, TerminalKeysArriveAsTheConsolesKeys) {
  // The unknown sequence is followed by a z, whose note must come first and so shows that the
  // sequence gave none. The string for alt 1 is in two parts because a hex escape takes in every
  // hex digit that follows it.
  const TypedKey keys[] = {
      {"left", "\x1bOD", "00 4B"},
      {"right", "\x1bOC", "00 4D"},
      {"up", "\x1bOA", "00 48"},
      {"down", "\x1bOB", "00 50"},
      {"home", "\x1bOH", "00 47"},
      {"end", "\x1bOF", "00 4F"},
      {"left outside keypad mode", "\x1b[D", "00 4B"},
      {"end outside keypad mode", "\x1b[F", "00 4F"},
      {"insert", "\x1b[2~", "00 52"},
      {"delete", "\x1b[3~", "00 53"},
      {"page up", "\x1b[5~", "00 49"},
      {"page down", "\x1b[6~", "00 51"},
      {"F1", "\x1bOP", "00 3B"},
      {"F10", "\x1b[21~", "00 44"},
      {"F12", "\x1b[24~", "00 86"},
      {"shift F1", "\x1b[1;2P", "00 54"},
      {"ctrl F1", "\x1b[1;5P", "00 5E"},
      {"alt F1", "\x1b[1;3P", "00 68"},
      {"ctrl left", "\x1b[1;5D", "00 73"},
      {"ctrl right", "\x1b[1;5C", "00 74"},
      {"ctrl home", "\x1b[1;5H", "00 77"},
      {"ctrl end", "\x1b[1;5F", "00 75"},
      {"ctrl page down", "\x1b[6;5~", "00 76"},
      {"shift tab", "\x1b[Z", "00 0F"},
      {"home as tmux sends it", "\x1b[1~", "00 47"},
      {"end as rxvt sends it", "\x1b[8~", "00 4F"},
      {"F1 as the Linux console sends it", "\x1b[[A", "00 3B"},
      {"an unknown sequence gives no key", "\x1b[99;7~z", "7A"},
      {"alt x", "\x1bx", "00 2D"},
      {"alt 1",
       "\x1b"
       "1",
       "00 78"},
      {"escape", "\x1b", "1B"},
      {"enter", "\r", "0D"},
      {"ctrl J", "\n", "0A"},
      {"backspace", "\x7f", "08"},
      {"ctrl H", "\x08", "08"},
      {"ctrl C", "\x03", "03"},
      {"ctrl S", "\x13", "13"},
      {"ctrl Q", "\x11", "11"},
      {"ctrl Z", "\x1a", "1A"},
      {"e acute", "\xc3\xa9", "82"},
      {"space", " ", "20"},
  };
  auto session = startShown();
  // Waiting for each note before the next key is sent keeps the keys apart: a lone escape with the
  // following bytes right behind it could be read as an alt key or a sequence.
  for (const TypedKey& key : keys) {
    EXPECT_EQ(keyNoted(*session, key.bytes), key.noted) << key.what;
  }
  // The driver notes a key before it draws it: wait for the drawing.
  EXPECT_TRUE(session->waitForText(20, 1, "key 20")) << session->rowText(20);
}

TEST_F(DriverTest, KeysTypedDuringAPauseStayQueuedInOrder) {
  auto session = startShown();
  // One write carries all four keys, so those after p are there already while the driver pauses.
  // The notes must then come in the order of typing, with none lost.
  session->send("pab\x1bOD");
  EXPECT_EQ(session->nextNote(), "70");
  EXPECT_EQ(session->nextNote(), "61");
  EXPECT_EQ(session->nextNote(), "62");
  EXPECT_EQ(session->nextNote(), "00 4B");
}

TEST_F(DriverTest, AnUnchangedScreenSendsNothing) {
  auto session = startShown();
  // Lets the rest of the first drawing come in, which would otherwise be counted as the cost of
  // the key.
  session->settle();
  const std::size_t before = session->output().size();
  EXPECT_EQ(keyNoted(*session, "r"), "72");
  // The note comes before the drawing, so output may still follow it; the size is compared only
  // after a quiet spell.
  session->settle(100ms);
  EXPECT_EQ(session->output().size(), before) << pty::visible(session->output().substr(before));

  // One changed cell costs a few bytes, not a screen.
  EXPECT_EQ(keyNoted(*session, "a"), "61");
  session->settle(100ms);
  // The count still starts before the r, which has just been shown to add nothing, so the
  // difference is what the a cost.
  EXPECT_LT(session->output().size() - before, 100u)
      << pty::visible(session->output().substr(before));
}

TEST_F(DriverTest, QuitGivesTheTerminalBack) {
  auto session = startShown();
  // Taken before the key is sent, so that it marks where the output of quitting begins.
  const std::size_t before = session->output().size();
  session->send("q");
  const auto status = session->waitForExit();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << pty::describeStatus(*status);
  expectGivenBack(*session, before);
}

TEST_F(DriverTest, EndingSignalsEndByTheSameSignalWithTheTerminalGivenBack) {
  for (const int sent : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(strsignal(sent));
    // The signal ends the program, so each one needs a session of its own.
    auto session = startShown();
    const std::size_t before = session->output().size();
    session->signal(sent);
    const auto status = session->waitForExit();
    ASSERT_TRUE(status);
    // The program must die of the signal itself; an ordinary exit with an error code would hide
    // from its parent what ended it.
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == sent) << pty::describeStatus(*status);
    expectGivenBack(*session, before);
  }
}

// The signals are sent from outside, so no real fault is needed. How the program ends depends on
// the build, but the terminal must be given back in both.
TEST_F(DriverTest, ACrashSignalGivesTheTerminalBackAndStillCrashes) {
  for (const int sent : {SIGSEGV, SIGABRT}) {
    SCOPED_TRACE(strsignal(sent));
    auto session = startShown();
    const std::size_t before = session->output().size();
    session->signal(sent);
    const auto status = session->waitForExit();
    ASSERT_TRUE(status);
    if (kSanitized) {
      // The disposition found was the sanitizer's handler: it reports and exits.
      EXPECT_FALSE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << pty::describeStatus(*status);
    } else {
      EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == sent)
          << pty::describeStatus(*status);
    }
    expectGivenBack(*session, before);
  }
}

TEST_F(DriverTest, AHungUpTerminalEndsTheProgramEvenWithHangUpsIgnored) {
  PtyProgram program;
  // An ignored SIGHUP cannot end a process. To end by it all the same, the program has to notice
  // that its terminal is gone and give the signal its default action back. No check of the
  // terminal follows, since there is none left to look at.
  program.ignoreHangUp = true;
  auto session = startShown(program);
  session->hangUp();
  const auto status = session->waitForExit();
  ASSERT_TRUE(status) << "still running after the terminal went away";
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGHUP) << pty::describeStatus(*status);
}

TEST_F(DriverTest, SuspendGivesTheTerminalBackAndContinueRedraws) {
  auto session = startShown();
  const std::size_t before = session->output().size();
  session->signal(SIGTSTP);
  ASSERT_TRUE(session->waitForStop());
  // The stop may be seen before the program's last bytes have been read, and the emulator changes
  // only as they are read, so wait for their effect before checking.
  EXPECT_TRUE(
      session->waitUntil([&] { return !session->alternateScreen() && session->cursorVisible(); }));
  expectGivenBack(*session, before);

  session->signal(SIGCONT);
  // The program must ask for the alternate screen again after the stop; only then is there a
  // drawing to wait for.
  ASSERT_TRUE(session->waitUntil([&] { return session->alternateScreen(); }));
  EXPECT_TRUE(wholeScreenShown(*session)) << session->rowText(1);
  // Shows that input works again as well as drawing: the arrow's three bytes must still arrive as
  // one key.
  EXPECT_EQ(keyNoted(*session, "\x1bOD"), "00 4B");
  EXPECT_TRUE(session->waitForText(20, 1, "key 00 4B"));
}

TEST_F(DriverTest, WithoutATerminalOnStandardInputTheControllingTerminalServes) {
  PtyProgram program;
  // Reading /dev/null gives end of file at once, so a key typed into the pseudo-terminal can
  // arrive only if the program opens the terminal itself.
  program.inputFromNull = true;
  auto session = startShown(program);
  EXPECT_EQ(keyNoted(*session, "z"), "7A");
  session->send("q");
  const auto status = session->waitForExit();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << pty::describeStatus(*status);
}

TEST_F(DriverTest, UnusableTerminalTypesAreRefusedBeforeAnythingIsDrawn) {
  struct Refusal {
    const char* term;
    const char* reason;
  };
  const Refusal refusals[] = {
      {"TERM=no-such-terminal", "unknown terminal type \"no-such-terminal\""},
      {"TERM=dumb", "the terminal type \"dumb\" cannot show a full screen"},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.term);
    PtyProgram program;
    program.environment = {refusal.term, "LANG=C.UTF-8"};
    // No screen will come, so the test waits for the exit alone.
    auto session = start(program);
    const auto status = session->waitForExit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << pty::describeStatus(*status);
    // The whole output is compared, so a single byte of drawing before the message would fail. The
    // CR is what a terminal in its usual output mode puts before a line feed.
    EXPECT_EQ(session->output(), std::string("terminal_driver: ") + refusal.reason + "\r\n");
  }
}

}  // namespace
}  // namespace tarnwick
