// Nothing but the backend's own sequences and glyphs reaches the terminal,
// whatever bytes a document or a file name holds: every byte the program
// writes is checked, and the terminal shows the bytes as code page 437 glyphs.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pty_session.h"
#include "shell_in_pty.h"
#include "terminal/glyphs.h"
#include "terminal_stream.h"

namespace tarnwick {
namespace {

using namespace std::string_view_literals;
using pty::PtySession;
using pty::ScratchDisk;

// What a clean stream may hold and what it may not.
struct StreamCase {
  const char* what;
  std::string_view bytes;
  bool clean;
};

TEST(StreamCheckTest, AcceptsTheBackendsOwnSequencesAndGlyphsOnly) {
  const StreamCase cases[] = {
      {"entering and drawing",
       "\x1b[?1049h\x1b[22;0;0t\x1b[1;25r\x1b(B\x1b[m\x1b[?1h\x1b=\x1b[?1034h\x1b[?12l\x1b[?25h"
       "\x1b[H\x1b[2J\x1b[11d\x1b[38;5;248m\x1b[48;5;16mDo \xe2\x98\xba\xe2\x95\x94\x1b[K"
       "\x1b[14X\x1b[4;27H\x1b[3T\0337\0338\r\n\b\a",
       true},
      {"leaving", "\x1b[39;49m\x1b(B\x1b[m\x1b[25;1H\x1b[?1049l\x1b[23;0;0t\r\x1b[?1l\x1b>", true},
      {"a title", "\x1b]0;title\x07", false},
      {"a clipboard", "\x1b]52;c;SGVsbG8=\x1b\\", false},
      {"the palette reset", "\x1b]104\x07", false},
      {"a device control string", "\x1bP1$r\x1b\\", false},
      {"an application string", "\x1b_x\x1b\\", false},
      {"a privacy message", "\x1b^x\x1b\\", false},
      {"a full reset", "\033c", false},
      {"a cursor report asked for", "\x1b[6n", false},
      {"the device asked what it is", "\x1b[c", false},
      {"mouse reports turned on", "\x1b[?1000h", false},
      {"the window resized", "\x1b[8;50;100t", false},
      {"the title reported", "\x1b[21t", false},
      {"a bare ESC", "abc\x1b", false},
      {"an unfinished sequence", "\x1b[31", false},
      {"a C0 control", "a\x01", false},
      {"a tab", "\t", false},
      {"DEL", "\x7f", false},
      {"a C1 control byte", "\2332J", false},
      {"a C1 control in UTF-8", "\302\2332J", false},
      {"a lone continuation byte", "\xa9", false},
      {"UTF-8 cut short", "\xe2\x95", false},
      {"an overlong form", "\xe0\x80\x80", false},
      {"a surrogate", "\xed\xa0\x80", false},
      {"a direction override", "\xe2\x80\xae", false},
  };
  for (const StreamCase& c : cases) {
    const auto fault = pty::firstStrayByte(c.bytes);
    EXPECT_EQ(!fault.has_value(), c.clean) << c.what << ": " << (fault ? fault->what : "clean");
  }
}

TEST(StreamCheckTest, TheEndIsLeavingTheAlternateScreenAndNothingDrawnAfter) {
  constexpr std::string_view kDrawn = "\x1b[?1049h\x1b[HMenu";
  constexpr std::string_view kLeft = "\x1b(B\x1b[m\x1b[25;1H\x1b[?1049l\x1b[23;0;0t\r\x1b[?1l\x1b>";
  EXPECT_TRUE(pty::endsByLeavingTheAlternateScreen(std::string(kDrawn) + std::string(kLeft)));
  EXPECT_FALSE(pty::endsByLeavingTheAlternateScreen(kDrawn));
  EXPECT_FALSE(pty::endsByLeavingTheAlternateScreen(std::string(kLeft) + std::string(kDrawn)));
  EXPECT_FALSE(pty::endsByLeavingTheAlternateScreen(std::string(kLeft) + "text"));
  EXPECT_FALSE(pty::endsByLeavingTheAlternateScreen(std::string(kLeft) + "\x1b[2J"));
}

TEST(StreamCheckTest, TheTerminalNoticesATitleBeingSet) {
  pty::PtyProgram program;
  program.argv = {"/bin/sh", "-c", "printf '\\033]2;set\\007'; read line"};
  program.environment = pty::defaultEnvironment();
  PtySession session(program);
  EXPECT_TRUE(session.waitUntil([&] { return !session.titlesSet().empty(); }));
  ASSERT_FALSE(session.titlesSet().empty());
  EXPECT_EQ(session.titlesSet().front(), "set");
}

// The bytes of a document line as the viewer's page shows them: every byte
// as its glyph, but the beep (7), which writes nothing, and 0, which reading
// drops.
std::string shownAs(std::string_view line) {
  std::string shown;
  for (const char c : line) {
    const auto code = static_cast<std::uint8_t>(c);
    if (code != 0 && code != 7)
      shown += pty::utf8(glyphOf(code));
  }
  return shown;
}

std::string codes(int first, int last) {
  std::string bytes;
  for (int code = first; code <= last; ++code)
    bytes += static_cast<char>(code);
  return bytes;
}

// The first page of the document: escape sequences of every kind, C1
// controls raw and in UTF-8, and every byte that shows as a glyph, none of
// them acting as a control code in the viewer. (Octal escapes where a hex
// escape would swallow the letter after it: \033 is ESC, \233 is CSI.)
std::vector<std::string> firstPageLines() {
  std::vector<std::string> lines = {
      "ESC:\033\033\033 CSI:\033[2J\033[H\033[6n\033[?1049l\033[31;1m\033[0c RIS:\033c",
      "OSC:\033]0;title\007\033]2;name\033\\\033]52;c;SGVsbG8=\033\\\033]104\007",
      "DCS:\033P1$r\033\\\033Pq#0\033\\ APC:\033_x\033\\ PM:\033^x\033\\ SOS:\033Xx\033\\",
      "C1:\2336n\2332J\2350;t\234\220q\234 UTF-8:\302\2336n\302\2350;t\302\234",
      codes(0x80, 0x9F),
  };
  std::string utf8C1;
  for (int code = 0x80; code <= 0x9F; ++code)
    utf8C1 += pty::utf8(static_cast<char32_t>(code));
  lines.push_back(utf8C1);
  lines.push_back(codes(1, 6) + "\x08" + codes(14, 25) + "\x1b");
  for (int first = 32; first < 256; first += 32)
    lines.push_back(codes(first, first + 31));
  return lines;
}

// The second page's one line: the codes that act in the viewer (beep, tab,
// home, clear, cursor moves, a line feed inside the line) and the 0 that
// reading drops. Ctrl-Z ends the document; what follows it is never read.
constexpr std::string_view kSecondPageLine =
    "\a\t\v\fPAGE TWO\x1c\x1d\x1e\x1f\0\n\033]0;after a line feed\a"sv;
constexpr std::string_view kAfterTheEnd = "\x1a\033]0;after the end\a"sv;

std::string hostileDocument() {
  std::string document;
  for (const std::string& line : firstPageLines())
    document += line + "\r\n";
  document += std::string(kSecondPageLine) + "\r\n";
  document += kAfterTheEnd;
  return document;
}

void expectCleanStream(const PtySession& session) {
  const auto fault = pty::firstStrayByte(session.output());
  EXPECT_FALSE(fault) << "at byte " << fault->offset << " of " << session.output().size() << ", "
                      << fault->what;
  EXPECT_TRUE(session.titlesSet().empty())
      << "title set to \"" << session.titlesSet().front() << "\"";
}

void expectEndsWithStatus0(PtySession& session) {
  const auto status = session.waitForExit();
  ASSERT_TRUE(status) << "still running";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << pty::describeStatus(*status);
  EXPECT_TRUE(pty::endsByLeavingTheAlternateScreen(session.output()));
}

// True once every line of the first page stands on its row.
bool firstPageShown(const PtySession& session) {
  const std::vector<std::string> lines = firstPageLines();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string expected = shownAs(lines[i]);
    if (!session.text(3 + static_cast<int>(i), 3, 76).starts_with(expected))
      return false;
  }
  return true;
}

void expectFirstPage(PtySession& session) {
  EXPECT_TRUE(session.waitUntil([&] { return firstPageShown(session); }));
  const std::vector<std::string> lines = firstPageLines();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string expected = shownAs(lines[i]);
    const int row = 3 + static_cast<int>(i);
    EXPECT_EQ(session.text(row, 3, 76).substr(0, expected.size()), expected) << "row " << row;
  }
  EXPECT_EQ(session.cell(9, 22).glyph, U'←');   // code 27 after 1-6, 8 and 14-25
  EXPECT_EQ(session.cell(13, 30).glyph, U'¢');  // code 155 in the row from 128
  EXPECT_EQ(session.cell(7, 3).glyph, U'Ç');    // code 128
}

TEST(TerminalSafetyTest, ADocumentOfEveryByteShowsAsGlyphsAndSendsNothingElse) {
  const std::string document = hostileDocument();
  std::array<bool, 256> held{};
  for (const char c : document)
    held[static_cast<std::uint8_t>(c)] = true;
  for (int code = 0; code < 256; ++code)
    ASSERT_TRUE(held[code]) << "the document lacks byte " << code;
  ScratchDisk disk;
  disk.write("Tarnwick.txt", document);
  const std::vector<std::string> lines = firstPageLines();
  ASSERT_EQ(lines.size(), 14u);
  for (const std::string& line : lines)
    ASSERT_LE(line.size(), 76u) << pty::visible(line);

  auto session = pty::startShell(disk);
  ASSERT_TRUE(pty::answerColourQuestion(*session)) << session->rowText(10);
  ASSERT_TRUE(pty::enterDocumentMenu(*session)) << session->rowText(10);
  ASSERT_TRUE(pty::openReadMe(*session, shownAs(lines[0]))) << session->rowText(3);
  expectFirstPage(*session);

  session->send(" ");
  ASSERT_TRUE(session->waitForText(1, 1, "PAGE TWO")) << session->rowText(1);
  session->send(" ");
  ASSERT_TRUE(pty::pageShown(*session, shownAs(lines[0]))) << session->rowText(3);
  expectFirstPage(*session);

  session->send("\x1b");
  ASSERT_TRUE(pty::documentMenuShown(*session)) << session->rowText(10);
  session->send("\x1b");
  ASSERT_TRUE(pty::mainMenuShown(*session)) << session->rowText(10);
  session->send("\x1b");
  expectEndsWithStatus0(*session);
  expectCleanStream(*session);
}

// Host names the listing must never send as they stand.
const char* const kHostileNames[] = {
    "\x1b[2J\x1b[H",
    "\x1b]0;title\x07",
    "\x1b]52;c;SGVsbG8=\x1b\\",
    "\x1bP1$r\x1b\\",
    "\x9b"
    "6n",
    "\xc2\x9b"
    "31m.txt",
    "\x07\x08\x7f\x01.TXT",
    "caf\xc3\xa9.TXT",
    "\xe9t\xe9",
    "\xff\xfe\x80.\x9f",
};

TEST(TerminalSafetyTest, AListingOfHostileNamesSendsNothingButGlyphs) {
  // The disk directory's own name shows on the path line.
  ScratchDisk disk(
      "\x1b]0;disk\x07\x9b"
      "1m");
  for (const char* name : kHostileNames)
    disk.write(name, "text\r\n");
  disk.makeDirectory("\x1b[31mDIR\x9c");

  auto session = pty::startShell(disk);
  ASSERT_TRUE(pty::answerColourQuestion(*session)) << session->rowText(10);
  ASSERT_TRUE(pty::enterDocumentMenu(*session)) << session->rowText(10);
  ASSERT_TRUE(pty::openFileReader(*session)) << session->rowText(24);
  ASSERT_TRUE(pty::listDriveC(*session)) << session->rowText(24);
  // The names stand in the listing as the text of their short names.
  const std::vector<std::string> shownNames = {"_2J_H~1 ", "_0_TIT~1 ",    "_52_C_~1 ",
                                               "P1$R~1 ",  "CAF~1   .TXT", "_31MDI~1    <DIR> "};
  const auto listing = [&] {
    std::string rows;
    for (int row = 4; row <= 7; ++row)
      rows += session->rowText(row);
    return rows;
  };
  EXPECT_TRUE(session->waitUntil([&] {
    const std::string rows = listing();
    for (const std::string& shown : shownNames) {
      if (rows.find(shown) == std::string::npos)
        return false;
    }
    return session->rowText(3).find("\\_0_DIS~1 ") != std::string::npos;
  }));
  EXPECT_NE(session->rowText(3).find("\\_0_DIS~1 "), std::string::npos) << session->rowText(3);
  for (const std::string& shown : shownNames) {
    EXPECT_NE(listing().find(shown), std::string::npos) << shown << " not in " << listing();
  }

  session->send("q\r");
  ASSERT_TRUE(pty::documentMenuShown(*session)) << session->rowText(10);
  session->send("\x1b");
  ASSERT_TRUE(pty::mainMenuShown(*session)) << session->rowText(10);
  session->send("\x1b");
  expectEndsWithStatus0(*session);
  expectCleanStream(*session);
}

}  // namespace
}  // namespace tarnwick
