/*
 * Makes the files a run works on and throws when one can't be made. writeDocument() and
 * shownLineNumber() both take their text from lineBlock(), so a change to its lines reaches both
 * alike. Nothing is kept between calls but the count of the block's lines.
 */
#include "scratch_disk.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>

namespace tarnwick::bench {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kWriteBlock = 1024 * 1024;

// Whole numbered lines, at least one write block long.
std::string lineBlock() {
  std::string block;
  // The size is tested before a line is added, so the last line is whole and runs past 1 MiB:
  // 29436 lines make 1048590 bytes, and no line is split where the block repeats.
  for (int line = 1; block.size() < kWriteBlock; ++line)
    block += "Line " + std::to_string(line) + " of a generated document\r\n";
  return block;
}

}  // namespace

std::runtime_error systemError(const std::string& what) {
  return std::runtime_error(what + ": " + std::strerror(errno));
}

std::uint64_t shownLineNumber(std::uint64_t line) {
  // Counted at the first call and kept, since each count builds the whole block.
  static const std::uint64_t linesInBlock = [] {
    const std::string block = lineBlock();
    return static_cast<std::uint64_t>(std::count(block.begin(), block.end(), '\n'));
  }();
  return (line - 1) % linesInBlock + 1;
}

fs::path makeMenuDisk(const fs::path& where, int entries) {
  fs::create_directories(where);
  std::ofstream menu(where / "MENUFILE.TXT", std::ios::binary);
  menu << entries << "\r\n";
  for (int entry = 1; entry <= entries; ++entry)
    menu << "Entry " << entry << ",PROGRAM" << entry << ".EXE\r\n";
  if (!menu)
    throw std::runtime_error("cannot write " + (where / "MENUFILE.TXT").string());
  return where;
}

void writeDocument(const fs::path& file, std::uint64_t bytes) {
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0)
    throw systemError("open " + file.string());
  const std::string block = lineBlock();
  for (std::uint64_t written = 0; written < bytes;) {
    // The document repeats the block; a short write goes on where it stopped.
    const std::size_t offset = static_cast<std::size_t>(written % block.size());
    // The last write is cut to the bytes left, so the document may end inside a line.
    const std::size_t wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(block.size() - offset, bytes - written));
    const ssize_t done = write(fd, block.data() + offset, wanted);
    if (done < 0 && errno == EINTR)
      continue;
    if (done <= 0) {
      close(fd);
      throw systemError("write " + file.string());
    }
    written += static_cast<std::uint64_t>(done);
  }
  const bool synced = fsync(fd) == 0;
  close(fd);
  if (!synced)
    throw systemError("fsync " + file.string());
}

void writeZeroRun(const fs::path& file, std::string_view before, std::uint64_t zeros) {
  {
    // The inner scope closes the stream, and so writes out its buffer, before the file is
    // lengthened.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(before.data(), static_cast<std::streamsize>(before.size()));
    if (!out)
      throw std::runtime_error("cannot write " + file.string());
  }
  if (truncate(file.c_str(), static_cast<off_t>(before.size() + zeros)) != 0)
    throw systemError("truncate " + file.string());
}

}  // namespace tarnwick::bench
