// DeepDirectory: a chain of directories below a directory whose path is
// longer than the host takes in one call, for the tests of a current
// directory of any depth. It is made and removed a directory at a time,
// and removes itself (with the files put in it) when it goes.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick::testing {

class DeepDirectory {
 public:
  // Directories below top until the deepest one's path is at least this long.
  DeepDirectory(const std::filesystem::path& top, std::size_t pathLength);
  ~DeepDirectory();
  DeepDirectory(const DeepDirectory&) = delete;
  DeepDirectory& operator=(const DeepDirectory&) = delete;

  // The deepest directory's path (too long to use in one call).
  const std::filesystem::path& path() const { return path_; }
  // A file holding exactly these bytes in the deepest directory.
  void file(const std::string& name, std::string_view bytes);
  // Makes the deepest directory the process's current one, a part at a time.
  void enter() const;

 private:
  // A descriptor of the deepest directory; the caller closes it.
  int openDeepest() const;

  std::filesystem::path top_;
  std::filesystem::path path_;
  std::vector<std::string> parts_;
  std::vector<std::string> files_;
};

// Changes the process's current directory to a path of any length, a part
// at a time where the host refuses it whole; false when that fails.
bool enterDirectory(const std::filesystem::path& directory);

}  // namespace tarnwick::testing
