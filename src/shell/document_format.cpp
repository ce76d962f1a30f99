#include "shell/document_format.h"

#include <array>
#include <string_view>

#include "base/failure.h"

namespace tarnwick {
namespace {

constexpr int kCarriageReturn = 13;
constexpr int kLineFeed = 10;
constexpr int kDroppedByte = 0;
constexpr int kEndOfDocument = 26;  // Ctrl-Z

// A line that grows past this reserves the rest of the chunk's budget at once,
// so that a long line is never copied while it grows and a line cut off by
// the budget takes no more memory than the budget.
constexpr std::size_t kReserveBudgetFrom = std::size_t{64} << 10;

void skipDroppedBytes(TextReader& reader) {
  reader.skipZeroBytes();
}

void keepByte(std::string& line, int byte, std::size_t budget) {
  if (line.size() >= budget)
    throw Failure(failure_text::kOutOfMemory);
  if (line.size() == line.capacity() && line.size() >= kReserveBudgetFrom)
    line.reserve(budget);
  line.push_back(static_cast<char>(byte));
}

// keepByte for each of the bytes.
void keepBytes(std::string& line, std::string_view bytes, std::size_t budget) {
  if (bytes.size() > budget - line.size())
    throw Failure(failure_text::kOutOfMemory);
  const std::size_t size = line.size() + bytes.size();
  if (size > line.capacity() && size > kReserveBudgetFrom)
    line.reserve(budget);
  line.append(bytes);
}

// The bytes that a line's rules act on; every other byte is kept as it is.
constexpr std::array<bool, 256> kActedOn = [] {
  std::array<bool, 256> acted{};
  for (const int byte : {kCarriageReturn, kLineFeed, kDroppedByte, kEndOfDocument})
    acted[static_cast<std::size_t>(byte)] = true;
  return acted;
}();

// The bytes buffered from the next one on up to the first that a rule acts
// on.
std::string_view plainBytes(TextReader& reader) {
  const std::string_view bytes = reader.buffered();
  std::size_t count = 0;
  while (count < bytes.size() && !kActedOn[static_cast<unsigned char>(bytes[count])])
    ++count;
  return bytes.substr(0, count);
}

// Gives a long line's unused reserve back when it is most of the allocation.
void trimReserve(std::string& line) {
  if (line.capacity() > kReserveBudgetFrom && line.capacity() / 2 > line.size()) {
    line.shrink_to_fit();
  }
}

}  // namespace

bool atDocumentEnd(TextReader& reader) {
  skipDroppedBytes(reader);
  const int next = reader.peek();
  return next == TextReader::kEnd || next == kEndOfDocument;
}

std::string readDocumentLine(TextReader& reader, std::size_t& budget) {
  std::string line;
  bool afterLineFeed = false;  // the last byte kept is a line feed of the line
  for (;;) {
    // Runs of bytes no rule acts on are taken whole.
    if (const std::string_view plain = plainBytes(reader); !plain.empty()) {
      keepBytes(line, plain, budget);
      reader.skip(plain.size());
      afterLineFeed = false;
      continue;
    }
    const int byte = reader.peek();
    if (byte == TextReader::kEnd || byte == kEndOfDocument)
      break;
    if (byte == kDroppedByte) {
      skipDroppedBytes(reader);
      continue;
    }
    reader.next();
    if (byte == kCarriageReturn && !afterLineFeed) {
      skipDroppedBytes(reader);
      if (reader.peek() == kLineFeed)
        reader.next();
      break;
    }
    keepByte(line, byte, budget);
    afterLineFeed = byte == kLineFeed;
  }
  budget -= line.size();
  trimReserve(line);
  return line;
}

}  // namespace tarnwick
