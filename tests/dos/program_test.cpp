// The program loader: which file a command text names, what is refused, and
// the hand-over of the process to the program.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "base/failure.h"
#include "dos/dos.h"
#include "dos/program_loader.h"
#include "temp_disk.h"

namespace tarnwick {
namespace {

using testing::failureOf;
using testing::TempDisk;

// The current directory lies three levels below the root, which is why three ".." lead from it to
// the root in the tests below.
class Programs : public ::testing::Test {
 protected:
  // The contents serve the relocatable test: "MZ" alone is enough, while M.EXE is one byte short
  // and EMPTY.EXE has none. SUBDIR.EXE and PIPE.EXE have a program's name but are no regular
  // files.
  Programs() {
    disk.file("home/user/disk/EDIT.EXE", "MZ\x90\x00rest of the header");
    disk.file("home/user/disk/tool.com", "\xEB\xFE");
    disk.file("home/user/disk/MY PROG.EXE", "MZ");
    disk.file("home/user/disk/M.EXE", "M");
    disk.file("home/user/disk/EMPTY.EXE");
    disk.directory("home/user/disk/SUBDIR.EXE");
    disk.fifo("home/user/disk/PIPE.EXE");
    // The literal is split because a hex escape takes in every hex digit behind it, and the E of
    // "ELF" would be read as part of the number.
    disk.file("usr/bin/nano",
              "\x7F"
              "ELF");
    disk.file("games/chess.exe", "MZ");
    dos = disk.dos("home/user/disk");
  }

  // Members are destroyed in reverse order, so dos goes before the disk it works on. Keep them in
  // this order.
  TempDisk disk;
  std::unique_ptr<Dos> dos;
};

TEST_F(Programs, ProgramsFound) {
  struct Case {
    std::string commandText;
    std::string dosName;
    std::string hostPath;
    bool relocatable;
  };
  // dosName is the full DOS name in upper case with its drive and with "." and ".." worked out,
  // while hostPath keeps the host's spelling, as in TOOL.COM and tool.com.
  // "..\\..\\..\\GAMES\\CHESS" climbs over DISK, USER and HOME to the root and ends as
  // C:\\GAMES\\CHESS.EXE. "NANO." keeps its dot in the DOS name only.
  const std::vector<Case> cases = {
      {"EDIT", "C:\\HOME\\USER\\DISK\\EDIT.EXE", "home/user/disk/EDIT.EXE", true},
      {"edit", "C:\\HOME\\USER\\DISK\\EDIT.EXE", "home/user/disk/EDIT.EXE", true},
      {"TOOL.COM", "C:\\HOME\\USER\\DISK\\TOOL.COM", "home/user/disk/tool.com", false},
      {"my prog", "C:\\HOME\\USER\\DISK\\MY PROG.EXE", "home/user/disk/MY PROG.EXE", true},
      {"M", "C:\\HOME\\USER\\DISK\\M.EXE", "home/user/disk/M.EXE", false},
      {"EMPTY", "C:\\HOME\\USER\\DISK\\EMPTY.EXE", "home/user/disk/EMPTY.EXE", false},
      {"C:\\USR\\BIN\\NANO.", "C:\\USR\\BIN\\NANO.", "usr/bin/nano", false},
      {"..\\..\\..\\GAMES\\CHESS", "C:\\GAMES\\CHESS.EXE", "games/chess.exe", true},
      {"\\games\\.\\chess", "C:\\GAMES\\CHESS.EXE", "games/chess.exe", true},
  };
  for (const auto& test : cases) {
    const ProgramFile program = dos->findProgram(test.commandText);
    EXPECT_EQ(program.dosName, test.dosName) << test.commandText;
    EXPECT_EQ(program.hostPath, disk.path(test.hostPath)) << test.commandText;
    EXPECT_EQ(program.relocatable, test.relocatable) << test.commandText;
  }
}

TEST_F(Programs, ProgramsRefused) {
  // Unlike openText, a missing directory on the way gives "file not found" here, and so does a
  // file used as a directory. SUBDIR and PIPE are found as SUBDIR.EXE and PIPE.EXE and then
  // refused for what they are.
  const std::vector<std::pair<std::string, std::string_view>> cases = {
      {"", failure_text::kBadFileName},
      {"ED?T", failure_text::kBadFileName},
      {"EDIT,X", failure_text::kBadFileName},
      {"C:\\USR\\BIN\\NANO", failure_text::kFileNotFound},  // NANO.EXE
      {"MISSING", failure_text::kFileNotFound},
      {"\\NODIR\\EDIT", failure_text::kFileNotFound},
      {"EDIT.EXE\\X", failure_text::kFileNotFound},
      {"A:EDIT", failure_text::kDeviceUnavailable},
      {"SUBDIR", failure_text::kAccessError},
      {"PIPE", failure_text::kAccessError},
  };
  for (const auto& [commandText, failure] : cases) {
    const auto& name = commandText;  // clang 14 captures no structured binding
    EXPECT_EQ(failureOf([&] { dos->findProgram(name); }), failure) << commandText;
  }
}

TEST_F(Programs, AProgramWithoutReadRightsIsAnAccessError) {
  if (::geteuid() == 0)
    GTEST_SKIP() << "the superuser reads every file";
  // The right to execute is not enough: the first bytes have to be read to tell whether the
  // program is relocatable.
  disk.mode("home/user/disk/EDIT.EXE", std::filesystem::perms::owner_exec);
  EXPECT_EQ(failureOf([&] { dos->findProgram("EDIT"); }), failure_text::kAccessError);
}

// Runs the work in a child process that may open no more files.
std::string failureWithoutFreeHandles(const std::function<void()>& work) {
  // The pipe is made before the limit falls. A lower limit stops new descriptors but leaves open
  // ones working, so the child can still send its text back.
  int channel[2];
  if (::pipe(channel) != 0)
    return "no pipe";
  // The limit is lowered in a child because a process without privileges cannot raise its hard
  // limit again, and the tests that follow need files. The child leaves through _exit, so it does
  // not run the rest of the tests a second time.
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    // Zero for both the soft and the hard limit means that no further descriptor can be opened,
    // whatever number would be free.
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_NOFILE, &none);
    const std::string failure = failureOf(work);
    (void)!::write(channel[1], failure.data(), failure.size());
    ::_exit(0);
  }
  ::close(channel[1]);
  // The parent's writing end has to be closed by now. While it stayed open, read would wait for
  // more instead of returning 0 at the end of the text.
  std::string failure;
  char buffer[64];
  for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;) {
    // A text longer than the buffer, or one that arrives in pieces, is put together here; an empty
    // result means that the work did not fail.
    failure.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(channel[0]);
  ::waitpid(child, nullptr, 0);
  return failure;
}

TEST_F(Programs, NoFreeHandlesIsTooManyFiles) {
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizers' own checks need file descriptors of their own (a pipe to
  // probe memory), so with none left they report faults that are not there.
  GTEST_SKIP() << "needs free file descriptors under the sanitizers";
#endif
  // Both ways of opening a file are tried, since a program is looked up apart from the registry of
  // text files.
  EXPECT_EQ(failureWithoutFreeHandles([&] { dos->findProgram("EDIT"); }),
            failure_text::kTooManyFiles);
  EXPECT_EQ(failureWithoutFreeHandles([&] { dos->openText("EDIT.EXE"); }),
            failure_text::kTooManyFiles);
}

// A missing or empty file gives an empty string, so a report that was never written shows up as a
// plain difference in the comparison.
std::string contentOf(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

TEST(StartProgram, TheProgramTakesOverTheProcessWithTheShellsArgumentsAndEnvironment) {
  TempDisk disk;
  const auto report = disk.path("report");
  // printf repeats its format for each argument, so every argument gets its own brackets and an
  // empty one still shows as "[]". ${HOME-unset} prints "unset" only if HOME is not in the
  // environment at all, which tells whether anything of the test's own environment came through.
  disk.file("SHOW.SH",
            "#!/bin/sh\n"
            "{ printf '[%s]\\n' \"$0\" \"$@\"; echo \"pid=$$\"; echo \"value=$VALUE\";"
            " echo \"home=${HOME-unset}\"; } > \"$REPORT\"\n");
  disk.mode("SHOW.SH", std::filesystem::perms::owner_all);
  // The second argument holds the program's arguments, the third its whole environment. REPORT is
  // in it because the script learns only from there where to write.
  const auto dos =
      disk.dos("", {"first argument", "-x", ""}, {"VALUE=handed on", "REPORT=" + report.string()});
  const ProgramFile program = dos->findProgram("show.sh");

  // A successful start does not return, so it has to happen in a child. The exit code 127 is
  // reached only after a refusal and then fails the check for 0 below.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dos->startProgram(program);
    ::_exit(127);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::ostringstream expected;
  // The script's own process number must be that of the forked child: the program replaced the
  // process and was not started as another one beside it.
  expected << "[" << disk.path("SHOW.SH").string() << "]\n[first argument]\n[-x]\n[]\n"
           << "pid=" << child << "\nvalue=handed on\nhome=unset\n";
  EXPECT_EQ(contentOf(report), expected.str());
}

TEST(StartProgram, TheHostsRefusalComesBack) {
  TempDisk disk;
  // TEXT.EXE may be executed but has no format the host knows, hence ENOEXEC. NOEXEC.EXE lacks the
  // right to execute, which the host checks first, hence EACCES.
  disk.file("TEXT.EXE", "not a program\n");
  disk.mode("TEXT.EXE", std::filesystem::perms::owner_all);
  disk.file("NOEXEC.EXE", "MZ");
  const auto dos = disk.dos();
  // No fork is needed, since a refused start leaves the process as it was and gives the error
  // number back. If the host accepted the file, it would replace the test run itself.
  EXPECT_EQ(dos->startProgram(dos->findProgram("TEXT")), ENOEXEC);
  EXPECT_EQ(dos->startProgram(dos->findProgram("NOEXEC")), EACCES);
}

TEST(StartProgram, EachRefusalHasItsRunTimeError) {
  struct Case {
    int error;
    const char* message;
  };
  // Errors without a message of their own share one: EACCES reads like a bad format, and a busy
  // file or a bad library like a lack of memory.
  const Case cases[] = {
      {ENOEXEC, "run-time error R6006\n- bad format on exec"},
      {EACCES, "run-time error R6006\n- bad format on exec"},
      {E2BIG, "run-time error R6007\n- bad environment on exec"},
      {ENOMEM, "run-time error R6005\n- not enough memory on exec"},
      {ETXTBSY, "run-time error R6005\n- not enough memory on exec"},
      {ELIBBAD, "run-time error R6005\n- not enough memory on exec"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(execRefusalMessage(c.error), c.message) << c.error;
}

}  // namespace
}  // namespace tarnwick
