// Text files: opening through DOS names, the registry of open files, the
// buffered reader and the failure texts of host errors.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

#include "base/failure.h"
#include "dos/dos.h"
#include "dos/host_errors.h"
#include "dos/text_reader.h"
#include "temp_disk.h"

namespace tarnwick {
namespace {

using testing::failureOf;
using testing::TempDisk;

// The result of next() is compared with kEnd while it is still an int. Narrowing it to char first
// could make a byte value look like the end and cut the text short.
std::string readAll(TextReader& reader) {
  std::string bytes;
  for (int byte = reader.next(); byte != TextReader::kEnd; byte = reader.next()) {
    bytes += static_cast<char>(byte);
  }
  return bytes;
}

// Bytes of every value, longer than two buffers and not a multiple of one.
std::string everyByteValue(std::size_t size) {
  // Since 7 is odd, the steps of i * 7 pass through all 256 values before they repeat. Neighbours
  // differ, so a byte lost or read twice at a buffer's edge shifts the rest and shows up in the
  // comparison.
  std::string bytes;
  for (std::size_t i = 0; i < size; ++i)
    bytes += static_cast<char>(i * 7 % 256);
  return bytes;
}

// The iterator's own open directory is among the entries it counts, so the number is too high by
// the same amount at each call. Only the difference between two calls means anything.
int openDescriptorCount() {
  return static_cast<int>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                        std::filesystem::directory_iterator()));
}

TEST(TextFiles, ReadAcrossTheBufferBoundary) {
  TempDisk disk;
  // Two full buffers and 301 bytes more make the reader refill twice and then end on a part-filled
  // buffer.
  const std::string content = everyByteValue(2 * TextReader::kBufferSize + 301);
  disk.file("BIG.TXT", content);
  const auto dos = disk.dos();
  TextReader& reader = dos->reader(dos->openText("big.txt"));
  EXPECT_EQ(reader.peek(), static_cast<unsigned char>(content[0]));
  // A second peek gives the same byte, and readAll below still begins with it, so peek takes
  // nothing away.
  EXPECT_EQ(reader.peek(), static_cast<unsigned char>(content[0]));
  EXPECT_EQ(readAll(reader), content);
  // The end lasts: asking again gives kEnd once more, from next as well as from peek.
  EXPECT_EQ(reader.next(), TextReader::kEnd);
  EXPECT_EQ(reader.peek(), TextReader::kEnd);
}

TEST(TextFiles, ReadFromMemoryAcrossTheBufferBoundary) {
  // The sizes are the edge cases: no bytes at all, an end that falls exactly on the buffer's edge,
  // and an end inside a later buffer.
  for (const std::size_t size : {std::size_t{0}, TextReader::kBufferSize, std::size_t{1300}}) {
    const std::string content = everyByteValue(size);
    TextReader reader = TextReader::fromBytes(content);
    EXPECT_EQ(readAll(reader), content) << size;
    EXPECT_EQ(reader.next(), TextReader::kEnd);
  }
}

TEST(TextFiles, AMovedReaderGoesOnWhereItWas) {
  TextReader first = TextReader::fromBytes(everyByteValue(600));
  // After 513 bytes the next one has index 513, and 513 * 7 = 3591 = 14 * 256 + 7, so the new
  // reader must give 7. A reader that began again from the start would give 0.
  for (int i = 0; i < 513; ++i)
    first.next();
  TextReader second = std::move(first);
  // The test relies on a moved-from reader reporting itself closed; the open file now belongs to
  // the second reader alone.
  EXPECT_FALSE(first.isOpen());
  EXPECT_EQ(second.next(), 513 * 7 % 256);
}

TEST(TextFiles, AReadErrorFailsWithItsText) {
  TempDisk disk;
  disk.directory("DIR");
  // The host lets a directory be opened for reading and refuses only the read itself. Going past
  // openText, which turns directories away, is what brings the error into the reader.
  TextReader reader(::open(disk.path("DIR").c_str(), O_RDONLY | O_CLOEXEC));
  EXPECT_EQ(failureOf([&] { reader.next(); }), failure_text::kAccessError);
  // The failure comes again at the next call and is not taken for the end of the file.
  EXPECT_EQ(failureOf([&] { reader.peek(); }), failure_text::kAccessError);
}

TEST(TextFiles, OneRegistryOfOpenFiles) {
  TempDisk disk;
  disk.file("ONE.TXT", "one");
  disk.file("TWO.TXT", "two");
  const auto dos = disk.dos();
  // Counted once Dos exists, so that whatever it holds open for itself drops out of the
  // differences below.
  const int descriptorsBefore = openDescriptorCount();

  const FileHandle one = dos->openText("ONE.TXT");
  const FileHandle two = dos->openText("TWO.TXT");
  EXPECT_NE(one, two);
  EXPECT_EQ(dos->openFileCount(), 2);
  // Reading in the reverse order of opening shows that each handle leads to its own file and
  // position.
  EXPECT_EQ(readAll(dos->reader(two)), "two");
  EXPECT_EQ(readAll(dos->reader(one)), "one");

  dos->close(one);
  EXPECT_EQ(dos->openFileCount(), 1);
  // The host's descriptor goes at close, not only the registry's entry; the one left over belongs
  // to the second file.
  EXPECT_EQ(openDescriptorCount(), descriptorsBefore + 1);
  dos->close(one);  // closing twice does nothing
  EXPECT_EQ(dos->openFileCount(), 1);

  // The handle is dropped on purpose: closeAll has to find the open files in the registry without
  // help from the caller.
  dos->openText("ONE.TXT");
  dos->closeAll();
  EXPECT_EQ(dos->openFileCount(), 0);
  EXPECT_EQ(openDescriptorCount(), descriptorsBefore);
  // A handle from before closeAll is no longer in the registry, and asking for its reader throws
  // instead of giving a closed one.
  EXPECT_THROW(dos->reader(two), std::out_of_range);
}

TEST(TextFiles, OpeningFails) {
  TempDisk disk;
  disk.directory("DOCS");
  disk.fifo("PIPE");
  disk.socket("SOCK");
  disk.link("DANGLING", "nowhere");
  const auto dos = disk.dos();
  const int descriptorsBefore = openDescriptorCount();
  // A missing last part is "file not found", a missing directory before it "path not found". A
  // link to nowhere counts as a missing file. Opening a socket gives ENXIO on the host, which the
  // table in HostErrors turns into "device unavailable", the same text as for a drive that is not
  // there.
  const std::vector<std::pair<std::string, std::string_view>> cases = {
      {"MISSING.TXT", failure_text::kFileNotFound},
      {"DANGLING", failure_text::kFileNotFound},
      {"\\NODIR\\X.TXT", failure_text::kPathNotFound},
      {"DOCS", failure_text::kAccessError},
      {"PIPE", failure_text::kAccessError},  // refused, never waited on
      {"SOCK", failure_text::kDeviceUnavailable},
      {"A:X.TXT", failure_text::kDeviceUnavailable},
      {"X?.TXT", failure_text::kBadFileName},
      {"C:", failure_text::kBadFileName},
  };
  for (const auto& [dosName, failure] : cases) {
    const auto& name = dosName;  // clang 14 captures no structured binding
    EXPECT_EQ(failureOf([&] { dos->openText(name); }), failure) << dosName;
  }
  // A refused open leaves neither an entry in the registry nor a descriptor behind, even where the
  // host had opened something before the refusal.
  EXPECT_EQ(dos->openFileCount(), 0);
  EXPECT_EQ(openDescriptorCount(), descriptorsBefore);
}

TEST(TextFiles, AFileWithoutReadRightsIsAnAccessError) {
  if (::geteuid() == 0)
    GTEST_SKIP() << "the superuser reads every file";
  TempDisk disk;
  disk.file("SECRET.TXT", "x");
  disk.mode("SECRET.TXT", std::filesystem::perms::none);
  EXPECT_EQ(failureOf([&] { disk.dos()->openText("SECRET.TXT"); }), failure_text::kAccessError);
}

TEST(HostErrors, FailureTexts) {
  // Several host errors share one DOS text. Other tests here lean on some rows: EISDIR is the read
  // error of a directory, ENXIO the socket, and EMFILE the process without free handles.
  const std::vector<std::pair<int, std::string_view>> cases = {
      {ENOENT, failure_text::kFileNotFound},     {ENOTDIR, failure_text::kPathNotFound},
      {EACCES, failure_text::kAccessError},      {EPERM, failure_text::kAccessError},
      {EISDIR, failure_text::kAccessError},      {EMFILE, failure_text::kTooManyFiles},
      {ENFILE, failure_text::kTooManyFiles},     {ENAMETOOLONG, failure_text::kBadFileName},
      {ENXIO, failure_text::kDeviceUnavailable}, {ENODEV, failure_text::kDeviceUnavailable},
      {EIO, failure_text::kDeviceIoError},       {ENOMEDIUM, failure_text::kDiskNotReady},
      {EOVERFLOW, failure_text::kDeviceIoError},
  };
  for (const auto& [error, text] : cases) {
    EXPECT_EQ(failureTextOf(error), text) << error;
  }
}

}  // namespace
}  // namespace tarnwick
