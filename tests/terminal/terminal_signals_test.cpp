// Signals from outside, wherever the shell stands: a signal whose default
// action ends the process ends it by that signal and a crash signal crashes
// it, both with the terminal given back; a stop gives the terminal back and
// the continue draws the whole screen again; a resize draws the page again,
// centred and whole.
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "pty_session.h"
#include "shell_in_pty.h"
#include "terminal/terminal_given_back.h"
#include "terminal_stream.h"

namespace tarnwick {
namespace {

using namespace std::chrono_literals;
using pty::kLeaveAlternateScreen;
using pty::kSanitized;
using pty::PtyProgram;
using pty::PtySession;
using pty::ScratchDisk;

constexpr const char* kFirstLine = "Line 1 of a document of twenty lines";

std::string twentyLines() {
  std::string document = std::string(kFirstLine) + "\r\n";
  for (int line = 2; line <= 20; ++line)
    document += "Line " + std::to_string(line) + "\r\n";
  return document;
}

// The places the shell waits in, and the walks there from the start.
struct Place {
  const char* name;
  bool (*reach)(PtySession& session);
};

const Place kPlaces[] = {
    {"DuringTheTitlePause",
     [](PtySession& session) {
       session.send("Y\r");
       return pty::titleShown(session);
     }},
    {"InTheMenu", [](PtySession& session) { return pty::answerColourQuestion(session); }},
    {"OnAViewerPage",
     [](PtySession& session) {
       return pty::answerColourQuestion(session) && pty::enterDocumentMenu(session) &&
              pty::openReadMe(session, kFirstLine);
     }},
    {"AtTheDrivePrompt",
     [](PtySession& session) {
       return pty::answerColourQuestion(session) && pty::enterDocumentMenu(session) &&
              pty::openFileReader(session);
     }},
    {"AtTheTitlePrompt",
     [](PtySession& session) {
       return pty::answerColourQuestion(session) && pty::enterDocumentMenu(session) &&
              pty::openFileReader(session) && pty::listDriveC(session);
     }},
};

const Place& placeNamed(std::string_view name) {
  for (const Place& place : kPlaces) {
    if (name == place.name)
      return place;
  }
  throw std::invalid_argument("no such place");
}

class SignalTest : public ::testing::Test {
 protected:
  SignalTest() {
    disk_.write("MENUFILE.TXT", "1\r\nSecond,SECOND.EXE\r\n");
    disk_.write("Tarnwick.txt", twentyLines());
  }

  std::unique_ptr<PtySession> startAt(const Place& place) {
    auto session = pty::startShell(disk_);
    EXPECT_TRUE(place.reach(*session)) << place.name << ": " << session->rowText(10) << "\n"
                                       << session->rowText(24);
    return session;
  }

  // The terminal as the program found it, with nothing drawn after it was
  // given back and no stray byte before.
  static void expectGivenBack(const PtySession& session, std::size_t outputBefore,
                              bool drawnAfterLeaving = false) {
    testing::expectGivenBack(session, outputBefore);
    const std::string_view output = session.output();
    if (!drawnAfterLeaving) {
      EXPECT_TRUE(pty::endsByLeavingTheAlternateScreen(output))
          << pty::visible(output.substr(outputBefore));
    }
    expectNothingStray(upToTheLastLeaving(output));
  }

  // What the program wrote up to leaving the alternate screen for the last
  // time: a sanitizer's report after it is no output of the program's own.
  static std::string_view upToTheLastLeaving(std::string_view output) {
    const std::size_t left = output.rfind(kLeaveAlternateScreen);
    return left == std::string_view::npos ? output
                                          : output.substr(0, left + kLeaveAlternateScreen.size());
  }

  static void expectNothingStray(std::string_view output) {
    const auto fault = pty::firstStrayByte(output);
    EXPECT_FALSE(fault) << "at byte " << fault->offset << ", " << fault->what;
  }

  static void expectEndedBy(PtySession& session, int signal) {
    const auto status = session.waitForExit();
    ASSERT_TRUE(status) << "still running";
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == signal)
        << pty::describeStatus(*status);
  }

  ScratchDisk disk_;
};

using EndingCase = std::tuple<int, const char*>;

class EndingSignalTest : public SignalTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(EndingSignalTest, EndsByThatSignalWithTheTerminalGivenBack) {
  const auto [signal, placeName] = GetParam();
  auto session = startAt(placeNamed(placeName));
  const std::size_t before = session->output().size();
  session->signal(signal);
  expectEndedBy(*session, signal);
  expectGivenBack(*session, before);
}

std::string caseName(const ::testing::TestParamInfo<EndingCase>& info) {
  const char* abbreviation = sigabbrev_np(std::get<0>(info.param));
  return std::string("SIG") + abbreviation + "_" + std::get<1>(info.param);
}

std::vector<const char*> placeNames() {
  std::vector<const char*> names;
  for (const Place& place : kPlaces)
    names.push_back(place.name);
  return names;
}

INSTANTIATE_TEST_SUITE_P(EveryPlace, EndingSignalTest,
                         ::testing::Combine(::testing::Values(SIGTERM, SIGHUP, SIGINT),
                                            ::testing::ValuesIn(placeNames())),
                         caseName);

// Signals that once left the terminal raw in the alternate screen: from a
// user's key, a closed pipe, a user of the process, a limit.
INSTANTIATE_TEST_SUITE_P(InTheMenu, EndingSignalTest,
                         ::testing::Combine(::testing::Values(SIGQUIT, SIGPIPE, SIGUSR1, SIGXCPU),
                                            ::testing::Values("InTheMenu")),
                         caseName);

TEST_F(SignalTest, ASignalIgnoredAtTheStartStaysIgnoredAndIsHandedOnIgnored) {
  // The entry starts /bin/sh, which gets the shell's own arguments.
  disk_.write("MENUFILE.TXT", "1\r\nShell,C:\\BIN\\SH.\r\n");
  PtyProgram program = pty::shellProgram(disk_);
  program.argv.insert(program.argv.end(), {"-c", "grep '^SigIgn' /proc/self/status"});
  program.ignoredSignals = {SIGUSR1, SIGPIPE};
  auto session = pty::startShell(program);
  ASSERT_TRUE(pty::answerColourQuestion(*session)) << session->rowText(10);
  session->signal(SIGUSR1);
  session->signal(SIGPIPE);
  session->send(" ");
  ASSERT_TRUE(session->waitUntil([&] { return session->cursorRow() == 11; }))
      << session->rowText(11);
  const std::size_t before = session->output().size();
  session->send("\r");
  const auto status = session->waitForExit();
  ASSERT_TRUE(status) << "still running";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << pty::describeStatus(*status);
  const unsigned long ignored = (1UL << (SIGUSR1 - 1)) | (1UL << (SIGPIPE - 1));
  char expected[40];
  std::snprintf(expected, sizeof expected, "SigIgn:\t%016lx", ignored);
  const std::string after = session->output().substr(before);
  EXPECT_NE(after.find(expected), std::string::npos) << pty::visible(after);
}

class CrashSignalTest : public SignalTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(CrashSignalTest, GivesTheTerminalBackAndStillCrashes) {
  const auto [signal, placeName] = GetParam();
  auto session = startAt(placeNamed(placeName));
  const std::size_t before = session->output().size();
  session->signal(signal);
  if (kSanitized) {
    // The disposition found was the sanitizer's: it reports on the terminal
    // and ends the program its own way.
    const auto status = session->waitForExit();
    ASSERT_TRUE(status) << "still running";
    EXPECT_FALSE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << pty::describeStatus(*status);
  } else {
    expectEndedBy(*session, signal);
  }
  expectGivenBack(*session, before, kSanitized);
}

INSTANTIATE_TEST_SUITE_P(InTheMenuAndOnAPage, CrashSignalTest,
                         ::testing::Combine(::testing::Values(SIGSEGV, SIGABRT),
                                            ::testing::Values("InTheMenu", "OnAViewerPage")),
                         caseName);

TEST_F(SignalTest, AStopGivesTheTerminalBackAndTheContinueDrawsTheWholeScreen) {
  auto session = startAt(placeNamed("InTheMenu"));
  const std::size_t before = session->output().size();
  session->signal(SIGTSTP);
  ASSERT_TRUE(session->waitForStop());
  EXPECT_TRUE(
      session->waitUntil([&] { return !session->alternateScreen() && session->cursorVisible(); }));
  expectGivenBack(*session, before);

  // Whatever ran meanwhile drew over both screens.
  session->forgetShownScreens();
  session->signal(SIGCONT);
  ASSERT_TRUE(pty::mainMenuShown(*session)) << session->rowText(10);
  EXPECT_TRUE(session->waitUntil([&] {
    return session->alternateScreen() && session->text(1, 1, 13) == "   TARNWICK  " &&
           session->text(23, 1, 13) == "   TARNWICK  ";
  }));
  EXPECT_TRUE(session->alternateScreen());
  EXPECT_EQ(session->text(1, 1, 13), "   TARNWICK  ");
  EXPECT_EQ(session->text(23, 1, 13), "   TARNWICK  ");

  session->send(" ");
  EXPECT_TRUE(session->waitUntil([&] {
    return session->cursorRow() == 11 && session->text(11, 35, 6) == "Second";
  })) << session->rowText(11);

  session->send("\x1b");
  const auto status = session->waitForExit();
  ASSERT_TRUE(status) << "still running";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << pty::describeStatus(*status);
  expectGivenBack(*session, before);
}

// The 80 x 25 screen as the terminal shows it with its top left corner at
// (top, left).
std::vector<std::string> shownScreen(const PtySession& session, int top, int left) {
  std::vector<std::string> rows;
  for (int row = 0; row < 25; ++row)
    rows.push_back(session.text(top + row, left, 80));
  return rows;
}

TEST_F(SignalTest, AResizeWhilePagingDrawsThePageCentredAndWhole) {
  auto session = startAt(placeNamed("OnAViewerPage"));
  ASSERT_TRUE(session->waitForText(3, 3, kFirstLine)) << session->rowText(3);
  const std::vector<std::string> page = shownScreen(*session, 1, 1);

  session->resize(30, 100);
  ASSERT_TRUE(session->waitUntil([&] {
    return shownScreen(*session, 3, 11) == page && session->cursorRow() == 19 &&
           session->cursorColumn() == 11 && session->cell(1, 1).glyph == U' ' &&
           session->cell(30, 100).glyph == U' ';
  })) << session->rowText(5);
  EXPECT_EQ(session->cell(1, 1).glyph, U' ');
  EXPECT_EQ(session->cell(30, 100).glyph, U' ');

  session->resize(25, 80);
  ASSERT_TRUE(session->waitUntil([&] {
    return shownScreen(*session, 1, 1) == page && session->cursorRow() == 17 &&
           session->cursorColumn() == 1;
  })) << session->rowText(3);

  // Paging goes on from the page shown.
  session->send(" ");
  EXPECT_TRUE(pty::pageShown(*session, "Line 15")) << session->rowText(3);
  session->send("\x1b");
  EXPECT_TRUE(pty::documentMenuShown(*session)) << session->rowText(10);
  expectNothingStray(session->output());
}

}  // namespace
}  // namespace tarnwick
