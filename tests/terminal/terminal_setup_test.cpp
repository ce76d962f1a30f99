// The terminal's modes while the program runs, and what the terminal's
// description gives the program's mode: the cursor's shape where the
// terminal can set it, and the texts that enter and leave.
#include "terminal/setup.h"

#include <termios.h>

#include <gtest/gtest.h>

#include <cstdio>

#include "terminal/terminfo.h"
#include "terminal_description.h"

namespace tarnwick {
namespace {

TEST(CursorShape, TheDescriptionsOwnSequenceOrTheFamilysElseNothing) {
  struct Case {
    const char* what;
    const char* setShape;
    const char* resetShape;
    const char* type;
    bool underTmux;
    const char* underline;
    const char* terminalDefault;
    bool asked;
  };
  const Case cases[] = {
      // konsole calls itself xterm-256color and gives no answer: 0 gives back
      // its profile's shape, where Se would leave a steady block.
      {"xterm's Ss and Se", "\x1b[%p1%d q", "\x1b[2 q", "xterm-256color", false, "\x1b[3 q",
       "\x1b[0 q", true},
      {"another family's Ss and Se", "\x1b[%p1%d q", "\x1b[2 q", "other", false, "\x1b[3 q",
       "\x1b[2 q", true},
      {"st's Ss and Se: its own steady block", "\x1b[%p1%d q", "\x1b[2 q", "st-256color", false,
       "\x1b[3 q", "\x1b[2 q", true},
      {"Ss without Se", "\x1b[%p1%d q", "", "xterm-256color", false, "\x1b[3 q", "\x1b[0 q", true},
      {"another form of Ss, not asked", "\x1b]50;CursorShape=%p1%d\x07", "", "konsole", false,
       "\x1b]50;CursorShape=3\x07", "\x1b]50;CursorShape=0\x07", false},
      {"rxvt-unicode without Ss: its own steady block", "", "", "rxvt-unicode-256color", false,
       "\x1b[3 q", "\x1b[2 q", true},
      {"mlterm without Ss", "", "", "mlterm", false, "\x1b[3 q", "\x1b[0 q", true},
      {"kitty without Ss", "", "", "xterm-kitty", false, "\x1b[3 q", "\x1b[0 q", true},
      {"tmux under its screen type", "", "", "screen", true, "\x1b[3 q", "\x1b[0 q", true},
      {"tmux under screen-256color", "", "", "screen-256color", true, "\x1b[3 q", "\x1b[0 q", true},
      {"GNU screen, which hands it on unread", "", "", "screen", false, "", "", false},
      {"GNU screen's xterm type", "", "", "screen.xterm-256color", false, "", "", false},
      {"the Linux console", "", "", "linux", false, "", "", false},
      {"the Linux console even inside tmux's variable", "", "", "linux", true, "", "", false},
      {"a type that only starts like a family", "", "", "stupid", false, "", "", false},
  };
  for (const Case& c : cases) {
    const CursorShapeTexts shape = cursorShapeTexts(c.setShape, c.resetShape, c.type, c.underTmux);
    EXPECT_EQ(shape.underline, c.underline) << c.what;
    EXPECT_EQ(shape.terminalDefault, c.terminalDefault) << c.what;
    EXPECT_EQ(shape.asked, c.asked) << c.what;
  }
  EXPECT_TRUE(cursorShapeTexts("", "", "rxvt-unicode", false).cursorInDefaultForeground);
  EXPECT_FALSE(cursorShapeTexts("", "", "xterm", false).cursorInDefaultForeground);
}

TEST(ProgramModes, KeysAsTypedAndOutputAsWrittenWithTheRestAsFound) {
  // A pseudo-terminal's modes as it comes, and the modes the terminal
  // library's raw mode without echo and newline mapping made of them.
  termios found{};
  found.c_iflag = ICRNL | IXON;
  found.c_oflag = OPOST | ONLCR;
  found.c_cflag = CS8 | CREAD | B38400;
  found.c_lflag = ISIG | ICANON | ECHO | ECHOE | ECHOK | ECHOCTL | ECHOKE | IEXTEN;
  found.c_cc[VMIN] = 0;
  found.c_cc[VTIME] = 5;
  found.c_cc[VINTR] = 3;
  const termios modes = programModesFrom(found);
  EXPECT_EQ(modes.c_iflag, 0u);
  EXPECT_EQ(modes.c_oflag, static_cast<tcflag_t>(OPOST));
  EXPECT_EQ(modes.c_cflag, found.c_cflag);
  EXPECT_EQ(modes.c_lflag, static_cast<tcflag_t>(ECHOE | ECHOK | ECHOCTL | ECHOKE));
  EXPECT_EQ(modes.c_cc[VMIN], 1);
  EXPECT_EQ(modes.c_cc[VTIME], 0);
  EXPECT_EQ(modes.c_cc[VINTR], 3);
}

TEST(ProgramMode, EnteringAndLeavingFollowTheDescription) {
  struct Described {
    const char* type;
    const char* enter;
    const char* leave;
  };
  const Described described[] = {
      // The question for the shape before any shape is set; the shape after
      // cnorm, whose ?12l would stop the blinking; given back (the shape
      // sequence's default, the terminal's own setting, where it gives no
      // answer) before the alternate screen is left.
      {"xterm-256color", "\x1b[?1049h\x1b[22;0;0t\x1bP$q q\x1b\\\x1b[?12l\x1b[?25h\x1b[3 q",
       "\x1b[?12l\x1b[?25h\x1b[0 q\x1b[?1l\x1b>\x1b[?1049l\x1b[23;0;0t"},
      // No alternate screen, no keypad mode, no shape.
      {"linux", "\x1b[?25h\x1b[?0c", "\x1b[?25h\x1b[?0c"},
  };
  for (const Described& d : described) {
    SCOPED_TRACE(d.type);
    const TerminalDescription description(d.type);
    if (!description.loaded()) {
      std::printf("no description of %s here; not tried\n", d.type);
      continue;
    }
    const ProgramModeTexts texts = programModeTexts(d.type, false);
    EXPECT_EQ(texts.enter, d.enter);
    EXPECT_EQ(texts.leave(), d.leave);
  }
}

}  // namespace
}  // namespace tarnwick
