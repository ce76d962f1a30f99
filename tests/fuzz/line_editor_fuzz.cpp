// Fuzzes the line editor with arbitrary keys, extended keys among them. First
// the editor alone, from a place where the line never reaches row 24's end:
// after every key the screen must show the line where it was started and
// nothing else, the line holds at most 255 characters, the cursor stands on
// the character at the line position, a refused key changes nothing and Tab
// stops on a multiple of 8. Then the whole readLine on a scripted
// terminal, from any cursor place and after any short prompt, the keys ending
// in ESC and ENTER: every screen shown keeps the cursor on the screen (column
// 81 being a pending wrap), the value returned holds at most 255 bytes, and
// the keys pasted give the same value and screen as typed one at a time.
#include "fuzz_target.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/failure.h"
#include "console/console.h"
#include "console/keys.h"
#include "console/line_editor.h"
#include "support/scripted_terminal.h"

namespace {

using namespace tarnwick;

constexpr std::size_t kMaxLength = LineEditor::kMaxLength;
constexpr std::size_t kTabWidth = 8;
// A line started on row 20 or above ends by row 24, even 255 characters
// started in column 80.
constexpr int kLastRowThatNeverScrolls = 20;
constexpr int kCells = Screen::kRows * Screen::kColumns;

void require(bool condition) {
  if (!condition)
    std::abort();
}

// The input, byte by byte: a 0 and the byte after it are an extended key
// (character 0 and a scan code), any other byte is that character's key.
std::vector<std::string> keysOf(std::string_view bytes) {
  std::vector<std::string> keys;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    if (bytes[at] == '\0' && at + 1 < bytes.size()) {
      keys.push_back(extendedKey(static_cast<std::uint8_t>(bytes[++at])));
    } else {
      keys.push_back(characterKey(bytes[at]));
    }
  }
  return keys;
}

// A cell's place counted from (1, 1) along the rows.
int cellIndex(int row, int column) {
  return (row - 1) * Screen::kColumns + (column - 1);
}

void checkCursorOnScreen(const Screen& screen) {
  require(screen.row >= 1 && screen.row <= Screen::kRows);
  require(screen.column >= 1 && screen.column <= Screen::kPendingWrapColumn);
}

// The cursor stands on the character at the position; after the last
// character, next to it (in column 81 after one in column 80, or at the start
// of the next row).
void checkCursor(const Screen& screen, int start, const LineEditor& editor) {
  checkCursorOnScreen(screen);
  const int wanted = start + static_cast<int>(editor.position());
  const bool afterLast = editor.position() == editor.line().size() && editor.position() > 0;
  if (afterLast && screen.column == Screen::kPendingWrapColumn) {
    require(cellIndex(screen.row, Screen::kColumns) == wanted - 1);
    return;
  }
  require(screen.column <= Screen::kColumns);
  require(cellIndex(screen.row, screen.column) == wanted);
}

// The cells from index first up to (not including) last show the line from
// start and spaces elsewhere.
void checkCellsShowLine(const Screen& screen, int start, const std::string& line, int first,
                        int last) {
  for (int index = first; index < std::min(last, kCells); ++index) {
    const int inLine = index - start;
    const bool ofLine = inLine >= 0 && inLine < static_cast<int>(line.size());
    const auto wanted = static_cast<std::uint8_t>(ofLine ? line[inLine] : ' ');
    require(screen.cells[index].code == wanted);
  }
}

// A refused key changes nothing; a taken Tab ends on a multiple of 8; a
// taken printable character stands before the cursor.
void checkKeyEffect(const std::string& key, LineEditor::Outcome outcome,
                    const std::string& lineBefore, std::size_t positionBefore,
                    const LineEditor& editor) {
  if (outcome == LineEditor::Outcome::Beep) {
    require(editor.line() == lineBefore && editor.position() == positionBefore);
    return;
  }
  if (key.size() != 1)
    return;
  const auto code = static_cast<std::uint8_t>(key[0]);
  if (key[0] == key::kTab) {
    require(editor.position() > positionBefore && editor.position() % kTabWidth == 0);
  } else if (code >= key::kSpace) {
    require(editor.position() == positionBefore + 1 && editor.line()[positionBefore] == key[0]);
  }
}

// After every key the cells the line can reach are checked, and the whole
// screen once the keys are done.
void fuzzEditor(std::uint8_t rowByte, std::uint8_t columnByte,
                const std::vector<std::string>& keys) {
  Screen screen;
  screen.row = 1 + rowByte % kLastRowThatNeverScrolls;
  screen.column = 1 + columnByte % Screen::kColumns;
  const int start = cellIndex(screen.row, screen.column);
  const int reach = start + static_cast<int>(kMaxLength) + 1;
  LineEditor editor(screen);
  for (const std::string& key : keys) {
    const std::string lineBefore = editor.line();
    const std::size_t positionBefore = editor.position();
    const LineEditor::Outcome outcome = editor.press(key);
    if (outcome == LineEditor::Outcome::Entered)
      return;
    if (outcome == LineEditor::Outcome::Break)
      break;
    require(editor.line().size() <= kMaxLength);
    require(editor.position() <= editor.line().size());
    checkKeyEffect(key, outcome, lineBefore, positionBefore, editor);
    checkCellsShowLine(screen, start, editor.line(), start, reach);
    checkCursor(screen, start, editor);
  }
  checkCellsShowLine(screen, start, editor.line(), 0, kCells);
}

// Checks the cursor of every screen the console shows.
class CheckingTerminal : public ScriptedTerminal {
 public:
  void show(const Screen& screen) override {
    checkCursorOnScreen(screen);
    ScriptedTerminal::show(screen);
  }
};

struct ReadLineInput {
  int row;
  int column;
  std::string prompt;
  bool questionMark;
  std::string_view keys;
};

constexpr std::size_t kHeaderBytes = 4;
constexpr std::size_t kMaxPromptLength = 8;

ReadLineInput readLineInputOf(std::string_view bytes) {
  ReadLineInput input{};
  const auto byteAt = [&](std::size_t at) { return static_cast<std::uint8_t>(bytes[at]); };
  input.row = 1 + byteAt(0) % Screen::kRows;
  input.column = 1 + byteAt(1) % Screen::kPendingWrapColumn;
  input.questionMark = (byteAt(2) & 1) != 0;
  const std::size_t promptLength =
      std::min<std::size_t>(byteAt(3) % (kMaxPromptLength + 1), bytes.size() - kHeaderBytes);
  input.prompt = std::string(bytes.substr(kHeaderBytes, promptLength));
  input.keys = bytes.substr(kHeaderBytes + promptLength);
  return input;
}

// What one readLine gave: its value, or that it broke, and the screen.
struct ReadLineResult {
  std::string value;
  bool broke = false;
  Screen screen;
};

ReadLineResult readLineOf(const ReadLineInput& input, bool pasted) {
  CheckingTerminal terminal;
  std::vector<std::string> keys = keysOf(input.keys);
  // ESC empties the line and ENTER takes the empty value, so readLine ends.
  keys.push_back(characterKey(key::kEscape));
  keys.push_back(characterKey(key::kEnter));
  if (pasted) {
    terminal.typeAhead(keys);
  } else {
    for (std::string& key : keys)
      terminal.typeKey(std::move(key));
  }
  Console console(terminal);
  console.screen().row = input.row;
  console.screen().column = input.column;
  ReadLineResult result;
  try {
    result.value = console.readLine(input.prompt, input.questionMark);
    require(result.value.size() <= kMaxLength);
  } catch (const Failure& failure) {
    require(failure.message() == failure_text::kBreak);
    result.broke = true;
  } catch (const ScriptEnded&) {
    std::abort();
  }
  checkCursorOnScreen(console.screen());
  result.screen = console.screen();
  return result;
}

// The keys typed one at a time and the same keys pasted give the same value
// and the same screen.
void fuzzReadLine(std::string_view bytes) {
  if (bytes.size() < kHeaderBytes)
    return;
  const ReadLineInput input = readLineInputOf(bytes);
  const ReadLineResult typed = readLineOf(input, false);
  const ReadLineResult pasted = readLineOf(input, true);
  require(typed.value == pasted.value && typed.broke == pasted.broke);
  require(typed.screen.cells == pasted.screen.cells && typed.screen.row == pasted.screen.row &&
          typed.screen.column == pasted.screen.column);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (size >= 2)
    fuzzEditor(data[0], data[1], keysOf(bytes.substr(2)));
  fuzzReadLine(bytes);
  return 0;
}
