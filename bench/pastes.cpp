#include "pastes.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <iterator>

#include "proc_stats.h"
#include "pty_session.h"
#include "scratch_disk.h"
#include "screen_checks.h"
#include "shell_walks.h"

namespace tarnwick::bench {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using pty::PtySession;

// The paste is over once every byte is written and nothing has come for this
// long: longer than the most the shell works through waiting keys unshown.
constexpr auto kPasteOver = 200ms;

// Words in a fixed pseudo-random order, one space between them, cut to
// exactly this many bytes.
std::string pastedText(std::size_t bytes) {
  constexpr const char* kWords[] = {"the",   "shell", "reads", "a",     "paste", "of",
                                    "words", "menu",  "page",  "drive", "and",   "keys",
                                    "typed", "ahead", "in",    "one",   "burst", "again"};
  std::string text;
  text.reserve(bytes + 8);
  std::uint32_t state = 12345;
  while (text.size() < bytes) {
    state = state * 1103515245u + 12345u;
    text += kWords[(state >> 16) % std::size(kWords)];
    text += ' ';
  }
  text.resize(bytes);
  return text;
}

int spacesIn(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), ' '));
}

struct PasteFigures {
  Measure time;
  Measure cpu;
};

// Pastes the text, waits until the shell has taken it all, and requires the
// screen that its last key leads to.
void paste(PtySession& session, const std::string& text, const std::function<bool()>& shown,
           const std::string& what, PasteFigures measures, Figures& figures) {
  session.settle(kSettled);
  const double cpuBefore = scheduledCpuMicroseconds(session.pid());
  const PtySession::Answer answer = session.answerTo(text, kPasteOver);
  require(session.waitForInputTaken(), session, "the paste taken");
  require(shown(), session, what);
  figures.add(measures.time, Program::Tarnwick,
              std::chrono::duration<double, std::milli>(answer.latency).count());
  figures.add(measures.cpu, Program::Tarnwick,
              (scheduledCpuMicroseconds(session.pid()) - cpuBefore) / 1000);
}

// The first line of the page after this many SPACEs from the first page of a
// long document: a page shows 14 lines, and a chunk of 200 takes 15 pages,
// its last one of 4 lines.
std::uint64_t firstLineAfterSpaces(int spaces) {
  return 200 * static_cast<std::uint64_t>(spaces / 15) + 14 * (spaces % 15) + 1;
}

}  // namespace

void measureShellPastes(const std::string& tarnwick, const fs::path& menuDisk,
                        const fs::path& documentDisk, Figures& figures) {
  const std::string text = pastedText(kPasteBytes);
  const int spaces = spacesIn(text);
  {
    PtySession session(programIn(tarnwick, documentDisk));
    walkToMainMenu(session);
    walkToFirstPage(session);
    const std::string firstLine =
        "Line " + std::to_string(shownLineNumber(firstLineAfterSpaces(spaces))) + " of";
    paste(
        session, text, [&] { return session.text(3, 3, 40).starts_with(firstLine); },
        "the page the paste leads to", {Measure::PasteViewerMs, Measure::PasteViewerCpuMs},
        figures);
  }
  {
    PtySession session(programIn(tarnwick, menuDisk));
    walkToMainMenu(session);
    // Ten entries: the highlight ends where the number of SPACEs puts it.
    paste(
        session, text, [&] { return session.cursorRow() == 10 + spaces % 10; },
        "the highlight the paste leads to", {Measure::PasteMenuMs, Measure::PasteMenuCpuMs},
        figures);
  }
  PtySession session(programIn(tarnwick, menuDisk));
  walkToMainMenu(session);
  walkToDrivePrompt(session);
  // The line holds the paste's first 255 characters; the rest beeped.
  paste(
      session, text, [&] { return screenShows(session, text.substr(0, 24)); },
      "the line the paste typed", {Measure::PastePromptMs, Measure::PastePromptCpuMs}, figures);
}

}  // namespace tarnwick::bench
