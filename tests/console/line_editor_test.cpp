// readLine: the keys of the line editor, what the line shows, the value it
// gives and the beeps; prompts, wrapping, the length limit, "Redo from start"
// and Ctrl+C.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "base/failure.h"
#include "console/console.h"
#include "console/keys.h"
#include "console/line_editor.h"
#include "support/key_script.h"
#include "support/scripted_terminal.h"

namespace tarnwick {
namespace {

using testing::keysOf;

// On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is the empty
// string. Trailing spaces that were typed are lost too, so tests that care about them compare
// rowText itself.
std::string trimmedRow(const Screen& screen, int row) {
  std::string text = screen.rowText(row);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// Each test gets a new terminal and console. The keys are queued first and readLine then uses them
// up, so a script has to contain the Enter that ends the line.
class ReadLineTest : public ::testing::Test {
 protected:
  void type(std::string_view script) {
    // The loop keeps the vector returned by keysOf alive until it ends, so its strings can be
    // moved out one by one.
    for (std::string& key : keysOf(script))
      terminal.typeKey(std::move(key));
  }
  const Screen& screen() const { return console.screen(); }

  // Declared before console, which is constructed from it: members are built in this order and
  // destroyed in the reverse one.
  ScriptedTerminal terminal;
  Console console{terminal};
};

// What the row shows and what readLine returns are held apart because they can differ: "  hi  "
// shows as "  hi" but has the value "hi".
struct EditCase {
  const char* name;
  const char* keys;  // ENTER is added at the end
  std::string shown;
  std::string value;
  // Cases that give no number expect silence, so an unexpected beep fails them as well.
  int beeps = 0;
};
// GoogleTest finds this by its name and argument type and uses it to print the parameter, so a
// failure shows the case's name rather than raw bytes.
void PrintTo(const EditCase& c, std::ostream* os) {
  *os << c.name;
}

class EditKeyTest : public ReadLineTest, public ::testing::WithParamInterface<EditCase> {};

// The keys are typed singly here, so each beep counts on its own. The console is new, which is why
// the line is looked for on row 1.
TEST_P(EditKeyTest, ShowsTheLineAndReturnsItsValue) {
  const EditCase& c = GetParam();
  type(c.keys);
  type("<Enter>");
  EXPECT_EQ(console.readLine("", false), c.value);
  EXPECT_EQ(trimmedRow(screen(), 1), c.shown);
  EXPECT_EQ(terminal.beeps, c.beeps);
  // Enter is the last key queued, so nothing may be left over: the line must have used up each key
  // before it.
  EXPECT_EQ(terminal.waitingKeys(), 0u);
}

// Pasted, the keys leave the same line and value, and ring at most once for
// the one screen shown after them.
TEST_P(EditKeyTest, PastedGiveTheSameLineAndValue) {
  const EditCase& c = GetParam();
  std::vector<std::string> keys = keysOf(c.keys);
  keys.push_back(key_text::kEnter);
  // typeAhead hands over the whole list at once, unlike type, which queues key by key.
  terminal.typeAhead(keys);
  EXPECT_EQ(console.readLine("", false), c.value);
  EXPECT_EQ(trimmedRow(screen(), 1), c.shown);
  // Beeps merge into one at most: a case with 26 of them expects 1 here, and a silent case still
  // expects 0.
  EXPECT_EQ(terminal.beeps, std::min(c.beeps, 1));
}

// Cases give the keys, the row shown, the value and the beeps. In LeftOverwrites two Lefts from
// behind "abc" reach the b, which X replaces: "aXc". In TabOverwrites the Tab from column 1 puts 8
// spaces over a to h and x replaces i, leaving "        xj", whose value drops the leading blanks.
// With insert mode on, TabKeepsInsert pushes "abc" to the right instead. Words are runs of letters
// and digits, so those of "ab.cd ef" start at a, c and e. The names become test names and must be
// unique, with no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Editing, EditKeyTest,
    ::testing::Values(
        EditCase{"Typed", "abc", "abc", "abc"}, EditCase{"EnterAlone", "", "", ""},
        EditCase{"BlanksAroundRemoved", "  hi  ", "  hi", "hi"},
        EditCase{"QuotedCommaKept", "\"a,b\"", "\"a,b\"", "a,b"},
        EditCase{"Backspace", "abc<BS>", "ab", "ab"},
        EditCase{"BackspaceInTheMiddle", "abc<Left><BS>", "ac", "ac"},
        EditCase{"BackspaceAtTheStart", "<BS>a", "a", "a"},
        EditCase{"Del", "abc<Home><Del>", "bc", "bc"},
        EditCase{"DelAtTheEnd", "abc<Del>", "abc", "abc"},
        EditCase{"LeftOverwrites", "abc<Left><Left>X", "aXc", "aXc"},
        EditCase{"LeftAtTheStart", "a<Left><Left>X", "X", "X"},
        EditCase{"Right", "abc<Home><Right>X", "aXc", "aXc"},
        EditCase{"RightAtTheEndAddsASpace", "ab<Right><Right>c", "ab  c", "ab  c"},
        EditCase{"Home", "abc<Home>X", "Xbc", "Xbc"},
        EditCase{"CtrlKIsHome", "abc<^K>X", "Xbc", "Xbc"},
        EditCase{"End", "abc<Home><End>d", "abcd", "abcd"},
        EditCase{"CtrlNIsEnd", "abc<Home><^N>d", "abcd", "abcd"},
        EditCase{"InsInserts", "abc<Left><Ins>XY", "abXYc", "abXYc"},
        EditCase{"CtrlRInserts", "abc<Left><^R>X", "abXc", "abXc"},
        EditCase{"InsTwiceOverwrites", "abc<Home><Ins><Ins>X", "Xbc", "Xbc"},
        EditCase{"BackspaceKeepsInsert", "abc<Left><Ins><BS>X", "aXc", "aXc"},
        EditCase{"DelKeepsInsert", "abcd<Home><Right><Ins><Del>X", "aXcd", "aXcd"},
        EditCase{"TabKeepsInsert", "abc<Home><Ins><Tab>X", "        Xabc", "Xabc"},
        EditCase{"LeftEndsInsert", "abcd<End><Ins><Left><Left>X", "abXd", "abXd"},
        EditCase{"HomeEndsInsert", "abcd<Ins><Home>X", "Xbcd", "Xbcd"},
        EditCase{"WordLeftFromTheEnd", "ab.cd ef<CtrlLeft>X", "ab.cd Xf", "ab.cd Xf"},
        EditCase{"WordLeftOverPunctuation", "ab.cd ef<CtrlLeft><CtrlLeft>X", "ab.Xd ef",
                 "ab.Xd ef"},
        EditCase{"CtrlBToTheFirstWord", "ab.cd ef<^B><^B><^B>X", "Xb.cd ef", "Xb.cd ef"},
        EditCase{"WordLeftAtTheStart", "<^B>x", "x", "x"},
        EditCase{"WordRight", "ab.cd ef<Home><CtrlRight>X", "ab.Xd ef", "ab.Xd ef"},
        EditCase{"CtrlFTwice", "ab.cd ef<Home><^F><^F>X", "ab.cd Xf", "ab.cd Xf"},
        EditCase{"WordRightPastTheLastWord", "ab.cd ef!!<Home><^F><^F><^F>X", "ab.cd ef!!X",
                 "ab.cd ef!!X"},
        EditCase{"WordsAreLettersAndDigits", "a1_b2<Home><CtrlRight>X", "a1_X2", "a1_X2"},
        EditCase{"CtrlEndErasesToTheEnd", "abcdef<Left><Left><Left><CtrlEnd>", "abc", "abc"},
        EditCase{"CtrlEErasesToTheEnd", "abcdef<Home><Right><^E>x", "ax", "ax"},
        EditCase{"EscErasesTheLine", "abc<Esc>x", "x", "x"},
        EditCase{"CtrlUErasesTheLine", "abc<Left><^U>", "", ""},
        EditCase{"TabToColumn8", "<Tab>x", "        x", "x"},
        EditCase{"TabFromTheMiddleOfAStop", "abc<Tab>x", "abc     x", "abc     x"},
        EditCase{"TabAtAStop", "abcdefgh<Tab>x", "abcdefgh        x", "abcdefgh        x"},
        EditCase{"TabOverwrites", "abcdefghij<Home><Tab>x", "        xj", "xj"},
        EditCase{"TypedControlCharacters", "<^A><^D><^O><^P><^Q><^S><^V><^W><^X><^Y><^Z>",
                 "\x01\x04\x0f\x10\x11\x13\x16\x17\x18\x19\x1a",
                 "\x01\x04\x0f\x10\x11\x13\x16\x17\x18\x19\x1a"},
        EditCase{"CodesFrom127Typed", "\x7f\xb0\xff", "\x7f\xb0\xff", "\x7f\xb0\xff"},
        EditCase{"BeepingKeys",
                 "a<Up><Down><PgUp><PgDn><CtrlHome><CtrlPgDn><ShiftTab><AltQ><AltM>"
                 "<Alt1><Alt0><ShiftF1><CtrlF5><AltF10><ShiftF11><CtrlF12><AltF12>"
                 "<AltMinus><AltEquals><AltUp><AltHome><AltDel><^G><^L><30><31>b",
                 "ab", "ab", 26},
        EditCase{"IgnoredKeys", "a<F1><F10><F11><F12><LF><^T><28><29><CtrlPgUp>b", "ab", "ab"}),
    [](const auto& info) { return std::string(info.param.name); });

// Insert mode as each key leaves it.
TEST(LineEditorTest, CursorAndErasingKeysEndInsertModeOthersKeepIt) {
  struct Case {
    const char* key;
    bool inserting;
  };
  // Erasing one character (BS, Del) keeps insert mode, while erasing to the end or the whole line
  // ends it. Up and F1 do no editing and leave the mode alone.
  const Case cases[] = {
      {"<Left>", false}, {"<Right>", false}, {"<CtrlLeft>", false}, {"<CtrlRight>", false},
      {"<Home>", false}, {"<End>", false},   {"<CtrlEnd>", false},  {"<Esc>", false},
      {"<^B>", false},   {"<^F>", false},    {"<^K>", false},       {"<^N>", false},
      {"<^E>", false},   {"<^U>", false},    {"<BS>", true},        {"<Del>", true},
      {"<Tab>", true},   {"x", true},        {"<Up>", true},        {"<F1>", true}};
  for (const Case& c : cases) {
    // A new editor for each case, so that the mode one key leaves can't reach the next. No console
    // or terminal is involved: the keys go straight to press.
    Screen screen;
    LineEditor editor(screen);
    // Two Lefts put the cursor on the c of "abcd" before Ins, so there is text on both sides for
    // the tested key to act on. The joined string is gone once keysOf returns, which does no harm
    // because the keys are strings of their own.
    for (const std::string& key : keysOf(std::string("abcd<Left><Left><Ins>") + c.key)) {
      editor.press(key);
    }
    // Asked after the last key only; Ins itself had switched the mode on, so false means the
    // tested key ended it.
    EXPECT_EQ(editor.inserting(), c.inserting) << c.key;
  }
}

// The second argument asks for "? " between prompt and line. Enter then moves the cursor to the
// start of the row below.
TEST_F(ReadLineTest, PromptAndQuestionMarkComeFirst) {
  console.moveCursor(3, 1);
  type("y<Enter>");
  EXPECT_EQ(console.readLine("Colour monitor", true), "y");
  EXPECT_EQ(trimmedRow(screen(), 3), "Colour monitor? y");
  EXPECT_EQ(screen().row, 4);
  EXPECT_EQ(screen().column, 1);
}

// Columns 70 to 80 take the first 11 characters and the other 9 go on to row 4. The fit test of
// printText would have moved the whole 20 characters to a new row, so a prompt is not printed
// under that rule.
TEST_F(ReadLineTest, ThePromptWrapsAtColumn80WithoutStartingANewRow) {
  console.moveCursor(3, 70);
  type("typed<Enter>");
  console.readLine("A prompt of 20 chars", false);
  EXPECT_EQ(screen().rowText(3).substr(69), "A prompt of");
  EXPECT_EQ(trimmedRow(screen(), 4), " 20 charstyped");
}

// From column 75 six characters fit, so "ghij" wraps to row 2. Home has to go back over the wrap
// for X to replace the a, and End has to come forward again for BS to remove the j.
TEST_F(ReadLineTest, TheLineWrapsAtColumn80AndEditsAcrossTheWrap) {
  console.moveCursor(1, 75);
  type("abcdefghij<Home>X<End><BS><Enter>");
  EXPECT_EQ(console.readLine("", false), "Xbcdefghi");
  EXPECT_EQ(screen().rowText(1).substr(74), "Xbcdef");
  EXPECT_EQ(trimmedRow(screen(), 2), "ghi");
  EXPECT_EQ(screen().row, 3);
}

// Home leaves the cursor on row 1 while the line runs on to row 2. Enter moves on from the
// cursor's row, not from the line's end, so the cursor lands on "ghij"; the value is still the
// whole line.
TEST_F(ReadLineTest, ENTERInTheMiddleEndsTheLineFromTheCursor) {
  console.moveCursor(1, 75);
  type("abcdefghij<Home><Enter>");
  EXPECT_EQ(console.readLine("", false), "abcdefghij");
  EXPECT_EQ(screen().row, 2);
  EXPECT_EQ(screen().column, 1);
}

// 11 of the 20 letters fit on row 24. The wrap scrolls them to row 23, so the editor must move its
// idea of the line's start up with them, or Home would lead to the wrong row. After X and BS the
// line has 19 characters, 11 and 8.
TEST_F(ReadLineTest, ALineWrappingOnRow24ScrollsAndStaysEditable) {
  console.moveCursor(24, 70);
  type(std::string(20, 'a') + "<Home>X<End><BS><Enter>");
  EXPECT_EQ(console.readLine("", false), "X" + std::string(18, 'a'));
  // ENTER's line end on row 24 scrolls once more.
  EXPECT_EQ(screen().rowText(22).substr(69), "X" + std::string(10, 'a'));
  EXPECT_EQ(trimmedRow(screen(), 23), std::string(8, 'a'));
  EXPECT_EQ(screen().rowText(24), std::string(80, ' '));
  EXPECT_EQ(screen().row, 24);
  EXPECT_EQ(screen().column, 1);
}

// Row 25 doesn't scroll, so "Xbcdef" stays there while the rest continues on row 24. Enter then
// scrolls rows 1 to 24 and lifts "gh" to row 23.
TEST_F(ReadLineTest, ALineStartedOnRow25GoesOnOnRow24) {
  console.moveCursor(25, 75);
  type("abcdefghij<Home>X<End><BS><BS><Enter>");
  EXPECT_EQ(console.readLine("", false), "Xbcdefgh");
  EXPECT_EQ(screen().rowText(25).substr(74), "Xbcdef");
  EXPECT_EQ(trimmedRow(screen(), 23), "gh");
  EXPECT_EQ(screen().rowText(24), std::string(80, ' '));
}

// With 255 characters in the line, four keys beep: b, the Right and the Tab that would lengthen
// it, and the inserted d. Overwriting with c is still allowed. 255 is 3 * 80 + 15, hence 15
// letters on row 4.
TEST_F(ReadLineTest, TheLineHoldsAtMost255Characters) {
  type(std::string(255, 'a') + "b<Right><Tab><Home><Right>c<Ins>d<End><Enter>");
  const std::string expected = "ac" + std::string(253, 'a');
  EXPECT_EQ(console.readLine("", false), expected);
  EXPECT_EQ(terminal.beeps, 4);
  EXPECT_EQ(screen().rowText(1), expected.substr(0, 80));
  EXPECT_EQ(trimmedRow(screen(), 4), std::string(15, 'a'));
  EXPECT_EQ(screen().row, 5);
}

// ^E with the cursor on b erases columns 2 and 3. The blanks it leaves must have the colours set
// by setColours, just like the typed a.
TEST_F(ReadLineTest, TypedAndErasedCellsTakeTheCurrentColours) {
  console.setColours(14, 1);
  type("abc<Left><Left><^E><Enter>");
  console.readLine("", false);
  EXPECT_EQ(screen().at(1, 1), shownCell('a', 14, 1));
  EXPECT_EQ(screen().at(1, 2), shownCell(' ', 14, 1));
  EXPECT_EQ(screen().at(1, 3), shownCell(' ', 14, 1));
}

// The comma makes two items where one is wanted. The refused line stays visible, a blank row and
// the message follow it, and the prompt is printed again with its question mark.
TEST_F(ReadLineTest, TwoItemsAreTypedAgainAfterRedoFromStart) {
  type("Y,N<Enter>N<Enter>");
  EXPECT_EQ(console.readLine("Colour", true), "N");
  EXPECT_EQ(trimmedRow(screen(), 1), "Colour? Y,N");
  EXPECT_EQ(trimmedRow(screen(), 2), "");
  EXPECT_EQ(trimmedRow(screen(), 3), "Redo from start");
  EXPECT_EQ(trimmedRow(screen(), 4), "Colour? N");
  EXPECT_EQ(screen().row, 5);
}

// A character after the closing quote refuses the line, but a blank there doesn't: the second try
// ends in a space and gives "a".
TEST_F(ReadLineTest, CharactersAfterAClosingQuoteAreTypedAgain) {
  type("\"a\"b<Enter>\"a\" <Enter>");
  EXPECT_EQ(console.readLine("File", false), "a");
  EXPECT_EQ(trimmedRow(screen(), 3), "Redo from start");
  EXPECT_EQ(trimmedRow(screen(), 4), "File\"a\"");
}

// The break arrives as a Failure, so the "ab" typed so far is never returned. The keys queued
// behind ^C, an Enter among them, must go too, or the next read would take them.
TEST_F(ReadLineTest, CtrlCDiscardsWaitingKeysAndBreaks) {
  terminal.typeAhead(keysOf("ab<^C>more keys<Enter>"));
  try {
    console.readLine("", false);
    // Reached only if readLine returns, which it could do at the queued Enter if ^C were ignored.
    FAIL() << "Ctrl+C did not break";
  } catch (const Failure& failure) {
    EXPECT_TRUE(failure.isBreak());
    EXPECT_EQ(failure.message(), "*Break*");
  }
  EXPECT_EQ(terminal.waitingKeys(), 0u);
}

// Three single keys make three shows, one for each wait. The last screen shown already has "ab" on
// it, and a read with no keys left ends in ScriptEnded instead of hanging.
TEST_F(ReadLineTest, KeysAreTakenByWaitingThatShowsTheScreen) {
  type("ab<Enter>");
  console.readLine("", false);
  EXPECT_EQ(terminal.shows, 3);
  EXPECT_EQ(trimmedRow(terminal.lastShown, 1), "ab");
  EXPECT_THROW(console.readLine("", false), ScriptEnded);
}

}  // namespace
}  // namespace tarnwick
