// Dos: drive C on a directory of the host, DOS names resolved onto host
// names, the registry of open text files, listings and the program loader.
#include "dos/dos.h"

#include <system_error>
#include <utility>

#include "base/failure.h"
#include "base/long_work.h"
#include "dos/dos_names.h"
#include "dos/host_directory.h"
#include "dos/host_files.h"
#include "dos/program_loader.h"
#include "dos/short_names.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;

constexpr char kOnlyDrive = 'C';

fs::path normalDirectory(const fs::path& path) {
  std::error_code error;
  fs::path normal = fs::weakly_canonical(path, error);
  if (error)
    normal = fs::absolute(path, error).lexically_normal();
  if (!normal.has_filename() && normal != normal.root_path())
    normal = normal.parent_path();
  return normal;
}

// The host names of the parts of a directory below the root; none for a
// directory that is the root or not inside it.
std::vector<std::string> partsBelow(const fs::path& root, const fs::path& directory) {
  const fs::path relative = directory.lexically_relative(root);
  std::vector<std::string> parts;
  for (const auto& part : relative) {
    if (part == "..")
      return {};
    if (part != "." && !part.empty())
      parts.push_back(part.string());
  }
  return parts;
}

fs::path hostPathOf(const fs::path& root, const std::vector<std::string>& hostParts) {
  fs::path path = root;
  for (const auto& part : hostParts)
    path /= part;
  return path;
}

// Drive C is the only drive; another letter is no device, anything else no
// drive name at all.
void checkDrive(char drive) {
  const char letter = asciiUpper(drive);
  if (letter == kOnlyDrive)
    return;
  if (letter >= 'A' && letter <= 'Z')
    throw Failure(failure_text::kDeviceUnavailable);
  throw Failure(failure_text::kBadFileName);
}

// The host path a DOS name names, starting from the host parts of the
// current directory.
fs::path resolveName(const fs::path& root, std::vector<std::string> where, const DosName& name) {
  if (name.drive)
    checkDrive(*name.drive);
  if (name.fromRoot)
    where.clear();
  for (std::size_t i = 0; i < name.parts.size(); ++i) {
    const std::string& part = name.parts[i];
    if (part == ".")
      continue;
    if (part == "..") {
      if (!where.empty())
        where.pop_back();
      continue;
    }
    const auto match = matchEntry(hostPathOf(root, where), part);
    if (i + 1 == name.parts.size()) {
      where.push_back(match ? *match : std::string(withoutEmptyExtension(part)));
    } else if (match && isDirectory(hostPathOf(root, where) / *match)) {
      where.push_back(*match);
    } else {
      throw Failure(failure_text::kPathNotFound);
    }
  }
  return hostPathOf(root, where);
}

// The DOS names of the current directory's parts, each the short name it has
// in its parent directory.
std::vector<std::string> dosPartsOf(const fs::path& root, const std::vector<std::string>& parts) {
  std::vector<std::string> dosParts;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::vector<std::string> parentParts(parts.begin(), parts.begin() + i);
    const auto names = readEntryNames(hostPathOf(root, parentParts));
    const auto shortNames = names ? shortNamesOf(*names) : std::map<std::string, std::string>{};
    const auto found = shortNames.find(parts[i]);
    dosParts.push_back(found != shortNames.end() ? found->second : shortNameFor(parts[i], {}));
  }
  return dosParts;
}

std::string joinedWithBackslashes(const std::vector<std::string>& parts) {
  std::string text;
  for (const auto& part : parts) {
    if (!text.empty())
      text += '\\';
    text += part;
  }
  return text;
}

// A program that is missing, whatever is missing on the way, is "File not
// found".
template <typename Work>
decltype(auto) missingAsFileNotFound(Work&& work) {
  try {
    return work();
  } catch (const Failure& failure) {
    if (failure.message() == failure_text::kPathNotFound) {
      throw Failure(failure_text::kFileNotFound);
    }
    throw;
  }
}

}  // namespace

Dos::Dos(Setup setup) : setup_(std::move(setup)) {
  root_ = normalDirectory(setup_.root);
  std::error_code error;
  const fs::path current =
      setup_.currentDirectory.empty() ? fs::current_path(error) : setup_.currentDirectory;
  currentParts_ = partsBelow(root_, normalDirectory(current));
}

Dos::~Dos() = default;

fs::path Dos::resolve(std::string_view dosName) const {
  return resolveName(root_, currentParts_, parseDosName(dosName));
}

FileHandle Dos::openText(std::string_view dosName) {
  TextReader reader(openForReading(resolve(dosName)));
  const FileHandle handle = nextHandle_++;
  openFiles_.emplace(handle, std::move(reader));
  return handle;
}

TextReader& Dos::reader(FileHandle handle) {
  return openFiles_.at(handle);
}

void Dos::close(FileHandle handle) {
  openFiles_.erase(handle);
}

void Dos::closeAll() {
  openFiles_.clear();
}

int Dos::openFileCount() const {
  return static_cast<int>(openFiles_.size());
}

std::string Dos::currentDirectory(char drive) const {
  checkDrive(drive);
  return joinedWithBackslashes(dosPartsOf(root_, currentParts_));
}

DirectoryListing Dos::listDirectory(char drive) const {
  DirectoryListing listing;
  listing.currentDirectory = currentDirectory(drive);
  const fs::path directory = hostPathOf(root_, currentParts_);
  const std::vector<HostEntry> hostEntries = readDirectory(directory);
  std::vector<std::string> names;
  for (const auto& entry : hostEntries)
    names.push_back(entry.name);
  const auto shortNames = shortNamesOf(names);
  const bool atRoot = currentParts_.empty();
  for (const auto& entry : hostEntries) {
    noteLongWork(kDirectoryEntryUnits);
    if (atRoot && (entry.name == "." || entry.name == ".."))
      continue;
    listing.entries.push_back({shortNames.at(entry.name), entry.attributes});
  }
  listing.freeBytes = freeBytesOf(directory);
  return listing;
}

ProgramFile Dos::findProgram(std::string_view commandText) const {
  const DosName name = programNameOf(commandText);
  const char drive = name.drive.value_or(currentDrive());
  checkDrive(drive);

  std::vector<std::string> dosParts;
  if (!name.fromRoot)
    dosParts = dosPartsOf(root_, currentParts_);
  for (const auto& part : name.parts) {
    if (part == "..") {
      if (!dosParts.empty())
        dosParts.pop_back();
    } else if (part != ".") {
      dosParts.push_back(part);
    }
  }

  ProgramFile program;
  program.dosName = dosNameText(drive, dosParts);
  missingAsFileNotFound([&] {
    program.hostPath = resolveName(root_, currentParts_, name);
    program.relocatable = isRelocatable(readFirstBytes(program.hostPath, kProgramHeaderSize));
  });
  return program;
}

int Dos::startProgram(const ProgramFile& program) const {
  return execProgram(program.hostPath, setup_.arguments, setup_.environment);
}

}  // namespace tarnwick
