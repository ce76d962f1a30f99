// A test program for the real terminal: shows a fixed screen of every cell
// code and every colour pair, and echoes each key it decodes. Keys with a
// meaning: q ends, r shows the same screen again, p pauses 300 ms, b steps the
// border colour. After each key it writes a note (the key in hex) on
// descriptor 3 when that is open. Its only argument is the border colour.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/screen.h"
#include "terminal/real_terminal.h"

namespace {

using tarnwick::Cell;
using tarnwick::Screen;

constexpr int kNotesFd = 3;

// Rows 1-16, columns 1-16: the 256 codes in 7 on 0. Rows 1-16, columns
// 21-36: 'X' in every foreground (by column) on every background (by row mod
// 8). Row 18: a blinking 'B'. Row 20: the last key. The cursor stands in row
// 22 with a wrap pending.
Screen fixedScreen(int border) {
  Screen screen;
  for (int row = 1; row <= 16; ++row) {
    for (int column = 1; column <= 16; ++column) {
      screen.at(row, column).code = static_cast<std::uint8_t>((row - 1) * 16 + (column - 1));
      Cell& coloured = screen.at(row, 20 + column);
      coloured = Cell{'X', static_cast<std::uint8_t>(column - 1),
                      static_cast<std::uint8_t>((row - 1) % 8), false};
    }
  }
  screen.at(18, 1) = Cell{'B', 15, 1, true};
  screen.border = border;
  screen.row = 22;
  screen.column = Screen::kPendingWrapColumn;
  return screen;
}

std::string hex(const std::string& key) {
  std::string text;
  for (const char c : key) {
    char byte[4];
    std::snprintf(byte, sizeof byte, "%02X", static_cast<unsigned char>(c));
    if (!text.empty())
      text += ' ';
    text += byte;
  }
  return text;
}

void showKey(Screen& screen, const std::string& text) {
  const std::string line = "key " + text;
  for (int column = 1; column <= Screen::kColumns; ++column) {
    const std::size_t i = static_cast<std::size_t>(column - 1);
    screen.at(20, column).code = i < line.size() ? static_cast<std::uint8_t>(line[i]) : ' ';
  }
}

void note(const std::string& text) {
  if (fcntl(kNotesFd, F_GETFD) < 0)
    return;
  const std::string line = text + "\n";
  [[maybe_unused]] const ssize_t written = write(kNotesFd, line.data(), line.size());
}

int run(tarnwick::Terminal& terminal, Screen screen) {
  terminal.show(screen);
  for (;;) {
    terminal.waitForInput();
    const auto key = terminal.takeKey();
    if (!key)
      continue;
    if (*key == "q")
      return 0;
    if (*key == "p") {
      terminal.pause(std::chrono::milliseconds(300));
    } else if (*key == "b") {
      screen.border = (screen.border + 1) % 16;
    } else if (*key != "r") {
      showKey(screen, hex(*key));
    }
    terminal.show(screen);
    note(hex(*key));
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string whyNot;
  auto terminal = tarnwick::openTerminal(whyNot);
  if (!terminal) {
    std::fprintf(stderr, "terminal_driver: %s\n", whyNot.c_str());
    return 1;
  }
  const int border = argc > 1 ? std::atoi(argv[1]) : 0;
  try {
    const int status = run(*terminal, fixedScreen(border));
    terminal->restore();
    return status;
  } catch (const tarnwick::SignalEnding& ending) {
    terminal->restore();
    tarnwick::endBySignal(ending.signal);
  }
}
