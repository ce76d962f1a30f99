// LineEditor: the editing of the one line that readLine lets the user type,
// drawn on the Screen as it changes. It takes one key at a time and says what
// the console has to do about it; it neither waits nor beeps itself.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen.h"

namespace tarnwick {

// A cursor position on the Screen; column 81 is a pending wrap.
struct Place {
  int row = 1;
  int column = 1;

  bool operator==(const Place&) const = default;
};

class LineEditor {
 public:
  static constexpr std::size_t kMaxLength = 255;

  enum class Outcome {
    Editing,  // the key was taken (or ignored); go on
    Beep,     // the key is refused: the console beeps, nothing changed
    Entered,  // ENTER: the line is done and the cursor stands after a line end
    Break,    // Ctrl+C: the console discards waiting keys and ends with "*Break*"
  };

  // Starts an empty line at the screen's cursor, in overwrite mode.
  explicit LineEditor(Screen& screen);

  Outcome press(std::string_view key);

  const std::string& line() const { return line_; }
  std::size_t position() const { return position_; }
  bool inserting() const { return inserting_; }

 private:
  bool type(char c);
  bool typeTab();
  void eraseBefore();
  void eraseAt();
  bool moveRight();
  void wordLeft();
  void wordRight();
  void eraseToEnd();
  void eraseLine();

  // Replaces the line by newLine, whose characters before `from` are the
  // same, and draws the difference.
  void redraw(std::string newLine, std::size_t from);
  void append(char c);
  void shiftPlacesUp();
  void showCursor();

  Screen& screen_;
  std::string line_;
  std::size_t position_ = 0;
  bool inserting_ = false;
  // Where each character of the line stands, then where the next one goes.
  // Kept rather than computed, because a line end on rows 24 and 25 scrolls
  // rows 1 to 24 but never row 25.
  std::vector<Place> places_;
};

}  // namespace tarnwick
