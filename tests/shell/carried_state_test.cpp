// State that the viewer leaves for the screens after it: the command mode,
// the document menu's entries, the emptied line buffer and the armed failure
// handler.
#include <gtest/gtest.h>

#include <string>

#include "viewer_scenario.h"

namespace tarnwick::testing {
namespace {

// Counts a string as emptied only when its memory is gone too: a line that was cleared but kept
// its heap block has more capacity than a fresh string and fails here, even though its length is
// zero.
bool lineBufferIsEmpty(const LineBuffer& buffer) {
  for (const std::string& line : buffer.lines) {
    if (!line.empty() || line.capacity() > std::string().capacity())
      return false;
  }
  return true;
}

// Each step given to the scenario is played on the picture before it, so picture(n) is the screen
// after n steps. Here SPACE leaves the empty document for its menu, and ESC leaves that for the
// main menu.
TEST(CarriedState, AfterAnEmptyDocumentTheMenusKeepCommandMode) {
  ViewerScenario scenario;
  scenario.writeFile("MENUFILE.TXT", "1\r\nNotes\r\nNOTES.TXT\r\n");
  scenario.writeFile("NOTES.TXT", "Not a program\r\n");
  scenario.writeFile("Tarnwick.txt", "");
  scenario.then(openDocumentMenuEntry(1));
  scenario.then({key_text::kSpace});
  scenario.then({key_text::kEscape});
  scenario.then({key_text::kSpace, key_text::kEnter});
  const Ending ending = scenario.run();

  EXPECT_TRUE(isViewerBackdrop(scenario.picture(1)));
  EXPECT_TRUE(isDocumentMenu(scenario.picture(2))) << scenario.picture(2).dump();
  const Screen& mainMenu = scenario.picture(3);
  EXPECT_EQ(mainMenu.rowText(25).find(kSelectHint), 3u);
  EXPECT_EQ(trimmedText(mainMenu, 10, 35, 50), "Instructions");
  // ENTER tried to start NOTES.TXT as a program, which the host refuses,
  // instead of showing it as a document.
  EXPECT_EQ(ending.status, 255);
  // Four steps would give a fifth picture if the shell still waited for a key; it ended while
  // acting on the last step, so pictures 0 to 3 are all there are.
  EXPECT_EQ(scenario.pictureCount(), 4u);
}

TEST(CarriedState, ADocumentReadToAnExactEndBringsBackAllFourEntries) {
  // Nine entries and none are both tried, so that a count left over from the main menu would show
  // as too many or too few rows.
  for (int mainEntries : {9, 0}) {
    ViewerScenario scenario(mainEntries);
    scenario.writeFile("Tarnwick.txt", numberedLines(14));
    scenario.then(openDocumentMenuEntry(1));
    scenario.then({key_text::kSpace});
    scenario.then({key_text::kSpace});
    // Three SPACEs move from the first entry to the fourth, so the drive prompt in picture(4)
    // proves that the last row can be reached and not just drawn.
    scenario.then({key_text::kSpace, key_text::kSpace, key_text::kSpace, key_text::kEnter});
    scenario.run();

    EXPECT_TRUE(isViewerBackdrop(scenario.picture(2))) << mainEntries;
    EXPECT_TRUE(isDocumentMenu(scenario.picture(3))) << mainEntries << scenario.picture(3).dump();
    EXPECT_TRUE(isDrivePrompt(scenario.picture(4))) << mainEntries << scenario.picture(4).dump();
  }
}

TEST(CarriedState, EscFromAPageClosesTheDocumentAndEmptiesTheLineBuffer) {
  ViewerScenario scenario;
  scenario.writeFile("Tarnwick.txt", numberedLines(250));
  scenario.then(openDocumentMenuEntry(1));
  // This check runs before ESC takes effect. It shows that the document is still open while its
  // first page stands, so the zero after the run means that leaving the page closed it.
  scenario.then({key_text::kEscape}, [&] { EXPECT_EQ(scenario.disk.dos().openFileCount(), 1); });
  scenario.run();

  EXPECT_TRUE(isDocumentMenu(scenario.last()));
  EXPECT_EQ(scenario.disk.dos().openFileCount(), 0);
  EXPECT_TRUE(lineBufferIsEmpty(scenario.shell.state.lineBuffer));
  EXPECT_EQ(scenario.shell.state.statusBarOnly, 0);
}

TEST(CarriedState, EscFromTheEndWaitEmptiesTheLineBuffer) {
  ViewerScenario scenario;
  scenario.writeFile("Tarnwick.txt", numberedLines(14));
  scenario.then(openDocumentMenuEntry(1));
  scenario.then({key_text::kSpace});
  scenario.then({key_text::kEscape});
  scenario.run();

  EXPECT_TRUE(isViewerBackdrop(scenario.picture(2)));
  EXPECT_TRUE(isDocumentMenu(scenario.picture(3)));
  EXPECT_TRUE(lineBufferIsEmpty(scenario.shell.state.lineBuffer));
}

TEST(CarriedState, OnceTheViewerHasStartedFailuresLandAtTheDrivePrompt) {
  ViewerScenario scenario(1);
  scenario.then(openDocumentMenuEntry(2));  // no Catalog.txt on the disk
  scenario.thenLine("Q");
  scenario.then({key_text::kEscape});
  scenario.then({key_text::kSpace, key_text::kEnter});  // PROG1.EXE is missing too
  const Ending ending = scenario.run();

  EXPECT_TRUE(isDrivePrompt(scenario.picture(1))) << scenario.picture(1).dump();
  EXPECT_TRUE(isDocumentMenu(scenario.picture(2)));
  EXPECT_EQ(trimmedText(scenario.picture(3), 11, 35, 50), "Program 1");
  EXPECT_TRUE(isDrivePrompt(scenario.picture(4))) << scenario.picture(4).dump();
  // A status of -1 means that the script ran out while the shell was still running. An unhandled
  // failure would have ended it with a status of its own.
  EXPECT_EQ(ending.status, -1) << "the shell did not end";
  EXPECT_EQ(scenario.disk.dos().openFileCount(), 0);
}

}  // namespace
}  // namespace tarnwick::testing
