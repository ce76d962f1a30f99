// The text reader and the directory listing note their work: the long-work
// check is called as they go, and a reader is left sound when it throws.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "base/long_work.h"
#include "dos/dos.h"
#include "dos/text_reader.h"
#include "temp_disk.h"

namespace tarnwick {
namespace {

using namespace std::chrono_literals;
using testing::TempDisk;

// A type of its own, not derived from std::exception, so a handler for ordinary failures does not
// catch it by accident.
struct Stop {};

std::string letters(std::size_t count) {
  std::string bytes;
  for (std::size_t i = 0; i < count; ++i)
    bytes += static_cast<char>('a' + i % 26);
  return bytes;
}

TEST(LongWork, IsCheckedAsAReaderGoesThroughItsBytes) {
  int checks = 0;
  // With an interval of 0ns no time has to pass between two calls of the check, so the count
  // depends on the bytes read and not on the machine's speed.
  const ScopedLongWorkCheck counting([&] { ++checks; }, 0ns);
  TextReader reader = TextReader::fromBytes(letters(64 * kLongWorkUnitsPerLook));
  while (reader.next() != TextReader::kEnd) {
  }
  // 64 looks' worth of bytes should give about 64 checks; the bound of 60 leaves room at the ends.
  EXPECT_GE(checks, 60);

  checks = 0;
  // Skipping zeros goes by blocks and not through next(), so it has to note its work separately:
  // 16 blocks, at least 15 checks.
  TextReader zeros = TextReader::fromBytes(std::string(16 * TextReader::kSkipBlockSize, '\0'));
  zeros.skipZeroBytes();
  EXPECT_GE(checks, 15);
}

TEST(LongWork, AThrowingCheckLeavesTheReaderWhereItWas) {
  const std::string content = letters(20 * kLongWorkUnitsPerLook + 17);
  int checks = 0;
  const ScopedLongWorkCheck throwing(
      [&] {
        // Calls 1, 3, 5 and so on throw and the even ones pass, so a repeated next() can get on.
        if (++checks % 2 == 1)
          throw Stop{};
      },
      0ns);
  TextReader reader = TextReader::fromBytes(content);
  std::string read;
  int stops = 0;
  for (;;) {
    try {
      const int byte = reader.next();
      if (byte == TextReader::kEnd)
        break;
      // Reached only when next() returned, so a byte lost or given twice by a throwing call would
      // make the text differ from the content.
      read += static_cast<char>(byte);
    } catch (const Stop&) {
      ++stops;
    }
  }
  EXPECT_GT(stops, 5);
  EXPECT_EQ(read, content);
}

TEST(LongWork, IsCheckedWhileADirectoryIsListed) {
  TempDisk disk;
  for (int i = 0; i < 64; ++i)
    disk.file("FILE" + std::to_string(i) + ".TXT");
  const auto dos = disk.dos();
  const ScopedLongWorkCheck throwing([] { throw Stop{}; }, 0ns);
  EXPECT_THROW(dos->listDirectory('C'), Stop);
}

}  // namespace
}  // namespace tarnwick
