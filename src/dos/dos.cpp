// Placeholder until the host layer lands.
#include "dos/dos.h"

#include "dos/failure.h"

namespace tarnwick {

Dos::Dos(Setup setup) : setup_(std::move(setup)) {}
Dos::~Dos() = default;
std::filesystem::path Dos::resolve(std::string_view) const {
  throw Failure(failure_text::kFileNotFound);
}
FileHandle Dos::openText(std::string_view) { throw Failure(failure_text::kFileNotFound); }
TextReader& Dos::reader(FileHandle handle) { return openFiles_.at(handle); }
void Dos::close(FileHandle handle) { openFiles_.erase(handle); }
void Dos::closeAll() { openFiles_.clear(); }
int Dos::openFileCount() const { return static_cast<int>(openFiles_.size()); }
std::string Dos::currentDirectory(char) const { throw Failure(failure_text::kDeviceUnavailable); }
DirectoryListing Dos::listDirectory(char) const { throw Failure(failure_text::kDeviceUnavailable); }
ProgramFile Dos::findProgram(std::string_view) const { throw Failure(failure_text::kFileNotFound); }
int Dos::startProgram(const ProgramFile&) const { return 2; }
std::string_view failureTextOf(int) { return failure_text::kDeviceIoError; }

}  // namespace tarnwick
