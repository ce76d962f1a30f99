// Benchmarks of the key decoder: typed text, and a burst of cursor and
// function keys as xterm and rxvt send them, fed as a terminal read gives
// them.
#include <benchmark/benchmark.h>

#include <string>

#include "terminal/key_decoder.h"

namespace tarnwick {
namespace {

using namespace std::chrono_literals;

void decodeAll(benchmark::State& state, const std::string& bytes) {
  KeyDecoder decoder;
  std::size_t keys = 0;
  for (auto _ : state) {
    decoder.feed(bytes, 0ms);
    while (auto key = decoder.next(0ms)) {
      benchmark::DoNotOptimize(*key);
      ++keys;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
  state.counters["keys"] =
      benchmark::Counter(static_cast<double>(keys), benchmark::Counter::kIsRate);
}

void BM_DecodeTypedText(benchmark::State& state) {
  decodeAll(state, "C:\\DOCS\\TARNWICK.TXT\r caf\xc3\xa9 \xe2\x95\x90\x7f");
}
BENCHMARK(BM_DecodeTypedText);

void BM_DecodeKeySequences(benchmark::State& state) {
  decodeAll(state,
            "\x1b[A\x1bOB\x1b[1;5D\x1b[1~\x1b[4~\x1b[7~\x1b[8^\x1bOP\x1b[15;2~\x1b[24~"
            "\x1b[[A\x1b[23$\x1bx\x1b[99~");
}
BENCHMARK(BM_DecodeKeySequences);

}  // namespace
}  // namespace tarnwick
