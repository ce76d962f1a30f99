// TempDirectory: a fresh directory under the host's temporary directory for a
// test or a benchmark run, with helpers to put files, directories, links,
// FIFOs and sockets in it; it goes with everything in it when this goes, even
// the parts whose rights a test took away.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tarnwick::testing {

class TempDirectory {
 public:
  // Makes "<label>-XXXXXX" under the temporary directory; throws
  // std::runtime_error when the host refuses.
  explicit TempDirectory(std::string_view label = "tarnwick-test");
  ~TempDirectory();
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path path(std::string_view relative) const { return path_ / relative; }

  // A file holding exactly these bytes, with the directories on its way.
  void file(std::string_view relative, std::string_view bytes = "") const;
  void directory(std::string_view relative) const;
  void link(std::string_view relative, const std::filesystem::path& target) const;
  void fifo(std::string_view relative) const;
  // A bound UNIX socket; the descriptor stays open until the directory goes.
  void socket(std::string_view relative);
  void mode(std::string_view relative, std::filesystem::perms perms) const;

 private:
  std::filesystem::path path_;
  int socketFd_ = -1;
};

}  // namespace tarnwick::testing
