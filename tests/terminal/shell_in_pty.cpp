/*
 * Starts the shell on a scratch disk and walks it from screen to screen. A walk sends its keys at
 * once and then waits for the next screen, which is known by text at fixed places and by where the
 * cursor stands. The walks do not check the screen they start from, so they must be called in
 * order, each after the one before it has returned true.
 */
#include "shell_in_pty.h"

#include <fstream>
#include <stdexcept>

namespace tarnwick::pty {

namespace {

constexpr std::string_view kColourQuestion =
    "Do you have a color monitor Type (Y or N) and Press ENTER ? ";
constexpr std::string_view kSelectHint =
    "Use <SPACE BAR> to select.  Press<ENTER> to execute.  Press <ESC> to exit.";
constexpr std::string_view kDrivePrompt = "Type in letter of disk drive or Q to Quit to menu. ? ";
constexpr std::string_view kTitlePrompt = "ENTER TITLE TO BE READ or Q to Quit to menu. ";

// A menu with its first entry selected: the hint bar, the first label and
// the cursor on entry 1, which is drawn last.
bool menuShown(PtySession& session, std::string_view firstLabel) {
  // The hint is the same for both menus, so the first label tells them apart. All is tested in one
  // condition, since a screen half drawn may already meet a part of it.
  return session.waitUntil([&] {
    return session.text(25, 4, static_cast<int>(kSelectHint.size())) == kSelectHint &&
           session.text(10, 35, static_cast<int>(firstLabel.size())) == firstLabel &&
           session.cursorRow() == 10 && session.cursorColumn() == 30;
  });
}

// The cursor must stand right behind the prompt, its last blank included: the drive prompt has 53
// characters, so the cursor is awaited in column 54.
bool promptShown(PtySession& session, std::string_view prompt) {
  return session.waitUntil([&] {
    return session.text(24, 1, static_cast<int>(prompt.size())) == prompt &&
           session.cursorRow() == 24 &&
           session.cursorColumn() == 1 + static_cast<int>(prompt.size());
  });
}

}  // namespace

// top_ is declared before path_, so the temporary directory exists when the path is made from it;
// create_directory makes the last level only.
ScratchDisk::ScratchDisk(std::string_view directoryName) : path_(top_.path(directoryName)) {
  std::filesystem::create_directory(path_);
  write("MENUFILE.TXT", "0\r\n");
}

// Binary mode keeps line ends as they are given. A file that exists already is replaced.
void ScratchDisk::write(std::string_view name, std::string_view content) const {
  std::ofstream file(path_ / name, std::ios::binary);
  file.write(content.data(), static_cast<std::streamsize>(content.size()));
}

// A name that is not there is no error; std::filesystem::remove then just returns false.
void ScratchDisk::remove(std::string_view name) const {
  std::filesystem::remove(path_ / name);
}

void ScratchDisk::makeDirectory(std::string_view name) const {
  std::filesystem::create_directory(path_ / name);
}

PtyProgram shellProgram(const ScratchDisk& disk) {
  PtyProgram program;
  program.argv = {TARNWICK_BINARY};
  program.directory = disk.path().string();
  program.environment = defaultEnvironment();
  return program;
}

// Throws instead of returning null, so a caller can use the session without a test; the message
// carries what row 10 shows.
std::unique_ptr<PtySession> startShell(const PtyProgram& program) {
  auto session = std::make_unique<PtySession>(program);
  if (!session->waitForText(10, 10, kColourQuestion))
    throw std::runtime_error("no colour question: " + session->rowText(10));
  return session;
}

std::unique_ptr<PtySession> startShell(const ScratchDisk& disk) {
  return startShell(shellProgram(disk));
}

bool titleShown(PtySession& session) {
  return session.waitForText(10, 32, "Tarnwick DOS Shell");
}

bool mainMenuShown(PtySession& session) {
  return menuShown(session, "Instructions");
}

bool documentMenuShown(PtySession& session) {
  return menuShown(session, "READ ME!");
}

bool pageShown(PtySession& session, std::string_view firstLine) {
  // The cursor ends below the page's last line, after everything else.
  return session.waitUntil([&] {
    // An empty first line matches whatever row 3 holds and leaves the frame and the cursor to
    // decide; one longer than the 76 cells read cannot match.
    return session.text(3, 3, 76).starts_with(firstLine) && session.text(20, 79, 1) == "╝" &&
           session.cursorRow() == 17 && session.cursorColumn() == 1;
  });
}

bool drivePromptShown(PtySession& session) {
  return promptShown(session, kDrivePrompt);
}

bool titlePromptShown(PtySession& session) {
  return promptShown(session, kTitlePrompt);
}

bool answerColourQuestion(PtySession& session) {
  session.send("Y\r");
  return mainMenuShown(session);
}

bool enterDocumentMenu(PtySession& session) {
  session.send("\r");
  return documentMenuShown(session);
}

bool openReadMe(PtySession& session, std::string_view firstLine) {
  session.send("\r");
  return pageShown(session, firstLine);
}

bool openFileReader(PtySession& session) {
  // The blanks move the selection on from the first entry, so it must still stand where
  // documentMenuShown found it.
  session.send("   \r");
  return drivePromptShown(session);
}

bool listDriveC(PtySession& session) {
  session.send("c\r");
  return titlePromptShown(session);
}

}  // namespace tarnwick::pty
