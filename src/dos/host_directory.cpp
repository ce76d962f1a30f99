// Host directories: readdir, stat and statvfs behind the DOS view of them.
#include "dos/host_directory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cerrno>

#include "base/long_work.h"
#include "dos/dos_attributes.h"
#include "dos/dos_names.h"
#include "dos/host_errors.h"
#include "dos/short_names.h"

namespace tarnwick {
namespace {

std::uint8_t attributesOfType(const struct stat& status) {
  if (S_ISDIR(status.st_mode))
    return attribute::kDirectory;
  if (S_ISREG(status.st_mode))
    return attribute::kArchive;
  return attribute::kSystem;
}

std::uint8_t attributesOfStatus(const struct stat& status, std::string_view name) {
  std::uint8_t attributes = attributesOfType(status);
  if ((status.st_mode & S_IWUSR) == 0)
    attributes |= attribute::kReadOnly;
  if (name.front() == '.' && !isDotName(name))
    attributes |= attribute::kHidden;
  return attributes;
}

// A regular file's attributes but the read-only one, from its name alone.
std::uint8_t attributesOfRegularFile(std::string_view name) {
  return name.front() == '.' ? attribute::kArchive | attribute::kHidden : attribute::kArchive;
}

// The attributes of an entry, or none when it has gone since it was read.
std::optional<std::uint8_t> entryAttributes(int directoryFd, const char* name) {
  struct stat status {};
  if (::fstatat(directoryFd, name, &status, 0) == 0) {
    return attributesOfStatus(status, name);
  }
  // A dangling link (or a loop of links) is still an entry: a system one.
  if (::fstatat(directoryFd, name, &status, AT_SYMLINK_NOFOLLOW) == 0) {
    return attributesOfStatus(status, name);
  }
  if (errno == ENOENT)
    return std::nullopt;
  // Present but not to be examined (a directory that may be read but not
  // searched): not a file the shell can show.
  return static_cast<std::uint8_t>(attribute::kSystem);
}

// The first name in byte order that equals the key but for letter case.
std::optional<std::string> matchIgnoringCase(HostDirectory& directory, std::string_view key) {
  std::optional<std::string> best;
  while (const auto name = directory.nextName()) {
    if (isDotName(*name) || !equalsIgnoringCase(*name, key))
      continue;
    if (!best || *name < *best)
      best = std::string(*name);
  }
  return best;
}

std::optional<std::string> matchShortName(HostDirectory& directory, std::string_view key) {
  const std::string upperKey = asciiUpper(key);
  const DirectoryShortNames shortNames = shortNamesIn(directory);
  while (const auto name = directory.nextName()) {
    if (!isDotName(*name) && shortNames.shortNameOf(*name) == upperKey)
      return std::string(*name);
  }
  return std::nullopt;
}

}  // namespace

HostDirectory::HostDirectory(const std::filesystem::path& directory)
    : directory_(::opendir(directory.c_str())) {
  if (!directory_)
    openError_ = errno;
}

std::optional<std::string_view> HostDirectory::nextName() {
  // A directory of any size is long work.
  noteLongWork(kDirectoryEntryUnits);
  errno = 0;
  const dirent* entry = ::readdir(directory_.get());
  if (entry != nullptr) {
    type_ = entry->d_type;
    return std::string_view(entry->d_name);
  }
  if (errno != 0)
    failWithError(errno);
  return std::nullopt;
}

std::optional<HostEntry> HostDirectory::nextEntry(ListingDetail detail) {
  while (const auto name = nextName()) {
    if (detail == ListingDetail::AsListed && type_ == DT_REG)
      return HostEntry{*name, attributesOfRegularFile(*name)};
    // The name stands in the directory's own buffer, ended by a zero byte.
    if (auto attributes = entryAttributes(::dirfd(directory_.get()), name->data()))
      return HostEntry{*name, *attributes};
  }
  return std::nullopt;
}

void HostDirectory::rewind() {
  ::rewinddir(directory_.get());
}

DirectoryShortNames shortNamesIn(HostDirectory& directory, std::size_t firstLookBytes) {
  DirectoryShortNames names(firstLookBytes);
  while (const auto name = directory.nextName())
    names.survey(*name);
  directory.rewind();
  if (names.endSurvey()) {
    while (const auto name = directory.nextName())
      names.collect(*name);
    directory.rewind();
  }
  names.endCollecting();
  return names;
}

std::optional<std::string> matchEntry(const std::filesystem::path& directory,
                                      std::string_view part) {
  const std::string key(withoutEmptyExtension(part));
  struct stat status {};
  if (::lstat((directory / key).c_str(), &status) == 0)
    return key;
  if (errno != ENOENT)
    failWithError(errno);
  HostDirectory names(directory);
  if (!names.isOpen())
    return std::nullopt;  // only exact names can be found in it
  if (auto match = matchIgnoringCase(names, key))
    return match;
  names.rewind();
  return matchShortName(names, key);
}

bool isDirectory(const std::filesystem::path& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::uint64_t freeBytesOf(const std::filesystem::path& path) {
  struct statvfs fileSystem {};
  if (::statvfs(path.c_str(), &fileSystem) != 0)
    failWithError(errno);
  return static_cast<std::uint64_t>(fileSystem.f_bavail) * fileSystem.f_frsize;
}

}  // namespace tarnwick
