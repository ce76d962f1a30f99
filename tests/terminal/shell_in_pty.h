// The whole shell in a pseudo-terminal on a scratch disk, and the walks from
// its start to each of its screens: each walk types the keys a user would and
// waits until the screen is there.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "pty_session.h"
#include "support/temp_directory.h"

namespace tarnwick::pty {

// A fresh temporary directory holding the disk directory, which becomes
// drive C's current directory. It starts with an empty menu file.
class ScratchDisk {
 public:
  explicit ScratchDisk(std::string_view directoryName = "DISK");

  void write(std::string_view name, std::string_view content) const;
  void remove(std::string_view name) const;
  void makeDirectory(std::string_view name) const;
  const std::filesystem::path& path() const { return path_; }

 private:
  testing::TempDirectory top_{"tarnwick-pty"};
  std::filesystem::path path_;
};

// The shell in the disk directory, in the default environment.
PtyProgram shellProgram(const ScratchDisk& disk);
// Starts the shell and waits for the colour question.
std::unique_ptr<PtySession> startShell(const PtyProgram& program);
std::unique_ptr<PtySession> startShell(const ScratchDisk& disk);

// Waits for each screen; false when it never came.
bool titleShown(PtySession& session);
bool mainMenuShown(PtySession& session);
bool documentMenuShown(PtySession& session);
bool pageShown(PtySession& session, std::string_view firstLine);  // as the terminal shows it
bool drivePromptShown(PtySession& session);
bool titlePromptShown(PtySession& session);

// The walks, each from the screen before it.
bool answerColourQuestion(PtySession& session);  // to the main menu, past the title
bool enterDocumentMenu(PtySession& session);     // ENTER on Instructions
bool openReadMe(PtySession& session, std::string_view firstLine);  // ENTER on READ ME!
bool openFileReader(PtySession& session);                          // from the document menu
bool listDriveC(PtySession& session);                              // at the drive prompt

}  // namespace tarnwick::pty
