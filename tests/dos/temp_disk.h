// TempDisk: a real temporary directory to serve as drive C's root in tests,
// and the host layer on it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/failure.h"
#include "dos/dos.h"
#include "support/temp_directory.h"

namespace tarnwick::testing {

// A temporary directory that serves as drive C's root.
class TempDisk : public TempDirectory {
 public:
  TempDisk() : TempDirectory("tarnwick-dos") {}

  const std::filesystem::path& root() const { return path(); }
  using TempDirectory::path;

  // A host layer with this disk as drive C's root and the given directory
  // below it as the current directory.
  std::unique_ptr<Dos> dos(const std::string& current = "", std::vector<std::string> arguments = {},
                           std::vector<std::string> environment = {}) const {
    Dos::Setup setup;
    setup.root = root();
    setup.currentDirectory = current.empty() ? root() : path(current);
    setup.arguments = std::move(arguments);
    setup.environment = std::move(environment);
    return std::make_unique<Dos>(std::move(setup));
  }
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
