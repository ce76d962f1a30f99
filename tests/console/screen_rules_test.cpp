// The printing rules: control codes, the fit test, line ends and scrolling,
// clearing and the colour rule, as tables over the Screen.
#include "console/screen_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace tarnwick {
namespace {

// The cursor column after column 80 has been filled: the row stays the same, and the move to the
// next one waits for whatever is printed next.
constexpr int kPending = Screen::kPendingWrapColumn;

// The rest of the screen keeps its defaults: blank cells, colour 7 on 0.
Screen screenAt(int row, int column) {
  Screen screen;
  screen.row = row;
  screen.column = column;
  return screen;
}

// Every row gets its own letter, so that scrolling shows where rows went.
Screen letteredScreen() {
  Screen screen;
  for (int row = 1; row <= Screen::kRows; ++row) {
    for (int column = 1; column <= Screen::kColumns; ++column) {
      // Row 1 gets 'A', row 24 'X' and row 25 'Y'. After one scroll row 1 must therefore read 'B'
      // and row 23 'X'.
      screen.at(row, column).code = static_cast<std::uint8_t>('A' + row - 1);
    }
  }
  return screen;
}

// By default one full row, ready to be compared with rowText.
std::string filled(char c, int count = Screen::kColumns) {
  return std::string(count, c);
}

// A code printed with the cursor at row and column, and the place where the cursor must then be.
struct CursorCase {
  const char* name;
  std::uint8_t code;
  int row, column;
  int endRow, endColumn;
};
void PrintTo(const CursorCase& c, std::ostream* os) {
  *os << c.name;
}

class ControlCodeTest : public ::testing::TestWithParam<CursorCase> {};

// printCode returns the number of beeps it asks for, so 0 shows that these codes only move the
// cursor or clear.
TEST_P(ControlCodeTest, MovesTheCursor) {
  const CursorCase& c = GetParam();
  Screen screen = screenAt(c.row, c.column);
  EXPECT_EQ(rules::printCode(screen, c.code), 0);
  EXPECT_EQ(screen.row, c.endRow);
  EXPECT_EQ(screen.column, c.endColumn);
}

// With a wrap pending, the codes differ. Left and Up treat the cursor as being in column 80 and go
// to column 79 or up a row. A line end uses the wrap up, so it advances one row and not two. A Tab
// wraps first and then moves: row 2, column 9. Right goes to the next row's start, just as from
// column 80. Row 25 is a place of its own: Right, Left, Up and Down never leave it, and Right and
// Down never leave row 24 for it.
INSTANTIATE_TEST_SUITE_P(
    Codes, ControlCodeTest,
    ::testing::Values(
        CursorCase{"HomeFromMiddle", 11, 10, 40, 1, 1},
        CursorCase{"HomeFromPendingWrap", 11, 25, kPending, 1, 1},
        CursorCase{"ClearScrollRowsHome", 12, 10, 10, 1, 1},
        CursorCase{"LineFeed", 10, 5, 10, 6, 1}, CursorCase{"CarriageReturn", 13, 5, 10, 6, 1},
        CursorCase{"LineEndConsumesPendingWrap", 13, 5, kPending, 6, 1},
        CursorCase{"LineEndOnRow24Scrolls", 13, 24, 5, 24, 1},
        CursorCase{"LineEndOnRow25Scrolls", 13, 25, 5, 24, 1},
        CursorCase{"TabFromColumn1", 9, 1, 1, 1, 9}, CursorCase{"TabFromColumn8", 9, 1, 8, 1, 9},
        CursorCase{"TabAtAStopMovesToTheNext", 9, 1, 9, 1, 17},
        CursorCase{"TabFromColumn73", 9, 1, 73, 1, kPending},
        CursorCase{"TabFromColumn80", 9, 1, 80, 1, kPending},
        CursorCase{"TabAfterPendingWrap", 9, 1, kPending, 2, 9},
        CursorCase{"RightInRow", 28, 5, 10, 5, 11},
        CursorCase{"RightFromColumn80", 28, 5, 80, 6, 1},
        CursorCase{"RightFromPendingWrap", 28, 5, kPending, 6, 1},
        CursorCase{"RightStaysOnRow24", 28, 24, 80, 24, 80},
        CursorCase{"RightStaysOnRow25", 28, 25, 80, 25, 80},
        CursorCase{"RightInRow25", 28, 25, 10, 25, 11}, CursorCase{"LeftInRow", 29, 5, 10, 5, 9},
        CursorCase{"LeftFromColumn1", 29, 5, 1, 4, 80},
        CursorCase{"LeftFromPendingWrap", 29, 5, kPending, 5, 79},
        CursorCase{"LeftStaysOnRow1", 29, 1, 1, 1, 1},
        CursorCase{"LeftStaysOnRow25", 29, 25, 1, 25, 1},
        CursorCase{"LeftInRow25", 29, 25, 5, 25, 4}, CursorCase{"LeftFromRow24", 29, 24, 1, 23, 80},
        CursorCase{"Up", 30, 5, 10, 4, 10}, CursorCase{"UpStaysOnRow1", 30, 1, 10, 1, 10},
        CursorCase{"UpStaysOnRow25", 30, 25, 10, 25, 10},
        CursorCase{"UpFromPendingWrap", 30, 5, kPending, 4, 80},
        CursorCase{"Down", 31, 5, 10, 6, 10}, CursorCase{"DownToRow24", 31, 23, 1, 24, 1},
        CursorCase{"DownStaysOnRow24", 31, 24, 10, 24, 10},
        CursorCase{"DownStaysOnRow25", 31, 25, 10, 25, 10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ControlCodeTest, BeepAsksForOneBeepAndChangesNothing) {
  Screen screen = screenAt(3, 3);
  const Screen before = screen;
  // The rules make no sound themselves. They count the beeps, and printText adds them up over the
  // text.
  EXPECT_EQ(rules::printCode(screen, 7), 1);
  EXPECT_EQ(screen, before);
  EXPECT_EQ(rules::printText(screen, "\a\a"), 2);
}

TEST(ControlCodeTest, EveryOtherCodeIsWrittenAsAGlyph) {
  // The codes that act instead of leaving a glyph. 0, 8 and 27 are not among them, so they are
  // printed like letters.
  const std::string acting = {7, 9, 10, 11, 12, 13, 28, 29, 30, 31};
  for (int code = 0; code <= 255; ++code) {
    if (acting.find(static_cast<char>(code)) != std::string::npos)
      continue;
    Screen screen = screenAt(4, 4);
    rules::printCode(screen, static_cast<std::uint8_t>(code));
    EXPECT_EQ(screen.at(4, 4).code, code) << "code " << code;
    // A glyph moves the cursor exactly one column, from 4 to 5.
    EXPECT_EQ(screen.column, 5) << "code " << code;
  }
}

TEST(ControlCodeTest, TabWritesSpacesInTheCurrentColours) {
  Screen screen = letteredScreen();
  screen.row = 2;
  screen.column = 3;
  screen.foreground = 14;
  screen.background = 1;
  rules::printCode(screen, 9);
  // From column 3 the next stop is column 9, so columns 3 to 8 get six spaces: 2 + 6 + 72 makes
  // 80. The Tab really writes over the letters instead of just passing them.
  EXPECT_EQ(screen.rowText(2), "BB      " + filled('B', 72));
  EXPECT_EQ(screen.at(2, 5), shownCell(' ', 14, 1));
}

// Row 25 keeps its 'Y's. The blanks take the colours in force when the code is printed: the
// default foreground 7 on the 4 set here.
TEST(ControlCodeTest, ClearScrollRowsLeavesRow25) {
  Screen screen = letteredScreen();
  screen.background = 4;
  rules::printCode(screen, 12);
  for (int row = 1; row <= 24; ++row)
    EXPECT_EQ(screen.rowText(row), filled(' ')) << row;
  EXPECT_EQ(screen.at(24, 80), shownCell(' ', 7, 4));
  EXPECT_EQ(screen.rowText(25), filled('Y'));
}

// Unlike code 12, this includes row 25. The cursor starts with a wrap pending, which must be gone
// as well once it is home.
TEST(ClearScreenTest, ClearsAll25RowsInTheCurrentColours) {
  Screen screen = letteredScreen();
  screen.row = 12;
  screen.column = kPending;
  screen.foreground = 2;
  screen.background = 3;
  rules::clearScreen(screen);
  for (int row = 1; row <= 25; ++row)
    EXPECT_EQ(screen.rowText(row), filled(' ')) << row;
  EXPECT_EQ(screen.at(25, 1), shownCell(' ', 2, 3));
  EXPECT_EQ(screen.row, 1);
  EXPECT_EQ(screen.column, 1);
}

// Line ends, texts and lines printed from a start state: the rows they leave,
// the cells that show the colour rule, and where the cursor ends.
enum class Operation { LineEnd, PrintText, PrintLine };

// The whole row is compared, so the text has to be padded to 80 characters.
struct RowText {
  int row;
  std::string text;
};

// Compares a whole cell, with its colours and blinking, where a row's text would show the
// characters only.
struct ShownAt {
  int row, column;
  Cell cell;
};

// The start screen is held by value and may have letters, colours or a cursor place of its own.
// rows and cells list just what matters to the case, while the end of the cursor is checked in
// each.
struct PrintCase {
  const char* name;
  Screen start;
  Operation operation;
  std::string text;  // what PrintText and PrintLine print
  std::vector<RowText> rows;
  std::vector<ShownAt> cells;
  int endRow, endColumn;
  // Left empty for the two printing operations, for which perform answers nullopt, so the same
  // comparison serves all three.
  std::optional<bool> scrolled = std::nullopt;  // what LineEnd answers
};
void PrintTo(const PrintCase& c, std::ostream* os) {
  *os << c.name;
}

// The usual start for scrolling cases; a background other than 0 shows in which colours the new
// blank row was made.
Screen letteredAt(int row, int column, int background = 0) {
  Screen screen = letteredScreen();
  screen.row = row;
  screen.column = column;
  screen.background = background;
  return screen;
}

// Works on its own copy and returns it, so it can wrap a temporary screen inside the table.
Screen inColours(Screen screen, int foreground, int background) {
  screen.foreground = foreground;
  screen.background = background;
  return screen;
}

// Performs the case's operation and gives what LineEnd answered.
std::optional<bool> perform(Screen& screen, const PrintCase& c) {
  // Only LineEnd has an answer to pass on. The beeps that printText returns are dropped, as these
  // cases print no code 7.
  switch (c.operation) {
    case Operation::LineEnd:
      return rules::lineEnd(screen);
    case Operation::PrintText:
      rules::printText(screen, c.text);
      return std::nullopt;
    case Operation::PrintLine:
      rules::printText(screen, c.text);
      rules::lineEnd(screen);
      return std::nullopt;
  }
  // No enumerator gets here, since each case returns; the line gives the function a value on every
  // path.
  return std::nullopt;
}

class PrintTest : public ::testing::TestWithParam<PrintCase> {};

TEST_P(PrintTest, LeavesTheRowsAndTheCursor) {
  const PrintCase& c = GetParam();
  // The parameter is const and belongs to the suite, so the operation works on a copy.
  Screen screen = c.start;
  EXPECT_EQ(perform(screen, c), c.scrolled);
  for (const RowText& expected : c.rows)
    EXPECT_EQ(screen.rowText(expected.row), expected.text) << "row " << expected.row;
  for (const ShownAt& expected : c.cells) {
    EXPECT_EQ(screen.at(expected.row, expected.column), expected.cell)
        << "at " << expected.row << ", " << expected.column;
  }
  EXPECT_EQ(screen.row, c.endRow);
  EXPECT_EQ(screen.column, c.endColumn);
}

// 13 characters fill columns 68 to 80 exactly, which makes column 68 the last one from which the
// text still fits.
const std::string kThirteen = "Thirteen char";

// The two row-end cases depend on the pending wrap: 80 z's leave the cursor waiting behind column
// 80 and the line end uses that up, so the screen scrolls once and not twice. On row 25 the z's
// stay where they are while rows 1 to 24 move up, and the cursor goes on at row 24. The 83
// characters at column 5 don't fit, so a line end comes first: 80 go on row 6 and "bcd" on row 7.
// Foreground 30 shows as 14 blinking, background 9 as 1.
INSTANTIATE_TEST_SUITE_P(
    Operations, PrintTest,
    ::testing::Values(
        PrintCase{"LineEndOnRow24ScrollsRows1To24AndKeepsRow25",
                  letteredAt(24, 1, 1),
                  Operation::LineEnd,
                  "",
                  {{1, filled('B')}, {23, filled('X')}, {24, filled(' ')}, {25, filled('Y')}},
                  {{24, 1, shownCell(' ', 7, 1)}},
                  24,
                  1,
                  true},
        PrintCase{"LineEndOnRow25ScrollsRows1To24AndKeepsRow25",
                  letteredAt(25, 1, 1),
                  Operation::LineEnd,
                  "",
                  {{1, filled('B')}, {23, filled('X')}, {24, filled(' ')}, {25, filled('Y')}},
                  {{24, 1, shownCell(' ', 7, 1)}},
                  24,
                  1,
                  true},
        PrintCase{"LineEndAboveTheBottomMovesWithoutScrolling",
                  letteredAt(23, 17),
                  Operation::LineEnd,
                  "",
                  {{1, filled('A')}},
                  {},
                  24,
                  1,
                  false},
        PrintCase{"ThirteenCharactersAtColumn79MoveToTheNextRow",
                  screenAt(5, 79),
                  Operation::PrintText,
                  kThirteen,
                  {{5, filled(' ')}, {6, kThirteen + filled(' ', 67)}},
                  {},
                  6,
                  14},
        PrintCase{"ThirteenCharactersAtColumn68FitAndLeaveAWrapPending",
                  screenAt(5, 68),
                  Operation::PrintText,
                  kThirteen,
                  {{5, filled(' ', 67) + kThirteen}},
                  {},
                  5,
                  kPending},
        PrintCase{"ATextLongerThanARowWrapsAfterALineEnd",
                  screenAt(5, 5),
                  Operation::PrintText,
                  filled('a', 80) + "bcd",
                  {{5, filled(' ')}, {6, filled('a')}, {7, "bcd" + filled(' ', 77)}},
                  {},
                  7,
                  4},
        PrintCase{"TextIsWrittenInTheCurrentColoursByTheColourRule",
                  inColours(Screen{}, 30, 9),
                  Operation::PrintText,
                  "X",
                  {},
                  {{1, 1, Cell{'X', 14, 1, true}}},
                  1,
                  2},
        PrintCase{"EightyCharacterLineAdvancesOneRow",
                  screenAt(5, 1),
                  Operation::PrintLine,
                  filled('z'),
                  {{5, filled('z')}, {6, filled(' ')}},
                  {},
                  6,
                  1},
        PrintCase{"EightyCharacterLineOnRow24ScrollsOnce",
                  letteredAt(24, 1),
                  Operation::PrintLine,
                  filled('z'),
                  {{22, filled('W')}, {23, filled('z')}, {24, filled(' ')}, {25, filled('Y')}},
                  {},
                  24,
                  1},
        PrintCase{"EightyCharacterLineOnRow25ScrollsOnce",
                  letteredAt(25, 1),
                  Operation::PrintLine,
                  filled('z'),
                  {{23, filled('X')}, {24, filled(' ')}, {25, filled('z')}},
                  {},
                  24,
                  1}),
    [](const auto& info) { return std::string(info.param.name); });

// cursorRow already answers 6 while the wrap is still pending on row 5; the x printed afterwards
// proves it right.
TEST(PrintTextTest, AWrapPendingPutsTheNextTextOnTheNextRow) {
  Screen screen = screenAt(5, 68);
  rules::printText(screen, kThirteen);
  EXPECT_EQ(rules::cursorRow(screen), 6);
  rules::printText(screen, "x");
  EXPECT_EQ(screen.at(6, 1).code, 'x');
}

// Only the text's length is given, since the test on whether it fits never looks at the
// characters.
struct FitCase {
  const char* name;
  int column;
  std::size_t length;
  bool lineEndFirst;
};
void PrintTo(const FitCase& c, std::ostream* os) {
  *os << c.name;
}

class FitTest : public ::testing::TestWithParam<FitCase> {};

// The row is fixed at 5 because only the column and the length vary in these cases.
TEST_P(FitTest, DecidesWhetherTheTextStartsOnANewRow) {
  const FitCase& c = GetParam();
  EXPECT_EQ(rules::needsLineEndFirst(screenAt(5, c.column), c.length), c.lineEndFirst);
}

// The last column needed is column + length - 1: 68 + 13 - 1 is 80 and fits, 68 + 14 - 1 is 81 and
// doesn't. At column 1 even 300 characters start at once, as a new row would give them no more
// room. An empty text asks for no line end.
INSTANTIATE_TEST_SUITE_P(Texts, FitTest,
                         ::testing::Values(FitCase{"ThirteenAtColumn79", 79, 13, true},
                                           FitCase{"ThirteenAtColumn68FitExactly", 68, 13, false},
                                           FitCase{"FourteenAtColumn68", 68, 14, true},
                                           FitCase{"LongTextAtColumn1", 1, 300, false},
                                           FitCase{"EmptyText", 80, 0, false},
                                           FitCase{"OneAtColumn80", 80, 1, false},
                                           FitCase{"AnyTextWhileWrapPending", kPending, 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CursorRowTest, ReportsTheRowOfTheNextCharacter) {
  struct Case {
    int row, column, expected;
  };
  // A pending wrap on row 23 leads to 24. From 24 it stays at 24, because the screen would scroll,
  // and from 25 it also leads to 24. Column 80 itself is still on its own row.
  for (const Case& c : {Case{5, 10, 5}, Case{5, kPending, 6}, Case{23, kPending, 24},
                        Case{24, kPending, 24}, Case{25, kPending, 24}, Case{25, 80, 25}}) {
    const Screen screen = screenAt(c.row, c.column);
    EXPECT_EQ(rules::cursorRow(screen), c.expected) << c.row << "," << c.column;
    // Asking must not carry out the wrap: the cursor stays pending.
    EXPECT_EQ(screen.column, c.column);
  }
}

TEST(ColourRuleTest, ShowsForegroundMod16BlinkingFrom16AndBackgroundMod8) {
  struct Case {
    int foreground, background;
    Cell shown;
  };
  // For example, 31 is 15 + 16, so it shows as 15 blinking, and 16 shows as 0 blinking. Background
  // 15 gives 15 mod 8 = 7, and it never causes blinking.
  for (const Case& c : {Case{7, 0, {'#', 7, 0, false}}, Case{15, 9, {'#', 15, 1, false}},
                        Case{9, 12, {'#', 9, 4, false}}, Case{14, 14, {'#', 14, 6, false}},
                        Case{16, 15, {'#', 0, 7, true}}, Case{31, 8, {'#', 15, 0, true}}}) {
    EXPECT_EQ(shownCell('#', c.foreground, c.background), c.shown)
        << c.foreground << " on " << c.background;
  }
}

// The rows each rule marks written: those whose cells it may change, and
// none for moving the cursor alone.
TEST(WrittenRowsTest, EachRuleMarksTheRowsItWrites) {
  // A set of row bits for rows 1 to 24, not to be confused with Screen::kScrollRows, which is a
  // row number.
  constexpr RowSet kScrollRows = Screen::kEveryRow & ~Screen::rowBit(25);
  // Builds a set from row numbers, so that the table below can name its rows.
  const auto rows = [](std::initializer_list<int> list) {
    RowSet set = 0;
    for (const int row : list)
      set |= Screen::rowBit(row);
    return set;
  };
  // Each case prints text from the given place; written is the exact set, so a row marked
  // needlessly fails as much as one left out.
  struct Case {
    const char* what;
    int row, column;
    std::string text;
    RowSet written;
  };
  // printCodes makes no fit test, so the ten digits at column 75 split into six on row 5 and four
  // on row 6. On row 25 the same split scrolls: six digits stay on row 25, rows 1 to 24 move up
  // and the last four go on row 24, so all 25 rows are marked. A line end above the bottom changes
  // no cell and marks nothing.
  const Case cases[] = {
      {"a glyph", 5, 10, "x", rows({5})},
      {"a run past the row's end", 5, 75, "0123456789", rows({5, 6})},
      {"a wrap pending, then a glyph", 7, kPending, "x", rows({8})},
      {"cursor moves and a beep", 5, 10, "\x1c\x1d\x1e\x1f\x0b\x07", 0},
      {"a line end above the bottom", 5, 10, "\r", 0},
      {"a line end on row 24 scrolls", 24, 10, "\r", kScrollRows},
      {"a text that scrolls on row 25", 25, 75, "0123456789", kScrollRows | rows({25})},
      {"a tab", 3, 1, "\t", rows({3})},
      {"code 12 clears rows 1 to 24", 25, 1, "\x0c", kScrollRows},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Screen screen = screenAt(c.row, c.column);
    // Emptied first, so that what is found afterwards comes from this printing alone.
    screen.writtenRows = 0;
    rules::printCodes(screen, c.text);
    EXPECT_EQ(screen.writtenRows, c.written);
  }
  Screen cleared;
  cleared.writtenRows = 0;
  rules::clearScreen(cleared);
  EXPECT_EQ(cleared.writtenRows, Screen::kEveryRow);
}

// printText writes the glyphs of a text in stretches (eight codes at a time,
// runs of one code as one fill); printing the text one code at a time by
// printCode, after the same fit test, must give the same screen, beeps and
// written rows.
int printedCodeByCode(Screen& screen, std::string_view text) {
  // The test is made once for the whole text, before its first code. Making it for each code would
  // wrap at different places.
  if (rules::needsLineEndFirst(screen, text.size()))
    rules::lineEnd(screen);
  int beeps = 0;
  // The cast matters where char is signed: codes from 128 on must arrive as 128 to 255.
  for (const char c : text)
    beeps += rules::printCode(screen, static_cast<std::uint8_t>(c));
  return beeps;
}

// Every row the screen knows to be uniform holds one cell in all 80 columns.
void expectUniformRowsUniform(const Screen& screen) {
  for (int row = 1; row <= Screen::kRows; ++row) {
    // Only rows marked uniform are checked. A uniform row without the mark is allowed, since it
    // claims nothing; a mark on a mixed row is the error, because scrolling relies on it.
    if ((screen.uniformRows & Screen::rowBit(row)) == 0)
      continue;
    // All 80 cells must equal the first one in colours too, not just in character.
    const Cell* cells = screen.rowCells(row);
    EXPECT_EQ(std::count(cells, cells + Screen::kColumns, cells[0]), Screen::kColumns)
        << "row " << row << " is not uniform";
  }
}

// Printed as a line from start, as the console prints it: by the common
// line's one call where it takes the line, else by the general printing and
// a line end. Holds it against printed, the same printing (beeps as given)
// followed by a line end.
template <typename FittingLine, typename General>
void expectPrintedAsLine(const Screen& start, FittingLine fittingLine, General general,
                         Screen printed, int beeps) {
  Screen line = start;
  line.writtenRows = 0;
  int lineBeeps = 0;
  // fittingLine answers whether it took the line. If it did, the line end is already done and no
  // beeps are due. If not, general prints on the same screen, so a refusal must leave that screen
  // as it was.
  if (!fittingLine(line)) {
    lineBeeps = general(line);
    rules::lineEnd(line);
  }
  // printed is this function's own copy, so adding the line end doesn't touch the caller's screen.
  rules::lineEnd(printed);
  EXPECT_EQ(lineBeeps, beeps);
  EXPECT_EQ(line, printed);
  EXPECT_EQ(line.writtenRows, printed.writtenRows);
  // The marks may differ between the two ways of printing; what each one claims must still be
  // true.
  expectUniformRowsUniform(line);
}

void expectPrintedAsCodeByCode(const Screen& start, std::string_view text) {
  // Two copies of one start, one for each way of printing. Both begin with no rows marked, so the
  // marks can be compared afterwards.
  Screen stretches = start;
  Screen codeByCode = start;
  stretches.writtenRows = 0;
  codeByCode.writtenRows = 0;
  const int beeps = rules::printText(stretches, text);
  EXPECT_EQ(beeps, printedCodeByCode(codeByCode, text));
  EXPECT_EQ(stretches, codeByCode);
  EXPECT_EQ(stretches.writtenRows, codeByCode.writtenRows);

  // As a line: the common line in one call, any other by printText and the
  // line end.
  expectPrintedAsLine(
      start, [&](Screen& line) { return rules::printFittingLine(line, text); },
      [&](Screen& line) { return rules::printText(line, text); }, codeByCode, beeps);
}

// The places cover the middle of a row, its last columns and a pending wrap, each where the
// consequences differ: on row 5, just above the bottom, on row 24, which scrolls, and on row 25,
// which stays put.
std::vector<Screen> startScreens() {
  std::vector<Screen> starts;
  const int places[][2] = {{1, 1},        {5, 40},        {5, 75},       {5, 80},
                           {5, kPending}, {23, kPending}, {24, 70},      {24, kPending},
                           {25, 1},       {25, 79},       {25, kPending}};
  for (const auto& place : places) {
    Screen start = letteredAt(place[0], place[1]);
    // Colours outside the plain range, so that each glyph also has to go through the colour rule:
    // 30 on 9 shows as 14 blinking on 1.
    start.foreground = 30;
    start.background = 9;
    starts.push_back(start);
  }
  return starts;
}

TEST(PrintTextTest, TextsPrintAsTheirCodesOneByOne) {
  using namespace std::string_literals;
  // Appended, not prefixed: GCC 12 warns falsely (-Wrestrict) on a literal
  // put before a string.
  const std::string box = std::string("\xba").append(filled(' ', 76)).append("\xba");
  // The lengths sit around groups of eight and sixteen and around a full row, with control codes
  // placed inside and behind long runs. The s suffix keeps the zero byte, at which a plain literal
  // would end. The literal is split before "cdefgh" because those letters up to f would be read as
  // further hex digits of \x00.
  const std::string texts[] = {
      "",
      filled(' '),
      filled(' ', 79) + "x",
      std::string("x").append(filled(' ', 79)),
      box,
      filled('\xcd', 76),
      "Line 12 of a generated document",
      "Use <SPACE BAR> to Continue - <Esc> to End",
      std::string("abcdefgh").append(filled('-', 9)) + "ijklmnop" + filled('=', 16) + "q",
      filled('a', 200) + "bcd" + filled(' ', 90),
      "tab\there and\tthere, a beep\a, a line\rend",
      "ab\x01\x02\x00"s + "cdefgh\x08ijkl\x1bmnop\x0e\x1a" + filled('\x03', 12),
      "cursor \x1c\x1d\x1e\x1f moves" + filled(' ', 20) + "\x0b home",
      "before a clear\x0c after it",
      "\x07\x07\x07",
      std::string(1, '\xff') + "\x80\xc9\xbb\xc8\xbc\xfe" + filled('\xdb', 33),
      "Line 12 of a generated\tdocument, a tab in its second sixteen",
      std::string(box).replace(40, 1, 1, '\x07'),
      std::string(box).replace(70, 1, 1, '\x1e'),
      std::string("\x0d").append(filled(' ', 78)) + "x",
      "abcdefghijklmnob",
      "abcdefghijklmnobq",
      "abcdefghijklmn\x0abq",
      "short\x1d",
  };
  // Each text meets each start place, since the same text may fit, wrap or scroll depending on
  // where it begins.
  for (const Screen& start : startScreens()) {
    for (const std::string& text : texts) {
      SCOPED_TRACE(testing::Message()
                   << "at " << start.row << ", " << start.column << ": \"" << text << '"');
      expectPrintedAsCodeByCode(start, text);
    }
  }
}

// Texts drawn at random from runs of codes, single codes and control codes,
// each long enough to wrap and scroll from some of the start places.
TEST(PrintTextTest, RandomTextsPrintAsTheirCodesOneByOne) {
  using namespace std::string_literals;
  // The fixed seed draws the same texts on each run with the same standard library, so a failing
  // case number can be run again.
  std::mt19937 random(17);
  // The s suffix is needed for the zero near the end; without it the string would stop there and
  // that code and the last would never be drawn.
  const std::string pieces = "ab \xcd\xba\x07\x09\x0a\x0d\x1c\x1d\x1e\x1f\x01\x00\x0b"s;
  const std::vector<Screen> starts = startScreens();
  for (int i = 0; i < 400; ++i) {
    std::string text;
    const int parts = std::uniform_int_distribution<int>(1, 12)(random);
    for (int part = 0; part < parts; ++part) {
      const char code =
          pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
      // Only these three codes come in long runs, of up to 90 copies, enough to pass the end of a
      // row from any column. The others come singly, so control codes break the runs up.
      const bool run = code == ' ' || code == 'a' || code == '\xcd';
      text.append(run ? std::uniform_int_distribution<std::size_t>(1, 90)(random) : 1, code);
    }
    // The cases take the start places in turn, so each of the 11 gets 36 or 37 of the 400 texts.
    const Screen& start = starts[static_cast<std::size_t>(i) % starts.size()];
    SCOPED_TRACE(testing::Message() << "case " << i);
    expectPrintedAsCodeByCode(start, text);
  }
}

// A run prints as the text of its copies would, printed code by code: the
// same screen, beeps and written rows, from every start place, for glyphs and
// for codes that act.
TEST(PrintRunTest, PrintsAsTheTextOfItsCopies) {
  // The first five are glyphs, with 1 and 0 among them; the others act, so a run of them can't
  // simply be a fill.
  const std::uint8_t codes[] = {' ', 'x', 0xcd, 0x01, 0x00, 7, 9, 10, 13, 28, 29, 31};
  // Several counts fill a row exactly from one of the start places: 1 from column 80, 2 from 79, 6
  // from 75, 11 from 70 and 80 from column 1. 79 and 81 are the neighbours of a whole row, 160 is
  // two rows, and 0 must change nothing.
  const std::size_t counts[] = {0, 1, 2, 6, 11, 19, 76, 79, 80, 81, 160, 200};
  for (const Screen& start : startScreens()) {
    for (const std::uint8_t code : codes) {
      for (const std::size_t count : counts) {
        SCOPED_TRACE(testing::Message() << "at " << start.row << ", " << start.column << ": "
                                        << count << " of code " << int{code});
        Screen run = start;
        Screen text = start;
        run.writtenRows = 0;
        text.writtenRows = 0;
        // The reference is printed first because its beeps are what the run has to return: 200
        // copies of code 7 make 200 beeps.
        const int beeps = printedCodeByCode(text, std::string(count, static_cast<char>(code)));
        EXPECT_EQ(rules::printRun(run, code, count), beeps);
        EXPECT_EQ(run, text);
        EXPECT_EQ(run.writtenRows, text.writtenRows);
        expectUniformRowsUniform(run);

        // text already holds the reference printing, so it is passed on as the expected screen and
        // only the line end is added to it.
        expectPrintedAsLine(
            start, [&](Screen& line) { return rules::printFittingLine(line, code, count); },
            [&](Screen& line) { return rules::printRun(line, code, count); }, text, beeps);
      }
    }
  }
}

// Scrolling copies no row onto an equal row that was filled whole (rows the
// screen knows to be uniform); a screen built by fills, whole-row texts and
// runs, partial texts and single cells written over them must still scroll
// as rows copied one by one would.
Screen scrolledByHand(const Screen& screen) {
  Screen scrolled = screen;
  // Reads from the untouched original and writes to the copy, so no row can be overwritten before
  // it has been read. Row 25 is never a source or a target.
  for (int row = 1; row < Screen::kScrollRows; ++row) {
    for (int column = 1; column <= Screen::kColumns; ++column)
      scrolled.at(row, column) = screen.at(row + 1, column);
  }
  // The row that comes free is blank in the screen's current colours, not in those of the rows
  // that moved.
  for (int column = 1; column <= Screen::kColumns; ++column)
    scrolled.at(Screen::kScrollRows, column) = screen.blank();
  scrolled.row = Screen::kScrollRows;
  scrolled.column = 1;
  return scrolled;
}

TEST(ScrollTest, RowsFilledWholeScrollAsCopiedRows) {
  using Step = std::function<void(Screen&)>;
  // These helpers return steps that run later, when their arguments are gone, so the lambdas
  // capture copies.
  const auto atRow = [](int row, int column, Step step) {
    return [=](Screen& screen) {
      screen.row = row;
      screen.column = column;
      step(screen);
    };
  };
  // Changes no cell, but it decides the colour of later blanks, so rows that look equally empty
  // may still differ.
  const auto colours = [](int foreground, int background) {
    return [=](Screen& screen) {
      screen.foreground = foreground;
      screen.background = background;
    };
  };
  const auto text = [](std::string printed) {
    return [=](Screen& screen) { rules::printText(screen, printed); };
  };
  // Whole rows can come from a run as well as from a text, and both kinds have to keep the marks
  // right.
  const auto run = [](char code, std::size_t count) {
    return [=](Screen& screen) { rules::printRun(screen, static_cast<std::uint8_t>(code), count); };
  };
  // The steps build on each other. Some fill whole rows: 160 spaces at row 7 also cover row 8, and
  // 400 at row 20 reach row 24. Others miss by one cell, such as 79 spaces from column 1 or from
  // column 2, or 79 with an x behind them. Others still change a row that was filled before: a
  // cell set through at, an "a" printed into the cleared rows 13 to 15. After each of these, an
  // outdated mark would make a scroll leave out a copy that is needed.
  const Step steps[] = {
      colours(0, 2),
      [](Screen& screen) { rules::clearScreen(screen); },
      atRow(3, 1, text(filled(' '))),
      atRow(4, 1, run(' ', 80)),
      atRow(5, 1, text(filled('-'))),
      colours(14, 1),
      atRow(6, 1, run(' ', 80)),
      atRow(7, 1, run(' ', 160)),
      atRow(9, 1, text(filled(' ', 79))),
      atRow(10, 2, text(filled(' ', 79))),
      atRow(11, 1, text(filled(' ', 79) + "x")),
      [](Screen& screen) { screen.at(12, 40).code = 'y'; },
      [](Screen& screen) { rules::writeGlyph(screen, 'z'); },
      colours(0, 2),
      atRow(20, 1, run(' ', 400)),
      atRow(24, 1, run(' ', 80)),
      [](Screen& screen) { rules::clearRows(screen, 13, 15); },
      colours(7, 0),
      atRow(14, 30, text("a")),
      [](Screen& screen) { rules::clearScreen(screen); },
      [](Screen& screen) { screen.at(10, 5).code = 'q'; },
      atRow(16, 1, text(filled(' ', 40))),
      atRow(18, 41, run('r', 40)),
  };
  Screen screen;
  // The same screen goes through all the steps, so each scroll is tried on the mixture of all the
  // steps so far.
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    steps[i](screen);
    // A line end scrolls alike from row 24 and from row 25, so both must give the same screen.
    for (const int bottom : {Screen::kScrollRows, Screen::kRows}) {
      SCOPED_TRACE(testing::Message() << "after step " << i << ", from row " << bottom);
      // The scroll is done on a copy, so that it doesn't disturb the rows the next steps build on.
      Screen scrolled = screen;
      scrolled.row = bottom;
      scrolled.writtenRows = 0;
      EXPECT_TRUE(rules::lineEnd(scrolled));
      EXPECT_EQ(scrolled, scrolledByHand(screen));
      // Rows 1 to 24 count as written even where no copying was needed, and row 25 doesn't.
      EXPECT_EQ(scrolled.writtenRows, Screen::kEveryRow & ~Screen::rowBit(Screen::kRows));
      // The second scroll relies on what the first one recorded about the rows it moved, so marks
      // that did not move with their rows show up here.
      Screen twice = scrolled;
      rules::lineEnd(twice);
      EXPECT_EQ(twice, scrolledByHand(scrolled));
    }
  }
}

}  // namespace
}  // namespace tarnwick
