// Placeholder until the console's rules land: links, does nothing useful.
#include "console/console.h"

namespace tarnwick {

Console::Console(Terminal& terminal) : terminal_(terminal) {}
void Console::clearScreen() {}
void Console::moveCursor(int, int) {}
void Console::setColours(int, std::optional<int>, std::optional<int>) {}
void Console::printText(std::string_view) {}
void Console::printLine(std::string_view) {}
int Console::cursorRow() const { return screen_.row; }
std::string Console::pollKey() { return terminal_.takeKey().value_or(std::string()); }
std::string Console::waitForKey() {
  show();
  for (;;) {
    terminal_.waitForInput();
    if (auto k = terminal_.takeKey()) return *k;
  }
}
void Console::discardKeys() {
  while (terminal_.takeKey()) {
  }
}
std::string Console::readLine(std::string_view, bool) { return {}; }
void Console::resetTextMode() {}
void Console::pause(std::chrono::milliseconds duration) {
  show();
  terminal_.pause(duration);
}
void Console::show() { terminal_.show(screen_); }

}  // namespace tarnwick
