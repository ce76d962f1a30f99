// The terminal's answer to the question for its cursor shape.
#include "terminal/cursor_shape.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

TEST(CursorShape, TheAnswerNamesTheShapeOrNothing) {
  struct Case {
    const char* payload;
    std::optional<int> shape;
  };
  const Case cases[] = {
      {"1$r2 q", 2},          // xterm, mlterm: a steady block
      {"1$r1 q", 1},          // kitty: a blinking block
      {"1$r0 q", 0},          // VTE: its own default
      {"0$r4 q", 4},          // the validity digit as some terminals send it
      {"1$r6 q", 6},          //
      {"0$r", std::nullopt},  // a request the terminal does not know
      {"1$r7 q", std::nullopt},
      {"1$r q", std::nullopt},
      {"1$r2q", std::nullopt},
      {"1$r0m", std::nullopt},  // the answer to another question
      {"1$r12 q", std::nullopt},
      {"1$rx q", std::nullopt},
      {"2$r2 q", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(cursorShapeInAnswer(c.payload), c.shape) << c.payload;
}

TEST(CursorShape, TheShapeSequence) {
  EXPECT_EQ(cursorShapeSequence(3), "\x1b[3 q");
  EXPECT_EQ(std::string(kAskCursorShape), "\x1bP$q q\x1b\\");
}

}  // namespace
}  // namespace tarnwick
