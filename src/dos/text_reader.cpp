// TextReader: a file descriptor or bytes in memory, read through one buffer.
#include "dos/text_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

#include "base/failure.h"
#include "base/long_work.h"
#include "dos/host_errors.h"

namespace tarnwick {
namespace {

// Zeros to compare whole pages of a run against: the C library's comparison
// runs at memory speed whatever the program's own code is optimised for.
constexpr std::size_t kZeroPage = 4096;
constexpr unsigned char kZeros[kZeroPage] = {};

// The first byte in [from, to) that is not zero, or to: whole pages are
// compared with zeros at once before the page that holds it is searched.
const unsigned char* firstNonZero(const unsigned char* from, const unsigned char* to) {
  while (static_cast<std::size_t>(to - from) >= kZeroPage &&
         std::memcmp(from, kZeros, kZeroPage) == 0)
    from += kZeroPage;
  while (from < to && *from == 0)
    ++from;
  return from;
}

bool holds(const unsigned char* from, std::size_t count, unsigned char byte) {
  return count > 0 && std::memchr(from, byte, count) != nullptr;
}

}  // namespace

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
    small_ = other.small_;
    block_ = std::move(other.block_);
    inBlock_ = other.inBlock_;
    position_ = other.position_;
    filled_ = other.filled_;
    atEnd_ = other.atEnd_;
    lineEndsSeen_ = other.lineEndsSeen_;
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
  block_.reset();
  inBlock_ = false;
  position_ = filled_ = 0;
  atEnd_ = true;
}

// Replaces the buffer by up to wanted bytes from the file or from memory;
// false at the end. The long-work check runs first, so that when it throws
// the reader stays as it was. A read error also leaves the reader as it was,
// so that the next read tries again.
bool TextReader::fill(std::size_t wanted) {
  if (atEnd_)
    return false;
  noteLongWork(filled_);
  inBlock_ = wanted > kBufferSize;
  if (inBlock_ && !block_)
    block_ = std::make_unique_for_overwrite<unsigned char[]>(kSkipBlockSize);
  std::size_t count = 0;
  if (inMemory_) {
    count = std::min(wanted, memory_.size() - memoryPosition_);
    std::copy_n(memory_.begin() + static_cast<std::ptrdiff_t>(memoryPosition_), count, buffer());
    memoryPosition_ += count;
  } else if (fd_ >= 0) {
    ssize_t got;
    do {
      got = ::read(fd_, buffer(), wanted);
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

// The ordinary refill of kBufferSize bytes, every one of them noted.
bool TextReader::refill() {
  if (!fill(kBufferSize))
    return false;
  noteLineEndsFrom(0);
  return true;
}

void TextReader::noteLineEndsFrom(std::size_t from) {
  const unsigned char* start = buffer() + from;
  const std::size_t count = filled_ - from;
  if (!lineEndsSeen_.carriageReturn)
    lineEndsSeen_.carriageReturn = holds(start, count, '\r');
  if (!lineEndsSeen_.lineFeed)
    lineEndsSeen_.lineFeed = holds(start, count, '\n');
}

std::string_view TextReader::bufferedAfterRefill() {
  if (!refill())
    return {};
  return {reinterpret_cast<const char*>(buffer()), filled_};
}

int TextReader::peekAfterRefill() {
  if (!refill())
    return kEnd;
  return buffer()[position_];
}

void TextReader::passZeroBytes() {
  const unsigned char* start = buffer();
  position_ = static_cast<std::size_t>(firstNonZero(start + position_, start + filled_) - start);
}

// The larger blocks are read only once a whole ordinary buffer has been
// zeros, so that a file without long runs keeps its small buffer. A block
// filled here is noted from its first byte that is not zero: the zeros before
// it hold no line end.
void TextReader::passZeroRun() {
  passZeroBytes();
  if (position_ < filled_ || !refill())
    return;
  passZeroBytes();
  while (position_ >= filled_ && fill(kSkipBlockSize)) {
    passZeroBytes();
    noteLineEndsFrom(position_);
  }
}

void TextReader::readOnForLineEnds() {
  position_ = filled_;
  while (!lineEndsSeen_.carriageReturn && fill(kSkipBlockSize))
    noteLineEndsFrom(0);
  position_ = filled_;
}

}  // namespace tarnwick
