// Failure: the one error type of the system. A failure carries one of the
// fixed message texts below and the name of the operation where it happened;
// it is thrown where the fault is found and taken in one place by the shell.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace tarnwick {

namespace failure_text {
inline constexpr std::string_view kFileNotFound = "File not found";
inline constexpr std::string_view kPathNotFound = "Path not found";
inline constexpr std::string_view kAccessError = "Path/File access error";
inline constexpr std::string_view kPermissionDenied = "Permission denied";
inline constexpr std::string_view kTooManyFiles = "Too many files";
inline constexpr std::string_view kBadFileName = "Bad file name";
inline constexpr std::string_view kDeviceUnavailable = "Device unavailable";
inline constexpr std::string_view kDiskNotReady = "Disk not ready";
inline constexpr std::string_view kDiskMediaError = "Disk-media error";
inline constexpr std::string_view kDeviceIoError = "Device I/O error";
inline constexpr std::string_view kInputPastEnd = "Input past end of file";
inline constexpr std::string_view kIllegalFunctionCall = "Illegal function call";
// Text too large for the memory the shell allows itself (a document chunk or
// a menu file item).
inline constexpr std::string_view kOutOfMemory = "Out of memory";
// Ctrl+C or Ctrl+Break in the line editor: ends the program, never handled.
inline constexpr std::string_view kBreak = "*Break*";
}  // namespace failure_text

class Failure : public std::runtime_error {
 public:
  explicit Failure(std::string_view message, std::string operation = {})
      : std::runtime_error(std::string(message)), operation(std::move(operation)) {}

  std::string_view message() const { return what(); }
  bool isBreak() const { return message() == failure_text::kBreak; }

  // The operation of the system in which the failure happened ("loadMenuFile").
  std::string operation;
};

// Runs work; a failure escaping it that names no operation yet is named after
// this one, so the innermost named operation wins.
template <typename Work>
decltype(auto) inOperation(std::string_view name, Work&& work) {
  try {
    return work();
  } catch (Failure& failure) {
    if (failure.operation.empty())
      failure.operation = std::string(name);
    throw;
  }
}

}  // namespace tarnwick
