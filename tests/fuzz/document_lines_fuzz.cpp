// Fuzzes the document line reader on arbitrary bytes, chunk by chunk as the
// viewer loads a document: at most 200 lines a chunk, the 201st left unread
// for the next one, each chunk with its own text budget. The lines must be the
// document exactly as its line ends cut it: no NUL, no Ctrl-Z, a carriage
// return inside a line only right after a line feed of it, and the lines with
// their line ends put back giving the document up to its Ctrl-Z. A second pass
// with a small budget must fail with "Out of memory" exactly when a chunk's
// lines hold more text than the budget.
#include "fuzz_target.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/failure.h"
#include "dos/text_reader.h"
#include "shell/document_format.h"

namespace {

using namespace tarnwick;

constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;
constexpr char kEndOfDocument = 26;

void require(bool condition) {
  if (!condition)
    std::abort();
}

using Chunk = std::vector<std::string>;

struct Reading {
  std::vector<Chunk> chunks;
  bool outOfMemory = false;
};

// Loads chunks the way the viewer does until the document's end or a failure,
// each line read into the slot its place in the chunk has, which keeps the
// memory of the chunks before.
Reading readChunks(std::string bytes, std::size_t budgetPerChunk) {
  TextReader reader = TextReader::fromBytes(std::move(bytes));
  Reading reading;
  std::vector<std::string> slots(kChunkLines);
  for (bool more = true; more;) {
    Chunk& chunk = reading.chunks.emplace_back();
    std::size_t budget = budgetPerChunk;
    try {
      for (;;) {
        if (atDocumentEnd(reader)) {
          more = false;
          break;
        }
        if (static_cast<int>(chunk.size()) + 1 == kCutChunk)
          break;
        const std::size_t before = budget;
        std::string& slot = slots[chunk.size()];
        readDocumentLine(reader, budget, slot);
        chunk.push_back(slot);
        require(before - budget == chunk.back().size());
      }
    } catch (const Failure& failure) {
      require(failure.message() == failure_text::kOutOfMemory);
      require(slots[chunk.size()].empty());
      reading.outOfMemory = true;
      return reading;
    }
    require(chunk.size() <= static_cast<std::size_t>(kChunkLines));
    require(!more || chunk.size() == static_cast<std::size_t>(kChunkLines));
  }
  return reading;
}

// The document as the reader sees it: NUL bytes dropped, nothing from the
// first Ctrl-Z on.
std::string visibleText(std::string_view bytes) {
  std::string text;
  for (const char c : bytes) {
    if (c == kEndOfDocument)
      break;
    if (c != '\0')
      text += c;
  }
  return text;
}

void checkLineBytes(const std::string& line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    require(line[i] != '\0' && line[i] != kEndOfDocument);
    if (line[i] == kCarriageReturn)
      require(i > 0 && line[i - 1] == kLineFeed);
  }
}

// Walks the visible text line by line: each line stands there as it is, and
// is followed by the end of the text or by the carriage return that ended it
// (with the line feed right after it, which belongs to no line). A line that
// ends in a line feed could not have been ended by a carriage return.
void checkLinesRebuildText(const std::vector<Chunk>& chunks, std::string_view text) {
  std::size_t at = 0;
  bool first = true;
  for (const Chunk& chunk : chunks) {
    for (const std::string& line : chunk) {
      require(first || at < text.size());
      first = false;
      checkLineBytes(line);
      require(text.substr(at, line.size()) == line);
      at += line.size();
      if (at == text.size())
        continue;
      require(text[at] == kCarriageReturn);
      require(line.empty() || line.back() != kLineFeed);
      ++at;
      if (at < text.size() && text[at] == kLineFeed)
        ++at;
    }
  }
  require(at == text.size());
}

std::size_t largestChunkText(const std::vector<Chunk>& chunks) {
  std::size_t largest = 0;
  for (const Chunk& chunk : chunks) {
    std::size_t size = 0;
    for (const std::string& line : chunk)
      size += line.size();
    largest = std::max(largest, size);
  }
  return largest;
}

// The lines a tight budget let through are the same lines.
void checkSameLinesSoFar(const std::vector<Chunk>& tight, const std::vector<Chunk>& whole) {
  require(tight.size() <= whole.size());
  for (std::size_t i = 0; i < tight.size(); ++i) {
    require(tight[i].size() <= whole[i].size());
    require(std::equal(tight[i].begin(), tight[i].end(), whole[i].begin()));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  const Reading whole = readChunks(bytes, kMaxChunkBytes);
  require(!whole.outOfMemory);
  checkLinesRebuildText(whole.chunks, visibleText(bytes));

  // The first byte sets a budget small enough for these inputs to exceed.
  const std::size_t smallBudget = size == 0 ? 0 : data[0];
  const Reading tight = readChunks(bytes, smallBudget);
  require(tight.outOfMemory == (largestChunkText(whole.chunks) > smallBudget));
  checkSameLinesSoFar(tight.chunks, whole.chunks);
  return 0;
}
