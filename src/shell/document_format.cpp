#include "shell/document_format.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
  if (size > kReserveBudgetFrom && size > line.capacity())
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

// Every byte a rule acts on is a control code (below 32), and text holds few
// of them, so plain bytes are passed over many at a time: sixteen in one
// vector compare where the processor has one, else eight in one word.
constexpr unsigned kFirstPrintable = 32;
static_assert(kCarriageReturn < kFirstPrintable && kLineFeed < kFirstPrintable &&
              kDroppedByte < kFirstPrintable && kEndOfDocument < kFirstPrintable);
constexpr std::size_t kWordBytes = sizeof(std::uint64_t);
constexpr std::uint64_t kEachByte = 0x0101010101010101;

// Eight bytes as one word, the first of them in its lowest byte.
std::uint64_t wordAt(const char* bytes) {
  std::uint64_t word = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&word, bytes, kWordBytes);
  } else {
    for (std::size_t i = kWordBytes; i-- > 0;)
      word = word << 8 | static_cast<unsigned char>(bytes[i]);
  }
  return word;
}

// The high bit of each byte of word below kFirstPrintable, with no false
// mark below the lowest such byte (a borrow runs only upwards); 0 when there
// is none.
std::uint64_t controlCodeMarks(std::uint64_t word) {
  return (word - kEachByte * kFirstPrintable) & ~word & (kEachByte << 7);
}

// The first control code in [at, end), or end. The words and single bytes
// also take the last bytes of every buffer, so their steps run (and are
// tested) on every processor.
[[gnu::always_inline]] inline const char* firstControlCode(const char* at, const char* end) {
#if defined(__SSE2__)
  constexpr std::size_t kVectorBytes = sizeof(__m128i);
  const __m128i lastControlCode = _mm_set1_epi8(static_cast<char>(kFirstPrintable - 1));
  for (; static_cast<std::size_t>(end - at) >= kVectorBytes; at += kVectorBytes) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    // A byte is a control code where the smaller of it and 31 is itself.
    const __m128i controls = _mm_cmpeq_epi8(_mm_min_epu8(bytes, lastControlCode), bytes);
    if (const int marks = _mm_movemask_epi8(controls); marks != 0)
      return at + std::countr_zero(static_cast<unsigned>(marks));
  }
#endif
  for (; static_cast<std::size_t>(end - at) >= kWordBytes; at += kWordBytes) {
    if (const std::uint64_t marks = controlCodeMarks(wordAt(at)); marks != 0)
      return at + std::countr_zero(marks) / 8;
  }
  while (at < end && static_cast<unsigned char>(*at) >= kFirstPrintable)
    ++at;
  return at;
}

// How many bytes from the start of bytes no rule acts on.
std::size_t plainLength(std::string_view bytes) {
  const char* const end = bytes.data() + bytes.size();
  const char* at = firstControlCode(bytes.data(), end);
  while (at < end && !kActedOn[static_cast<unsigned char>(*at)])
    at = firstControlCode(at + 1, end);
  return static_cast<std::size_t>(at - bytes.data());
}

// Gives a long line's unused reserve back when it is most of the allocation.
[[gnu::always_inline]] inline void trimReserve(std::string& line) {
  if (line.capacity() > kReserveBudgetFrom && line.capacity() / 2 > line.size()) {
    line.shrink_to_fit();
  }
}

}  // namespace

bool atDocumentEnd(TextReader& reader) {
  // The usual case, a byte other than NUL next in the buffer, without a call.
  if (const std::string_view bytes = reader.buffered(); !bytes.empty() && bytes[0] != kDroppedByte)
    return bytes[0] == kEndOfDocument;
  skipDroppedBytes(reader);
  const int next = reader.peek();
  return next == TextReader::kEnd || next == kEndOfDocument;
}

namespace {

// How many bytes a carriage return at bytes[at] ends its line with: itself
// and a line feed right after it. 0 when the byte after it is not buffered or
// is a NUL, which the byte-by-byte rules pass over first.
std::size_t lineEndLength(std::string_view bytes, std::size_t at) {
  if (bytes.size() - at < 2 || bytes[at] != kCarriageReturn || bytes[at + 1] == kDroppedByte)
    return 0;
  return bytes[at + 1] == kLineFeed ? 2 : 1;
}

// The common line, read at once over whatever line held: its bytes, of which
// no rule acts on any, and the carriage return and line feed that end it, all
// buffered. True when the line was one and is read (as readLineInto reads it
// into an emptied line); false, with nothing read and line untouched, for
// every other line.
[[gnu::always_inline]] inline bool readBufferedLine(TextReader& reader, std::size_t& budget,
                                                    std::string& line) {
  const std::string_view bytes = reader.buffered();
  const char* const start = bytes.data();
  const char* const end = start + bytes.size();
  const char* const stop = firstControlCode(start, end);
  const auto size = static_cast<std::size_t>(stop - start);
  if (end - stop < 2 || stop[0] != kCarriageReturn || stop[1] != kLineFeed || size > budget ||
      size > kReserveBudgetFrom)
    return false;
  // A slot of the length it held already (a line of the same length in the
  // last chunk) is not resized, and the bytes are copied by the C library's
  // move: a copy of a size the compiler cannot see, as a string's own append
  // makes, may become a byte-by-byte string move.
  if (line.size() != size)
    line.resize(size);
  std::memmove(line.data(), start, size);
  reader.skip(size + 2);
  budget -= size;
  trimReserve(line);
  return true;
}

// readDocumentLine into line, which was emptied.
void readLineInto(TextReader& reader, std::size_t& budget, std::string& line) {
  bool afterLineFeed = false;  // the last byte kept is a line feed of the line
  for (;;) {
    // Runs of bytes no rule acts on are taken whole, and the line end after
    // them when it is buffered whole.
    const std::string_view bytes = reader.buffered();
    const std::size_t plain = plainLength(bytes);
    if (plain > 0) {
      keepBytes(line, std::string_view(bytes.data(), plain), budget);
      afterLineFeed = false;
    }
    if (const std::size_t end = lineEndLength(bytes, plain); end > 0 && !afterLineFeed) {
      reader.skip(plain + end);
      break;
    }
    reader.skip(plain);
    if (plain > 0 && plain == bytes.size())
      continue;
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
}

}  // namespace

void readDocumentLine(TextReader& reader, std::size_t& budget, std::string& line) {
  try {
    if (!readBufferedLine(reader, budget, line)) {
      line.clear();
      readLineInto(reader, budget, line);
    }
  } catch (...) {
    std::string().swap(line);
    throw;
  }
}

std::string readDocumentLine(TextReader& reader, std::size_t& budget) {
  std::string line;
  readDocumentLine(reader, budget, line);
  return line;
}

}  // namespace tarnwick
