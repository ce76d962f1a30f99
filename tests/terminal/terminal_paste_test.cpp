// Keys pasted into the real program in a pseudo-terminal: each acts as if
// typed alone, and the screen ends as the last of them leaves it, drawn far
// fewer times than there were keys.
#include <gtest/gtest.h>

#include <string>

#include "pty_session.h"
#include "shell_in_pty.h"

namespace tarnwick {
namespace {

using pty::PtySession;
using pty::ScratchDisk;

// A page shows 14 lines, and a chunk of 200 lines takes 15 pages (the last
// one of 4 lines): where the page after this many SPACEs starts.
int firstLineAfterSpaces(int spaces) {
  constexpr int kPagesPerChunk = 15;
  return 200 * (spaces / kPagesPerChunk) + 14 * (spaces % kPagesPerChunk) + 1;
}

std::string numberedLines(int count) {
  std::string text;
  for (int line = 1; line <= count; ++line)
    text += "Line " + std::to_string(line) + " of the pasted-into document\r\n";
  return text;
}

TEST(Paste, AThousandKeysIntoTheViewerEndOnThePageTheLastLeadsTo) {
  ScratchDisk disk;
  disk.write("Tarnwick.txt", numberedLines(4000));
  auto session = pty::startShell(disk);
  ASSERT_TRUE(pty::answerColourQuestion(*session));
  ASSERT_TRUE(pty::enterDocumentMenu(*session));
  ASSERT_TRUE(pty::openReadMe(*session, "Line 1 "));

  // What one page alone costs, then 1,000 keys in one paste: a SPACE, a
  // letter, Down (a sequence, whole or split over reads) and a digit, 250
  // times over; only SPACE turns a page.
  ASSERT_TRUE(session->waitForInputTaken());
  const std::size_t beforePage = session->output().size();
  session->send(" ");
  ASSERT_TRUE(pty::pageShown(*session, "Line 15 "));
  ASSERT_TRUE(session->waitForInputTaken());
  const std::size_t pageBytes = session->output().size() - beforePage;
  std::string paste;
  constexpr int kSpaces = 250;
  for (int key = 0; key < kSpaces; ++key)
    paste += " x\x1b[B7";
  const std::size_t beforePaste = session->output().size();
  session->send(paste);

  const std::string lastPage = "Line " + std::to_string(firstLineAfterSpaces(kSpaces + 1)) + " ";
  EXPECT_TRUE(pty::pageShown(*session, lastPage)) << session->rowText(3);
  ASSERT_TRUE(session->waitForInputTaken());
  EXPECT_TRUE(pty::pageShown(*session, lastPage)) << session->rowText(3);
  // Pages nobody could see were left out: far fewer than 250 were drawn.
  const std::size_t pasteBytes = session->output().size() - beforePaste;
  EXPECT_LT(pasteBytes, 25 * pageBytes)
      << pasteBytes << " bytes, " << pageBytes << " for one page alone";
}

}  // namespace
}  // namespace tarnwick
