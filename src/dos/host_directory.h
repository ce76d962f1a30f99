// Host directories: reading the entries of a directory of the host, as often
// as needed and without keeping them, with their DOS attributes; matching a
// DOS name part against them; and the free space.
#pragma once

#include <dirent.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "dos/directory_short_names.h"
#include "dos/dos_attributes.h"

namespace tarnwick {

struct HostEntry {
  std::string_view name;  // the host's own name, valid until the next read
  std::uint8_t attributes = 0;
};

// An open directory of the host, read entry by entry in the host's order,
// "." and ".." included, and read again from the start when asked.
class HostDirectory {
 public:
  // Opens the directory; isOpen() tells whether the host let it, and
  // openError() the host's error when not.
  explicit HostDirectory(const std::filesystem::path& directory);
  bool isOpen() const { return directory_ != nullptr; }
  int openError() const { return openError_; }

  // The next name, valid until the next read; none after the last. A
  // failing read fails with the failure of the host's error.
  std::optional<std::string_view> nextName();
  // The next entry with its DOS attributes (links followed): directory,
  // archive for a regular file, system for anything else (a dangling link
  // included), hidden for a name starting with ".", read-only when the owner
  // may not write. An entry gone since it was read is passed over (with
  // ListingDetail::AsListed, a regular file is taken as the directory tells
  // it, without asking the host for its status).
  std::optional<HostEntry> nextEntry(ListingDetail detail = ListingDetail::Full);
  // Reading starts again from the first entry.
  void rewind();

 private:
  struct Closer {
    void operator()(DIR* directory) const { ::closedir(directory); }
  };
  std::unique_ptr<DIR, Closer> directory_;
  int openError_ = 0;
  unsigned char type_ = DT_UNKNOWN;  // the last entry's type as the directory tells it
};

// The short names of an open directory, from as many looks at its names as
// they need (names up to firstLookBytes are kept from the first look); the
// directory is then rewound.
DirectoryShortNames shortNamesIn(HostDirectory& directory,
                                 std::size_t firstLookBytes = DirectoryShortNames::kFirstLookBytes);

// The host name in the directory that a DOS name part names: the exact name,
// else a case-insensitive match (the first in byte order), else the host name
// whose short name it is. None when nothing matches.
std::optional<std::string> matchEntry(const std::filesystem::path& directory,
                                      std::string_view part);

// True when the path names a directory (links followed).
bool isDirectory(const std::filesystem::path& path);

// The bytes still free to an ordinary user on the file system of the path.
std::uint64_t freeBytesOf(const std::filesystem::path& path);

}  // namespace tarnwick
