// Resolving DOS names onto host paths, and the current directory as DOS
// shows it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <set>

#include "base/failure.h"
#include "dos/dos.h"
#include "support/deep_directory.h"
#include "temp_disk.h"

namespace tarnwick {
namespace {

using testing::DeepDirectory;
using testing::failureOf;
using testing::TempDisk;

// The names on the host are in mixed case, with one too long for DOS and one link, so that a
// lookup has to find them by more than an exact match.
class Resolve : public ::testing::Test {
 protected:
  Resolve() {
    disk.file("MENUFILE.TXT");
    disk.file("Tarnwick.txt");
    disk.file("docs/Catalog.txt");
    disk.file("docs/My Long Document.txt");
    disk.file("usr/bin/nano");
    disk.file("home/user/disk/letter.txt");
    disk.link("shortcut", "docs");
    dos = disk.dos("home/user/disk");
  }

  TempDisk disk;
  std::unique_ptr<Dos> dos;
};

TEST_F(Resolve, NamesFoundOnTheHost) {
  // Parts match regardless of case, in full or by their short alias. Climbing stops at the root:
  // six ".." from a directory three levels down still give the root. A link stays in the path
  // under its own name, shortcut/Catalog.txt. NANO is found with or without its dot, as no ".EXE"
  // is added here.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"letter.txt", "home/user/disk/letter.txt"},
      {"LETTER.TXT", "home/user/disk/letter.txt"},
      {"c:letter.txt", "home/user/disk/letter.txt"},
      {".\\LETTER.TXT", "home/user/disk/letter.txt"},
      {"C:\\DOCS\\CATALOG.TXT", "docs/Catalog.txt"},
      {"\\DOCS\\MYLONG~1.TXT", "docs/My Long Document.txt"},
      {"\\DOCS\\MY LONG DOCUMENT.TXT", "docs/My Long Document.txt"},
      {"\\SHORTCUT\\CATALOG.TXT", "shortcut/Catalog.txt"},
      {"..\\..\\..\\TARNWICK.TXT", "Tarnwick.txt"},
      {"..\\..\\..\\..\\..\\..\\TARNWICK.TXT", "Tarnwick.txt"},
      {"\\..\\MENUFILE.TXT", "MENUFILE.TXT"},
      {"\\DOCS\\..\\MENUFILE.TXT", "MENUFILE.TXT"},
      {"C:\\USR\\BIN\\NANO.", "usr/bin/nano"},
      {"C:\\USR\\BIN\\NANO", "usr/bin/nano"},
      {"\\DOCS", "docs"},
      {"..", "home/user"},
  };
  for (const auto& [dosName, hostPath] : cases) {
    EXPECT_EQ(dos->resolve(dosName), disk.path(hostPath)) << dosName;
  }
}

TEST_F(Resolve, AMissingFileIsWhereItWouldBe) {
  // Only the directories before the last part have to exist. A last part that is not found is
  // taken over for a file yet to be made, without an empty extension: "NEW." gives docs/NEW.
  EXPECT_EQ(dos->resolve("NEW.TXT"), disk.path("home/user/disk/NEW.TXT"));
  EXPECT_EQ(dos->resolve("\\DOCS\\NEW."), disk.path("docs/NEW"));
}

TEST_F(Resolve, Failures) {
  // A file in the place of a directory counts as a missing path. A slash is refused with the name
  // as a whole, so a part cannot bring in further host levels; in the last row this comes before
  // any climbing.
  const std::vector<std::pair<std::string, std::string_view>> cases = {
      {"\\NOPE\\X.TXT", failure_text::kPathNotFound},
      {"\\DOCS\\NOPE\\X.TXT", failure_text::kPathNotFound},
      {"\\MENUFILE.TXT\\X.TXT", failure_text::kPathNotFound},
      {"A:LETTER.TXT", failure_text::kDeviceUnavailable},
      {"z:\\X", failure_text::kDeviceUnavailable},
      {"1:X", failure_text::kBadFileName},
      {"*.TXT", failure_text::kBadFileName},
      {"C:", failure_text::kBadFileName},
      {"\\DOCS/CATALOG.TXT", failure_text::kBadFileName},
      {"..\\..\\..\\..\\..\\etc/passwd", failure_text::kBadFileName},
  };
  for (const auto& [dosName, failure] : cases) {
    const auto& name = dosName;  // clang 14 captures no structured binding
    EXPECT_EQ(failureOf([&] { dos->resolve(name); }), failure) << dosName;
  }
}

TEST_F(Resolve, TheExactNameWinsOverOtherCases) {
  // Three files now differ only in case. In byte order they are CATALOG.TXT, Catalog.txt,
  // catalog.txt. "Catalog.TXT" matches none of them exactly and so goes to the first, and the
  // other two get CATALO~1 and CATALO~2 in that order.
  disk.file("docs/CATALOG.TXT");
  disk.file("docs/catalog.txt");
  EXPECT_EQ(dos->resolve("\\DOCS\\Catalog.txt"), disk.path("docs/Catalog.txt"));
  EXPECT_EQ(dos->resolve("\\DOCS\\catalog.txt"), disk.path("docs/catalog.txt"));
  // Of the others the first in byte order has the name, the rest aliases.
  EXPECT_EQ(dos->resolve("\\DOCS\\Catalog.TXT"), disk.path("docs/CATALOG.TXT"));
  EXPECT_EQ(dos->resolve("\\DOCS\\CATALO~1.TXT"), disk.path("docs/Catalog.txt"));
  EXPECT_EQ(dos->resolve("\\DOCS\\CATALO~2.TXT"), disk.path("docs/catalog.txt"));
}

TEST_F(Resolve, TheCurrentDirectoryAsDosShowsIt) {
  // The text has neither the drive nor a leading backslash, so the root itself is an empty string.
  EXPECT_EQ(dos->currentDirectory('C'), "HOME\\USER\\DISK");
  EXPECT_EQ(dos->currentDirectory('c'), "HOME\\USER\\DISK");
  EXPECT_EQ(disk.dos()->currentDirectory('C'), "");

  disk.directory("My Documents/Letters 2024");
  // A long part is shown by its alias: the blank goes, six characters stay and "~1" follows, so
  // "My Documents" becomes MYDOCU~1.
  EXPECT_EQ(disk.dos("My Documents/Letters 2024")->currentDirectory('C'), "MYDOCU~1\\LETTER~1");

  EXPECT_EQ(failureOf([&] { dos->currentDirectory('A'); }), failure_text::kDeviceUnavailable);
  // 'A' is a proper drive letter without a drive behind it, while '1' is no drive letter at all,
  // and the failures differ accordingly.
  EXPECT_EQ(failureOf([&] { dos->currentDirectory('1'); }), failure_text::kBadFileName);
}

TEST_F(Resolve, ACurrentDirectoryLongerThanDosReportsShowsItsLastParts) {
  // Seven parts of eight letters are 62 characters, as DOS has them; one
  // more is too long, and the parts that fit behind "...\" are shown.
  const std::string seven = "abcdefgh/abcdefgh/abcdefgh/abcdefgh/abcdefgh/abcdefgh/abcdefgh";
  disk.directory(seven + "/x");
  EXPECT_EQ(disk.dos(seven)->currentDirectory('C'),
            "ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH");
  // With "\\X" the text would have 62 + 2 = 64 characters, one over the limit of 63. Dropping the
  // first part leaves six parts and X, 55 characters, and with "...\\" in front 59.
  EXPECT_EQ(disk.dos(seven + "/x")->currentDirectory('C'),
            "...\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\X");
}

TEST_F(Resolve, ACurrentDirectoryDeeperThanAHostPathIsReadAndListed) {
  // Entering the deep directory changes the directory of the whole test process, so the old one is
  // kept for the way back.
  const auto before = std::filesystem::current_path();
  // Deeper than the 4096 bytes Linux takes as one path, so files there cannot be reached by an
  // absolute path and have to be opened from the current directory.
  DeepDirectory deep(disk.root(), 5000);
  deep.file("MENUFILE.TXT", "1\r\n");
  deep.enter();
  Dos::Setup setup;
  setup.root = disk.root();
  std::unique_ptr<Dos> fromDeep = std::make_unique<Dos>(std::move(setup));
  const FileHandle file = fromDeep->openText("MENUFILE.TXT");
  EXPECT_EQ(fromDeep->reader(file).next(), '1');
  DirectoryListing listing = fromDeep->listDirectory('C');
  // The 13 characters are "...\\" with 4, the alias with 8 and one backslash: the cut falls
  // between two parts and not inside one.
  EXPECT_EQ(listing.currentDirectory().substr(0, 13), "...\\DDDDDD~1\\");
  EXPECT_LE(listing.currentDirectory().size(), 63u);
  // A set, because the order in which the entries come is not what is tested here.
  std::set<std::string> listed;
  while (const auto entry = listing.next())
    listed.insert(entry->name);
  EXPECT_EQ(listed.count("MENUFILE.TXT"), 1u);
  EXPECT_EQ(listed.count(".."), 1u);
  // Near the root, an absolute path serves again.
  EXPECT_EQ(fromDeep->resolve("\\TARNWICK.TXT"), disk.path("Tarnwick.txt"));
  fromDeep.reset();
  std::filesystem::current_path(before);
}

TEST_F(Resolve, ACurrentDirectoryOutsideTheRootIsTheRoot) {
  Dos::Setup setup;
  setup.root = disk.path("docs");
  // This directory is not below the root given above, so it has no DOS name. Dos then starts at
  // the root, and a plain CATALOG.TXT is looked for in docs.
  setup.currentDirectory = disk.path("home/user");
  Dos outside(std::move(setup));
  EXPECT_EQ(outside.currentDirectory('C'), "");
  EXPECT_EQ(outside.resolve("CATALOG.TXT"), disk.path("docs/Catalog.txt"));
}

TEST_F(Resolve, NoCurrentDirectoryMeansTheProcessOne) {
  const auto before = std::filesystem::current_path();
  // The process directory is changed only while Dos is built and put back before the checks. That
  // they still see HOME\\USER shows that Dos takes the directory once, at construction, and does
  // not follow later changes.
  std::filesystem::current_path(disk.path("home/user"));
  Dos::Setup setup;
  setup.root = disk.root();
  Dos fromProcess(std::move(setup));
  std::filesystem::current_path(before);
  EXPECT_EQ(fromProcess.currentDirectory('C'), "HOME\\USER");
  EXPECT_EQ(fromProcess.resolve("DISK\\LETTER.TXT"), disk.path("home/user/disk/letter.txt"));
}

}  // namespace
}  // namespace tarnwick
