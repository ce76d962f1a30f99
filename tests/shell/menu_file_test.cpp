/*
 * Checks the reading of a menu file from single items up to the filled table. A TextReader over
 * bytes in memory gives readMenuItem one item at a time, and readMenu takes the first item as the
 * count and then label and command pairs into the slots from 2 on. The reader keeps its position
 * and its end-of-file state between calls, so the order of reads matters, and linesEndInLfAlone is
 * asked only after a read has failed. The last test reads the demo folder's real menu file through
 * Dos.
 */
#include "shell/menu_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "base/failure.h"

namespace tarnwick {
namespace {

using namespace std::string_literals;

// The count constructor is needed because a string made from a plain literal would stop at the
// first NUL.
std::string zeros(std::size_t count) {
  return std::string(count, '\0');
}
constexpr std::size_t kBuffer = TextReader::kBufferSize;
constexpr std::size_t kBlock = TextReader::kSkipBlockSize;

// Reads exactly count items from one reader, so each item starts where the one before it ended.
// Asking for more items than the bytes hold throws Failure.
std::vector<std::string> itemsOf(std::string bytes, int count) {
  TextReader reader = TextReader::fromBytes(std::move(bytes));
  std::vector<std::string> items;
  for (int i = 0; i < count; ++i)
    items.push_back(readMenuItem(reader));
  return items;
}

// Does not tell which of the reads failed, so a case should ask for the fewest items that reach
// the failure. The fallback text makes a missing failure show up as a plain mismatch.
std::string failureOf(std::string bytes, int items) {
  try {
    itemsOf(std::move(bytes), items);
  } catch (const Failure& failure) {
    return std::string(failure.message());
  }
  return "no failure";
}

struct ItemCase {
  const char* what;
  std::string bytes;
  std::vector<std::string> items;
};

// A quote protects commas only when nothing but spaces precede it. After a tab the item is
// unquoted: its opening quote is still dropped, but the comma splits it, so "Q,R" in quotes gives
// Q and R with a quote at its end. A CR ends an item unless it follows an LF, in which case both
// vanish and the text runs on. The long NUL runs are sized to cross the edges of the reader's
// buffer and skip blocks.
TEST(MenuItem, FollowsTheItemRules) {
  const ItemCase cases[] = {
      {"comma and CR LF end items", "A,B\r\nC\r\n", {"A", "B", "C"}},
      {"a CR alone ends an item", "A\rB\r", {"A", "B"}},
      {"spaces before an item are skipped", "   A,  B", {"A", "B"}},
      {"leading tabs and trailing spaces go, trailing tabs stay", "\t A b \t  ,x", {"A b \t", "x"}},
      {"quotes keep commas, spaces and line ends", "\" A, b\r\nc \",x", {" A, b\r\nc ", "x"}},
      {"spaces then a line end close a quoted item", "\"A\"   \r\nB", {"A", "B"}},
      {"text after a closing quote starts the next item", "\"AB\"CD,E", {"AB", "CD", "E"}},
      {"a quoted item may end at the end of the file", "\"AB", {"AB"}},
      {"a quote inside an unquoted item is ordinary", "A\"B\",C", {"A\"B\"", "C"}},
      {"an unquoted value that starts with a quote after tabs", "\t\"Q,R\"\r\n", {"Q", "R\""}},
      {"a lone LF is dropped with a CR after it", "A\nB\n\rC\n\n\rD\r\nE", {"ABCD", "E"}},
      {"a CR after a run of LFs is dropped, the next one ends", "A\n\r\rB", {"A", "B"}},
      {"NUL bytes are dropped", "A\0B,c\0md\r\n"s, {"AB", "cmd"}},
      {"NUL bytes between CR and LF", "A\r\0\nB"s, {"A", "B"}},
      {"NUL runs across buffers and blocks",
       zeros(kBuffer - 1) + "A" + zeros(kBuffer + 1) + "B," + zeros(kBlock + 1) + "C\r\n",
       {"AB", "C"}},
      {"a NUL run between CR and LF", "A\r" + zeros(kBlock) + "\nB", {"A", "B"}},
      {"an empty line is an empty item", "A\r\n\r\nB", {"A", "", "B"}},
      {"letter case stays", "MiXeD", {"MiXeD"}},
      {"bytes above 127 are kept", "\xb0\xdb,\xff", {"\xb0\xdb", "\xff"}},
  };
  for (const ItemCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Only as many items are read as the case expects, so bytes left over after them go unnoticed.
    EXPECT_EQ(itemsOf(c.bytes, static_cast<int>(c.items.size())), c.items);
  }
}

// An item needs at least one byte that counts. Spaces and NULs do not, and a comma at the end of
// the file starts no empty item after it. Ctrl-Z counts as the end even with text behind it, also
// when a whole block of NULs comes first.
TEST(MenuItem, EndOfFileBeforeAnItemFails) {
  const std::string inputPastEnd(failure_text::kInputPastEnd);
  EXPECT_EQ(failureOf("", 1), inputPastEnd);
  EXPECT_EQ(failureOf("   ", 1), inputPastEnd);
  EXPECT_EQ(failureOf("A,", 2), inputPastEnd);
  EXPECT_EQ(failureOf("A\x1a,B", 2), inputPastEnd);
  // The literal is split because a hex escape takes every hex digit that follows, and A would
  // become part of it.
  EXPECT_EQ(failureOf("\x1a"
                      "A",
                      1),
            inputPastEnd);
  EXPECT_EQ(failureOf("\0\0"s, 1), inputPastEnd);
  EXPECT_EQ(failureOf(zeros(2 * kBlock + 3), 1), inputPastEnd);
  EXPECT_EQ(failureOf("A," + zeros(kBlock) + "\x1a" + "B", 2), inputPastEnd);
}

// The end is remembered by the reader: asking a second time fails again and does not go on to the
// B behind the mark.
TEST(MenuItem, CtrlZEndsTheFileForGood) {
  TextReader reader = TextReader::fromBytes(
      "A\x1a"
      "B,C");
  EXPECT_EQ(readMenuItem(reader), "A");
  EXPECT_THROW(readMenuItem(reader), Failure);
  EXPECT_THROW(readMenuItem(reader), Failure);
}

// The limit is inclusive: an item of exactly kMaxMenuItemBytes is kept and one byte more fails.
// For a quoted item only the bytes between the quotes are tested against it.
TEST(MenuItem, AnItemBeyondItsMemoryFails) {
  const std::string fits(kMaxMenuItemBytes, 'x');
  EXPECT_EQ(itemsOf(fits, 1).front().size(), kMaxMenuItemBytes);
  EXPECT_EQ(failureOf(fits + "x", 1), failure_text::kOutOfMemory);
  EXPECT_EQ(failureOf("\"" + fits + "x\"", 1), failure_text::kOutOfMemory);
}

// The table takes nine entries, so 10 and above are stored as 9, while 9.5 keeps its fraction.
// 9.99999999 is below 10 as a double but would round to 10 as a float, and so becomes 9 too.
// Values below the float range stop at its lowest number, and a NaN gives 0.
TEST(MenuCount, IsStoredWithinTheTable) {
  constexpr float lowest = std::numeric_limits<float>::lowest();
  const double infinity = std::numeric_limits<double>::infinity();
  EXPECT_FLOAT_EQ(storedEntryCount(2.9), 2.9f);
  EXPECT_FLOAT_EQ(storedEntryCount(-3), -3.0f);
  EXPECT_FLOAT_EQ(storedEntryCount(9.5), 9.5f);
  EXPECT_FLOAT_EQ(storedEntryCount(9.99999999), 9.0f);
  EXPECT_FLOAT_EQ(storedEntryCount(10), 9.0f);
  EXPECT_FLOAT_EQ(storedEntryCount(1e300), 9.0f);
  EXPECT_FLOAT_EQ(storedEntryCount(infinity), 9.0f);
  EXPECT_FLOAT_EQ(storedEntryCount(-1e300), lowest);
  EXPECT_FLOAT_EQ(storedEntryCount(-infinity), lowest);
  EXPECT_FLOAT_EQ(storedEntryCount(std::nan("")), 0.0f);
}

struct MenuCase {
  const char* what;
  std::string bytes;
  float entryCount;
  std::vector<std::string> labels;    // slots 2 on
  std::vector<std::string> commands;  // slots 2 on
};

// Starts from a fresh state each time. When the read fails, the Failure leaves this function and
// the partly filled state is lost, so tests of failed reads call readMenu themselves.
ShellState readMenuOf(std::string bytes) {
  ShellState state;
  TextReader reader = TextReader::fromBytes(std::move(bytes));
  readMenu(state, reader);
  return state;
}

// The stored count keeps its fraction, but only whole pairs are read: 2.9 reads two and 0.5 none.
// Since items are taken strictly in turn, a stray one shifts all that follow. In "1,000" the count
// is 1 and 000 becomes the first label; a blank line after the count becomes an empty label.
TEST(MenuFile, ReadsTheCountAndThePairsItAsksFor) {
  const std::vector<std::string> none;
  const MenuCase cases[] = {
      {"pairs on one line", "3\r\nA,a\r\nB,b\r\nC,c\r\n", 3, {"A", "B", "C"}, {"a", "b", "c"}},
      {"one item a line",
       "3\r\nA\r\na\r\nB\r\nb\r\nC\r\nc\r\n",
       3,
       {"A", "B", "C"},
       {"a", "b", "c"}},
      {"the count shares a line", "2,A,a\r\nB,b", 2, {"A", "B"}, {"a", "b"}},
      {"a blank line shifts the items", "2\r\n\r\nA\r\na\r\nB\r\n", 2, {"", "a"}, {"A", "B"}},
      {"a quoted label keeps commas and spaces",
       "1\r\n\"Games, tools  etc\",GAMES\r\n",
       1,
       {"Games, tools  etc"},
       {"GAMES"}},
      {"unquoted, the label ends at the comma", "1\r\nGames, tools\r\n", 1, {"Games"}, {"tools"}},
      {"blanks around a label go", "1\r\n   My  label   ,  CMD  \r\n", 1, {"My  label"}, {"CMD"}},
      {"tabs", "1\r\n\tTab label\t,\tcmd\r\n", 1, {"Tab label\t"}, {"cmd"}},
      {"NUL bytes", "1\r\nA\0B,c\0md\r\n"s, 1, {"AB"}, {"cmd"}},
      {"2.9 reads two", "2.9\r\nA,a\r\nB,b\r\nC,c\r\n", 2.9f, {"A", "B"}, {"a", "b"}},
      {"0 reads none", "0\r\nA,a\r\n", 0, none, none},
      {"0 alone", "0", 0, none, none},
      {"0.5 reads none", "0.5\r\nA,a\r\n", 0.5f, none, none},
      {"-3 reads none", "-3\r\nA,a\r\n", -3, none, none},
      {"3 apples", "3 apples\r\nA,a\r\nB,b\r\nC,c\r\n", 3, {"A", "B", "C"}, {"a", "b", "c"}},
      {"letters only", "many\r\nA,a\r\n", 0, none, none},
      {"1,000 is 1", "1,000\r\nA\r\n", 1, {"000"}, {"A"}},
      {"&HFFFF is -1", "&HFFFF\r\nA,a\r\n", -1, none, none},
      {"&O2 is 2", "&O2\r\nA,a\r\nB,b\r\n", 2, {"A", "B"}, {"a", "b"}},
      {"1 2 is 12, read as 9",
       "1 2\r\n1,a\r\n2,b\r\n3,c\r\n4,d\r\n5,e\r\n6,f\r\n7,g\r\n8,h\r\n9,i",
       9,
       {"1", "2", "3", "4", "5", "6", "7", "8", "9"},
       {"a", "b", "c", "d", "e", "f", "g", "h", "i"}},
      {"items after the pairs are never read", "1\r\nA,a\r\n\"unclosed", 1, {"A"}, {"a"}},
      {"text after Ctrl-Z is never read",
       "1\r\nA,a\x1a"
       "B,b",
       1,
       {"A"},
       {"a"}},
  };
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.what);
    const ShellState state = readMenuOf(c.bytes);
    EXPECT_FLOAT_EQ(state.entryCount, c.entryCount);
    std::vector<std::string> labels;
    std::vector<std::string> commands;
    // Slots within the expected number are collected even when empty, so that an expected empty
    // label is compared. Slots beyond it are collected only when something is in them, which makes
    // an entry too many show up as a difference.
    for (std::size_t slot = 2; slot < state.menu.commands.size(); ++slot) {
      if (!state.menu.labels[slot].empty() || !state.menu.commands[slot].empty() ||
          slot < 2 + c.labels.size()) {
        labels.push_back(state.menu.labels[slot]);
        commands.push_back(state.menu.commands[slot]);
      }
    }
    EXPECT_EQ(labels, c.labels);
    EXPECT_EQ(commands, c.commands);
    EXPECT_TRUE(state.menu.labels[1].empty());
  }
}

// The count 1E1 is 10 and is stored as 9. The ninth pair lands in slot 10, as the first one is in
// slot 2, and the tenth pair stays unread.
TEST(MenuFile, TenOrMorePairsReadNine) {
  std::string bytes = "1E1\r\n";
  for (int i = 1; i <= 10; ++i) {
    const std::string number = std::to_string(i);
    bytes.append("L").append(number).append(",C").append(number).append("\r\n");
  }
  const ShellState state = readMenuOf(bytes);
  EXPECT_FLOAT_EQ(state.entryCount, 9);
  EXPECT_EQ(state.menu.labels[10], "L9");
  EXPECT_EQ(state.menu.commands[10], "C9");
  EXPECT_TRUE(state.menu.labels[11].empty());
}

// Ctrl-Z ends the label B, and the read for its command then fails. Each item goes into the state
// as soon as it is read, so the count, the first pair and the label B remain there.
TEST(MenuFile, TooFewItemsFailWithWhatWasReadKept) {
  ShellState state;
  TextReader reader = TextReader::fromBytes("3\r\nA,a\r\nB\x1a,b\r\nC,c\r\n");
  try {
    readMenu(state, reader);
    FAIL() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.message(), failure_text::kInputPastEnd);
  }
  EXPECT_FLOAT_EQ(state.entryCount, 3);
  EXPECT_EQ(state.menu.labels[2], "A");
  EXPECT_EQ(state.menu.commands[2], "a");
  EXPECT_EQ(state.menu.labels[3], "B");
}

// LF ends no item, so the whole file is the single item 2ABCD. Its value as a count is 2, since
// the number stops at the A, and the first label then meets the end of the file.
TEST(MenuFile, LfOnlyLinesRunTogether) {
  ShellState state;
  TextReader reader = TextReader::fromBytes("2\nA\nB\nC\nD\n");
  EXPECT_THROW(readMenu(state, reader), Failure);
  EXPECT_FLOAT_EQ(state.entryCount, 2);
  EXPECT_EQ(itemsOf("2\nA\nB\nC\nD\n", 1).front(), "2ABCD");
}

struct HintCase {
  const char* what;
  std::string bytes;
  bool lfAlone;
};

// Whether the lines of a menu file that failed to read end in LF alone: over
// the whole file, what the reading took and what lay beyond where it stopped.
TEST(MenuFile, TellsWhetherLinesEndInLfAloneOnceReadingFailed) {
  // The answer is true only if there is an LF and no CR anywhere. Unlike the item reading, this
  // look does not stop at Ctrl-Z. In the case that ends a block, the 9 and kBuffer + kBlock - 2
  // NULs put the LF on the last byte of the first kBuffer + kBlock bytes.
  const HintCase cases[] = {
      {"LF-only lines", "2\nA\nB\nC\nD\n", true},
      {"CR LF lines", "3\r\nA,a\r\n", false},
      {"no line end", "3", false},
      {"a CR among LF-only lines", "3\nA\rB\n", false},
      {"LF-only lines behind a Ctrl-Z",
       "\x1a"
       "2\nA\nB\n",
       true},
      {"a CR behind a Ctrl-Z", "2\nA\nB\x1a\r\n", false},
      {"a CR far behind a Ctrl-Z", "5\nA\nB\x1a" + std::string(3 * kBlock, 'x') + "\r", false},
      {"an LF after a NUL run", "9" + zeros(kBlock + kBuffer) + "\n", true},
      {"an LF after NULs to the end of a block", "9" + zeros(kBuffer + kBlock - 2) + "\n", true},
      {"a CR after NULs behind a Ctrl-Z", "9\n\x1a" + zeros(kBlock) + "\r", false},
      {"NULs at the end", "2\nA\n" + zeros(2 * kBlock), true},
      {"an item beyond its memory, a CR after it",
       "1\n" + std::string(kMaxMenuItemBytes + 1, 'x') + "\r\n", false},
  };
  for (const HintCase& c : cases) {
    SCOPED_TRACE(c.what);
    ShellState state;
    TextReader reader = TextReader::fromBytes(c.bytes);
    // The failed read must come first: it leaves the reader in the middle of the file, and the
    // answer then has to join what was taken with what is still unread.
    EXPECT_THROW(readMenu(state, reader), Failure);
    EXPECT_EQ(linesEndInLfAlone(reader), c.lfAlone);
  }
}

// The demo disk's menu: every entry read, labels short enough for the box,
// and its own program found where its entry looks for it.
TEST(DemoDisk, MenuFileListsItsPrograms) {
  // The path is taken from this source file's own location, so the test needs the source tree in
  // place when it runs. canonical resolves the ".." parts and throws if the folder is missing.
  const std::filesystem::path demo = std::filesystem::path(__FILE__).parent_path() / "../../demo";
  Dos::Setup setup;
  setup.currentDirectory = std::filesystem::canonical(demo);
  Dos dos(setup);
  const FileHandle handle = dos.openText(kMenuFileName);
  ShellState state;
  readMenu(state, dos.reader(handle));
  dos.close(handle);
  // Four entries occupy slots 2 to 5, the range of the loop below.
  ASSERT_FLOAT_EQ(state.entryCount, 4);
  for (int slot = 2; slot <= 5; ++slot) {
    EXPECT_LE(state.menu.labels[slot].size(), 15u) << state.menu.labels[slot];
    EXPECT_FALSE(state.menu.commands[slot].empty());
  }
  EXPECT_EQ(state.menu.commands[2], "HELLO");
  // The menu's command has no extension; findProgram must supply it and arrive at HELLO.EXE.
  EXPECT_EQ(dos.findProgram("HELLO").hostPath.filename(), "HELLO.EXE");
}

}  // namespace
}  // namespace tarnwick
