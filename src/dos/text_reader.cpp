#include "dos/text_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "dos/dos.h"
#include "dos/failure.h"

namespace tarnwick {

TextReader::TextReader(int fd) : fd_(fd) {}

TextReader TextReader::fromBytes(std::string bytes) {
  TextReader reader;
  reader.inMemory_ = true;
  reader.memory_ = std::move(bytes);
  return reader;
}

TextReader::TextReader(TextReader&& other) noexcept { *this = std::move(other); }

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
  }
  return *this;
}

TextReader::~TextReader() { close(); }

void TextReader::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  inMemory_ = false;
  memory_.clear();
  position_ = filled_ = 0;
  atEnd_ = true;
}

// Refills the buffer from the file or from memory; false at the end.
bool TextReader::fill() {
  if (atEnd_) return false;
  position_ = 0;
  filled_ = 0;
  if (inMemory_) {
    const std::size_t count = std::min(kBufferSize, memory_.size() - memoryPosition_);
    for (std::size_t i = 0; i < count; ++i) {
      buffer_[i] = static_cast<unsigned char>(memory_[memoryPosition_ + i]);
    }
    memoryPosition_ += count;
    filled_ = count;
  } else if (fd_ >= 0) {
    ssize_t count;
    do {
      count = ::read(fd_, buffer_.data(), kBufferSize);
    } while (count < 0 && errno == EINTR);
    if (count < 0) throw Failure(failureTextOf(errno));
    filled_ = static_cast<std::size_t>(count);
  }
  if (filled_ == 0) atEnd_ = true;
  return filled_ > 0;
}

int TextReader::peek() {
  if (position_ >= filled_ && !fill()) return kEnd;
  return buffer_[position_];
}

int TextReader::next() {
  const int byte = peek();
  if (byte != kEnd) ++position_;
  return byte;
}

}  // namespace tarnwick
