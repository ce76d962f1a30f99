// The file reader's directory listing: the entry fields, four to a row, the
// path and free-space lines, and the listings that fail.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <regex>
#include <set>
#include <string>

#include "base/failure.h"
#include "shell/file_reader.h"
#include "viewer_scenario.h"

namespace tarnwick::testing {
namespace {

// A field is eight columns of name, four of extension with its dot, and six for the mark. The mark
// appears only when the directory attribute stands alone: with read-only or archive added it stays
// blank. The dot entries have an empty name part, so their dots begin in the ninth column.
TEST(ListingField, EighteenCharactersByNameExtensionAndMark) {
  struct Case {
    DosEntry entry;
    const char* field;
  };
  const Case cases[] = {
      {{"LETTER.TXT", attribute::kArchive}, "LETTER  .TXT      "},
      {{"README", attribute::kArchive}, "README            "},
      {{"A.B", 0}, "A       .B        "},
      {{"DOCS", attribute::kDirectory}, "DOCS        <DIR> "},
      {{"OLD", attribute::kDirectory | attribute::kReadOnly}, "OLD               "},
      {{"ARC.DIR", attribute::kDirectory | attribute::kArchive}, "ARC     .DIR      "},
      {{".", attribute::kDirectory}, "        .   <DIR> "},
      {{"..", attribute::kDirectory}, "        ..  <DIR> "},
  };
  for (const Case& c : cases)
    EXPECT_EQ(listingField(c.entry), c.field) << c.entry.name;
}

// The listing of the disk's current directory, printed from (4, 1).
struct ListingScreen : ::testing::Test {
  // Calls the listing directly, without the prompts around it. The path line lands on row 4 and
  // the entries start on row 5. A Failure passes through to the test.
  void list() {
    disk->console.moveCursor(4, 1);
    listDirectory(disk->shell(), "C:");
  }
  // The names all begin with FILE because fieldsOnRow recognises an entry by those four letters.
  void writeFiles(int count) {
    for (int k = 1; k <= count; ++k)
      disk->writeFile("FILE" + std::to_string(k) + ".TXT", "x");
  }
  // Looks at the start of each of the four 18-column fields, at offsets 0, 18, 36 and 54. An entry
  // that is out of step with this grid is not counted.
  int fieldsOnRow(int row) const {
    const std::string text = disk->screen().rowText(row);
    int fields = 0;
    for (std::size_t column = 0; column < 72; column += 18) {
      if (text.substr(column, 4) == "FILE")
        ++fields;
    }
    return fields;
  }
  // Checks only the form of the line, with its leading blank, and leaves the amount open.
  bool isFreeSpaceLine(int row) const {
    return std::regex_match(trimmedText(disk->screen(), row), std::regex(" [0-9]+ Bytes free"));
  }
  // A new empty disk for each case of a table.
  std::unique_ptr<Scenario> disk = std::make_unique<Scenario>();
};

// A full row of four already moves to the next line, so a count divisible by four leaves an empty
// row before the free-space line. Four entries fill row 5, leave row 6 empty and put the free
// space on row 7; five entries use rows 5 and 6 and also end on row 7.
TEST_F(ListingScreen, RowsOfFourEntriesThenTheFreeSpaceLine) {
  struct Case {
    int entries;
    std::vector<int> fieldsPerRow;  // rows 5 on, up to the free-space line
  };
  for (const Case& c : {Case{4, {4, 0}}, Case{5, {4, 1}}, Case{8, {4, 4, 0}},
                        Case{12, {4, 4, 4, 0}}, Case{1, {1}}}) {
    // Files of the previous case would otherwise be counted in this one.
    disk = std::make_unique<Scenario>();
    writeFiles(c.entries);
    list();
    EXPECT_EQ(trimmedText(disk->screen(), 4), "C:\\") << c.entries;
    int row = 5;
    for (int fields : c.fieldsPerRow) {
      EXPECT_EQ(fieldsOnRow(row), fields) << c.entries << " entries, row " << row;
      if (fields == 0) {
        EXPECT_TRUE(trimmedText(disk->screen(), row).empty()) << c.entries;
      }
      ++row;
    }
    EXPECT_TRUE(isFreeSpaceLine(row)) << c.entries << "\n" << disk->screen().dump();
    EXPECT_EQ(disk->screen().row, row + 1);
    EXPECT_EQ(disk->screen().column, 1);
  }
}

// A leading dot hides a file or a directory, and a named pipe, being neither, is left out as well.
// FILE1 must be the only entry, so the free-space line follows directly on row 6.
TEST_F(ListingScreen, HiddenAndSystemEntriesAreNotListed) {
  writeFiles(1);
  disk->writeFile(".hidden", "x");
  std::filesystem::create_directory(disk->disk() / ".secret");
  ASSERT_EQ(mkfifo((disk->disk() / "pipe").c_str(), 0600), 0);
  list();
  EXPECT_EQ(trimmedText(disk->screen(), 5), "FILE1   .TXT");
  EXPECT_TRUE(isFreeSpaceLine(6)) << disk->screen().dump();
}

// The marks come from each entry's status: a read-only directory has none,
// and a read-only file shows as any file does.
TEST_F(ListingScreen, AReadOnlyDirectoryHasNoMark) {
  disk->writeFile("LOCKED.TXT", "x");
  std::filesystem::create_directory(disk->disk() / "OLD");
  std::filesystem::create_directory(disk->disk() / "NEW");
  // Taking away the owner's write permission is what makes an entry read-only here.
  for (const char* name : {"LOCKED.TXT", "OLD"}) {
    std::filesystem::permissions(disk->disk() / name, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
  }
  list();
  // A set keeps the test independent of the order in which the host returns the three entries.
  std::set<std::string> fields;
  for (std::size_t column = 0; column < 54; column += 18)
    fields.insert(disk->screen().rowText(5).substr(column, 18));
  EXPECT_EQ(fields, (std::set<std::string>{"LOCKED  .TXT      ", "OLD               ",
                                           "NEW         <DIR> "}))
      << disk->screen().dump();
}

// A hidden file does not count as content, so both disks fail alike. The path line is already
// printed by then and stays, with no free-space line below it.
TEST_F(ListingScreen, ADirectoryWithNothingListableFailsAfterItsPathLine) {
  for (bool withHiddenFile : {false, true}) {
    disk = std::make_unique<Scenario>();  // an empty root directory
    if (withHiddenFile)
      disk->writeFile(".hidden", "x");
    EXPECT_THROW(list(), Failure) << withHiddenFile;
    EXPECT_EQ(trimmedText(disk->screen(), 4), "C:\\") << withHiddenFile;
    EXPECT_TRUE(trimmedText(disk->screen(), 5).empty()) << withHiddenFile;
  }
}

TEST_F(ListingScreen, SpecsThatNameNoDriveFailBeforeAnythingIsPrinted) {
  writeFiles(1);
  struct Case {
    const char* driveSpec;
    std::string_view failure;
  };
  // All but the last spec are malformed. "B:" has the right form but no drive behind it, and so
  // gets a failure of its own.
  for (const Case& c :
       {Case{":", failure_text::kBadFileName}, Case{"C", failure_text::kBadFileName},
        Case{"A::", failure_text::kBadFileName}, Case{"C:\\DIR:", failure_text::kBadFileName},
        Case{"AB:", failure_text::kBadFileName}, Case{"B:", failure_text::kDeviceUnavailable}}) {
    disk->console.moveCursor(4, 1);
    // Taken after the cursor has moved, so that any difference found later comes from
    // listDirectory itself.
    const Screen before = disk->screen();
    try {
      listDirectory(disk->shell(), c.driveSpec);
      ADD_FAILURE() << c.driveSpec << " was listed";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.message(), c.failure) << c.driveSpec;
    }
    EXPECT_EQ(disk->screen(), before) << c.driveSpec;
  }
}

// "C:" lists the drive's current directory and not its root, and a directory below the root also
// shows its two dot entries.
TEST(SubdirectoryListing, HoldsTheDotEntriesAsDirectories) {
  Scenario disk;
  disk.writeFile("WORK/LETTERS/NOTE.TXT", "x");
  // A second Dos over the same host folder, this time with WORK/LETTERS as the current directory.
  // It has its own console, whose cursor starts at the top, so the path line is on row 1.
  Dos dos(Dos::Setup{disk.disk(), disk.disk() / "WORK" / "LETTERS", {}, {}});
  ScriptedTerminal terminal;
  Console console(terminal);
  Shell shell(console, dos);
  listDirectory(shell, "C:");
  const Screen& screen = console.screen();
  EXPECT_EQ(trimmedText(screen, 1), "C:\\WORK\\LETTERS");
  // Three fields of 18 columns. They are searched for instead of compared by position, because
  // their order is left open.
  const std::string fields = screen.rowText(2).substr(0, 54);
  EXPECT_NE(fields.find("        .   <DIR> "), std::string::npos) << fields;
  EXPECT_NE(fields.find("        ..  <DIR> "), std::string::npos) << fields;
  EXPECT_NE(fields.find("NOTE    .TXT      "), std::string::npos) << fields;
}

// The title prompt's screen for a root holding MENUFILE.TXT and more files,
// entries in all.
Screen titlePromptWith(int entries) {
  ViewerScenario scenario;
  // Counting starts at 2 because MENUFILE.TXT is the first entry: for 63 entries, 62 files are
  // written.
  for (int k = 2; k <= entries; ++k)
    scenario.writeFile("F" + std::to_string(k) + ".TXT", "x");
  scenario.then(openDocumentMenuEntry(4));
  scenario.thenLine("C");
  scenario.run();
  return scenario.last();
}

// The heading is on row 2, the path on row 3 and the entries start on row 4. With 63 entries they
// fill rows 4 to 19 and the free space is on row 20. With 68 they end on row 20, row 21 is empty
// and the free space would fall on row 22, so the screen scrolls by one. With 72 it scrolls by two
// and the heading is gone.
TEST(LongListing, ScrollsOnceItNoLongerFitsAboveTheBars) {
  struct Case {
    int entries;
    int headingRow;  // 0: no longer on the screen
    int freeSpaceRow;
  };
  for (const Case& c : {Case{63, 2, 20}, Case{64, 2, 21}, Case{67, 2, 21}, Case{68, 1, 21},
                        Case{71, 1, 21}, Case{72, 0, 21}}) {
    const Screen screen = titlePromptWith(c.entries);
    int headingRow = 0;
    for (int row = 1; row <= 24; ++row) {
      if (screen.rowText(row).find("Directory listing for file reading.") != std::string::npos) {
        headingRow = row;
      }
    }
    EXPECT_EQ(headingRow, c.headingRow) << c.entries << "\n" << screen.dump();
    EXPECT_TRUE(
        std::regex_match(trimmedText(screen, c.freeSpaceRow), std::regex(" [0-9]+ Bytes free")))
        << c.entries << "\n"
        << screen.dump();
    // Scrolling must leave row 22 to the title prompt's bar, whatever the length of the listing.
    EXPECT_EQ(trimmedText(screen, 22, 1, 11), "Enter title") << c.entries;
  }
}

}  // namespace
}  // namespace tarnwick::testing
