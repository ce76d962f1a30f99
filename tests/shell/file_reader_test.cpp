// The file reader on the whole shell: its two prompts, the answers that leave
// it, the answers that bring its drive prompt back, and the file it hands to
// the viewer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "viewer_scenario.h"

namespace tarnwick::testing {
namespace {

// A scenario at the file reader's drive prompt, opened from the document menu.
struct AtDrivePrompt : ViewerScenario {
  // The ViewerScenario base is constructed first, so these keys are queued ahead of every answer a
  // test adds. Whatever a test queues next is therefore typed at the drive prompt, never at a
  // menu.
  AtDrivePrompt() { then(openDocumentMenuEntry(4)); }
};

// The prompt bars are colour 14 on 1, while the rest of the reader's screen has background 2, so
// the colours alone tell a bar row from the fill.
bool isBar(const Cell& cell) {
  return cell.foreground == 14 && cell.background == 1;
}

// The letter is typed without Enter, which keeps the prompt on the screen with its echo. The
// prompt text fills columns 1 to 53 including its last blank, so the typed c stands at 54 and the
// cursor waits at 55.
TEST(FileReader, DrivePromptPicture) {
  AtDrivePrompt scenario;
  scenario.then({"c"});
  scenario.run();
  const Screen& screen = scenario.last();
  EXPECT_EQ(trimmedText(screen, 24), "Type in letter of disk drive or Q to Quit to menu. ? c");
  EXPECT_EQ(screen.at(24, 54).code, 'c');
  EXPECT_EQ(screen.row, 24);
  EXPECT_EQ(screen.column, 55);
  for (int column = 1; column <= 80; ++column) {
    for (int row = 1; row <= 23; ++row)
      EXPECT_EQ(screen.at(row, column).background, 2) << row << "," << column;
    EXPECT_TRUE(isBar(screen.at(24, column))) << column;
    EXPECT_TRUE(isBar(screen.at(25, column))) << column;
  }
}

// Stops at the second prompt with a half-typed name. Here the bars cover rows 22 to 24 and row 25
// has the plain fill, unlike the drive prompt, whose bars are rows 24 and 25.
TEST(FileReader, TitlePromptPicture) {
  AtDrivePrompt scenario;
  scenario.writeFile("Doc.txt", "text\r\n");
  scenario.thenLine("C");
  scenario.then({"d", "o"});
  scenario.run();
  const Screen& screen = scenario.last();
  // find counts from 0, so 17 means that the heading starts in column 18.
  EXPECT_EQ(screen.rowText(2).find("Directory listing for file reading."), 17u);
  EXPECT_EQ(trimmedText(screen, 3), "C:\\");
  // The text is exactly 80 characters long, so the whole row can be compared without trimming.
  EXPECT_EQ(screen.rowText(22),
            "Enter title & type of file i.e. CATALOG.TXT  (Note-Some types will not display.)");
  EXPECT_TRUE(trimmedText(screen, 23).empty());
  EXPECT_EQ(trimmedText(screen, 24), "ENTER TITLE TO BE READ or Q to Quit to menu. do");
  EXPECT_EQ(screen.at(24, 46).code, 'd');
  for (int column = 1; column <= 80; ++column) {
    EXPECT_EQ(screen.at(3, column).background, 2) << column;
    for (int row = 22; row <= 24; ++row)
      EXPECT_TRUE(isBar(screen.at(row, column))) << row << "," << column;
    EXPECT_EQ(screen.at(25, column).background, 2) << column;
  }
}

// Blanks and quotes around the letter do not matter, nor does its case. Each of the eight pairs of
// answer and prompt gets a fresh scenario, so no run starts from what another one left behind.
TEST(FileReader, QuitAnswersLeaveForTheDocumentMenuFromBothPrompts) {
  for (const char* answer : {"q", "Q", " Q ", "\"Q\""}) {
    for (bool atTitlePrompt : {false, true}) {
      AtDrivePrompt scenario;
      if (atTitlePrompt)
        scenario.thenLine("C");
      scenario.thenLine(answer);
      scenario.run();
      EXPECT_TRUE(isDocumentMenu(scenario.last())) << "[" << answer << "] " << atTitlePrompt << "\n"
                                                   << scenario.last().dump();
      EXPECT_EQ(scenario.shell.state.fillOnly, 0);
    }
  }
}

// Only the single letter quits. At the title prompt the word is taken as a file name and joined to
// the drive as C:QUIT; no such file exists, so the drive prompt returns while the path stays in
// the state.
TEST(FileReader, QuitIsNoQuitAnswer) {
  AtDrivePrompt atDrive;
  atDrive.thenLine("QUIT");
  atDrive.run();
  EXPECT_TRUE(isDrivePrompt(atDrive.last()));

  AtDrivePrompt atTitle;
  atTitle.thenLine("C");
  atTitle.thenLine("QUIT");
  atTitle.run();
  EXPECT_TRUE(isDrivePrompt(atTitle.last()));
  EXPECT_EQ(atTitle.shell.state.documentPath, "C:QUIT");
}

TEST(FileReader, AnswersThatNameNoDriveBringTheDrivePromptBack) {
  // With a colon added, several of these are the specs of the listing tests: an empty answer gives
  // ":", "A:" gives "A::" and "AB" gives "AB:", all bad file names, whereas "b" is well formed but
  // names a drive that is not there.
  for (const char* answer : {"", "A:", "C:\\DIR", "AB", "A", "b"}) {
    AtDrivePrompt scenario;
    scenario.thenLine(answer);
    scenario.run();
    EXPECT_TRUE(isDrivePrompt(scenario.last())) << "[" << answer << "]\n" << scenario.last().dump();
  }
}

// The answer B fails and c then succeeds. The origin still records the earlier failure, so a later
// good listing does not turn it back into FileReaderFromMenu.
TEST(FileReader, AFileNamedAfterAFailedListingIsShownWithThatOrigin) {
  AtDrivePrompt scenario;
  scenario.writeFile("Doc.txt", "first line\r\n");
  scenario.thenLine("B");
  scenario.thenLine("c");
  scenario.thenLine("doc.txt");
  scenario.run();
  EXPECT_EQ(pageRows(scenario.last())[0], "first line");
  EXPECT_EQ(scenario.shell.state.viewerOrigin, ViewerOrigin::FileReaderAfterFailure);
}

// The state holds the upper-cased name, yet the host file is Notes.Txt, so opening it depends on a
// lookup that ignores case.
TEST(FileReader, ALowerCaseNameReachesTheViewerUpperCased) {
  AtDrivePrompt scenario;
  scenario.writeFile("Notes.Txt", "mixed case on the host\r\n");
  scenario.thenLine("c");
  scenario.thenLine("notes.txt");
  scenario.run();
  EXPECT_EQ(scenario.shell.state.documentPath, "C:NOTES.TXT");
  EXPECT_EQ(pageRows(scenario.last())[0], "mixed case on the host");
  EXPECT_EQ(scenario.shell.state.viewerOrigin, ViewerOrigin::FileReaderFromMenu);
}

// The alias takes the first six letters of the name without its blanks, then ~1 and the extension:
// "My long notes.txt" is found as MYLONG~1.TXT.
TEST(FileReader, ALongNameOpensByItsAlias) {
  AtDrivePrompt scenario;
  scenario.writeFile("My long notes.txt", "a long name\r\n");
  scenario.thenLine("C");
  scenario.thenLine("mylong~1.txt");
  scenario.run();
  EXPECT_EQ(pageRows(scenario.last())[0], "a long name");
}

TEST(FileReader, NamesTheViewerCannotOpenBringTheDrivePromptBack) {
  AtDrivePrompt scenario;
  scenario.thenLine("C");
  scenario.thenLine("");  // C: alone
  scenario.thenLine("C");
  scenario.thenLine("NOPE.TXT");
  scenario.thenLine("C");
  scenario.thenLine("NOPE2.TXT");
  scenario.run();
  // Picture 0 precedes the first answer and each answer adds one. The menu entry gives picture 1,
  // the first C gives 2 and the empty name 3, so the odd pictures from 3 on are those that follow
  // a file name.
  for (std::size_t picture : {3u, 5u, 7u}) {
    EXPECT_TRUE(isDrivePrompt(scenario.picture(picture))) << picture << "\n"
                                                          << scenario.picture(picture).dump();
  }
  EXPECT_EQ(scenario.disk.dos().openFileCount(), 0);
}

// A document named at the file reader and read to an exact end is shown once
// more from its first page; the end of that showing goes to the document menu.
TEST(FileReader, ADocumentReadToItsEndIsShownOnceMore) {
  // Entry 4 goes straight to the file reader. Entry 2 gets there through a failure, because this
  // disk has no Catalog.txt. The second showing must be the same for both origins.
  for (bool afterFailure : {false, true}) {
    ViewerScenario scenario;
    scenario.writeFile("Doc.txt", numberedLines(14));
    scenario.then(openDocumentMenuEntry(afterFailure ? 2 : 4));  // no Catalog.txt
    scenario.thenLine("C");
    scenario.thenLine("doc.txt");
    // The first space turns from the only page to the bare backdrop, the second brings the page
    // back, the third reaches the backdrop again and the fourth leaves for the document menu.
    scenario.then({key_text::kSpace});
    scenario.then({key_text::kSpace});
    scenario.then({key_text::kSpace});
    scenario.then({key_text::kSpace});
    scenario.run();

    // Seven answers make eight pictures. The check is an ASSERT because the lines below index up
    // to picture 7.
    ASSERT_EQ(scenario.pictureCount(), 8u);
    EXPECT_EQ(pageRows(scenario.picture(3)), expectedPage(1, 14)) << afterFailure;
    EXPECT_TRUE(isViewerBackdrop(scenario.picture(4))) << afterFailure;
    EXPECT_EQ(pageRows(scenario.picture(5)), expectedPage(1, 14)) << afterFailure;
    EXPECT_TRUE(isViewerBackdrop(scenario.picture(6))) << afterFailure;
    EXPECT_TRUE(isDocumentMenu(scenario.picture(7))) << afterFailure;
  }
}

}  // namespace
}  // namespace tarnwick::testing
