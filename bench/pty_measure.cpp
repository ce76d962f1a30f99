// Measures the real program in an 80 x 25 pseudo-terminal: bytes sent for the
// first menu, for an unchanged screen and per SPACE, the time to the colour
// question and from ESC to the end, and the CPU an idle menu costs. Each
// figure is the median of several runs. With --dialog PATH, the dialog
// program's menu is measured the same way for comparison.
//
//   pty_measure TARNWICK [--runs N] [--dialog PATH]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "pty_session.h"

namespace {

using namespace std::chrono_literals;
using tarnwick::pty::PtyProgram;
using tarnwick::pty::PtySession;
using Clock = std::chrono::steady_clock;

constexpr std::string_view kColourQuestion = "Do you have a color monitor";
constexpr std::string_view kSelectHint = "Use <SPACE BAR> to select.";
constexpr auto kQuiet = 300ms;
constexpr auto kIdle = 5s;

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
  if (values.empty())
    return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// utime + stime of a process, in seconds.
double cpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string content((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // Fields after the command name, which stands in parentheses.
  std::istringstream fields(content.substr(content.rfind(')') + 2));
  std::string field;
  double ticks = 0;
  for (int number = 3; fields >> field; ++number) {
    if (number == 14 || number == 15)
      ticks += std::stod(field);
    if (number == 15)
      break;
  }
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void require(bool condition, const std::string& what) {
  if (!condition)
    throw std::runtime_error("gave up waiting for " + what);
}

class TemporaryDisk {
 public:
  TemporaryDisk() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tarnwick-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
      throw std::runtime_error("mkdtemp");
    path_ = pattern;
    // Ten entries: the built-in one and nine from the file.
    std::ofstream menu(path_ / "MENUFILE.TXT", std::ios::binary);
    menu << "9\r\n";
    for (int entry = 1; entry <= 9; ++entry) {
      menu << "Entry " << entry << ",PROGRAM" << entry << ".EXE\r\n";
    }
  }
  ~TemporaryDisk() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct Figures {
  std::vector<double> startToQuestion;
  std::vector<double> firstMenuBytes;  // from the answer to the full menu
  std::vector<double> menuAloneBytes;  // from the end of the title to the full menu
  std::vector<double> unchangedBytes;  // F1 in the menu
  std::vector<double> spaceBytes;      // per SPACE
  std::vector<double> escToExit;
  std::vector<double> idleCpuPercent;
};

bool menuShown(PtySession& session) {
  return session.waitUntil([&] {
    return session.text(25, 4, static_cast<int>(kSelectHint.size())) == kSelectHint &&
           session.cursorRow() == 10 && session.cursorColumn() == 30;
  });
}

// SPACE leaves the cursor on the newly highlighted entry's row.
bool highlightOn(PtySession& session, int row) {
  return session.waitUntil([&] { return session.cursorRow() == row; });
}

void measureOneRun(const std::string& program, const TemporaryDisk& disk, Figures& figures) {
  PtyProgram options;
  options.argv = {program};
  options.directory = disk.path().string();
  options.environment = tarnwick::pty::defaultEnvironment();
  const Clock::time_point started = Clock::now();
  PtySession session(options);
  require(session.waitForText(10, 10, kColourQuestion), "the colour question");
  figures.startToQuestion.push_back(millisecondsSince(started));
  session.settle(100ms);

  const std::size_t beforeAnswer = session.output().size();
  session.send("Y\r");
  require(session.waitForText(10, 32, "Tarnwick DOS Shell"), "the title");
  session.settle(100ms);
  const std::size_t afterTitle = session.output().size();
  require(menuShown(session), "the menu");
  session.settle(kQuiet);
  figures.firstMenuBytes.push_back(static_cast<double>(session.output().size() - beforeAnswer));
  figures.menuAloneBytes.push_back(static_cast<double>(session.output().size() - afterTitle));

  std::size_t before = session.output().size();
  session.send("\x1bOP");
  session.settle(kQuiet);
  figures.unchangedBytes.push_back(static_cast<double>(session.output().size() - before));

  for (int entry = 2; entry <= 10; ++entry) {
    before = session.output().size();
    session.send(" ");
    require(highlightOn(session, 9 + entry), "the highlight to move");
    session.settle(50ms);
    figures.spaceBytes.push_back(static_cast<double>(session.output().size() - before));
  }

  const double cpuBefore = cpuSeconds(session.pid());
  const Clock::time_point idleStart = Clock::now();
  session.settle(kIdle);
  std::this_thread::sleep_until(idleStart + kIdle);
  const double idleSeconds = millisecondsSince(idleStart) / 1000;
  figures.idleCpuPercent.push_back(100 * (cpuSeconds(session.pid()) - cpuBefore) / idleSeconds);

  const Clock::time_point escape = Clock::now();
  session.send("\x1b");
  require(session.waitForExit(10s).has_value(), "the end");
  figures.escToExit.push_back(millisecondsSince(escape));
}

struct DialogFigures {
  std::vector<double> firstScreenBytes;
  std::vector<double> downBytes;
  std::vector<double> escToExit;
};

void measureDialogRun(const std::string& dialog, DialogFigures& figures) {
  PtyProgram options;
  options.argv = {dialog, "--menu", "Pick one", "20", "60", "10"};
  for (int entry = 1; entry <= 10; ++entry) {
    options.argv.push_back(std::to_string(entry));
    options.argv.push_back("Entry " + std::to_string(entry));
  }
  options.environment = tarnwick::pty::defaultEnvironment();
  PtySession session(options);
  require(session.waitUntil([&] { return session.output().find("Entry 10") != std::string::npos; }),
          "dialog's menu");
  session.settle(kQuiet);
  figures.firstScreenBytes.push_back(static_cast<double>(session.output().size()));
  for (int press = 0; press < 9; ++press) {
    const std::size_t before = session.output().size();
    session.send("\x1bOB");
    session.settle(100ms);
    figures.downBytes.push_back(static_cast<double>(session.output().size() - before));
  }
  const Clock::time_point escape = Clock::now();
  session.send("\x1b");
  require(session.waitForExit(10s).has_value(), "dialog's end");
  figures.escToExit.push_back(millisecondsSince(escape));
}

void printRow(const char* what, double value, const char* unit, const char* target, bool met) {
  std::printf("  %-38s %10.2f %-6s %-14s %s\n", what, value, unit, target, met ? "ok" : "MISSED");
}

void printPlainRow(const char* what, double value, const char* unit) {
  std::printf("  %-38s %10.2f %-6s\n", what, value, unit);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: pty_measure TARNWICK [--runs N] [--dialog PATH]\n");
    return 2;
  }
  const std::string program = argv[1];
  int runs = 5;
  std::optional<std::string> dialog;
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--runs")
      runs = std::max(1, std::atoi(argv[i + 1]));
    if (option == "--dialog")
      dialog = argv[i + 1];
  }

  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  try {
    TemporaryDisk disk;
    Figures figures;
    for (int run = 1; run <= runs; ++run) {
      std::fprintf(stderr, "run %d of %d\n", run, runs);
      measureOneRun(program, disk, figures);
    }
    std::printf(
        "Tarnwick DOS Shell in an 80 x 25 pseudo-terminal (TERM=xterm-256color), "
        "medians of %d runs\n\n",
        runs);
    std::printf("  %-38s %10s %-6s %-14s %s\n", "measure", "value", "unit", "target", "");
    const double firstMenu = median(figures.firstMenuBytes);
    const double unchanged = median(figures.unchangedBytes);
    const double space = median(figures.spaceBytes);
    const double escToExit = median(figures.escToExit);
    const double idle = median(figures.idleCpuPercent);
    printRow("first menu (answer to full menu)", firstMenu, "bytes", "<= 4400", firstMenu <= 4400);
    printPlainRow("  of which the menu after the title", median(figures.menuAloneBytes), "bytes");
    printRow("unchanged redraw (F1 in the menu)", unchanged, "bytes", "0", unchanged == 0);
    printRow("SPACE in a menu of ten entries", space, "bytes", "<= 100", space <= 100);
    printRow("ESC to exit", escToExit, "ms", "<= 30", escToExit <= 30);
    printRow("CPU over five idle seconds", idle, "%", "0.00", idle < 0.005);
    printPlainRow("start to the colour question", median(figures.startToQuestion), "ms");

    if (dialog) {
      DialogFigures dialogFigures;
      for (int run = 1; run <= runs; ++run)
        measureDialogRun(*dialog, dialogFigures);
      std::printf("\ndialog --menu, ten entries, for comparison\n\n");
      printPlainRow("first screen", median(dialogFigures.firstScreenBytes), "bytes");
      printPlainRow("DOWN", median(dialogFigures.downBytes), "bytes");
      printPlainRow("ESC to exit", median(dialogFigures.escToExit), "ms");
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "pty_measure: %s\n", error.what());
    return 1;
  }
  return 0;
}
