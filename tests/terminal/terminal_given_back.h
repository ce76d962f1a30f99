// The check that a program in a pseudo-terminal gave the terminal back as it
// found it: every mode raw mode changes, the screen, the cursor.
#pragma once

#include <termios.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "terminal/pty_session.h"

namespace tarnwick::testing {

// The control characters raw mode changes (the read minimum and timeout) and
// the ones it stops acting on.
inline constexpr struct {
  int index;
  const char* name;
} kControlCharacters[] = {
    {VMIN, "VMIN"},     {VTIME, "VTIME"}, {VINTR, "VINTR"}, {VQUIT, "VQUIT"},   {VSUSP, "VSUSP"},
    {VERASE, "VERASE"}, {VKILL, "VKILL"}, {VEOF, "VEOF"},   {VSTART, "VSTART"}, {VSTOP, "VSTOP"},
};

// The modes as the program found them: the flags, the control characters and
// the speeds, cooked with echo again.
inline void expectModesAsAtStart(const pty::PtySession& session) {
  const termios now = session.modes();
  const termios& before = session.modesAtStart();
  EXPECT_EQ(now.c_iflag, before.c_iflag);
  EXPECT_EQ(now.c_oflag, before.c_oflag);
  EXPECT_EQ(now.c_cflag, before.c_cflag);
  EXPECT_EQ(now.c_lflag, before.c_lflag);
  EXPECT_TRUE((now.c_lflag & ICANON) != 0 && (now.c_lflag & ECHO) != 0);
  for (const auto& control : kControlCharacters)
    EXPECT_EQ(now.c_cc[control.index], before.c_cc[control.index]) << control.name;
  EXPECT_EQ(cfgetispeed(&now), cfgetispeed(&before));
  EXPECT_EQ(cfgetospeed(&now), cfgetospeed(&before));
}

// The terminal given back: its modes as at start, the alternate screen left
// (after outputBefore in the program's output) and the cursor shown.
inline void expectGivenBack(const pty::PtySession& session, std::size_t outputBefore) {
  expectModesAsAtStart(session);
  EXPECT_FALSE(session.alternateScreen());
  EXPECT_TRUE(session.cursorVisible());
  EXPECT_NE(session.output().find(pty::kLeaveAlternateScreen, outputBefore), std::string::npos)
      << pty::visible(session.output().substr(outputBefore));
}

}  // namespace tarnwick::testing
