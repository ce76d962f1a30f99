/*
 * Runs the shell against a script of key groups and reads the pictures this leaves. Each wait for
 * input that finds no key queued keeps the last shown screen and queues the next group; with no
 * group left, ScriptEnded unwinds out of the shell and run() catches it. The free functions build
 * the documents, menu files and keys, and read screens by rows and columns counted from 1.
 */
#include "viewer_scenario.h"

#include <cctype>

#include "shell/run_loop.h"
#include "shell/shell_state.h"

namespace tarnwick::testing {

void PictureTerminal::group(std::vector<std::string> keys, std::function<void()> before,
                            bool pasted) {
  groups_.push_back(Group{std::move(keys), std::move(before), pasted});
}

void PictureTerminal::waitForInput() {
  // With groups A and B, the first wait queues A, the second pictures A's outcome and queues B,
  // the third pictures B's and throws. The first wait takes no picture, since no group led to that
  // screen.
  if (waitingKeys() == 0) {
    if (started_)
      pictures.push_back(lastShown);
    started_ = true;
    if (groups_.empty())
      throw ScriptEnded{};
    Group next = std::move(groups_.front());
    groups_.pop_front();
    // Runs after the group before is pictured and before this group's keys are queued, so it sees
    // the state that group left.
    if (next.before)
      next.before();
    if (next.pasted)
      typeAhead(next.keys);
    // A pasted group yields an empty vector here, so its keys are not queued twice.
    for (std::string& key : next.pasted ? std::vector<std::string>() : next.keys)
      typeKey(std::move(key));
  }
  ScriptedTerminal::waitForInput();
}

void PictureTerminal::show(const Screen& screen) {
  ScriptedTerminal::show(screen);
  if (keepEveryShow)
    everyShow.push_back(screen);
}

ViewerScenario::ViewerScenario(int menuEntries) {
  writeFile("MENUFILE.TXT", menuFileOf(menuEntries));
  // This group takes picture 0, so the first group a test adds is picture 1.
  then({"N", key_text::kEnter});
}

void ViewerScenario::thenLine(std::string_view text) {
  std::vector<std::string> keys;
  for (char c : text)
    keys.emplace_back(1, c);
  keys.push_back(key_text::kEnter);
  then(std::move(keys));
}

Ending ViewerScenario::run() {
  try {
    return runShell(shell);
  } catch (const ScriptEnded&) {
    return Ending{-1, {}};
  }
}

std::vector<std::string> openDocumentMenuEntry(int entry) {
  std::vector<std::string> keys{key_text::kEnter};
  // Entry 3 gives ENTER, SPACE, SPACE, ENTER; entry 1 needs no SPACE.
  for (int k = 1; k < entry; ++k)
    keys.push_back(key_text::kSpace);
  keys.push_back(key_text::kEnter);
  return keys;
}

std::string numberedLines(int count, int first, std::string_view word) {
  std::string text;
  for (int k = first; k < first + count; ++k)
    text += std::string(word) + " " + std::to_string(k) + "\r\n";
  return text;
}

std::string caseName(std::string_view description) {
  std::string name;
  for (char c : description)
    name.push_back(std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
  return name;
}

std::string menuFileOf(int count) {
  std::string text = std::to_string(count) + "\r\n";
  for (int k = 1; k <= count; ++k)
    text += "Program " + std::to_string(k) + "\r\nPROG" + std::to_string(k) + "\r\n";
  return text;
}

std::string trimmedText(const Screen& screen, int row, int first, int last) {
  std::string text = screen.rowText(row).substr(static_cast<std::size_t>(first - 1),
                                                static_cast<std::size_t>(last - first + 1));
  // On a blank row the search gives npos, and adding 1 wraps to 0, so the whole text goes.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::vector<std::string> pageRows(const Screen& screen) {
  std::vector<std::string> rows;
  for (int row = 3; row <= 16; ++row)
    rows.push_back(trimmedText(screen, row, 3, 78));
  return rows;
}

std::vector<std::string> expectedPage(int first, int count, std::string_view word) {
  // Fourteen rows, so count must not exceed 14: the index is not checked.
  std::vector<std::string> rows(14);
  for (int k = 0; k < count; ++k)
    rows[static_cast<std::size_t>(k)] = std::string(word) + " " + std::to_string(first + k);
  return rows;
}

bool hasPageBox(const Screen& screen) {
  return screen.at(2, 2).code == 201 && screen.at(2, 79).code == 187 &&
         screen.at(20, 2).code == 200 && screen.at(20, 79).code == 188;
}

bool isViewerBackdrop(const Screen& screen) {
  // find counts from 0, so 19 is column 20. Row 12 must be blank because the wait message for a
  // loading chunk stands there on the same backdrop.
  return !hasPageBox(screen) && screen.rowText(23).find(kContinueHint) == 19 &&
         trimmedText(screen, 12).empty();
}

bool isDocumentMenu(const Screen& screen) {
  return trimmedText(screen, 10, 35, 50) == "READ ME!" &&
         trimmedText(screen, 11, 35, 50) == "Catalog" &&
         trimmedText(screen, 12, 35, 50) == "Authors" &&
         trimmedText(screen, 13, 35, 50) == "FILE READER" &&
         screen.rowText(14).substr(29, 8) == "TARNWICK" &&
         screen.rowText(25).find(kSelectHint) == 3;
}

bool isDrivePrompt(const Screen& screen) {
  for (int row = 1; row <= 23; ++row) {
    if (!trimmedText(screen, row).empty())
      return false;
  }
  return trimmedText(screen, 24) == "Type in letter of disk drive or Q to Quit to menu. ?" &&
         trimmedText(screen, 25).empty();
}

}  // namespace tarnwick::testing
