// ViewerScenario: the whole shell on a scripted terminal that takes its keys
// in groups and keeps the picture on the screen once each group is used up,
// so that one run shows a sequence of screens (page 1, page 2, the menu...).
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/keys.h"
#include "scenario.h"
#include "shell/shell.h"
#include "support/scripted_terminal.h"

namespace tarnwick::testing {

// Keys handed out a group at a time: when the shell waits and the group is
// used up, the screen is kept as a picture and the next group is queued
// (after its action, if it has one), its keys typed one at a time or pasted.
// After the last group the run ends.
class PictureTerminal : public ScriptedTerminal {
 public:
  void group(std::vector<std::string> keys, std::function<void()> before = {}, bool pasted = false);
  void waitForInput() override;
  void show(const Screen& screen) override;

  std::vector<Screen> pictures;
  // Every screen shown, when keepEveryShow is set.
  bool keepEveryShow = false;
  std::vector<Screen> everyShow;

 private:
  struct Group {
    std::vector<std::string> keys;
    std::function<void()> before;
    bool pasted;
  };
  std::deque<Group> groups_;
  bool started_ = false;
};

class ViewerScenario {
 public:
  // The main menu of a menu file with this many program entries, answered
  // "not a colour monitor"; the first picture is that main menu.
  explicit ViewerScenario(int menuEntries = 0);

  void writeFile(const std::string& relativePath, std::string_view bytes) {
    disk.writeFile(relativePath, bytes);
  }
  // One group of keys; its picture is the screen once the shell waits again.
  void then(std::vector<std::string> keys, std::function<void()> before = {}) {
    terminal.group(std::move(keys), std::move(before));
  }
  // One group of keys that arrive all at once, as a paste.
  void thenPasted(std::vector<std::string> keys) { terminal.group(std::move(keys), {}, true); }
  // Each character of the text as one key, then ENTER, as one group.
  void thenLine(std::string_view text);

  Ending run();
  const Screen& picture(std::size_t index) const { return terminal.pictures.at(index); }
  std::size_t pictureCount() const { return terminal.pictures.size(); }
  const Screen& last() const { return terminal.pictures.back(); }

  Scenario disk;
  PictureTerminal terminal;
  Console console{terminal};
  Shell shell{console, disk.dos()};
};

// Keys from the main menu to each document menu entry and ENTER on it.
std::vector<std::string> openDocumentMenuEntry(int entry);

// "Line 1" to "Line n" (from first), each ending in CR LF.
std::string numberedLines(int count, int first = 1, std::string_view word = "Line");
// A test name from a case's description: letters and digits, others as "_".
std::string caseName(std::string_view description);
// A menu file with count entries "Program k" whose commands are "PROGk".
std::string menuFileOf(int count);

// Text of a row from column first to last, trailing blanks removed.
std::string trimmedText(const Screen& screen, int row, int first = 1, int last = 80);
// The fourteen rows of a page, columns 3 to 78, trailing blanks removed.
std::vector<std::string> pageRows(const Screen& screen);
// The page rows expected for document lines first to first + count - 1 of
// numberedLines, the other rows empty.
std::vector<std::string> expectedPage(int first, int count, std::string_view word = "Line");
// The viewer's page box stands on the screen.
bool hasPageBox(const Screen& screen);
// The end wait and the viewer's backdrop: continue bar on row 23, no page box.
bool isViewerBackdrop(const Screen& screen);
// The document menu: four entries with the select bar, nothing on row 14.
bool isDocumentMenu(const Screen& screen);
// The file reader's drive prompt, with nothing typed.
bool isDrivePrompt(const Screen& screen);

}  // namespace tarnwick::testing
