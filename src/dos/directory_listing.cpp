// Directory listing: the short names first (one or two looks at the names),
// then one more look that reads, names and hands out each entry.
#include "dos/directory_listing.h"

#include <cerrno>
#include <utility>

#include "base/failure.h"
#include "dos/host_directory.h"
#include "dos/host_errors.h"
#include "dos/short_names.h"

namespace tarnwick {

// Opening and short-name work both finish here, so next() only reads entries and looks their names
// up. directory_ is built from the member hostDirectory_, declared before it, because the
// parameter has already been moved from.
DirectoryListing::DirectoryListing(std::string currentDirectory,
                                   std::filesystem::path hostDirectory, bool atRoot,
                                   ListingDetail detail)
    : currentDirectory_(std::move(currentDirectory)),
      hostDirectory_(std::move(hostDirectory)),
      atRoot_(atRoot),
      detail_(detail),
      directory_(std::make_unique<HostDirectory>(hostDirectory_)) {
  if (!directory_->isOpen() && directory_->openError() == ENOENT)
    throw Failure(failure_text::kPathNotFound);
  if (!directory_->isOpen())
    failWithError(directory_->openError());
  shortNames_ = shortNamesIn(*directory_);
}

// Defaulted here, not in the header, because deleting through the unique_ptr needs HostDirectory's
// full definition.
DirectoryListing::~DirectoryListing() = default;
DirectoryListing::DirectoryListing(DirectoryListing&&) noexcept = default;
DirectoryListing& DirectoryListing::operator=(DirectoryListing&&) noexcept = default;

std::optional<DosEntry> DirectoryListing::next() {
  while (std::optional<HostEntry> entry = directory_->nextEntry(detail_)) {
    // Skipping must not end the listing, hence the loop. Below the root, "." and ".." pass through
    // shortNameOf unchanged.
    if (atRoot_ && isDotName(entry->name))
      continue;
    return DosEntry{shortNames_.shortNameOf(entry->name), entry->attributes};
  }
  return std::nullopt;
}

std::uint64_t DirectoryListing::freeBytes() const {
  // Asks by path, so the reading position of directory_ plays no part.
  return freeBytesOf(hostDirectory_);
}

}  // namespace tarnwick
