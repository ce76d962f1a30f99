// Host files: open(2) and read(2) with the host's errors made failures.
#include "dos/host_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/failure.h"
#include "dos/host_errors.h"

namespace tarnwick {
namespace {

// Closes the descriptor unless it is handed on.
class DescriptorGuard {
 public:
  explicit DescriptorGuard(int fd) : fd_(fd) {}
  ~DescriptorGuard() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  DescriptorGuard(const DescriptorGuard&) = delete;
  DescriptorGuard& operator=(const DescriptorGuard&) = delete;
  int get() const { return fd_; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

}  // namespace

int openForReading(const std::filesystem::path& path) {
  // O_NONBLOCK so that a FIFO without a writer does not hold the shell; it is
  // refused below and cleared for the regular file that remains.
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0)
    failWithError(errno);
  DescriptorGuard guard(fd);

  struct stat status {};
  if (::fstat(fd, &status) != 0)
    failWithError(errno);
  if (!S_ISREG(status.st_mode))
    throw Failure(failure_text::kAccessError);
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
    failWithError(errno);
  return guard.release();
}

std::string readFirstBytes(const std::filesystem::path& path, std::size_t count) {
  DescriptorGuard guard(openForReading(path));
  std::string bytes(count, '\0');
  std::size_t filled = 0;
  while (filled < count) {
    const ssize_t got = ::read(guard.get(), bytes.data() + filled, count - filled);
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0)
      failWithError(errno);
    if (got == 0)
      break;
    filled += static_cast<std::size_t>(got);
  }
  bytes.resize(filled);
  return bytes;
}

}  // namespace tarnwick
