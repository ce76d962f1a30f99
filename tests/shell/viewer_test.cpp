// The document viewer on the whole shell: paging, chunks, the page box and how
// document lines show on it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keys.h"
#include "shell/viewer.h"
#include "viewer_scenario.h"

namespace tarnwick::testing {
namespace {

// A page by the document lines it shows: first and count, the other rows
// empty. count 0 stands for the end wait.
struct Page {
  int first;
  int count;
};
constexpr Page kEndWait{0, 0};

// The pages of a chunk of lines first to first + count - 1, in order.
std::vector<Page> chunkPages(int first, int count) {
  std::vector<Page> pages;
  for (int shown = 0; shown < count; shown += 14)
    pages.push_back({first + shown, std::min(14, count - shown)});
  return pages;
}

std::vector<Page> joined(std::initializer_list<std::vector<Page>> parts) {
  std::vector<Page> pages;
  for (const auto& part : parts)
    pages.insert(pages.end(), part.begin(), part.end());
  return pages;
}

struct PagingCase {
  const char* what;
  int lines;
  std::vector<Page> pages;  // the picture after opening, then after each SPACE
};

class Paging : public ::testing::TestWithParam<PagingCase> {};

TEST_P(Paging, ShowsThePagesInOrder) {
  const PagingCase& paging = GetParam();
  ViewerScenario scenario;
  scenario.writeFile("Tarnwick.txt", numberedLines(paging.lines));
  scenario.then(openDocumentMenuEntry(1));
  for (std::size_t k = 1; k < paging.pages.size(); ++k)
    scenario.then({key_text::kSpace});
  scenario.run();

  ASSERT_EQ(scenario.pictureCount(), paging.pages.size() + 1);
  for (std::size_t k = 0; k < paging.pages.size(); ++k) {
    const Screen& screen = scenario.picture(k + 1);
    const Page& page = paging.pages[k];
    if (page.count == 0) {
      EXPECT_TRUE(isViewerBackdrop(screen)) << paging.what << ", picture " << k << "\n"
                                            << screen.dump();
    } else {
      ASSERT_TRUE(hasPageBox(screen)) << paging.what << ", picture " << k;
      EXPECT_EQ(pageRows(screen), expectedPage(page.first, page.count))
          << paging.what << ", picture " << k;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Documents, Paging,
    ::testing::Values(PagingCase{"empty", 0, {kEndWait}},
                      PagingCase{"14 lines", 14, {{1, 14}, kEndWait}},
                      PagingCase{"15 lines", 15, {{1, 14}, {15, 1}, {1, 14}, {15, 1}}},
                      PagingCase{"28 lines", 28, {{1, 14}, {15, 14}, kEndWait}},
                      PagingCase{"196 lines", 196, joined({chunkPages(1, 196), {kEndWait}})},
                      PagingCase{"200 lines", 200, joined({chunkPages(1, 200), {{1, 14}}})},
                      PagingCase{"201 lines", 201,
                                 joined({chunkPages(1, 200), {{201, 1}, {201, 1}}})},
                      PagingCase{"400 lines", 400,
                                 joined({chunkPages(1, 200), chunkPages(201, 200), {{201, 14}}})}),
    [](const auto& info) { return caseName(info.param.what); });

TEST(Viewer, ShowsTheWaitMessageWhileTheNextChunkLoads) {
  ViewerScenario scenario;
  scenario.writeFile("Tarnwick.txt", numberedLines(201));
  scenario.then(openDocumentMenuEntry(1));
  for (int page = 1; page < 15; ++page)
    scenario.then({key_text::kSpace});
  scenario.then({key_text::kSpace}, [&] { scenario.terminal.keepEveryShow = true; });
  scenario.run();

  ASSERT_FALSE(scenario.terminal.everyShow.empty());
  const Screen& loading = scenario.terminal.everyShow.front();
  EXPECT_EQ(trimmedText(loading, 12, 15), kWaitMessage);
  EXPECT_EQ(loading.at(12, 17).foreground, 14);
  EXPECT_EQ(loading.at(12, 17).background, 1);
  EXPECT_TRUE(trimmedText(loading, 3).empty()) << "the message stands on the backdrop";
  EXPECT_EQ(pageRows(scenario.last()), expectedPage(201, 1));
}

// The slots keep memory from chunk to chunk only for short lines: a chunk of
// short lines after one of long lines holds none of the long lines' memory,
// and the slots past its last line hold none at all.
TEST(Viewer, AChunkAfterOneOfLongLinesHoldsNoneOfTheirMemory) {
  const std::string longLine(2000, 'x');
  std::string document;
  for (int line = 1; line <= 200; ++line)
    document += longLine + "\r\n";
  document += numberedLines(20, 201);
  ViewerScenario scenario;
  scenario.writeFile("Tarnwick.txt", document);
  scenario.then(openDocumentMenuEntry(1));
  for (int page = 1; page <= 15; ++page)
    scenario.then({key_text::kSpace});
  scenario.then({key_text::kEscape}, [&] {
    const LineBuffer& buffer = scenario.shell.state.lineBuffer;
    EXPECT_EQ(buffer.loadedCount, 20);
    for (std::size_t slot = 0; slot < buffer.lines.size(); ++slot) {
      const std::string& line = buffer.lines[slot];
      if (slot >= 1 && slot <= 20)
        EXPECT_LT(line.capacity(), longLine.size()) << slot;
      else
        EXPECT_EQ(line.capacity(), std::string().capacity()) << slot;
    }
  });
  scenario.run();

  EXPECT_EQ(pageRows(scenario.picture(16)), expectedPage(201, 14));
}

// A chunk whose read fails (a line past the chunk's budget) leaves no line of
// the chunk before it in the slots after the failed line.
TEST(Viewer, AChunkThatFailsKeepsNoLineOfTheChunkBefore) {
  ViewerScenario scenario;
  scenario.writeFile("Tarnwick.txt",
                     numberedLines(202) + std::string(kMaxChunkBytes + 1, 'x') + "\r\n");
  scenario.then(openDocumentMenuEntry(1));
  for (int page = 1; page <= 15; ++page)
    scenario.then({key_text::kSpace});
  scenario.then({key_text::kEscape}, [&] {
    const LineBuffer& buffer = scenario.shell.state.lineBuffer;
    EXPECT_EQ(buffer.lines[1], "Line 201");
    EXPECT_EQ(buffer.lines[2], "Line 202");
    for (std::size_t slot = 3; slot < buffer.lines.size(); ++slot)
      EXPECT_TRUE(buffer.lines[slot].empty()) << slot;
    EXPECT_TRUE(buffer.lines[0].empty());
  });
  scenario.run();
}

TEST(Viewer, APageShowsNoLineOfTheDocumentShownBefore) {
  ViewerScenario scenario;
  scenario.writeFile("Tarnwick.txt", numberedLines(196, 1, "Welcome"));
  scenario.writeFile("Catalog.txt", numberedLines(15, 1, "Entry"));
  scenario.then(openDocumentMenuEntry(1));
  for (int page = 1; page <= 14; ++page)
    scenario.then({key_text::kSpace});                  // the end wait after page 14
  scenario.then({key_text::kSpace});                    // back to the document menu
  scenario.then({key_text::kSpace, key_text::kEnter});  // Catalog
  scenario.then({key_text::kSpace});
  scenario.run();

  EXPECT_TRUE(isDocumentMenu(scenario.picture(16)));
  EXPECT_EQ(pageRows(scenario.picture(17)), expectedPage(1, 14, "Entry"));
  EXPECT_EQ(pageRows(scenario.picture(18)), expectedPage(15, 1, "Entry"));
}

// The first page of a document of the line, then "second".
Screen pageShowing(const std::string& firstLine) {
  ViewerScenario scenario;
  scenario.writeFile("Tarnwick.txt", firstLine + "\r\nsecond\r\n");
  scenario.then(openDocumentMenuEntry(1));
  scenario.run();
  return scenario.last();
}

std::string lettersOfLength(std::size_t length) {
  std::string text;
  for (std::size_t k = 0; k < length; ++k)
    text.push_back(static_cast<char>('a' + k % 26));
  return text;
}

TEST(Viewer, LinesUpTo78CharactersStayOnTheirRow) {
  struct Case {
    std::size_t length;
    int lastColumn;
  };
  for (const Case& line : {Case{76, 78}, Case{77, 79}, Case{78, 80}}) {
    const std::string text = lettersOfLength(line.length);
    const Screen screen = pageShowing(text);
    EXPECT_EQ(screen.rowText(3).substr(2, line.length), text) << line.length;
    EXPECT_EQ(screen.at(3, 2).code, 186) << line.length;
    if (line.lastColumn < 79) {
      EXPECT_EQ(screen.at(3, 79).code, 186) << line.length;
    }
    if (line.lastColumn < 80) {
      EXPECT_EQ(screen.at(3, 80).background, 2) << line.length;
    }
    EXPECT_EQ(trimmedText(screen, 4, 3, 78), "second") << line.length;
  }
}

TEST(Viewer, ALineOf79CharactersStartsOnTheRowBelow) {
  const std::string text = lettersOfLength(79);
  const Screen screen = pageShowing(text);
  EXPECT_TRUE(trimmedText(screen, 3, 3, 78).empty());
  EXPECT_EQ(screen.rowText(4).substr(0, 2), "ab");
  EXPECT_EQ(screen.rowText(4).substr(2, 6), "second");
  EXPECT_EQ(screen.rowText(4).substr(8, 71), text.substr(8));
  EXPECT_EQ(screen.at(4, 80).background, 2);
}

TEST(Viewer, BytesBelow32AndAbove127ShowAsTheirGlyphs) {
  const std::string glyphs = "\x01\x02\x03\x04\x05\x06\x0e\x0f\x10\x15\x19\x1b\x7f\x80\xb0\xcd\xff";
  EXPECT_EQ(pageShowing(glyphs).rowText(3).substr(2, glyphs.size()), glyphs);
}

TEST(Viewer, AFormFeedInALineClearsRows1To24) {
  const Screen screen = pageShowing(std::string("abc\x0c") + "def");
  EXPECT_EQ(trimmedText(screen, 1), "def");
  EXPECT_FALSE(hasPageBox(screen));
  EXPECT_TRUE(trimmedText(screen, 2).empty());
  EXPECT_TRUE(trimmedText(screen, 23).empty()) << "the continue bar is cleared too";
  EXPECT_EQ(trimmedText(screen, 4, 3, 78), "second");
}

TEST(Viewer, OtherKeysAtAKeyWaitDoNothing) {
  ViewerScenario scenario;
  scenario.writeFile("Tarnwick.txt", numberedLines(20));
  scenario.then(openDocumentMenuEntry(1));
  scenario.then(
      {key_text::kEnter, "a", "1", "\t", extendedKey(scan::kDown), extendedKey(scan::kF1)});
  scenario.run();
  EXPECT_EQ(scenario.picture(2), scenario.picture(1));
  EXPECT_EQ(pageRows(scenario.picture(2)), expectedPage(1, 14));
}

// Pasted keys are acted on before the screen is drawn again: the paste ends
// on the screen its last key leads to, past a chunk's wait message, with far
// fewer shows than the same keys typed one at a time.
TEST(Viewer, APasteEndsOnTheScreenItsLastKeyLeadsTo) {
  std::vector<std::string> paste;
  for (int page = 1; page <= 17; ++page)
    paste.insert(paste.end(), {"x", key_text::kSpace, extendedKey(scan::kDown)});
  ViewerScenario typed;
  ViewerScenario pasted;
  for (ViewerScenario* scenario : {&typed, &pasted}) {
    scenario->writeFile("Tarnwick.txt", numberedLines(400));
    scenario->then(openDocumentMenuEntry(1));
  }
  typed.then(paste);
  pasted.thenPasted(paste);
  typed.run();
  pasted.run();
  EXPECT_EQ(pageRows(pasted.last()), expectedPage(229, 14));
  EXPECT_EQ(pasted.last(), typed.last());
  EXPECT_LT(pasted.terminal.shows + 40, typed.terminal.shows);
}

}  // namespace
}  // namespace tarnwick::testing
