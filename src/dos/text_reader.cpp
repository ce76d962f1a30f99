// TextReader: a file descriptor or bytes in memory, read through one buffer.
#include "dos/text_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "dos/failure.h"
#include "dos/host_errors.h"

namespace tarnwick {

TextReader::TextReader(int fd) : fd_(fd) {}

TextReader TextReader::fromBytes(std::string bytes) {
  TextReader reader;
  reader.inMemory_ = true;
  reader.memory_ = std::move(bytes);
  return reader;
}

TextReader::TextReader(TextReader&& other) noexcept {
  *this = std::move(other);
}

TextReader& TextReader::operator=(TextReader&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = std::exchange(other.fd_, -1);
    inMemory_ = std::exchange(other.inMemory_, false);
    memory_ = std::move(other.memory_);
    memoryPosition_ = other.memoryPosition_;
    buffer_ = other.buffer_;
    position_ = other.position_;
    filled_ = other.filled_;
    atEnd_ = other.atEnd_;
    other.close();
  }
  return *this;
}

TextReader::~TextReader() {
  close();
}

void TextReader::close() {
  if (fd_ >= 0)
    ::close(fd_);
  fd_ = -1;
  inMemory_ = false;
  memory_.clear();
  memoryPosition_ = 0;
  position_ = filled_ = 0;
  atEnd_ = true;
}

// Refills the buffer from the file or from memory; false at the end. A read
// error leaves the reader as it was, so that the next read tries again.
bool TextReader::fill() {
  if (atEnd_)
    return false;
  std::size_t count = 0;
  if (inMemory_) {
    count = std::min(kBufferSize, memory_.size() - memoryPosition_);
    std::copy_n(memory_.begin() + static_cast<std::ptrdiff_t>(memoryPosition_), count,
                buffer_.begin());
    memoryPosition_ += count;
  } else if (fd_ >= 0) {
    ssize_t got;
    do {
      got = ::read(fd_, buffer_.data(), kBufferSize);
    } while (got < 0 && errno == EINTR);
    if (got < 0)
      throw Failure(failureTextOf(errno));
    count = static_cast<std::size_t>(got);
  }
  position_ = 0;
  filled_ = count;
  if (filled_ == 0)
    atEnd_ = true;
  return filled_ > 0;
}

int TextReader::peek() {
  if (position_ >= filled_ && !fill())
    return kEnd;
  return buffer_[position_];
}

int TextReader::next() {
  const int byte = peek();
  if (byte != kEnd)
    ++position_;
  return byte;
}

}  // namespace tarnwick
