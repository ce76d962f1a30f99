// Scenario: the whole shell on a scripted terminal, in a temporary directory
// that is drive C's root and current directory. Keys in, screen cells out.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "dos/dos.h"
#include "shell/shell.h"
#include "support/scripted_terminal.h"
#include "support/temp_directory.h"

namespace tarnwick::testing {

// The scripted terminal, with keys that the user types only later: each is
// queued when the shell waits for a key and none is waiting, so it outlives a
// discard of typed-ahead keys. Every wait also records its stack frame, so a
// test sees whether screens pile up calls.
class ScenarioTerminal : public ScriptedTerminal {
 public:
  void typeLater(std::string key) { later_.push_back(std::move(key)); }
  void waitForInput() override;

  std::vector<std::uintptr_t> waitFrames;

 private:
  std::deque<std::string> later_;
};

class Scenario {
 public:
  Scenario();
  ~Scenario();

  // Writes a file below the disk's directory (bytes exactly as given).
  void writeFile(const std::string& relativePath, std::string_view bytes);
  std::filesystem::path disk() const { return disk_.path(); }

  // Runs the shell until it ends or the keys run out; returns the ending
  // (status -1 when the keys ran out).
  Ending run();

  ScenarioTerminal terminal;
  Console console{terminal};
  Dos& dos() { return *dos_; }
  Shell& shell() { return *shell_; }
  const Screen& screen() const { return console.screen(); }

  // Types the text, then ENTER.
  void typeLine(std::string_view text);

  // The text of a row from column first to column last (codes as bytes).
  std::string text(int row, int first = 1, int last = Screen::kColumns) const;
  const Cell& cell(int row, int column) const { return screen().at(row, column); }
  // The first row holding the text, or 0.
  int rowWith(std::string_view text) const;

 private:
  TempDirectory disk_{"tarnwick-disk"};
  std::unique_ptr<Dos> dos_;
  std::unique_ptr<Shell> shell_;
};

}  // namespace tarnwick::testing
