#include "terminal/cursor_shape.h"

#include <cctype>

namespace tarnwick {

namespace {

struct FamilyRow {
  std::string_view type;
  CursorFamily family;
};

// Terminal types whose terminals take the shape sequence although their
// descriptions may not say so: the type itself, or followed by "-" and a
// variant (xterm-256color, rxvt-unicode-256color).
constexpr FamilyRow kFamilies[] = {
    {"xterm", {true, kDefaultCursorShape, false}},  // xterm, VTE, konsole, kitty (xterm-kitty)
    {"vte", {true, kDefaultCursorShape, false}},
    {"gnome", {true, kDefaultCursorShape, false}},  // VTE
    {"konsole", {true, kDefaultCursorShape, false}},
    // rxvt-unicode: 0 gives a blinking block, its own is a steady one.
    {"rxvt-unicode", {true, kSteadyBlockCursor, true}},
    {"mlterm", {true, kDefaultCursorShape, true}},
    {"kitty", {true, kDefaultCursorShape, false}},
    {"alacritty", {true, kDefaultCursorShape, false}},
    {"foot", {true, kDefaultCursorShape, false}},
    {"st", {true, kSteadyBlockCursor, false}},
    {"stterm", {true, kSteadyBlockCursor, false}},
    {"tmux", {true, kDefaultCursorShape, false}},
};

bool ofType(std::string_view terminalType, std::string_view type) {
  return terminalType.starts_with(type) &&
         (terminalType.size() == type.size() || terminalType[type.size()] == '-' ||
          terminalType[type.size()] == '.');
}

}  // namespace

CursorFamily cursorFamilyOf(std::string_view terminalType, bool underTmux) {
  // tmux says screen or tmux; GNU screen says screen.
  if (ofType(terminalType, "screen"))
    return underTmux ? CursorFamily{true, kDefaultCursorShape, false} : CursorFamily{};
  for (const FamilyRow& row : kFamilies) {
    if (ofType(terminalType, row.type))
      return row.family;
  }
  return {};
}

std::string cursorShapeSequence(int shape) {
  return "\x1b[" + std::to_string(shape) + " q";
}

std::optional<int> cursorShapeInAnswer(std::string_view payload) {
  // The validity digit: 1 for a valid request; some terminals have sent 0
  // for it, and an invalid request's answer names no shape anyway.
  if (payload.size() < 3 || (payload[0] != '0' && payload[0] != '1') ||
      payload.substr(1, 2) != "$r")
    return std::nullopt;
  payload.remove_prefix(3);
  if (!payload.ends_with(" q"))
    return std::nullopt;
  payload.remove_suffix(2);
  if (payload.empty() || payload.size() > 2)
    return std::nullopt;
  int shape = 0;
  for (const char digit : payload) {
    if (std::isdigit(static_cast<unsigned char>(digit)) == 0)
      return std::nullopt;
    shape = shape * 10 + (digit - '0');
  }
  if (shape > kLastCursorShape)
    return std::nullopt;
  return shape;
}

}  // namespace tarnwick
