/*
 * Makes and removes a chain of directories through descriptors, each call naming one part relative
 * to the directory above it, so the length of the full path does not matter. parts_ keeps the
 * chain from the top down and files_ the files in the deepest directory, and the destructor works
 * from both.
 */
#include "support/deep_directory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace tarnwick::testing {

namespace fs = std::filesystem;

namespace {

// Fifty bytes a part, so that the chain stays a hundred directories or so.
const std::string kPart(50, 'd');

int openDirectoryAt(int at, const std::string& name) {
  return ::openat(at, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

}  // namespace

DeepDirectory::DeepDirectory(const fs::path& top, std::size_t pathLength) : top_(top), path_(top) {
  int at = ::open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Each part adds 51 bytes with its separator: a 20-byte top and a pathLength of 100 take two
  // parts (71, then 122). A part that cannot be opened turns at into -1 and ends the loop.
  while (at >= 0 && path_.native().size() < pathLength) {
    ::mkdirat(at, kPart.c_str(), 0755);
    const int next = openDirectoryAt(at, kPart);
    ::close(at);
    at = next;
    parts_.push_back(kPart);
    path_ /= kPart;
  }
  if (at < 0)
    throw std::runtime_error("cannot make a deep directory below " + top.string());
  ::close(at);
}

DeepDirectory::~DeepDirectory() {
  std::vector<int> chain{::open(top_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  // A failed open stays in the chain as -1, so that chain[i] is still the parent of parts_[i].
  for (const std::string& part : parts_)
    chain.push_back(chain.back() < 0 ? -1 : openDirectoryAt(chain.back(), part));
  for (const std::string& name : files_)
    ::unlinkat(chain.back(), name.c_str(), 0);
  // Deepest first, after the files, because AT_REMOVEDIR takes only an empty directory.
  for (std::size_t i = parts_.size(); i-- > 0;)
    ::unlinkat(chain[i], parts_[i].c_str(), AT_REMOVEDIR);
  for (const int fd : chain) {
    if (fd >= 0)
      ::close(fd);
  }
}

int DeepDirectory::openDeepest() const {
  int at = ::open(top_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  for (const std::string& part : parts_) {
    const int next = openDirectoryAt(at, part);
    ::close(at);
    at = next;
  }
  return at;
}

void DeepDirectory::file(const std::string& name, std::string_view bytes) {
  const int at = openDeepest();
  const int fd = ::openat(at, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ::close(at);
  // A short write counts as a failure too.
  const bool written =
      fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  if (fd >= 0)
    ::close(fd);
  if (!written)
    throw std::runtime_error("cannot write " + name + " in the deep directory");
  files_.push_back(name);
}

void DeepDirectory::enter() const {
  if (!enterDirectory(path_))
    throw std::runtime_error("cannot enter the deep directory");
}

bool enterDirectory(const fs::path& directory) {
  if (::chdir(directory.c_str()) == 0)
    return true;
  if (errno != ENAMETOOLONG)
    return false;
  // An absolute path yields its root as the first part, so the walk does not depend on the current
  // directory. A part that fails leaves the process in the last directory entered.
  for (const fs::path& part : directory) {
    if (!part.empty() && ::chdir(part.c_str()) != 0)
      return false;
  }
  return true;
}

}  // namespace tarnwick::testing
