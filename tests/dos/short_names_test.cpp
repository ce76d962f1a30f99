// Short names: which host names show as themselves, and the stems and
// numbers of the aliases the others get.
#include "dos/short_names.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

TEST(ShortNames, ValidShortNames) {
  // Lower case counts as valid, since validity concerns length and characters, not case. A base
  // may have 8 characters and an extension 3, so nine letters or "TEXT" fail, and a dot needs
  // something on both sides.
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

TEST(ShortNames, StemsOfAliases) {
  struct Case {
    const char* hostName;
    const char* base;
    const char* extension;
  };
  for (const Case& c :
       {Case{"mylongname.txt", "MYLONG", "TXT"}, Case{"my file.html", "MYFILE", "HTM"},
        Case{".bashrc", "BASHRC", ""}, Case{"a+b=c;d.txt", "A_B_C_", "TXT"},
        Case{"archive.tar.gz", "ARCHIV", "GZ"}, Case{"???", "_", ""}, Case{"nano.", "NANO", ""},
        Case{"file.\xC3\xA9", "FILE", ""}}) {
    const AliasStem stem = aliasStemOf(c.hostName);
    EXPECT_EQ(stem.base, c.base) << c.hostName;
    EXPECT_EQ(stem.extension, c.extension) << c.hostName;
  }
  EXPECT_EQ(aliasWithNumber({"MYLONG", "TXT"}, 1), "MYLONG~1.TXT");
  // Base, "~" and digits share 8 characters, so each further digit costs the stem one: "~10"
  // leaves five of MYLONG.
  EXPECT_EQ(aliasWithNumber({"MYLONG", "TXT"}, 10), "MYLON~10.TXT");
  EXPECT_EQ(aliasWithNumber({"AB", ""}, 123456), "A~123456");
  // Seven digits and "~" fill all 8 places, leaving nothing of the stem.
  EXPECT_EQ(aliasWithNumber({"AB", ""}, kLargestAliasNumber), "~9999999");
}

TEST(ShortNames, OneNameGivenTheNamesTaken) {
  EXPECT_EQ(shortNameFor("notes.txt", {}), "NOTES.TXT");
  EXPECT_EQ(shortNameFor("notes.txt", {"NOTES.TXT"}), "NOTES~1.TXT");
  EXPECT_EQ(shortNameFor("mylongname.txt", {"MYLONG~1.TXT", "MYLONG~2.TXT"}), "MYLONG~3.TXT");
  // ".." stays itself even when taken, though isValidShortName rejects it.
  EXPECT_EQ(shortNameFor("..", {".."}), "..");
}

}  // namespace
}  // namespace tarnwick
