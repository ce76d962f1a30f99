// TextReader: sequential reading of one open file, byte by byte, through a
// 512-byte buffer. It can also read bytes held in memory, so that the readers
// of the menu file and of documents are tested without files.
#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace tarnwick {

class TextReader {
 public:
  static constexpr std::size_t kBufferSize = 512;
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
  int next();
  // The next byte without moving past it, or kEnd.
  int peek();

  void close();
  bool isOpen() const { return fd_ >= 0 || inMemory_; }

 private:
  TextReader() = default;
  bool fill();

  int fd_ = -1;
  bool inMemory_ = false;
  std::string memory_;
  std::size_t memoryPosition_ = 0;
  std::array<unsigned char, kBufferSize> buffer_{};
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
  bool atEnd_ = false;
};

}  // namespace tarnwick
