#include "console/line_editor.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "console/keys.h"
#include "console/screen_rules.h"

namespace tarnwick {

namespace {

// The line's tab stops are the screen's.
constexpr std::size_t kTabWidth = Screen::kTabWidth;

// What a key does to the line.
enum class Edit {
  Ignore,
  Refuse,  // beeps, changes nothing
  Type,
  EraseBefore,
  EraseAt,
  Left,
  Right,
  Home,
  End,
  WordLeft,
  WordRight,
  EraseToEnd,
  EraseLine,
  ToggleInsert,
  Tab,
  Enter,
  Break,
};

// The keys of character codes 0 to 31, by code.
constexpr std::array<Edit, 32> kControlKeys = {
    Edit::Ignore,        // 0
    Edit::Type,          // 1 Ctrl+A
    Edit::WordLeft,      // 2 Ctrl+B
    Edit::Break,         // 3 Ctrl+C
    Edit::Type,          // 4 Ctrl+D
    Edit::EraseToEnd,    // 5 Ctrl+E
    Edit::WordRight,     // 6 Ctrl+F
    Edit::Refuse,        // 7 Ctrl+G
    Edit::EraseBefore,   // 8 Backspace
    Edit::Tab,           // 9 Tab
    Edit::Ignore,        // 10 Ctrl+J, Ctrl+ENTER
    Edit::Home,          // 11 Ctrl+K
    Edit::Refuse,        // 12 Ctrl+L
    Edit::Enter,         // 13 ENTER
    Edit::End,           // 14 Ctrl+N
    Edit::Type,          // 15 Ctrl+O
    Edit::Type,          // 16 Ctrl+P
    Edit::Type,          // 17 Ctrl+Q
    Edit::ToggleInsert,  // 18 Ctrl+R
    Edit::Type,          // 19 Ctrl+S
    Edit::Ignore,        // 20 Ctrl+T: row 25 belongs to the shell, no key display
    Edit::EraseLine,     // 21 Ctrl+U
    Edit::Type,          // 22 Ctrl+V
    Edit::Type,          // 23 Ctrl+W
    Edit::Type,          // 24 Ctrl+X
    Edit::Type,          // 25 Ctrl+Y
    Edit::Type,          // 26 Ctrl+Z
    Edit::EraseLine,     // 27 Esc
    Edit::Ignore,        // 28
    Edit::Ignore,        // 29
    Edit::Refuse,        // 30
    Edit::Refuse,        // 31
};

struct ExtendedKeys {
  std::uint8_t first;
  std::uint8_t last;
  Edit edit;
};

// The keys without a character, by scan code; any other one (the plain
// function keys among them) is ignored.
constexpr ExtendedKeys kExtendedKeys[] = {
    {scan::kShiftTab, scan::kShiftTab, Edit::Refuse},
    {scan::kAltQ, scan::kAltP, Edit::Refuse},
    {scan::kAltA, scan::kAltL, Edit::Refuse},
    {scan::kAltZ, scan::kAltM, Edit::Refuse},
    {scan::kHome, scan::kHome, Edit::Home},
    {scan::kUp, scan::kUp, Edit::Refuse},
    {scan::kPageUp, scan::kPageUp, Edit::Refuse},
    {scan::kLeft, scan::kLeft, Edit::Left},
    {scan::kRight, scan::kRight, Edit::Right},
    {scan::kEnd, scan::kEnd, Edit::End},
    {scan::kDown, scan::kDown, Edit::Refuse},
    {scan::kPageDown, scan::kPageDown, Edit::Refuse},
    {scan::kInsert, scan::kInsert, Edit::ToggleInsert},
    {scan::kDelete, scan::kDelete, Edit::EraseAt},
    {scan::kShiftF1, scan::kAltF10, Edit::Refuse},
    {scan::kCtrlLeft, scan::kCtrlLeft, Edit::WordLeft},
    {scan::kCtrlRight, scan::kCtrlRight, Edit::WordRight},
    {scan::kCtrlEnd, scan::kCtrlEnd, Edit::EraseToEnd},
    {scan::kCtrlPageDown, scan::kCtrlPageDown, Edit::Refuse},
    {scan::kCtrlHome, scan::kCtrlHome, Edit::Refuse},
    {scan::kAlt1, scan::kAltEquals, Edit::Refuse},
    {scan::kShiftF11, scan::kAltF12, Edit::Refuse},
    {scan::kAltHome, scan::kAltDelete, Edit::Refuse},
};

Edit editOf(std::string_view key) {
  if (isExtendedKey(key)) {
    const auto scanCode = static_cast<std::uint8_t>(key[1]);
    for (const ExtendedKeys& keys : kExtendedKeys) {
      if (scanCode >= keys.first && scanCode <= keys.last)
        return keys.edit;
    }
    return Edit::Ignore;
  }
  if (key.size() != 1)
    return Edit::Ignore;
  const auto code = static_cast<std::uint8_t>(key[0]);
  return code < kControlKeys.size() ? kControlKeys[code] : Edit::Type;
}

// The cursor-moving and erasing keys end insert mode; the others keep it.
bool endsInsertMode(Edit edit) {
  switch (edit) {
    case Edit::Left:
    case Edit::Right:
    case Edit::Home:
    case Edit::End:
    case Edit::WordLeft:
    case Edit::WordRight:
    case Edit::EraseToEnd:
    case Edit::EraseLine:
      return true;
    default:
      return false;
  }
}

bool isWordCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

LineEditor::LineEditor(Screen& screen)
    : screen_(screen), places_{Place{screen.row, screen.column}} {}

LineEditor::Outcome LineEditor::press(std::string_view key) {
  const Edit edit = editOf(key);
  if (endsInsertMode(edit))
    inserting_ = false;
  bool taken = true;
  switch (edit) {
    case Edit::Ignore:
      break;
    case Edit::Refuse:
      taken = false;
      break;
    case Edit::Type:
      taken = type(key[0]);
      break;
    case Edit::EraseBefore:
      eraseBefore();
      break;
    case Edit::EraseAt:
      eraseAt();
      break;
    case Edit::Left:
      if (position_ > 0)
        --position_;
      break;
    case Edit::Right:
      taken = moveRight();
      break;
    case Edit::Home:
      position_ = 0;
      break;
    case Edit::End:
      position_ = line_.size();
      break;
    case Edit::WordLeft:
      wordLeft();
      break;
    case Edit::WordRight:
      wordRight();
      break;
    case Edit::EraseToEnd:
      eraseToEnd();
      break;
    case Edit::EraseLine:
      eraseLine();
      break;
    case Edit::ToggleInsert:
      inserting_ = !inserting_;
      break;
    case Edit::Tab:
      taken = typeTab();
      break;
    case Edit::Enter:
      rules::lineEnd(screen_);
      return Outcome::Entered;
    case Edit::Break:
      return Outcome::Break;
  }
  showCursor();
  return taken ? Outcome::Editing : Outcome::Beep;
}

// Overwrites the character at the cursor, or inserts it in insert mode and at
// the end of the line; refused when the line would grow past its limit.
bool LineEditor::type(char c) {
  const bool grows = inserting_ || position_ == line_.size();
  if (grows && line_.size() >= kMaxLength)
    return false;
  std::string newLine = line_;
  if (grows) {
    newLine.insert(position_, 1, c);
  } else {
    newLine[position_] = c;
  }
  redraw(std::move(newLine), position_);
  ++position_;
  return true;
}

// Spaces, at least one, until the position is a multiple of the tab width;
// refused whole when they would not all fit.
bool LineEditor::typeTab() {
  const std::size_t spaces = kTabWidth - position_ % kTabWidth;
  const std::size_t length =
      inserting_ ? line_.size() + spaces : std::max(line_.size(), position_ + spaces);
  if (length > kMaxLength)
    return false;
  for (std::size_t i = 0; i < spaces; ++i)
    type(' ');
  return true;
}

// At the end of the line, Right adds a space.
bool LineEditor::moveRight() {
  if (position_ == line_.size())
    return type(' ');
  ++position_;
  return true;
}

void LineEditor::eraseBefore() {
  if (position_ == 0)
    return;
  --position_;
  eraseAt();
}

void LineEditor::eraseAt() {
  if (position_ == line_.size())
    return;
  std::string newLine = line_;
  newLine.erase(position_, 1);
  redraw(std::move(newLine), position_);
}

// To the start of the previous word of letters and digits, or of the line.
void LineEditor::wordLeft() {
  while (position_ > 0 && !isWordCharacter(line_[position_ - 1]))
    --position_;
  while (position_ > 0 && isWordCharacter(line_[position_ - 1]))
    --position_;
}

// To the start of the next word of letters and digits, or the end of the line.
void LineEditor::wordRight() {
  while (position_ < line_.size() && isWordCharacter(line_[position_]))
    ++position_;
  while (position_ < line_.size() && !isWordCharacter(line_[position_]))
    ++position_;
}

void LineEditor::eraseToEnd() {
  redraw(line_.substr(0, position_), position_);
}

void LineEditor::eraseLine() {
  position_ = 0;
  redraw(std::string(), 0);
}

void LineEditor::redraw(std::string newLine, std::size_t from) {
  const std::size_t kept = std::min(line_.size(), newLine.size());
  for (std::size_t i = from; i < kept; ++i) {
    screen_.row = places_[i].row;
    screen_.column = places_[i].column;
    rules::writeGlyph(screen_, static_cast<std::uint8_t>(newLine[i]));
  }
  for (std::size_t i = newLine.size(); i < line_.size(); ++i) {
    screen_.at(places_[i].row, places_[i].column) = screen_.blank();
  }
  places_.resize(kept + 1);
  for (std::size_t i = kept; i < newLine.size(); ++i)
    append(newLine[i]);
  line_ = std::move(newLine);
}

// Writes a character after the last one, wrapping like printed text.
void LineEditor::append(char c) {
  screen_.row = places_.back().row;
  screen_.column = places_.back().column;
  if (screen_.column == Screen::kPendingWrapColumn && rules::lineEnd(screen_))
    shiftPlacesUp();
  places_.back() = Place{screen_.row, screen_.column};
  rules::writeGlyph(screen_, static_cast<std::uint8_t>(c));
  places_.push_back(Place{screen_.row, screen_.column});
}

// Rows 1 to 24 scrolled up by one; row 25 stayed. A line of at most 255
// characters spans at most five rows, so none of it scrolls off the top.
void LineEditor::shiftPlacesUp() {
  for (Place& place : places_) {
    if (place.row <= Screen::kScrollRows)
      --place.row;
  }
}

void LineEditor::showCursor() {
  screen_.row = places_[position_].row;
  screen_.column = places_[position_].column;
}

}  // namespace tarnwick
