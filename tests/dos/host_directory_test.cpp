// Host directories: reading a directory again from its start, and its short
// names from one or two looks at it.
#include "dos/host_directory.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "temp_disk.h"

namespace tarnwick {
namespace {

using testing::TempDisk;

std::vector<std::string> namesOf(HostDirectory& directory) {
  std::vector<std::string> names;
  while (const auto name = directory.nextName())
    names.emplace_back(*name);
  return names;
}

TEST(HostDirectory, ReadsTheSameNamesAgainAfterARewind) {
  TempDisk disk;
  for (const char* name : {"one.txt", "Two Words.txt", "THREE"})
    disk.file(name);
  HostDirectory directory(disk.root());
  ASSERT_TRUE(directory.isOpen());
  const std::vector<std::string> first = namesOf(directory);
  EXPECT_EQ(std::set<std::string>(first.begin(), first.end()),
            (std::set<std::string>{".", "..", "one.txt", "Two Words.txt", "THREE"}));
  directory.rewind();
  EXPECT_EQ(namesOf(directory), first);

  HostDirectory missing(disk.path("missing"));
  EXPECT_FALSE(missing.isOpen());
  EXPECT_EQ(missing.openError(), ENOENT);
}

// Names whose aliases depend on one another, from the first look's kept
// names and from a second look, against the names of the same list.
TEST(HostDirectory, ShortNamesFromOneOrTwoLooks) {
  TempDisk disk;
  const std::vector<std::string> hostNames = {
      "mylongname.txt", "mylongother.txt", "MYLONG~1.TXT", "Readme.txt",         "README.TXT",
      "readme.txt",     "hot coffee",      "hot cocoa",    "alone long name.doc"};
  for (const std::string& name : hostNames)
    disk.file(name);
  const auto expected = shortNamesOf(hostNames);
  for (const std::size_t firstLookBytes : {DirectoryShortNames::kFirstLookBytes, std::size_t{0}}) {
    HostDirectory directory(disk.root());
    const DirectoryShortNames names = shortNamesIn(directory, firstLookBytes);
    for (const std::string& name : hostNames)
      EXPECT_EQ(names.shortNameOf(name), expected.at(name)) << name << ", " << firstLookBytes;
    EXPECT_EQ(namesOf(directory).size(), hostNames.size() + 2) << "rewound";
  }
}

}  // namespace
}  // namespace tarnwick
