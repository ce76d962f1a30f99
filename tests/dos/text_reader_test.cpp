// The text reader's passing over zero bytes and what it notes of line ends,
// from a file and from memory alike.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/text_reader.h"
#include "temp_disk.h"

namespace tarnwick {
namespace {

using testing::TempDisk;

constexpr std::size_t kBuffer = TextReader::kBufferSize;
constexpr std::size_t kBlock = TextReader::kSkipBlockSize;

std::string zeros(std::size_t count) {
  return std::string(count, '\0');
}

// Every byte that is not zero, zeros passed over by skipZeroBytes.
std::string readSkippingZeros(TextReader& reader) {
  std::string bytes;
  for (;;) {
    reader.skipZeroBytes();
    const int byte = reader.next();
    if (byte == TextReader::kEnd)
      return bytes;
    bytes += static_cast<char>(byte);
  }
}

std::string withoutZeros(std::string bytes) {
  std::erase(bytes, '\0');
  return bytes;
}

// The same bytes read from a file and from memory.
class BothSources {
 public:
  explicit BothSources(const std::string& bytes) {
    disk_.file("F", bytes);
    readers_.emplace_back(::open(disk_.path("F").c_str(), O_RDONLY | O_CLOEXEC));
    readers_.push_back(TextReader::fromBytes(bytes));
  }
  std::vector<TextReader>& readers() { return readers_; }

 private:
  TempDisk disk_;
  std::vector<TextReader> readers_;
};

struct ZeroRunCase {
  const char* what;
  std::string bytes;
};

TEST(ZeroRuns, ArePassedOverAndNothingElse) {
  const ZeroRunCase cases[] = {
      {"no zeros", "abc"},
      {"only zeros", zeros(3)},
      {"nothing", ""},
      {"zeros first", zeros(5) + "x"},
      {"zeros up to the end of the first buffer", zeros(kBuffer - 1) + "x" + zeros(1) + "y"},
      {"zeros to the buffer's last byte", zeros(kBuffer) + "x"},
      {"zeros into the next buffer", "a" + zeros(kBuffer + 1) + "b"},
      {"a byte at each place of a 64-byte block",
       zeros(63) + "x" + zeros(64) + "y" + zeros(65) + "z" + zeros(7) + "w"},
      {"zeros across a skip block", "a" + zeros(kBlock + kBuffer + 3) + "b"},
      {"zeros to the end, past two blocks", "a" + zeros(2 * kBlock + 1)},
      {"every byte value between runs", std::string("\x01")
                                            .append(zeros(700))
                                            .append("\xff\x1a\r\n")
                                            .append(zeros(9))
                                            .append("\x80")},
  };
  for (const ZeroRunCase& c : cases) {
    SCOPED_TRACE(c.what);
    BothSources sources(c.bytes);
    for (TextReader& reader : sources.readers()) {
      EXPECT_EQ(readSkippingZeros(reader), withoutZeros(c.bytes));
      EXPECT_EQ(reader.peek(), TextReader::kEnd);
    }
  }
}

// Reading on byte by byte after a skip sees the very bytes that follow the
// run, zeros among them, as far as the file goes.
TEST(ZeroRuns, ReadingGoesOnRightAfterTheRun) {
  std::string tail;
  for (std::size_t i = 0; i < 3 * kBuffer; ++i)
    tail += static_cast<char>(i % 3 == 0 ? 0 : 'a' + i % 26);
  const std::string bytes = "ab" + zeros(kBlock - 7) + "c" + tail;
  BothSources sources(bytes);
  for (TextReader& reader : sources.readers()) {
    EXPECT_EQ(reader.next(), 'a');
    EXPECT_EQ(reader.next(), 'b');
    reader.skipZeroBytes();
    std::string rest;
    for (int byte = reader.next(); byte != TextReader::kEnd; byte = reader.next())
      rest += static_cast<char>(byte);
    EXPECT_EQ(rest, "c" + tail);
  }
}

struct LineEndCase {
  const char* what;
  std::string bytes;
  std::size_t taken;  // bytes taken with next() before reading on
  bool carriageReturn;
  bool lineFeed;
};

TEST(LineEndsSeen, CoverTheWholeFileOnceReadOn) {
  const LineEndCase cases[] = {
      {"none", "abc", 3, false, false},
      {"CR LF", "a\r\nb", 1, true, true},
      {"LF alone", "a\nb\n", 4, false, true},
      {"CR alone", "a\rb", 0, true, false},
      {"LF after a zero run", "a" + zeros(kBlock + 9) + "\n", 1, false, true},
      {"LF, then a CR beyond the buffers read", "1\n" + std::string(3 * kBlock, 'x') + "\r", 2,
       true, true},
      {"LF beyond a Ctrl-Z", "\x1a" + std::string(2000, 'x') + "\nz", 0, false, true},
  };
  for (const LineEndCase& c : cases) {
    SCOPED_TRACE(c.what);
    BothSources sources(c.bytes);
    for (TextReader& reader : sources.readers()) {
      for (std::size_t i = 0; i < c.taken; ++i)
        reader.next();
      reader.readOnForLineEnds();
      EXPECT_EQ(reader.lineEndsSeen().carriageReturn, c.carriageReturn);
      EXPECT_EQ(reader.lineEndsSeen().lineFeed, c.lineFeed);
      EXPECT_EQ(reader.next(), TextReader::kEnd);
    }
  }
}

// What was skipped or read so far already counts, before any reading on.
TEST(LineEndsSeen, NoteWhatSkippingAndReadingMet) {
  TextReader reader = TextReader::fromBytes(zeros(kBuffer + 1) + "a\n" + zeros(kBlock) + "b\r");
  reader.skipZeroBytes();
  EXPECT_EQ(reader.next(), 'a');
  EXPECT_TRUE(reader.lineEndsSeen().lineFeed);
  readSkippingZeros(reader);
  EXPECT_TRUE(reader.lineEndsSeen().carriageReturn);
}

}  // namespace
}  // namespace tarnwick
