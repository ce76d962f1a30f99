// Scenario: the whole shell on a scripted terminal, in a temporary directory
// that is drive C's root and current directory. Keys in, screen cells out.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/scripted_terminal.h"
#include "dos/dos.h"
#include "shell/shell.h"

namespace tarnwick::testing {

class Scenario {
 public:
  Scenario();
  ~Scenario();

  // Writes a file below the disk's directory (bytes exactly as given).
  void writeFile(const std::string& relativePath, std::string_view bytes);
  std::filesystem::path disk() const { return disk_; }

  // Runs the shell until it ends or the keys run out; returns the ending
  // (status -1 when the keys ran out).
  Ending run();

  ScriptedTerminal terminal;
  Console console{terminal};
  Dos& dos() { return *dos_; }
  Shell& shell() { return *shell_; }
  const Screen& screen() const { return console.screen(); }

  // The text of a row from column first to column last (codes as bytes).
  std::string text(int row, int first = 1, int last = Screen::kColumns) const;

 private:
  std::filesystem::path disk_;
  std::unique_ptr<Dos> dos_;
  std::unique_ptr<Shell> shell_;
};

}  // namespace tarnwick::testing
