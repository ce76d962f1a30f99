// Host directories: readdir, stat and statvfs behind the DOS view of them.
#include "dos/host_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "base/failure.h"
#include "base/long_work.h"
#include "dos/dos_attributes.h"
#include "dos/dos_names.h"
#include "dos/host_errors.h"
#include "dos/short_names.h"

namespace tarnwick {
namespace {

struct DirectoryCloser {
  void operator()(DIR* directory) const { ::closedir(directory); }
};
using OpenDirectory = std::unique_ptr<DIR, DirectoryCloser>;

OpenDirectory openDirectory(const std::filesystem::path& directory) {
  return OpenDirectory(::opendir(directory.c_str()));
}

bool isDotName(std::string_view name) {
  return name == "." || name == "..";
}

// Calls each(name) for every entry; false with errno set when reading fails.
// A directory of any size is long work.
template <typename Each>
bool forEachEntry(DIR* directory, Each&& each) {
  while (true) {
    noteLongWork(kDirectoryEntryUnits);
    errno = 0;
    const dirent* entry = ::readdir(directory);
    if (entry == nullptr)
      return errno == 0;
    each(std::string(entry->d_name));
  }
}

std::uint8_t attributesOfType(const struct stat& status) {
  if (S_ISDIR(status.st_mode))
    return attribute::kDirectory;
  if (S_ISREG(status.st_mode))
    return attribute::kArchive;
  return attribute::kSystem;
}

std::uint8_t attributesOfStatus(const struct stat& status, const std::string& name) {
  std::uint8_t attributes = attributesOfType(status);
  if ((status.st_mode & S_IWUSR) == 0)
    attributes |= attribute::kReadOnly;
  if (name.front() == '.' && !isDotName(name))
    attributes |= attribute::kHidden;
  return attributes;
}

// The attributes of an entry, or none when it has gone since it was read.
std::optional<std::uint8_t> entryAttributes(int directoryFd, const std::string& name) {
  struct stat status {};
  if (::fstatat(directoryFd, name.c_str(), &status, 0) == 0) {
    return attributesOfStatus(status, name);
  }
  // A dangling link (or a loop of links) is still an entry: a system one.
  if (::fstatat(directoryFd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
    return attributesOfStatus(status, name);
  }
  if (errno == ENOENT)
    return std::nullopt;
  // Present but not to be examined (a directory that may be read but not
  // searched): not a file the shell can show.
  return static_cast<std::uint8_t>(attribute::kSystem);
}

std::optional<std::string> matchIgnoringCase(const std::vector<std::string>& names,
                                             std::string_view key) {
  std::optional<std::string> best;
  for (const auto& name : names) {
    if (isDotName(name) || !equalsIgnoringCase(name, key))
      continue;
    if (!best || name < *best)
      best = name;
  }
  return best;
}

std::optional<std::string> matchShortName(const std::vector<std::string>& names,
                                          std::string_view key) {
  const std::string upperKey = asciiUpper(key);
  for (const auto& [hostName, shortName] : shortNamesOf(names)) {
    if (!isDotName(hostName) && shortName == upperKey)
      return hostName;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::vector<std::string>> readEntryNames(const std::filesystem::path& directory) {
  const OpenDirectory open = openDirectory(directory);
  if (!open)
    return std::nullopt;
  std::vector<std::string> names;
  if (!forEachEntry(open.get(), [&](std::string name) { names.push_back(std::move(name)); })) {
    return std::nullopt;
  }
  return names;
}

std::vector<HostEntry> readDirectory(const std::filesystem::path& directory) {
  const OpenDirectory open = openDirectory(directory);
  if (!open && errno == ENOENT)
    throw Failure(failure_text::kPathNotFound);
  if (!open)
    failWithError(errno);
  std::vector<HostEntry> entries;
  const int directoryFd = ::dirfd(open.get());
  const bool complete = forEachEntry(open.get(), [&](std::string name) {
    if (auto attributes = entryAttributes(directoryFd, name)) {
      entries.push_back({std::move(name), *attributes});
    }
  });
  if (!complete)
    failWithError(errno);
  return entries;
}

std::optional<std::string> matchEntry(const std::filesystem::path& directory,
                                      std::string_view part) {
  const std::string key(withoutEmptyExtension(part));
  struct stat status {};
  if (::lstat((directory / key).c_str(), &status) == 0)
    return key;
  if (errno != ENOENT)
    failWithError(errno);
  const auto names = readEntryNames(directory);
  if (!names)
    return std::nullopt;  // only exact names can be found in it
  if (auto match = matchIgnoringCase(*names, key))
    return match;
  return matchShortName(*names, key);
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
