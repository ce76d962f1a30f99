// Benchmarks of the console's model operations: printing a text, printing a
// line with the scroll on the bottom row, and a page of tabbed text; and the
// work of one key as the terminal sees it: a menu's highlight moved, and a
// viewer's page painted afresh, each through the printing rules and the
// terminal output down to the bytes for an xterm with 256 colours.
#include <benchmark/benchmark.h>
#include <curses.h>

#include <cstdio>
#include <string>

#include "console/console.h"
#include "support/scripted_terminal.h"
#include "terminal/display.h"
#include "terminal/terminfo.h"

// Last: the terminal database's declarations come with macros of common names.
#include <term.h>

namespace tarnwick {
namespace {

void BM_PrintText(benchmark::State& state) {
  ScriptedTerminal terminal;
  Console console(terminal);
  const std::string text(static_cast<std::size_t>(state.range(0)), 'x');
  for (auto _ : state) {
    console.moveCursor(5, 1);
    console.printText(text);
    benchmark::DoNotOptimize(console.screen().cells.data());
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PrintText)->Arg(1)->Arg(13)->Arg(80)->Arg(255);

// Every line end on row 24 scrolls rows 1 to 24.
void BM_PrintLineScrolling(benchmark::State& state) {
  ScriptedTerminal terminal;
  Console console(terminal);
  const std::string line(80, 'y');
  console.moveCursor(24, 1);
  for (auto _ : state) {
    console.printLine(line);
    benchmark::DoNotOptimize(console.screen().cells.data());
  }
}
BENCHMARK(BM_PrintLineScrolling);

// A directory listing's worth of text: 18-character fields with tabs, four to
// a row, 24 rows, scrolling as it goes.
void BM_PrintTabbedPage(benchmark::State& state) {
  ScriptedTerminal terminal;
  Console console(terminal);
  std::string row;
  for (int field = 0; field < 4; ++field)
    row += "FILENAME.TXT\t\t";
  for (auto _ : state) {
    console.clearScreen();
    for (int line = 0; line < 30; ++line)
      console.printLine(row);
    benchmark::DoNotOptimize(console.screen().cells.data());
  }
}
BENCHMARK(BM_PrintTabbedPage);

// A terminal that turns every show into the bytes for an 80 x 25 xterm with
// 256 colours, as the real backend does, and counts them.
class RenderingTerminal : public ScriptedTerminal {
 public:
  RenderingTerminal() : output_(std::fopen("/dev/null", "w")) {
    int status = 0;
    loaded_ = output_ != nullptr && setupterm("xterm-256color", fileno(output_), &status) == OK;
    if (loaded_) {
      display_ = Display(capabilitiesFromTerminfo(), ColourDepth::TwoHundredFiftySix);
      display_.resize(Screen::kRows, Screen::kColumns);
    }
  }
  ~RenderingTerminal() override {
    if (loaded_)
      del_curterm(cur_term);
    if (output_ != nullptr)
      std::fclose(output_);
  }
  RenderingTerminal(const RenderingTerminal&) = delete;
  RenderingTerminal& operator=(const RenderingTerminal&) = delete;

  bool usable() const { return loaded_; }

  void show(const Screen& screen) override { bytes += display_.show(screen).size(); }

  std::size_t bytes = 0;

 private:
  std::FILE* output_;
  bool loaded_ = false;
  Display display_;
};

// The main menu's backdrop and ten entry bars, in the menu's colours.
void paintMenu(Console& console) {
  console.clearScreen();
  console.setColours(0, 2, 14);
  for (int tile = 0; tile < 150; ++tile)
    console.printText("   TARNWICK  ");
  for (int entry = 1; entry <= 10; ++entry) {
    console.setColours(entry == 1 ? 3 : 2, entry == 1 ? 4 : 9);
    console.moveCursor(9 + entry, 30);
    console.printText("     Entry " + std::to_string(entry) + std::string(10, ' '));
  }
}

// SPACE in the main menu: the bar left goes back to the entry colours, the
// next one is highlighted, and the frame is sent.
void BM_MenuKey(benchmark::State& state) {
  RenderingTerminal terminal;
  if (!terminal.usable()) {
    state.SkipWithError("no description of xterm-256color here");
    return;
  }
  Console console(terminal);
  paintMenu(console);
  console.show();
  const std::size_t bytesBefore = terminal.bytes;
  int highlighted = 1;
  for (auto _ : state) {
    const int next = highlighted % 10 + 1;
    console.setColours(2, 9);
    console.moveCursor(9 + highlighted, 30);
    console.printText("     Entry " + std::to_string(highlighted) + std::string(10, ' '));
    console.setColours(3, 4);
    console.moveCursor(9 + next, 30);
    console.printText("     Entry " + std::to_string(next) + std::string(10, ' '));
    highlighted = next;
    console.show();
  }
  state.counters["bytes_per_key"] =
      static_cast<double>(terminal.bytes - bytesBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MenuKey);

// SPACE in the viewer: the screen cleared, the backdrop, the bar and the
// frame painted again, and 14 lines of the next page, then the frame sent.
void BM_ViewerPage(benchmark::State& state) {
  RenderingTerminal terminal;
  if (!terminal.usable()) {
    state.SkipWithError("no description of xterm-256color here");
    return;
  }
  Console console(terminal);
  const std::string fill(80, ' ');
  const std::string bar(76, static_cast<char>(205));
  const std::string side = static_cast<char>(186) + std::string(76, ' ') + static_cast<char>(186);
  int firstLine = 1;
  for (auto _ : state) {
    console.clearScreen();
    console.setColours(0, 2, 14);
    for (int row = 0; row < 24; ++row)
      console.printLine(fill);
    console.setColours(14, 1);
    console.moveCursor(24, 1);
    console.printLine(std::string(19, ' ') + "Use <SPACE BAR> to Continue - <Esc> to End" +
                      std::string(19, ' '));
    console.setColours(0, 7);
    console.moveCursor(2, 2);
    console.printLine(static_cast<char>(201) + bar + static_cast<char>(187));
    for (int row = 3; row < 20; ++row) {
      console.moveCursor(row, 2);
      console.printLine(side);
    }
    console.moveCursor(20, 2);
    console.printLine(static_cast<char>(200) + bar + static_cast<char>(188));
    for (int line = 0; line < 14; ++line) {
      console.moveCursor(3 + line, 3);
      console.printLine("Page line " + std::to_string(firstLine + line * 7919 % 1000) +
                        ": the quick brown fox jumps over the lazy dog");
    }
    firstLine += 14;
    console.show();
  }
  state.counters["bytes_per_page"] =
      static_cast<double>(terminal.bytes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ViewerPage);

}  // namespace
}  // namespace tarnwick
