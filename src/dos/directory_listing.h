// Directory listing: the entries of a drive's current directory with their
// DOS names and attributes, handed out one at a time as the host yields
// them, so that a listing of any size takes little memory: only what the
// short names need is worked out before the first entry.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "dos/directory_short_names.h"
#include "dos/dos_attributes.h"

namespace tarnwick {

class HostDirectory;

struct DosEntry {
  std::string name;  // the DOS name: 8.3, upper case; "." and ".." as they are
  std::uint8_t attributes = 0;
};

class DirectoryListing {
 public:
  // Opens the directory and works out its short names: fails with "Path not
  // found" when it is missing, else with the failure of the host's error.
  // The root directory lists no "." or "..".
  DirectoryListing(std::string currentDirectory, std::filesystem::path hostDirectory, bool atRoot,
                   ListingDetail detail);
  ~DirectoryListing();
  DirectoryListing(DirectoryListing&&) noexcept;
  DirectoryListing& operator=(DirectoryListing&&) noexcept;

  // The drive's current directory as DOS shows it, without leading or
  // trailing backslash: "HOME\USER\DISK", empty at the root.
  const std::string& currentDirectory() const { return currentDirectory_; }

  // The next entry in the order the host yields it, hidden and system ones
  // included; none after the last.
  std::optional<DosEntry> next();

  // The bytes free on the drive, asked for when called.
  std::uint64_t freeBytes() const;

 private:
  std::string currentDirectory_;
  std::filesystem::path hostDirectory_;
  bool atRoot_ = false;
  ListingDetail detail_ = ListingDetail::Full;
  std::unique_ptr<HostDirectory> directory_;
  DirectoryShortNames shortNames_;
};

}  // namespace tarnwick
