// Directory short names: the DOS names of whole directories, the same
// whatever order the names come in and however many of them share a stem.
#include "dos/directory_short_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace tarnwick {
namespace {

using NamePairs = std::vector<std::pair<std::string, std::string>>;

std::vector<std::string> hostNamesOf(const NamePairs& pairs) {
  std::vector<std::string> hostNames;
  for (const auto& [hostName, dosName] : pairs)
    hostNames.push_back(hostName);
  return hostNames;
}

// Host names of one directory against the DOS names they show as.
TEST(DirectoryShortNames, NamesOfOneDirectory) {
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

TEST(DirectoryShortNames, NamesDifferingOnlyInCaseGetOneNameAndOneAlias) {
  const auto names = shortNamesOf({"Readme.txt", "README.TXT", "readme.txt"});
  EXPECT_EQ(names.at("README.TXT"), "README.TXT");  // first in byte order
  EXPECT_EQ(names.at("Readme.txt"), "README~1.TXT");
  EXPECT_EQ(names.at("readme.txt"), "README~2.TXT");
}

TEST(DirectoryShortNames, AnAliasNeverTakesTheNameOfAValidShortName) {
  // "mylong~1.txt" comes after "mylongname.txt" in byte order but keeps its name.
  const auto names = shortNamesOf({"mylongname.txt", "mylong~1.txt"});
  EXPECT_EQ(names.at("mylong~1.txt"), "MYLONG~1.TXT");
  EXPECT_EQ(names.at("mylongname.txt"), "MYLONG~2.TXT");
}

// Whole directories of awkward names against the DOS names each name had
// when every name of the directory was kept and numbered in byte order.
TEST(DirectoryShortNames, AwkwardDirectories) {
  struct Directory {
    const char* what;
    NamePairs names;
  };
  const Directory directories[] = {
      {"case",
       {{"A", "A"},
        {"Makefile", "MAKEFILE"},
        {"Notes.txt", "NOTES.TXT"},
        {"README.TXT", "README.TXT"},
        {"README~3.TXT", "README~3.TXT"},
        {"ReadMe.TXT", "README~2.TXT"},
        {"Readme.txt", "README~4.TXT"},
        {"Zz", "ZZ"},
        {"a", "A~1"},
        {"makefile", "MAKEFI~1"},
        {"notes.txt", "NOTES~1.TXT"},
        {"rEADME.txt", "README~5.TXT"},
        {"readme.txt", "README~6.TXT"},
        {"readme~1.txt", "README~1.TXT"},
        {"zZ", "ZZ~1"},
        {"zz", "ZZ~2"}}},
      {"collide",
       {{"!!!", "!!!"},
        {"???", "_~2"},
        {"MYLONG~3.TXT", "MYLONG~3.TXT"},
        {"_~1", "_~1"},
        {"_~2.x", "_~2.X"},
        {"a ~1", "A~1~1"},
        {"ab  cd.txt", "ABCD~1.TXT"},
        {"ab cd.txt", "ABCD~2.TXT"},
        {"ab~1.txt", "AB~1.TXT"},
        {"a~1", "A~1"},
        {"hot_cocoa", "HOT_CO~2"},
        {"hot_coffee", "HOT_CO~3"},
        {"hot_co~1", "HOT_CO~1"},
        {"mylongname.txt", "MYLONG~4.TXT"},
        {"mylongother.txt", "MYLONG~5.TXT"},
        {"mylong~1.txt", "MYLONG~1.TXT"},
        {"mylong~2.txt", "MYLONG~2.TXT"}}},
      {"dots",
       {{".", "."},
        {". .", "_~1"},
        {"..", ".."},
        {"...", "_~2"},
        {"....x", "X~1"},
        {"..hidden", "HIDDEN~1"},
        {".a.b", "A~1.B"},
        {".bashrc", "BASHRC~1"},
        {".profile", "PROFIL~1"},
        {".x.", "X~2"},
        {"A.B.C", "AB~1.C"},
        {"a..b", "A~2.B"},
        {"a.b.c", "AB~2.C"},
        {"archive.tar.gz", "ARCHIV~1.GZ"},
        {"nano.", "NANO~1"},
        {"v1.2.3", "V12~1.3"},
        {"x.", "X~3"}}},
      {"spaces",
       {{"   ", "_~1"},
        {"  .  ", "_~2"},
        {" lead", "LEAD~1"},
        {"MY FILE.TXT", "MYFILE~2.TXT"},
        {"a b", "AB~1"},
        {"a b c d e f g.h", "ABCDEF~1.H"},
        {"my file.txt", "MYFILE~3.TXT"},
        {"my file2.txt", "MYFILE~4.TXT"},
        {"myfile~1.txt", "MYFILE~1.TXT"},
        {"trail ", "TRAIL~1"},
        {"x .txt", "X~1.TXT"}}},
      {"invalid",
       {{"\x01", "_~1"},
        {"\x1B[31mred\x07", "_31MRE~1"},
        {"<>", "_~2"},
        {"[x]", "_X_~1"},
        {"a+b=c;d.txt", "A_B_C_~1.TXT"},
        {"a|b", "AB~1"},
        {"back\\slash", "BACKSL~1"},
        {"c:d", "CD~1"},
        {"caf\xC3\xA9.txt", "CAF~1.TXT"},
        {"comma,name", "COMMA_~1"},
        {"del\x7F", "DEL~1"},
        {"eq=uals", "EQ_UAL~1"},
        {"file.\xC3\xA9", "FILE~1"},
        {"plus+", "PLUS_~1"},
        {"q\"uote", "QUOTE~1"},
        {"semi;colon", "SEMI_C~1"},
        {"tab\x09here", "TABHER~1"},
        {"what?", "WHAT~1"},
        {"x*y", "XY~1"},
        {"\xC3\xA9", "_~3"},
        {"\xC3\xA9\xC3\xA9", "_~4"}}},
      {"long-extensions",
       {{"PAGE.HTML", "PAGE~2.HTM"},
        {"PAGE~1.HTM", "PAGE~1.HTM"},
        {"a.b.html", "AB~1.HTM"},
        {"longbasename.markdown", "LONGBA~1.MAR"},
        {"noext.abcdefgh", "NOEXT~1.ABC"},
        {"page.htm", "PAGE.HTM"},
        {"page.html", "PAGE~3.HTM"},
        {"page2.html", "PAGE2~1.HTM"},
        {"short.longext", "SHORT~1.LON"},
        {"x.jpeg", "X~1.JPE"},
        {"x.jpg", "X.JPG"}}},
  };
  for (const Directory& directory : directories) {
    std::vector<std::string> hostNames = hostNamesOf(directory.names);
    std::reverse(hostNames.begin(), hostNames.end());  // not in byte order
    const auto names = shortNamesOf(hostNames);
    for (const auto& [hostName, dosName] : directory.names)
      EXPECT_EQ(names.at(hostName), dosName) << directory.what << ": " << hostName;
  }
}

// 120 names of one stem, 15 of another that shares its first five
// characters, and valid names in the way of some numbers: the aliases of
// 10 and more, cut to LONGN~ and LONG~, are wanted by both stems.
TEST(DirectoryShortNames, StemsCutToTheSameBaseShareTheNumbersPast9) {
  std::vector<std::string> hostNames = {"LONGN~11.C", "LONG~100.C", "longna~1.c",
                                        "longna~5.c", "longnamezz", "longname"};
  for (int i = 1; i <= 120; ++i)
    hostNames.push_back("longname" + std::to_string(i) + ".c");
  for (int i = 1; i <= 15; ++i)
    hostNames.push_back("longnb" + std::to_string(i) + "xyz.c");
  const NamePairs expected = {
      {"LONGN~11.C", "LONGN~11.C"},    {"LONG~100.C", "LONG~100.C"},
      {"longna~1.c", "LONGNA~1.C"},    {"longname", "LONGNAME"},
      {"longnamezz", "LONGNA~1"},      {"longname1.c", "LONGNA~2.C"},
      {"longname104.c", "LONGNA~9.C"}, {"longname105.c", "LONGN~10.C"},
      {"longname106.c", "LONGN~12.C"}, {"longname78.c", "LONG~101.C"},
      {"longname99.c", "LONG~124.C"},  {"longnb10xyz.c", "LONGNB~1.C"},
      {"longnb3xyz.c", "LONGNB~9.C"},  {"longnb4xyz.c", "LONG~125.C"},
      {"longnb9xyz.c", "LONG~130.C"},
  };
  const auto names = shortNamesOf(hostNames);
  for (const auto& [hostName, dosName] : expected)
    EXPECT_EQ(names.at(hostName), dosName) << hostName;

  std::set<std::string> distinct;
  for (const auto& [hostName, dosName] : names)
    EXPECT_TRUE(distinct.insert(dosName).second) << dosName << " given twice";
}

TEST(DirectoryShortNames, TheBaseIsCutAsTheNumberGrows) {
  std::vector<std::string> hostNames;
  for (int i = 1; i <= 12; ++i)
    hostNames.push_back("longname" + std::to_string(100 + i) + ".c");
  const auto names = shortNamesOf(hostNames);
  EXPECT_EQ(names.at("longname101.c"), "LONGNA~1.C");
  EXPECT_EQ(names.at("longname109.c"), "LONGNA~9.C");
  EXPECT_EQ(names.at("longname110.c"), "LONGN~10.C");
  EXPECT_EQ(names.at("longname112.c"), "LONGN~12.C");
}

TEST(DirectoryShortNames, TheSameDirectoryAlwaysGivesTheSameNames) {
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

// The looks one at a time, as a listing takes them, with the names kept from
// the first look and with a second look: a name read only after the looks
// (the directory changed meanwhile) gets the name it would have alone, and a
// name read twice counts once.
TEST(DirectoryShortNames, LooksOneAtATime) {
  const std::vector<std::string> hostNames = {"mylongname.txt", "mylongname.txt", "mylongother.txt",
                                              "MYLONG~1.TXT",   "notes.txt",      "Notes.txt"};
  for (const std::size_t firstLookBytes : {DirectoryShortNames::kFirstLookBytes, std::size_t{0}}) {
    DirectoryShortNames names(firstLookBytes);
    for (const auto& name : hostNames)
      names.survey(name);
    // Two names share the stem MYLONG/TXT; two are case variants.
    const bool secondLook = names.endSurvey();
    EXPECT_EQ(secondLook, firstLookBytes == 0);
    for (const auto& name : hostNames) {
      if (secondLook)
        names.collect(name);
    }
    names.endCollecting();
    EXPECT_EQ(names.shortNameOf("mylongname.txt"), "MYLONG~2.TXT") << firstLookBytes;
    EXPECT_EQ(names.shortNameOf("mylongother.txt"), "MYLONG~3.TXT") << firstLookBytes;
    EXPECT_EQ(names.shortNameOf("Notes.txt"), "NOTES.TXT") << firstLookBytes;
    EXPECT_EQ(names.shortNameOf("notes.txt"), "NOTES~1.TXT") << firstLookBytes;
    EXPECT_EQ(names.shortNameOf("came later.txt"), "CAMELA~1.TXT") << firstLookBytes;
    EXPECT_EQ(names.shortNameOf(".."), "..") << firstLookBytes;
  }

  DirectoryShortNames alone(0);
  alone.survey("one long name.txt");
  alone.survey("short.txt");
  EXPECT_FALSE(alone.endSurvey());  // no number depends on another name
  alone.endCollecting();
  EXPECT_EQ(alone.shortNameOf("one long name.txt"), "ONELON~1.TXT");
}

}  // namespace
}  // namespace tarnwick
