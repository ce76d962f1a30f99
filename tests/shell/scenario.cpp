/*
 * Runs the shell against a throwaway disk directory and a queue of scripted keys, and reads the
 * result back from the screen. Shell, state and screen outlive run(), so a test can inspect them
 * after the keys have run out.
 */
#include "scenario.h"

#include "console/keys.h"
#include "shell/run_loop.h"

namespace tarnwick::testing {

void ScenarioTerminal::waitForInput() {
  waitFrames.push_back(reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)));
  // Tops up before the base class looks at the queue, with one key per wait.
  if (waitingKeys() == 0 && !later_.empty()) {
    typeKey(std::move(later_.front()));
    later_.pop_front();
  }
  ScriptedTerminal::waitForInput();
}

Scenario::Scenario() {
  Dos::Setup setup;
  setup.root = disk_.path();
  setup.currentDirectory = disk_.path();
  dos_ = std::make_unique<Dos>(std::move(setup));
  shell_ = std::make_unique<Shell>(console, *dos_);
}

Scenario::~Scenario() {
  shell_.reset();
  dos_.reset();
}

void Scenario::writeFile(const std::string& relativePath, std::string_view bytes) {
  disk_.file(relativePath, bytes);
}

Ending Scenario::run() {
  try {
    return runShell(*shell_);
  } catch (const ScriptEnded&) {
    return Ending{-1, {}};
  }
}

void Scenario::typeLine(std::string_view text) {
  terminal.typeText(text);
  terminal.typeKey(key_text::kEnter);
}

int Scenario::rowWith(std::string_view text) const {
  for (int row = 1; row <= Screen::kRows; ++row) {
    if (screen().rowText(row).find(text) != std::string::npos)
      return row;
  }
  return 0;
}

std::string Scenario::text(int row, int first, int last) const {
  // Columns count from 1 and both ends belong to the text: 30 to 49 takes 20 characters from
  // offset 29.
  return screen().rowText(row).substr(static_cast<std::size_t>(first - 1),
                                      static_cast<std::size_t>(last - first + 1));
}

}  // namespace tarnwick::testing
