// Short names: which host names show as themselves and which aliases the
// others get, one directory at a time.
#include "dos/short_names.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tarnwick {
namespace {

TEST(ShortNames, ValidShortNames) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"A", true},
      {"LETTER.TXT", true},
      {"letter.txt", true},
      {"ABCDEFGH.TXT", true},
      {"~1", true},
      {"A-B_C!.$", true},
      {"", false},
      {"ABCDEFGHI", false},
      {"A.TEXT", false},
      {"A.", false},
      {".A", false},
      {".", false},
      {"..", false},
      {"A B", false},
      {"A.B.C", false},
      {"A+B", false},
      {"A[1]", false},
      {"X\x01", false},
      {"caf\xC3\xA9", false},
      {"DEL\x7F", false},
      {"A\\B", false},
      {"A:B", false},
      {"A*", false},
      {"A\"B", false},
  };
  for (const auto& [name, valid] : cases) {
    EXPECT_EQ(isValidShortName(name), valid) << name;
  }
}

// Host names of one directory against the DOS names they show as.
TEST(ShortNames, NamesOfOneDirectory) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {".", "."},
      {"..", ".."},
      {"LETTER.TXT", "LETTER.TXT"},
      {"notes.txt", "NOTES.TXT"},
      {"makefile", "MAKEFILE"},
      {"mylongname.txt", "MYLONG~1.TXT"},
      {"mylongother.txt", "MYLONG~2.TXT"},
      {"hot_coffee", "HOT_CO~1"},
      {"my file.txt", "MYFILE~1.TXT"},
      {"a+b=c;d.txt", "A_B_C_~1.TXT"},
      {"what?.txt", "WHAT~1.TXT"},
      {"archive.tar.gz", "ARCHIV~1.GZ"},
      {"a.b.c.txt", "ABC~1.TXT"},
      {"\n..\n", "_~1"},  // first of the empty bases in byte order
      {"page.html", "PAGE~1.HTM"},
      {"nano.", "NANO~1"},
      {".bashrc", "BASHRC~1"},
      {"\x1b[31mred\x07", "_31MRE~1"},
      {"caf\xC3\xA9.txt", "CAF~1.TXT"},
      {"???", "_~2"},
      {"\xC3\xA9", "_~3"},
      {"file.\xC3\xA9", "FILE~1"},
  };
  std::vector<std::string> hostNames;
  for (const auto& [hostName, dosName] : cases)
    hostNames.push_back(hostName);
  const auto names = shortNamesOf(hostNames);
  for (const auto& [hostName, dosName] : cases) {
    EXPECT_EQ(names.at(hostName), dosName) << hostName;
  }
}

TEST(ShortNames, NamesDifferingOnlyInCaseGetOneNameAndOneAlias) {
  const auto names = shortNamesOf({"Readme.txt", "README.TXT", "readme.txt"});
  EXPECT_EQ(names.at("README.TXT"), "README.TXT");  // first in byte order
  EXPECT_EQ(names.at("Readme.txt"), "README~1.TXT");
  EXPECT_EQ(names.at("readme.txt"), "README~2.TXT");
}

TEST(ShortNames, AnAliasNeverTakesTheNameOfAValidShortName) {
  // "mylong~1.txt" comes after "mylongname.txt" in byte order but keeps its name.
  const auto names = shortNamesOf({"mylongname.txt", "mylong~1.txt"});
  EXPECT_EQ(names.at("mylong~1.txt"), "MYLONG~1.TXT");
  EXPECT_EQ(names.at("mylongname.txt"), "MYLONG~2.TXT");
}

TEST(ShortNames, TheBaseIsCutAsTheNumberGrows) {
  std::vector<std::string> hostNames;
  for (int i = 1; i <= 12; ++i)
    hostNames.push_back("longname" + std::to_string(100 + i) + ".c");
  const auto names = shortNamesOf(hostNames);
  EXPECT_EQ(names.at("longname101.c"), "LONGNA~1.C");
  EXPECT_EQ(names.at("longname109.c"), "LONGNA~9.C");
  EXPECT_EQ(names.at("longname110.c"), "LONGN~10.C");
  EXPECT_EQ(names.at("longname112.c"), "LONGN~12.C");
}

TEST(ShortNames, TheSameDirectoryAlwaysGivesTheSameNames) {
  std::vector<std::string> hostNames = {"mylongname.txt", "mylongother.txt", "Readme.txt",
                                        "README.TXT",     "zebra stripes",   "a b"};
  const auto first = shortNamesOf(hostNames);
  std::reverse(hostNames.begin(), hostNames.end());
  EXPECT_EQ(shortNamesOf(hostNames), first);

  std::set<std::string> distinct;
  for (const auto& [hostName, dosName] : first)
    distinct.insert(dosName);
  EXPECT_EQ(distinct.size(), first.size());
}

TEST(ShortNames, OneNameGivenTheNamesTaken) {
  EXPECT_EQ(shortNameFor("notes.txt", {}), "NOTES.TXT");
  EXPECT_EQ(shortNameFor("notes.txt", {"NOTES.TXT"}), "NOTES~1.TXT");
  EXPECT_EQ(shortNameFor("mylongname.txt", {"MYLONG~1.TXT", "MYLONG~2.TXT"}), "MYLONG~3.TXT");
  EXPECT_EQ(shortNameFor("..", {".."}), "..");
}

}  // namespace
}  // namespace tarnwick
