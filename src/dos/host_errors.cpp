// Host errors: the table from errno to failure texts.
#include "dos/host_errors.h"

#include <cerrno>
#include <utility>

#include "base/failure.h"

namespace tarnwick {
namespace {

// An errno is looked up here row by row, and failWithError throws the text found as a Failure, so
// code that has just seen a host call fail needs no mapping of its own. Several codes may share
// one text, but of two rows for the same code only the first would count.
constexpr std::pair<int, std::string_view> kFailureOfError[] = {
    {ENOENT, failure_text::kFileNotFound},        {ENOTDIR, failure_text::kPathNotFound},
    {ELOOP, failure_text::kPathNotFound},         {EACCES, failure_text::kAccessError},
    {EPERM, failure_text::kAccessError},          {EISDIR, failure_text::kAccessError},
    {EAGAIN, failure_text::kPermissionDenied},  // a region another program holds locked
    {EMFILE, failure_text::kTooManyFiles},        {ENFILE, failure_text::kTooManyFiles},
    {ENAMETOOLONG, failure_text::kBadFileName},   {ENXIO, failure_text::kDeviceUnavailable},
    {ENODEV, failure_text::kDeviceUnavailable},   {ENOMEDIUM, failure_text::kDiskNotReady},
    {EMEDIUMTYPE, failure_text::kDiskMediaError}, {EIO, failure_text::kDeviceIoError},
    {ENOMEM, failure_text::kOutOfMemory},
};

}  // namespace

std::string_view failureTextOf(int error) {
  for (const auto& [hostError, text] : kFailureOfError) {
    if (hostError == error)
      return text;
  }
  // EINVAL, for example, has no row and ends here, so failWithError has a text to throw for every
  // value.
  return failure_text::kDeviceIoError;
}

void failWithError(int error) {
  throw Failure(failureTextOf(error));
}

}  // namespace tarnwick
