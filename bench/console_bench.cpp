// Benchmarks of the console's model operations: printing a text, printing a
// line with the scroll on the bottom row, and a page of tabbed text.
#include <benchmark/benchmark.h>

#include <string>

#include "console/console.h"
#include "console/scripted_terminal.h"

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

}  // namespace
}  // namespace tarnwick
