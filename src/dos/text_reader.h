// TextReader: sequential reading of one open file, byte by byte, through a
// 512-byte buffer. Runs of zero bytes can be passed over at memory speed, in
// larger blocks. It notes which line-end bytes it has read, so that a caller
// can tell how the file's lines end without reading it again. It can also
// read bytes held in memory, so that the readers of the menu file and of
// documents are tested without files.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace tarnwick {

// The line-end bytes met in what was read so far.
struct LineEndsSeen {
  bool carriageReturn = false;
  bool lineFeed = false;
};

class TextReader {
 public:
  static constexpr std::size_t kBufferSize = 512;
  // What one read asks for while zero bytes are passed over: a file of
  // zeros (a sparse one) is read at the speed of the host, not of its calls.
  static constexpr std::size_t kSkipBlockSize = std::size_t{256} << 10;
  static constexpr int kEnd = -1;  // the physical end of the file

  // Takes ownership of an open file descriptor.
  explicit TextReader(int fd);
  static TextReader fromBytes(std::string bytes);

  TextReader(TextReader&& other) noexcept;
  TextReader& operator=(TextReader&& other) noexcept;
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;
  ~TextReader();

  // The next byte (0-255) and moves past it, or kEnd. A read error of the
  // host fails with the mapped failure text.
  int next() {
    const int byte = peek();
    if (byte != kEnd)
      ++position_;
    return byte;
  }
  // The next byte without moving past it, or kEnd.
  int peek() { return position_ < filled_ ? buffer()[position_] : peekAfterRefill(); }
  // Moves past every zero byte from here on, up to the next other byte or
  // the end.
  void skipZeroBytes() {
    if (position_ >= filled_ || buffer()[position_] == 0)
      passZeroRun();
  }
  // The bytes buffered from the next one on, read in when none are; empty at
  // the end. skip moves past count of them, so that a caller can take a run
  // of bytes at once.
  // Inlined where it is called: a document's reader asks for every line.
  [[gnu::always_inline]] std::string_view buffered() {
    if (position_ >= filled_)
      return bufferedAfterRefill();
    return {reinterpret_cast<const char*>(buffer()) + position_, filled_ - position_};
  }
  void skip(std::size_t count) { position_ += count; }

  // The line ends in every byte read from the file so far, taken or not
  // (zero bytes passed over hold none).
  const LineEndsSeen& lineEndsSeen() const { return lineEndsSeen_; }
  // Reads on to the end, keeping nothing but lineEndsSeen, so that it covers
  // the whole file; stops early once a carriage return has been seen.
  void readOnForLineEnds();

  void close();
  bool isOpen() const { return fd_ >= 0 || inMemory_; }

 private:
  TextReader() = default;
  // The byte reads and the zero skipping above are inline for the bytes
  // already buffered; these read in more.
  int peekAfterRefill();
  std::string_view bufferedAfterRefill();
  void passZeroRun();
  bool fill(std::size_t wanted);
  bool refill();
  void noteLineEndsFrom(std::size_t from);
  void passZeroBytes();

  int fd_ = -1;
  bool inMemory_ = false;
  std::string memory_;
  std::size_t memoryPosition_ = 0;
  unsigned char* buffer() { return inBlock_ ? block_.get() : small_.data(); }

  // The buffer is small_, or block_ once zeros are passed over in blocks;
  // block_ is made on the first such block and kept until the file closes.
  std::array<unsigned char, kBufferSize> small_{};
  std::unique_ptr<unsigned char[]> block_;
  bool inBlock_ = false;
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
  bool atEnd_ = false;
  LineEndsSeen lineEndsSeen_;
};

}  // namespace tarnwick
