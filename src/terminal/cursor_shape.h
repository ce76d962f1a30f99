// The cursor's shape: which terminals take the shape sequence (DECSCUSR,
// ESC [ n SP q), the PC's blinking underline, and the terminal's own shape,
// asked for at the start (DECRQSS, ESC P $ q SP q ESC \) and read from the
// answer, a DCS string, so that exactly that shape is given back. Pure: the
// terminal's description is read in terminfo.h.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarnwick {

// The shape sequence's parameters: 0 is the terminal's own default, then
// block, underline and bar, each blinking and then steady.
inline constexpr int kDefaultCursorShape = 0;
inline constexpr int kSteadyBlockCursor = 2;
inline constexpr int kBlinkingUnderlineCursor = 3;
inline constexpr int kLastCursorShape = 6;

// The question for the terminal's cursor shape.
inline constexpr std::string_view kAskCursorShape = "\x1bP$q q\x1b\\";

// What the shell knows of a terminal family's cursor where its description
// does not say it.
struct CursorFamily {
  // It takes the shape sequence.
  bool takesShape = false;
  // Its own shape when it cannot be asked and its description names none
  // (kDefaultCursorShape: whatever 0 gives).
  int ownShape = kDefaultCursorShape;
  // It draws its cursor in its default foreground, whatever the cell's
  // colours, so that it cannot be seen on a background of that colour.
  bool cursorInDefaultForeground = false;
};

// The family of a terminal type, with whether tmux stands in between (its
// TERM names screen or tmux). GNU screen (screen without tmux) hands the
// shape sequence on to whatever terminal it runs in, and the Linux console
// shows it as text: neither takes it.
CursorFamily cursorFamilyOf(std::string_view terminalType, bool underTmux);

// The shape sequence for a shape.
std::string cursorShapeSequence(int shape);

// The shape a DCS answer to kAskCursorShape names (its payload: a validity
// digit, "$r", the shape's number and " q"); nothing for another answer.
std::optional<int> cursorShapeInAnswer(std::string_view payload);

}  // namespace tarnwick
