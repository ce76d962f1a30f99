// Feeds arbitrary bytes to the menu file reader as loadMenuFile reads them:
// the count, then the pairs it asks for. Failures are the reader's answer to
// bad input; anything else (a crash, a hang, a slot outside the table) is a
// fault.
#include "fuzz_target.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/failure.h"
#include "dos/text_reader.h"
#include "shell/menu_count.h"
#include "shell/menu_file.h"
#include "shell/shell_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tarnwick;
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  TextReader reader = TextReader::fromBytes(bytes);
  ShellState state;
  try {
    readMenu(state, reader);
  } catch (const Failure&) {
  }
  if (!(state.entryCount < kMaxFileEntries + 1))
    __builtin_trap();

  TextReader items = TextReader::fromBytes(bytes);
  try {
    for (;;)
      menuCountValue(readMenuItem(items));
  } catch (const Failure&) {
  }
  return 0;
}
