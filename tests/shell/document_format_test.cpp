// The document file format: how bytes become the lines of a chunk.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "base/failure.h"
#include "shell/document_format.h"
#include "viewer_scenario.h"

namespace tarnwick::testing {
namespace {

using namespace std::string_literals;

std::string zeros(std::size_t count) {
  return std::string(count, '\0');
}

// Every line of a document, read as a chunk reads them.
std::vector<std::string> documentLines(std::string bytes, std::size_t budget = kMaxChunkBytes) {
  TextReader reader = TextReader::fromBytes(std::move(bytes));
  std::vector<std::string> lines;
  while (!atDocumentEnd(reader))
    lines.push_back(readDocumentLine(reader, budget));
  return lines;
}

struct FormatCase {
  const char* what;
  std::string bytes;
  std::vector<std::string> lines;
};

class DocumentFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(DocumentFormat, ReadsTheLines) {
  EXPECT_EQ(documentLines(GetParam().bytes), GetParam().lines) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, DocumentFormat,
    ::testing::Values(
        FormatCase{"empty file", "", {}},
        FormatCase{"CR LF ends a line", "one\r\ntwo\r\n", {"one", "two"}},
        FormatCase{"bare CR ends a line", "one\rtwo\r", {"one", "two"}},
        FormatCase{"no final line end", "one\r\ntwo", {"one", "two"}},
        FormatCase{"two line ends give an empty line", "one\r\n\r\ntwo", {"one", "", "two"}},
        FormatCase{"CR CR LF: empty line, LF consumed", "one\r\r\ntwo", {"one", "", "two"}},
        FormatCase{"LF alone is part of one long line", "one\ntwo\nthree\n", {"one\ntwo\nthree\n"}},
        FormatCase{"LF alone runs to the first CR", "one\ntwo\r\nthree", {"one\ntwo", "three"}},
        FormatCase{"LF CR stays inside the line", "one\n\rtwo\r\n", {"one\n\rtwo"}},
        FormatCase{"LF LF CR stays inside the line", "a\n\n\rb\r", {"a\n\n\rb"}},
        FormatCase{"LF CR CR: the second CR ends it", "a\n\r\rb", {"a\n\r", "b"}},
        FormatCase{"LF first in a line", "\none\r\n", {"\none"}},
        FormatCase{"NUL dropped", "o\0ne\r\n\0two"s, {"one", "two"}},
        FormatCase{"NUL between CR and LF", "one\r\0\ntwo"s, {"one", "two"}},
        FormatCase{"NUL between LF and CR", "a\n\0\rb\r"s, {"a\n\rb"}},
        FormatCase{"trailing NULs are nothing", "one\r\n\0\0"s, {"one"}},
        FormatCase{"only NULs", "\0\0\0"s, {}},
        FormatCase{"NUL runs across buffers, between CR and LF",
                   "one" + zeros(TextReader::kBufferSize + 1) + "\r" +
                       zeros(TextReader::kBufferSize - 1) + "\ntwo",
                   {"one", "two"}},
        FormatCase{"a NUL run across a skip block between LF and CR",
                   "a\n" + zeros(TextReader::kSkipBlockSize + 5) + "\rb\r",
                   {"a\n\rb"}},
        FormatCase{"a byte at each place of a 64-byte block",
                   zeros(63) + "x" + zeros(64) + "y" + zeros(65) + "z\r\n",
                   {"xyz"}},
        FormatCase{"Ctrl-Z after a NUL run", zeros(70000) + "\x1aone\r\n", {}},
        FormatCase{"NULs to the end, past two blocks",
                   "one\r\n" + zeros(2 * TextReader::kSkipBlockSize + 1),
                   {"one"}},
        FormatCase{"Ctrl-Z first", "\x1aone\r\ntwo\r\n", {}},
        FormatCase{"Ctrl-Z in a line", "one\r\ntw\x1ao\r\nthree", {"one", "tw"}},
        FormatCase{"Ctrl-Z after a line end", "one\r\n\x1atwo", {"one"}},
        FormatCase{"Ctrl-Z after CR, before LF", "one\r\x1a\ntwo", {"one"}},
        FormatCase{"a line across buffers",
                   std::string(TextReader::kBufferSize + 100, 'x') + "\r\ny",
                   {std::string(TextReader::kBufferSize + 100, 'x'), "y"}},
        FormatCase{"other bytes unchanged",
                   "\x01\x07\t\x0c\x7f\x80\xff\r\n",
                   {"\x01\x07\t\x0c\x7f\x80\xff"}}),
    [](const auto& info) { return caseName(info.param.what); });

// The lines of a document by its rules, a byte at a time on the bytes as
// they stand, to hold the reader's runs of bytes against: NUL bytes are
// nothing, the text ends at a Ctrl-Z, and a CR ends a line unless the byte
// kept before it is a line feed; an LF right after a line's CR belongs to no
// line.
std::vector<std::string> linesByTheRules(std::string_view bytes) {
  std::string text;
  for (const char byte : bytes) {
    if (byte == '\x1a')
      break;
    if (byte != '\0')
      text += byte;
  }
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    std::string line;
    while (at < text.size() && (text[at] != '\r' || (!line.empty() && line.back() == '\n')))
      line += text[at++];
    if (at < text.size() && ++at < text.size() && text[at] == '\n')
      ++at;
    lines.push_back(line);
  }
  return lines;
}

// The lines read into the same strings over and over, as the viewer's slots
// are: each string is first left holding a longer text.
std::vector<std::string> linesIntoUsedStrings(std::string bytes) {
  TextReader reader = TextReader::fromBytes(std::move(bytes));
  std::array<std::string, 3> slots;
  slots.fill(std::string(100, '#'));
  std::vector<std::string> lines;
  std::size_t budget = kMaxChunkBytes;
  for (std::size_t k = 0; !atDocumentEnd(reader); ++k) {
    std::string& slot = slots[k % slots.size()];
    readDocumentLine(reader, budget, slot);
    lines.push_back(slot);
    slot.assign(100, '#');
  }
  return lines;
}

void expectLinesByTheRules(const std::string& bytes, const std::string& what) {
  const std::vector<std::string> expected = linesByTheRules(bytes);
  EXPECT_EQ(documentLines(bytes), expected) << what;
  EXPECT_EQ(linesIntoUsedStrings(bytes), expected) << what;
}

// Each of these byte strings at every place around the ends of the first two
// buffers, so that a line end, a NUL run or a Ctrl-Z is met split across a
// refill as well as whole in one buffer, and a word of eight bytes holds it at
// each of its places.
TEST(DocumentLines, KeepTheRulesAtEveryPlaceAroundABufferEnd) {
  const std::vector<std::string> pieces = {
      "\r\n",     "\r",       "\n",      "\n\r",       "\r\r\n",       "\n\r\r",
      "\r\0\n"s,  "\n\0\r"s,  "\0\0\0"s, "\x1a",       "\r\x1a",       "\t\x1f\r\n",
      "\r\n\r\n", "\n\n\r\n", "\r\0"s,   "\x80\xff\r", "\x1b[1m\x07\r"};
  for (const std::string& piece : pieces) {
    for (std::size_t before = 0; before < 2 * TextReader::kBufferSize + 20; ++before) {
      const std::size_t place = before % TextReader::kBufferSize;
      if (before > 20 && place > 12 && place < TextReader::kBufferSize - 12)
        continue;
      expectLinesByTheRules(std::string(before, 'x') + piece + "tail\r\nnext",
                            caseName(piece) + " after " + std::to_string(before));
    }
  }
}

// Documents of bytes drawn from those the rules act on and a few others,
// lines of every length across buffers, with and without a final line end.
TEST(DocumentLines, KeepTheRulesOnMixedBytes) {
  const std::string alphabet = "abcdefgh  ...\r\r\n\n\0\t\x1f\x7f\x80\xff"s;
  std::uint32_t state = 12345;
  const auto random = [&](std::uint32_t below) {
    state = state * 1103515245 + 12345;
    return (state >> 8) % below;
  };
  for (int document = 0; document < 300; ++document) {
    std::string bytes;
    const std::uint32_t length = random(3000);
    // Some documents are mostly plain text, so that long runs meet the ends.
    const std::uint32_t plainShare = random(4) == 0 ? 95 : 30;
    while (bytes.size() < length) {
      if (random(100) < plainShare)
        bytes += static_cast<char>('a' + random(26));
      else
        bytes += alphabet[random(static_cast<std::uint32_t>(alphabet.size()))];
    }
    if (random(20) == 0)
      bytes.insert(random(static_cast<std::uint32_t>(bytes.size()) + 1), 1, '\x1a');
    expectLinesByTheRules(bytes, "document " + std::to_string(document));
  }
}

TEST(DocumentLines, AFailedLineLeavesItsStringEmptyWithNoMemory) {
  std::string line(1000, '#');
  std::size_t budget = 10;
  TextReader reader = TextReader::fromBytes(std::string(2000, 'x') + "\r\n");
  EXPECT_THROW(readDocumentLine(reader, budget, line), Failure);
  EXPECT_TRUE(line.empty());
  EXPECT_EQ(line.capacity(), std::string().capacity());
}

TEST(DocumentBudget, TakesEachLineOffTheBudget) {
  std::size_t budget = 10;
  TextReader reader = TextReader::fromBytes("abcd\r\nefg\r\n");
  EXPECT_EQ(readDocumentLine(reader, budget), "abcd");
  EXPECT_EQ(budget, 6u);
  EXPECT_EQ(readDocumentLine(reader, budget), "efg");
  EXPECT_EQ(budget, 3u);
}

TEST(DocumentBudget, ALineThatFillsTheBudgetExactlyIsRead) {
  EXPECT_EQ(documentLines("abcd\r\nef", 6), (std::vector<std::string>{"abcd", "ef"}));
}

TEST(DocumentBudget, ALineBeyondTheBudgetFailsWithOutOfMemory) {
  try {
    documentLines("abcd\r\nefg", 6);
    FAIL() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.message(), failure_text::kOutOfMemory);
  }
}

TEST(DocumentBudget, ALongLineIsReadWholeAndKeepsNoLargeReserve) {
  const std::string longLine(300 << 10, 'x');
  std::size_t budget = kMaxChunkBytes;
  TextReader reader = TextReader::fromBytes(longLine + "\r\nnext");
  const std::string line = readDocumentLine(reader, budget);
  EXPECT_EQ(line, longLine);
  EXPECT_LT(line.capacity(), 2 * longLine.size());
  EXPECT_EQ(budget, kMaxChunkBytes - longLine.size());
  EXPECT_EQ(readDocumentLine(reader, budget), "next");
}

TEST(DocumentBudget, ALineWithNoEndFailsOnceTheChunkBudgetIsSpent) {
  TextReader reader = TextReader::fromBytes(std::string(kMaxChunkBytes + 1, 'x'));
  std::size_t budget = kMaxChunkBytes;
  EXPECT_THROW(readDocumentLine(reader, budget), Failure);
}

// The sample disk's documents: CR LF lines that fit inside the page box, and a
// catalogue longer than one chunk.
TEST(DemoDocuments, FitTheViewer) {
  const std::filesystem::path demo =
      std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "demo";
  struct Document {
    const char* name;
    std::size_t minimumLines;
  };
  for (const Document& document :
       {Document{"Tarnwick.txt", 14}, Document{"Catalog.txt", 201}, Document{"Author.txt", 1}}) {
    std::ifstream in(demo / document.name, std::ios::binary);
    ASSERT_TRUE(in) << document.name;
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    for (std::size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', at + 1))
      EXPECT_TRUE(at > 0 && bytes[at - 1] == '\r') << document.name << ": a bare LF at " << at;
    const std::vector<std::string> lines = documentLines(bytes);
    EXPECT_GE(lines.size(), document.minimumLines) << document.name;
    for (const std::string& line : lines) {
      EXPECT_LE(line.size(), 76u) << document.name << ": " << line;
      EXPECT_EQ(line.find_first_of("\n\r\t"), std::string::npos) << document.name << ": " << line;
    }
  }
}

}  // namespace
}  // namespace tarnwick::testing
