// The real program on a menu file or a document of a terabyte of zeros (a
// sparse file, which takes no disk space but minutes to read through): a
// SIGTERM sent while it reads ends it by that signal, long before the read
// could have ended, with the terminal given back.
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "pty_session.h"
#include "shell_in_pty.h"
#include "terminal/terminal_given_back.h"

namespace tarnwick {
namespace {

using namespace std::chrono_literals;
using pty::PtySession;
using pty::ScratchDisk;

constexpr std::uintmax_t kTerabyte = std::uintmax_t{1} << 40;

// Makes the named file a terabyte of zeros; false where the file system
// cannot hold a sparse file that large.
bool makeTerabyteOfZeros(const ScratchDisk& disk, const std::string& name) {
  disk.write(name, "");
  std::error_code error;
  std::filesystem::resize_file(disk.path() / name, kTerabyte, error);
  return !error;
}

// True while the program has the named file open.
bool hasOpen(const PtySession& session, const std::string& name) {
  std::error_code error;
  const std::filesystem::path fds = "/proc/" + std::to_string(session.pid()) + "/fd";
  for (const auto& fd : std::filesystem::directory_iterator(fds, error)) {
    if (std::filesystem::read_symlink(fd.path(), error).filename() == name)
      return true;
  }
  return false;
}

struct LongReadCase {
  const char* name;
  const char* file;
  bool (*reachTheRead)(PtySession& session);
};

const LongReadCase kCases[] = {
    {"MenuFile", "MENUFILE.TXT",
     [](PtySession& session) {
       session.send("Y\r");
       return pty::titleShown(session);
     }},
    {"Document", "Tarnwick.txt",
     [](PtySession& session) {
       if (!pty::answerColourQuestion(session) || !pty::enterDocumentMenu(session))
         return false;
       session.send("\r");  // READ ME!
       return true;
     }},
};

class LongReadSignal : public ::testing::TestWithParam<LongReadCase> {};

TEST_P(LongReadSignal, SigtermEndsTheReadWithTheTerminalGivenBack) {
  const LongReadCase& c = GetParam();
  ScratchDisk disk;
  if (c.file != std::string("MENUFILE.TXT"))
    disk.write("MENUFILE.TXT", "0\r\n");
  if (!makeTerabyteOfZeros(disk, c.file))
    GTEST_SKIP() << "the temporary directory holds no sparse file of a terabyte";
  auto session = pty::startShell(disk);
  ASSERT_TRUE(c.reachTheRead(*session)) << session->rowText(10);
  ASSERT_TRUE(session->waitUntil([&] { return hasOpen(*session, c.file); }))
      << "never opened " << c.file;

  session->signal(SIGTERM);
  const auto status = session->waitForExit(20s);
  ASSERT_TRUE(status) << "still reading";
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) << pty::describeStatus(*status);
  testing::expectGivenBack(*session, 0);
}

INSTANTIATE_TEST_SUITE_P(OfZeros, LongReadSignal, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnwick
