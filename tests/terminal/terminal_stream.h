// What the program may send to a terminal: the backend's own control
// sequences, from a fixed list, and UTF-8 glyphs of code page 437. Tells
// where a recorded byte stream first strays from that.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwick::pty {

struct StreamFault {
  std::size_t offset = 0;  // of the first byte that strays
  std::string what;        // what it is, with the bytes around it made visible
};

// The first byte of the stream that is neither one of the backend's own
// sequences nor printable text, or nothing when the whole stream is clean.
std::optional<StreamFault> firstStrayByte(std::string_view bytes);

// True when, after the terminal's alternate screen was last left, only the
// resets that go with leaving it came: no text and no drawing.
bool endsByLeavingTheAlternateScreen(std::string_view bytes);

}  // namespace tarnwick::pty
