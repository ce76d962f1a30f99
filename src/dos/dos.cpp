// Dos: drive C on a directory of the host, DOS names resolved onto host
// names, the registry of open text files, listings and the program loader.
#include "dos/dos.h"

#include <climits>
#include <system_error>
#include <utility>

#include "base/failure.h"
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

// The longest path the host takes in one call.
constexpr std::size_t kLongestHostPath = PATH_MAX - 1;

// The longest current directory DOS reports, without drive and backslash.
constexpr std::size_t kLongestDosDirectory = 63;
// What stands for the leading parts left out of a longer one.
constexpr std::string_view kLeftOut = "...";

// Where the drive's directories are on the host: its root, the host names of
// the current directory's parts below it, and whether that directory is the
// process's own current directory, so that a path from it may be relative.
struct HostPlaces {
  const fs::path& root;
  const std::vector<std::string>& current;
  bool currentIsProcessDirectory = false;

  // The host path of a directory or file below the root, by the host names
  // of its parts: absolute, or where that is too long for the host, relative
  // to the current directory when that is shorter. A current directory of
  // any depth thus reaches what is in it and near it.
  fs::path of(const std::vector<std::string>& parts) const {
    fs::path absolute = root;
    for (const auto& part : parts)
      absolute /= part;
    if (!currentIsProcessDirectory || absolute.native().size() <= kLongestHostPath)
      return absolute;
    const fs::path relative = relativeToCurrent(parts);
    return relative.native().size() < absolute.native().size() ? relative : absolute;
  }

  fs::path relativeToCurrent(const std::vector<std::string>& parts) const {
    std::size_t shared = 0;
    while (shared < parts.size() && shared < current.size() && parts[shared] == current[shared])
      ++shared;
    fs::path relative;
    for (std::size_t up = shared; up < current.size(); ++up)
      relative /= "..";
    for (std::size_t down = shared; down < parts.size(); ++down)
      relative /= parts[down];
    return relative.empty() ? fs::path(".") : relative;
  }
};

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

std::vector<std::string> withPart(std::vector<std::string> parts, const std::string& part) {
  parts.push_back(part);
  return parts;
}

// The host path a DOS name names, starting from the host parts of the
// current directory.
fs::path resolveName(const HostPlaces& places, const DosName& name) {
  std::vector<std::string> where = places.current;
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
    const auto match = matchEntry(places.of(where), part);
    if (i + 1 == name.parts.size()) {
      where.push_back(match ? *match : std::string(withoutEmptyExtension(part)));
    } else if (match && isDirectory(places.of(withPart(where, *match)))) {
      where.push_back(*match);
    } else {
      throw Failure(failure_text::kPathNotFound);
    }
  }
  return places.of(where);
}

// The DOS name of the directory parts[i], the short name it has in its
// parent directory.
std::string dosPartOf(const HostPlaces& places, const std::vector<std::string>& parts,
                      std::size_t i) {
  const std::vector<std::string> parentParts(parts.begin(), parts.begin() + i);
  HostDirectory parent(places.of(parentParts));
  return parent.isOpen() ? shortNamesIn(parent).shortNameOf(parts[i]) : shortNameFor(parts[i], {});
}

// The DOS names of the current directory's parts.
std::vector<std::string> dosPartsOf(const HostPlaces& places) {
  std::vector<std::string> dosParts;
  for (std::size_t i = 0; i < places.current.size(); ++i)
    dosParts.push_back(dosPartOf(places, places.current, i));
  return dosParts;
}

// The current directory as DOS reports it: its parts joined by backslashes,
// at most as long as DOS's longest. A deeper one shows the last parts that
// fit behind "...\", and only the parts shown are looked up on the host.
std::string dosDirectoryText(const HostPlaces& places) {
  const std::size_t roomBehindLeftOut = kLongestDosDirectory - kLeftOut.size() - 1;
  std::string text;
  std::string shortened;
  for (std::size_t i = places.current.size(); i-- > 0;) {
    const std::string part = dosPartOf(places, places.current, i);
    text = text.empty() ? part : part + '\\' + text;
    if (text.size() > kLongestDosDirectory)
      return std::string(kLeftOut) + '\\' + shortened;
    if (text.size() <= roomBehindLeftOut)
      shortened = text;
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
  currentIsProcessDirectory_ =
      setup_.currentDirectory.empty() || setup_.currentDirectory == fs::current_path(error);
}

Dos::~Dos() = default;

fs::path Dos::resolve(std::string_view dosName) const {
  return resolveName(HostPlaces{root_, currentParts_, currentIsProcessDirectory_},
                     parseDosName(dosName));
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
  return dosDirectoryText(HostPlaces{root_, currentParts_, currentIsProcessDirectory_});
}

DirectoryListing Dos::listDirectory(char drive, ListingDetail detail) const {
  return DirectoryListing(
      currentDirectory(drive),
      HostPlaces{root_, currentParts_, currentIsProcessDirectory_}.of(currentParts_),
      currentParts_.empty(), detail);
}

ProgramFile Dos::findProgram(std::string_view commandText) const {
  const DosName name = programNameOf(commandText);
  const char drive = name.drive.value_or(currentDrive());
  checkDrive(drive);

  std::vector<std::string> dosParts;
  if (!name.fromRoot)
    dosParts = dosPartsOf(HostPlaces{root_, currentParts_, currentIsProcessDirectory_});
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
    program.hostPath =
        resolveName(HostPlaces{root_, currentParts_, currentIsProcessDirectory_}, name);
    program.relocatable = isRelocatable(readFirstBytes(program.hostPath, kProgramHeaderSize));
  });
  return program;
}

int Dos::startProgram(const ProgramFile& program) const {
  return execProgram(program.hostPath, setup_.arguments, setup_.environment);
}

}  // namespace tarnwick
