/*
 * Drives the menu with typed keys and checks the screen, the shell state and the ending. Tests of
 * whole runs queue the menu file, the colour answer and the keys first; the run then goes on until
 * the shell ends or the keys run out, and the last screen stays for the checks. Other tests set
 * the cursor and flags by hand and call a single step function, whose returned step says what
 * follows. Entries start on row 10 with the built-in one, and the file's entries take the rows
 * below it.
 */
#include "shell/menu_keys.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <string>

#include "scenario.h"
#include "shell/document_menu.h"
#include "support/key_script.h"

namespace tarnwick::testing {
namespace {

constexpr const char* kFourEntries = "3\r\nAlpha,A\r\nBeta,B\r\nGamma,C\r\n";
using key_text::kEnter;
using key_text::kEscape;
using key_text::kSpace;

struct Colours {
  int foreground;
  int background;
};

Colours coloursAt(const Scenario& scenario, int row, int column) {
  const Cell& cell = scenario.cell(row, column);
  return Colours{cell.foreground, cell.background};
}

bool operator==(Colours a, Colours b) {
  return a.foreground == b.foreground && a.background == b.background;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Colours; without it a failed comparison prints raw bytes.
void PrintTo(Colours colours, std::ostream* out) {
  *out << colours.foreground << " on " << colours.background;
}

// The trailing comments give the pair as the shell sets it, the values give it as a cell stores
// it: a background above 7 loses 8, so 12 becomes 4, 9 becomes 1 and 14 becomes 6. The foreground
// 14 stays whole.
constexpr Colours kSelectedColour{3, 4};  // 3 on 12
constexpr Colours kLeftColour{2, 1};      // 2 on 9
constexpr Colours kSelectedOther{1, 6};   // 1 on 14
constexpr Colours kLeftOther{14, 1};      // 14 on 1
constexpr Colours kPaintedEntry{2, 1};    // 2 on 9

// Only queues the answer. Menu keys have to be typed after this call and before run(), since keys
// are read in the order they were queued.
void startMenu(Scenario& scenario, const char* answer, std::string_view menuFile) {
  scenario.writeFile("MENUFILE.TXT", menuFile);
  scenario.typeLine(answer);
}

TEST(MoveSelection, SpaceWrapsFromTheLastEntryToTheFirst) {
  // Three file entries and the built-in one fill rows 10 to 13. The selection starts on row 10, so
  // the fourth SPACE wraps back to it and the fifth lands on row 11 again.
  const int highlighted[] = {11, 12, 13, 10, 11};
  for (int spaces = 1; spaces <= 5; ++spaces) {
    SCOPED_TRACE(spaces);
    Scenario scenario;
    startMenu(scenario, "Y", kFourEntries);
    for (int i = 0; i < spaces; ++i)
      scenario.terminal.typeKey(kSpace);
    scenario.run();
    const int row = highlighted[spaces - 1];
    EXPECT_EQ(scenario.console.cursorRow(), row);
    EXPECT_EQ(scenario.screen().column, 50);
    for (int entryRow = 10; entryRow <= 13; ++entryRow) {
      EXPECT_EQ(coloursAt(scenario, entryRow, 35), entryRow == row ? kSelectedColour : kLeftColour)
          << "row " << entryRow;
    }
  }
}

TEST(MoveSelection, TheBuiltInEntryAloneStaysHighlighted) {
  Scenario scenario;
  startMenu(scenario, "Y", "0\r\n");
  scenario.terminal.type({kSpace, kSpace, kSpace});
  scenario.run();
  EXPECT_EQ(scenario.console.cursorRow(), 10);
  EXPECT_EQ(coloursAt(scenario, 10, 30), kSelectedColour);
  EXPECT_EQ(scenario.text(10, 30, 49), "     Instructions   ");
}

// With this answer a passed entry turns 14 on 1, while one not yet visited keeps 2 on 1; after Y
// both are 2 on 1 and look alike. Column 50 is the last column of the bar, which is one wider here
// than after Y.
TEST(MoveSelection, OtherAnswerLeavesPassedEntriesInTheLeftPair) {
  Scenario scenario;
  startMenu(scenario, "N", kFourEntries);
  scenario.terminal.type({kSpace, kSpace});
  scenario.run();
  EXPECT_EQ(coloursAt(scenario, 10, 30), kLeftOther);
  EXPECT_EQ(coloursAt(scenario, 11, 50), kLeftOther);
  EXPECT_EQ(coloursAt(scenario, 12, 50), kSelectedOther);
  EXPECT_EQ(coloursAt(scenario, 13, 50), kPaintedEntry);
  EXPECT_EQ(scenario.text(11, 30, 50), "     Alpha           ");
}

TEST(MoveSelection, AFortySixCharacterLabelLeavesAWrapPending) {
  // The label starts in column 35, so its 46 characters end exactly in column 80.
  const std::string label(46, 'W');
  Scenario scenario;
  startMenu(scenario, "Y", "3\r\n" + label + ",A\r\nBeta,B\r\nGamma,C\r\n");
  scenario.terminal.type({kSpace});
  scenario.run();
  EXPECT_EQ(scenario.text(11, 35, 80), label);
  // The highlight is on row 11, but the pending wrap already counts as row 12.
  EXPECT_EQ(scenario.console.cursorRow(), 12);

  Scenario next;
  startMenu(next, "Y", "3\r\n" + label + ",A\r\nBeta,B\r\nGamma,C\r\n");
  next.terminal.type({kSpace, kSpace});
  next.run();
  // The second SPACE starts from row 12, so row 12 gets the left pair and row 13 the selected one,
  // while row 11 keeps its highlight.
  EXPECT_EQ(coloursAt(next, 11, 40), kSelectedColour);
  EXPECT_EQ(coloursAt(next, 12, 40), kLeftColour);
  EXPECT_EQ(coloursAt(next, 13, 40), kSelectedColour);
  EXPECT_EQ(next.console.cursorRow(), 13);
}

TEST(MenuKeyLoop, OtherKeysDoNothing) {
  Scenario untouched;
  startMenu(untouched, "Y", kFourEntries);
  untouched.run();

  Scenario scenario;
  startMenu(scenario, "Y", kFourEntries);
  for (std::string& key : keysOf("aZ7<Tab><BS><Up><Down><F1><F10><AltA>"))
    scenario.terminal.typeKey(std::move(key));
  EXPECT_EQ(scenario.run().status, -1);
  // Shows that the keys were really read; an equal screen alone would also result if they had
  // stayed in the queue.
  EXPECT_EQ(scenario.terminal.waitingKeys(), 0u);
  EXPECT_EQ(scenario.screen(), untouched.screen());
}

struct EscCase {
  const char* what;
  const char* menuFile;
  int spaces;
  Colours cleared;
};

TEST(LeaveMenu, EscClearsInTheColoursLastSetAndEndsWithZero) {
  // ESC clears with the pair in force at that moment. Painting file entries leaves 2 on 1, SPACE
  // switches to the selected pair, and a count of 0 leaves the selected pair of entry 1, not the
  // colours of its shadow.
  const EscCase cases[] = {
      {"after painting file entries", kFourEntries, 0, kPaintedEntry},
      {"after a SPACE", kFourEntries, 1, kSelectedColour},
      {"after painting entry 1 alone", "0\r\n", 0, kSelectedColour},
  };
  for (const EscCase& c : cases) {
    SCOPED_TRACE(c.what);
    Scenario scenario;
    startMenu(scenario, "Y", c.menuFile);
    for (int i = 0; i < c.spaces; ++i)
      scenario.terminal.typeKey(kSpace);
    scenario.terminal.typeKey(kEscape);
    const Ending ending = scenario.run();
    EXPECT_EQ(ending.status, 0);
    EXPECT_TRUE(ending.message.empty());
    for (int row = 1; row <= Screen::kRows; ++row) {
      EXPECT_EQ(scenario.text(row), std::string(80, ' '));
      EXPECT_EQ(coloursAt(scenario, row, 1 + row * 3), c.cleared);
    }
    EXPECT_EQ(scenario.screen().row, 1);
    EXPECT_EQ(scenario.screen().column, 1);
  }
}

TEST(LeaveMenu, EscInTheDocumentMenuReadsTheMenuFileAgain) {
  Scenario scenario;
  scenario.shell().state.documentMenu = 1;
  // Left at 1, this flag would make the next paint draw the status bar variant instead of the
  // menu.
  scenario.shell().state.statusBarOnly = 1;
  const Next next = leaveMenu(scenario.shell());
  EXPECT_EQ(next.step, Step::LoadMenuFile);
  EXPECT_EQ(scenario.shell().state.documentMenu, 0);
  EXPECT_EQ(scenario.shell().state.statusBarOnly, 0);
}

TEST(LeaveMenu, EscInTheDocumentMenuBringsBackTheFileEntries) {
  Scenario scenario;
  startMenu(scenario, "Y", "2\r\nAlpha,A\r\nBeta,B\r\n");
  scenario.terminal.type({kEnter, kEscape});
  EXPECT_EQ(scenario.run().status, -1);
  EXPECT_EQ(scenario.shell().state.documentMenu, 0);
  EXPECT_FLOAT_EQ(scenario.shell().state.entryCount, 2);
  EXPECT_EQ(scenario.text(10, 30, 49), "     Instructions   ");
  EXPECT_EQ(scenario.text(11, 30, 49), "     Alpha          ");
  EXPECT_EQ(scenario.text(12, 30, 49), "     Beta           ");
  EXPECT_EQ(scenario.text(13, 31, 50), std::string(20, ' '));
  EXPECT_EQ(scenario.text(14, 30, 37), "TARNWICK");
}

TEST(ExecuteEntry, EntryOneOpensTheDocumentMenuInEitherMode) {
  for (int commandMode : {0, 1}) {
    Scenario scenario;
    scenario.shell().state.commandMode = commandMode;
    scenario.console.moveCursor(10, 30);
    EXPECT_EQ(executeEntry(scenario.shell()).step, Step::EnterDocumentMenu);
    EXPECT_EQ(enterDocumentMenu(scenario.shell()).step, Step::PaintMenu);
    EXPECT_EQ(scenario.shell().state.documentMenu, 1);
  }
}

TEST(ExecuteEntry, DispatchesOnTheSelectedRow) {
  Scenario scenario;
  ShellState& state = scenario.shell().state;
  // The command index is the row minus 9: row 10 is index 1 and row 12 is index 3.
  state.menu.commands[3] = "DOC.TXT";

  scenario.console.moveCursor(12, 30);
  const Next document = executeEntry(scenario.shell());
  EXPECT_EQ(document.step, Step::OpenDocument);
  EXPECT_EQ(document.origin, ViewerOrigin::MenuEntry);
  EXPECT_EQ(state.documentPath, "DOC.TXT");
  EXPECT_EQ(state.selectionRow, 12);
  // The first ENTER sets the text mode: the screen cleared, cursor home.
  EXPECT_EQ(scenario.screen().row, 1);

  // A row beyond the command table has no command.
  scenario.console.moveCursor(24, 30);
  EXPECT_EQ(executeEntry(scenario.shell()).step, Step::OpenDocument);
  EXPECT_EQ(state.documentPath, "");

  // In command mode the entry's program is started.
  state.commandMode = 1;
  scenario.console.moveCursor(12, 30);
  const Next program = executeEntry(scenario.shell());
  EXPECT_EQ(program.step, Step::RunProgram);
  EXPECT_EQ(program.commandText, "DOC.TXT");

  // In the document menu the row goes to selectDocument, whatever the mode.
  state.documentMenu = 1;
  scenario.console.moveCursor(11, 30);
  const Next selected = executeEntry(scenario.shell());
  EXPECT_EQ(selected.step, Step::SelectDocument);
  EXPECT_EQ(selected.row, 11);
}

// Runs a one-entry menu and presses ENTER on the file entry.
Ending runEntry(Scenario& scenario, std::string_view command) {
  // The quotes keep a command such as A,B in one field; bare, its comma would end the field.
  startMenu(scenario, "Y", "1\r\nRun,\"" + std::string(command) + "\"\r\n");
  scenario.terminal.type({kSpace, kEnter});
  // This key answers the prompt after a failure; queued with the others it could be discarded as
  // typed ahead.
  scenario.terminal.typeLater("x");
  return scenario.run();
}

TEST(RunProgram, ANameDosRefusesEndsTheShell) {
  // The hex escape in X\x01Y ends before the Y because Y is no hex digit; a letter from A to F in
  // its place would become part of the number.
  const char* names[] = {"A*B", "A?B",  "A+B", "A,B",  "A;B",    "A<B",     "A=B",
                         "A>B", "A[B]", "A|B", "AB:C", "X\x01Y", "A..B\\C", ""};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    Scenario scenario;
    const Ending ending = runEntry(scenario, name);
    EXPECT_EQ(ending.status, 1);
    EXPECT_EQ(ending.message, "Bad file name in runProgram");
    EXPECT_NE(scenario.rowWith("Bad file name in runProgram"), 0);
    EXPECT_EQ(scenario.terminal.restores, 0);
  }
}

TEST(RunProgram, AMissingProgramEndsWithFileNotFound) {
  Scenario scenario;
  scenario.writeFile("EDIT.COM", "not this one");
  const Ending ending = runEntry(scenario, "EDIT");
  EXPECT_EQ(ending.status, 1);
  EXPECT_EQ(ending.message, "File not found in runProgram");
  const int row = scenario.rowWith("File not found in runProgram");
  ASSERT_NE(row, 0);
  EXPECT_EQ(scenario.text(row + 1, 1, 31), "Hit any key to return to system");
}

TEST(RunProgram, AMissingProgramGoesToTheFileReaderOnceArmed) {
  Scenario scenario;
  scenario.shell().state.failureHandlerArmed = 1;
  const Ending ending = runEntry(scenario, "NOPE");
  EXPECT_NE(ending.status, 1);
  EXPECT_EQ(scenario.rowWith("Hit any key"), 0);
}

struct RefusalCase {
  const char* what;
  const char* bytes;
  mode_t mode;
  const char* message;
};

TEST(RunProgram, AProgramTheHostRefusesEndsWith255) {
  const RefusalCase cases[] = {
      {"not executable", "MZ not really", 0644, "run-time error R6006\n- bad format on exec"},
      {"not a program", "plain text\n", 0755, "run-time error R6006\n- bad format on exec"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.what);
    Scenario scenario;
    scenario.writeFile("TOOL.EXE", c.bytes);
    // writeFile takes no mode, so it is set here. The first case fails for the missing execute
    // bits, the second because plain text has no format that the host can execute.
    ASSERT_EQ(chmod((scenario.disk() / "TOOL.EXE").c_str(), c.mode), 0);
    const Ending ending = runEntry(scenario, "TOOL");
    EXPECT_EQ(ending.status, 255);
    EXPECT_EQ(ending.message, c.message);
    EXPECT_EQ(scenario.terminal.restores, 1);
    EXPECT_EQ(scenario.dos().openFileCount(), 0);
  }
}

}  // namespace
}  // namespace tarnwick::testing
