// Directory listings: DOS names and attributes of the host's entries, in the
// host's order, and the free space.
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>

#include "base/failure.h"
#include "dos/directory_short_names.h"
#include "dos/dos.h"
#include "temp_disk.h"

namespace tarnwick {
namespace {

using testing::failureOf;
using testing::TempDisk;

// Every entry of the listing, in the order it hands them out.
std::vector<DosEntry> entriesOf(DirectoryListing listing) {
  std::vector<DosEntry> entries;
  // The listing is owned here and read to its end, so callers pass a fresh one or move theirs in.
  // The loop stops at the first next() that tests false.
  while (auto entry = listing.next())
    entries.push_back(*entry);
  return entries;
}

// Keying by DOS name takes the host's order out of the comparison. Two entries of one name would
// collapse into one, the later attributes winning.
std::map<std::string, std::uint8_t> attributesByName(DirectoryListing listing) {
  std::map<std::string, std::uint8_t> byName;
  for (const auto& entry : entriesOf(std::move(listing)))
    byName[entry.name] = entry.attributes;
  return byName;
}

TEST(Listing, AttributesOfEveryKindOfEntry) {
  TempDisk disk;
  disk.directory("sub/docs");
  disk.directory("sub/ro");
  disk.directory("sub/.config");
  disk.file("sub/plain.txt", "x");
  disk.file("sub/readonly.txt", "x");
  disk.file("sub/.profile", "x");
  disk.fifo("sub/pipe");
  disk.socket("sub/sock");
  // Nothing named "nowhere" exists, so this link has no target to take attributes from and is
  // expected as kSystem, like the pipe and the socket. The next two links do resolve and are
  // expected with their target's attributes.
  disk.link("sub/dangling", "nowhere");
  disk.link("sub/tofile", "plain.txt");
  disk.link("sub/todir", "docs");
  // Permissions are cut only after the entries exist, since a file without owner write could
  // refuse its content.
  disk.mode("sub/ro", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  disk.mode("sub/readonly.txt", std::filesystem::perms::owner_read);

  using namespace attribute;
  const std::map<std::string, std::uint8_t> expected = {
      {".", kDirectory},
      {"..", kDirectory},
      {"DOCS", kDirectory},
      {"RO", kDirectory | kReadOnly},
      {"CONFIG~1", kDirectory | kHidden},
      {"PLAIN.TXT", kArchive},
      {"READONLY.TXT", kArchive | kReadOnly},
      {"PROFIL~1", kArchive | kHidden},
      {"PIPE", kSystem},
      {"SOCK", kSystem},
      {"DANGLING", kSystem},
      {"TOFILE", kArchive},
      {"TODIR", kDirectory},
  };
  // Comparing whole maps also catches a missing or an extra entry, not just a wrong attribute.
  EXPECT_EQ(attributesByName(disk.dos("sub")->listDirectory('C')), expected);

  // As the file reader lists them: the same but for a regular file's
  // read-only attribute, a link to a file and a read-only directory included.
  std::map<std::string, std::uint8_t> asListed = expected;
  asListed["READONLY.TXT"] = kArchive;
  EXPECT_EQ(attributesByName(disk.dos("sub")->listDirectory('C', ListingDetail::AsListed)),
            asListed);
}

TEST(Listing, EntriesComeInTheHostsOrder) {
  TempDisk disk;
  for (const char* name : {"zeta.txt", "alpha.txt", "Mid Long Name.doc", "beta"}) {
    disk.file(std::string("sub/") + name);
  }
  DirectoryListing listing = disk.dos("sub")->listDirectory('C');
  // This has to be asked before the listing is moved into entriesOf below.
  EXPECT_EQ(listing.currentDirectory(), "SUB");
  const std::map<std::string, std::string> dosNameOf = {{"zeta.txt", "ZETA.TXT"},
                                                        {"alpha.txt", "ALPHA.TXT"},
                                                        {"Mid Long Name.doc", "MIDLON~1.DOC"},
                                                        {"beta", "BETA"}};
  std::vector<std::string> hostOrder;
  // The iteration order of a directory is unspecified, so the expected order is read from the same
  // directory instead of assumed from creation. An unexpected host name makes at() throw.
  for (const auto& entry : std::filesystem::directory_iterator(disk.path("sub"))) {
    hostOrder.push_back(dosNameOf.at(entry.path().filename().string()));
  }
  const std::vector<DosEntry> entries = entriesOf(std::move(listing));
  std::vector<std::string> listed;
  for (const auto& entry : entries) {
    if (entry.name != "." && entry.name != "..")
      listed.push_back(entry.name);
  }
  EXPECT_EQ(listed, hostOrder);
  // The iterator skips "." and "..", which the listing does return in a subdirectory, hence the 2.
  // The count also catches a dot entry given twice, which the filter above would hide.
  EXPECT_EQ(entries.size(), hostOrder.size() + 2);
}

// Entries whose aliases depend on one another are named as the names of the
// whole directory are, each as it comes.
TEST(Listing, NamesEachEntryAsTheWholeDirectoryNamesIt) {
  TempDisk disk;
  // "MYLONG~2.TXT" is already a valid DOS name and keeps it, so the long names must skip number 2.
  std::vector<std::string> hostNames = {"Readme.txt", "README.TXT", "readme.txt", "MYLONG~2.TXT"};
  for (int i = 1; i <= 12; ++i)
    hostNames.push_back("my long name " + std::to_string(i) + ".txt");
  for (const std::string& name : hostNames)
    disk.file(name);
  const auto expected = shortNamesOf(hostNames);
  std::vector<std::string> hostOrder;
  for (const auto& entry : std::filesystem::directory_iterator(disk.root()))
    hostOrder.push_back(expected.at(entry.path().filename().string()));
  std::vector<std::string> listed;
  for (const DosEntry& entry : entriesOf(disk.dos()->listDirectory('C')))
    listed.push_back(entry.name);
  EXPECT_EQ(listed, hostOrder);
  EXPECT_EQ(expected.at("my long name 1.txt"), "MYLONG~1.TXT");
  EXPECT_EQ(expected.at("my long name 10.txt"), "MYLONG~3.TXT");
  // Numbers follow byte order: 1, 10, 11, 12, 2 and so on to 9. Name 1 gets ~1, name 10 gets ~3
  // because ~2 is taken, and name 9, the twelfth, gets ~13. Two digits leave room for only five
  // characters of the base, so MYLONG becomes MYLON.
  EXPECT_EQ(expected.at("my long name 9.txt"), "MYLON~13.TXT");
}

TEST(Listing, TheRootListsNoDotEntries) {
  TempDisk disk;
  EXPECT_TRUE(entriesOf(disk.dos()->listDirectory('C')).empty());

  disk.file("ONE.TXT");
  DirectoryListing listing = disk.dos()->listDirectory('C');
  EXPECT_EQ(listing.currentDirectory(), "");
  const std::vector<DosEntry> entries = entriesOf(std::move(listing));
  // Asserted, not just expected, because indexing an empty vector below would be undefined.
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "ONE.TXT");
}

TEST(Listing, FreeBytesOfTheFileSystem) {
  TempDisk disk;
  const auto available = std::filesystem::space(disk.root()).available;
  const auto freeBytes = disk.dos()->listDirectory('C').freeBytes();
  EXPECT_GT(freeBytes, 0u);
  const std::uint64_t tolerance = 256u << 20;  // other programs write meanwhile
  // Both values are unsigned, so the smaller is subtracted from the larger; the other way round
  // would wrap to a huge number.
  EXPECT_LT(freeBytes > available ? freeBytes - available : available - freeBytes, tolerance);
}

TEST(Listing, Failures) {
  TempDisk disk;
  disk.directory("gone");
  // Created while the directory still exists, so that the failure comes from listing and not from
  // setting up.
  const auto dos = disk.dos("gone");
  std::filesystem::remove(disk.path("gone"));
  EXPECT_EQ(failureOf([&] { dos->listDirectory('C'); }), failure_text::kPathNotFound);
  EXPECT_EQ(failureOf([&] { dos->listDirectory('D'); }), failure_text::kDeviceUnavailable);
  EXPECT_EQ(failureOf([&] { dos->listDirectory(':'); }), failure_text::kBadFileName);
}

TEST(Listing, AnUnreadableDirectoryIsAnAccessError) {
  if (::geteuid() == 0)
    GTEST_SKIP() << "the superuser reads every directory";
  TempDisk disk;
  disk.directory("locked");
  disk.mode("locked", std::filesystem::perms::none);
  EXPECT_EQ(failureOf([&] { disk.dos("locked")->listDirectory('C'); }), failure_text::kAccessError);
}

}  // namespace
}  // namespace tarnwick
