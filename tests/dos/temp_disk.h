// TempDisk: a real temporary directory to serve as drive C's root in tests,
// with helpers to put files, directories, links, FIFOs and sockets in it.
#pragma once

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/failure.h"
#include "dos/dos.h"

namespace tarnwick::testing {

class TempDisk {
 public:
  TempDisk() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarnwick-dos-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data());
  }
  ~TempDisk() {
    // Give every directory back its owner's rights so that all of it can go.
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(root_, error);
         it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
      if (it->is_directory(error) && !it->is_symlink(error)) {
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, error);
      }
    }
    std::filesystem::remove_all(root_, error);
    if (socketFd_ >= 0)
      ::close(socketFd_);
  }
  TempDisk(const TempDisk&) = delete;
  TempDisk& operator=(const TempDisk&) = delete;

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path path(const std::string& relative) const { return root_ / relative; }

  void file(const std::string& relative, std::string_view bytes = "") const {
    const auto where = path(relative);
    std::filesystem::create_directories(where.parent_path());
    std::ofstream out(where, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  void directory(const std::string& relative) const {
    std::filesystem::create_directories(path(relative));
  }
  void link(const std::string& relative, const std::string& target) const {
    std::filesystem::create_symlink(target, path(relative));
  }
  void fifo(const std::string& relative) const { ::mkfifo(path(relative).c_str(), 0644); }
  // A bound UNIX socket; the descriptor stays open until the disk goes.
  void socket(const std::string& relative) {
    socketFd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string where = path(relative).string();
    std::strncpy(address.sun_path, where.c_str(), sizeof(address.sun_path) - 1);
    ::bind(socketFd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
  }
  void mode(const std::string& relative, std::filesystem::perms perms) const {
    std::filesystem::permissions(path(relative), perms);
  }

  // A host layer with this disk as drive C's root and the given directory
  // below it as the current directory.
  std::unique_ptr<Dos> dos(const std::string& current = "", std::vector<std::string> arguments = {},
                           std::vector<std::string> environment = {}) const {
    Dos::Setup setup;
    setup.root = root_;
    setup.currentDirectory = current.empty() ? root_ : path(current);
    setup.arguments = std::move(arguments);
    setup.environment = std::move(environment);
    return std::make_unique<Dos>(std::move(setup));
  }

 private:
  std::filesystem::path root_;
  int socketFd_ = -1;
};

// Runs the work and gives the failure text it threw, or "" when none.
template <typename Work>
std::string failureOf(Work&& work) {
  try {
    work();
  } catch (const Failure& failure) {
    return std::string(failure.message());
  }
  return "";
}

}  // namespace tarnwick::testing
