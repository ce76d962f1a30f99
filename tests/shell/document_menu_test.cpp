// The document menu: its four entries whatever the main menu held, the
// document behind each row, and ESC back to a main menu read afresh.
#include <gtest/gtest.h>

#include <string>

#include "shell/document_menu.h"
#include "viewer_scenario.h"

namespace tarnwick::testing {
namespace {

TEST(DocumentMenu, ListsItsFourEntriesWhateverTheMainMenuHeld) {
  for (int mainEntries : {0, 1, 9}) {
    ViewerScenario scenario(mainEntries);
    scenario.then({key_text::kEnter});
    scenario.run();
    const Screen& menu = scenario.last();
    EXPECT_TRUE(isDocumentMenu(menu)) << mainEntries << "\n" << menu.dump();
    // The compared text is 15 columns wide, from column 35. "READ ME!" takes 8 of them, so the 7
    // blanks behind it catch any rest of the main menu's "Instructions", which is 12 letters long
    // in the same place.
    EXPECT_EQ(menu.rowText(10).substr(34, 15), "READ ME!       ") << mainEntries;
    EXPECT_EQ(menu.rowText(10).find("READ ME  "), std::string::npos) << mainEntries;
    // The count leaves out the row at the top: 3 stands for rows 11 to 13, below the first entry
    // in row 10.
    EXPECT_EQ(scenario.shell.state.entryCount, 3.0f);
  }
}

TEST(DocumentMenu, EnterOpensTheDocumentOfItsRow) {
  struct Row {
    int entry;
    const char* document;
  };
  for (const Row& row : {Row{1, "Tarnwick.txt"}, Row{2, "Catalog.txt"}, Row{3, "Author.txt"}}) {
    ViewerScenario scenario;
    for (const char* name : {"Tarnwick.txt", "Catalog.txt", "Author.txt"})
      scenario.writeFile(name, std::string("This is ") + name + "\r\n");
    scenario.then(openDocumentMenuEntry(row.entry));
    scenario.run();
    EXPECT_EQ(pageRows(scenario.last())[0], std::string("This is ") + row.document);
    EXPECT_EQ(scenario.shell.state.documentPath, row.document);
  }
}

TEST(DocumentMenu, FileReaderEntryOpensTheDrivePrompt) {
  ViewerScenario scenario;
  scenario.then(openDocumentMenuEntry(4));
  scenario.run();
  EXPECT_TRUE(isDrivePrompt(scenario.last())) << scenario.last().dump();
}

TEST(DocumentMenu, RowsWithoutADocumentKeepTheDocumentShownLast) {
  Scenario scenario;
  Shell& shell = scenario.shell();
  // Set beforehand to a document other than the first, so that a row which wrongly chose or reset
  // the path would be noticed.
  shell.state.documentPath = "Catalog.txt";
  // The entries stand in rows 10 to 13, so these are the row just above them, the row just below,
  // and one further down.
  for (int row : {9, 14, 20}) {
    const Next next = selectDocument(shell, row);
    EXPECT_EQ(next.step, Step::StartViewer) << row;
    EXPECT_EQ(next.origin, ViewerOrigin::MenuEntry) << row;
    EXPECT_EQ(shell.state.documentPath, "Catalog.txt") << row;
  }
  const Next fileReader = selectDocument(shell, 13);
  EXPECT_EQ(fileReader.step, Step::OpenFileReader);
  EXPECT_EQ(fileReader.origin, ViewerOrigin::FileReaderFromMenu);
}

TEST(DocumentMenu, EscReadsTheMenuFileChangedMeanwhile) {
  ViewerScenario scenario(1);
  scenario.then({key_text::kEnter});
  // The file is rewritten while the document menu is up, before ESC is handled. "Program 3" in row
  // 13 (10 + 3) can therefore come only from a second reading, as the first file had one program.
  scenario.then({key_text::kEscape}, [&] { scenario.writeFile("MENUFILE.TXT", menuFileOf(3)); });
  scenario.run();
  const Screen& mainMenu = scenario.last();
  EXPECT_EQ(trimmedText(mainMenu, 10, 35, 50), "Instructions");
  EXPECT_EQ(trimmedText(mainMenu, 13, 35, 50), "Program 3");
  EXPECT_EQ(scenario.shell.state.documentMenu, 0);
  EXPECT_EQ(scenario.shell.state.entryCount, 3.0f);
}

}  // namespace
}  // namespace tarnwick::testing
