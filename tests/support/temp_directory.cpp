/*
 * Creates a uniquely named directory with mkdtemp, puts entries of several kinds in it at relative
 * paths, and deletes the whole tree in the destructor. There the owner's rights come back first,
 * then the tree goes, then the socket's descriptor is closed. File system errors during this
 * clean-up are dropped through error codes, since a destructor must not throw.
 */
#include "support/temp_directory.h"

#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace tarnwick::testing {

namespace fs = std::filesystem;

namespace {

// Gives every directory below the top its owner's rights again, so that all of
// it can be removed.
void makeRemovable(const fs::path& top) {
  std::error_code error;
  fs::permissions(top, fs::perms::owner_all, fs::perm_options::add, error);
  for (auto it = fs::recursive_directory_iterator(top, error);
       it != fs::recursive_directory_iterator(); it.increment(error)) {
    // The rights are added before the iterator's next step, which is the one that opens this
    // directory to go down into it. Links are left out because setting permissions follows them
    // and would change a directory outside the tree.
    if (it->is_directory(error) && !it->is_symlink(error))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
  }
}

}  // namespace

TempDirectory::TempDirectory(std::string_view label) {
  std::string pattern = (fs::temp_directory_path() / (std::string(label) + "-XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("cannot make a temporary directory: " +
                             std::string(std::strerror(errno)));
  // mkdtemp has replaced the six X in the buffer, so only now does it hold the real name.
  path_ = pattern;
}

TempDirectory::~TempDirectory() {
  makeRemovable(path_);
  std::error_code error;
  fs::remove_all(path_, error);
  if (socketFd_ >= 0)
    ::close(socketFd_);
}

void TempDirectory::file(std::string_view relative, std::string_view bytes) const {
  const fs::path where = path(relative);
  fs::create_directories(where.parent_path());
  std::ofstream out(where, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out)
    throw std::runtime_error("cannot write " + where.string());
}

void TempDirectory::directory(std::string_view relative) const {
  fs::create_directories(path(relative));
}

void TempDirectory::link(std::string_view relative, const fs::path& target) const {
  fs::create_symlink(target, path(relative));
}

void TempDirectory::fifo(std::string_view relative) const {
  ::mkfifo(path(relative).c_str(), 0644);
}

void TempDirectory::socket(std::string_view relative) {
  socketFd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string where = path(relative).string();
  // The zeroed structure and the byte held back keep the path terminated.
  std::strncpy(address.sun_path, where.c_str(), sizeof(address.sun_path) - 1);
  ::bind(socketFd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
}

void TempDirectory::mode(std::string_view relative, fs::perms perms) const {
  fs::permissions(path(relative), perms);
}

}  // namespace tarnwick::testing
