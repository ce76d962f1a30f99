// The screen painter: the green backdrop fill every screen starts from, the
// viewer's continue bar, and the whole menu screen (wallpaper, hint bar, menu
// box and shadow). Which picture it draws follows from the state's flags.
#pragma once

#include <string>

#include "shell/shell.h"

namespace tarnwick {

// The backdrop's colours and those of the yellow-on-blue bars, which the file
// reader's screens draw too.
inline constexpr int kBackdropForeground = 0;
inline constexpr int kBackdropBackground = 2;
inline constexpr int kBorder = 14;
inline constexpr int kBarForeground = 14;
inline constexpr int kBarBackground = 1;

enum class PaintVariant { FillOnly, FillWithStatusBar, TitleScreen, MenuScreen };

PaintVariant paintVariant(const ShellState& state);

// Draws the picture of the current variant starting wherever the cursor
// stands and returns the variant drawn. After MenuScreen the caller goes on
// with the menu key loop (the run loop does so for Step::PaintMenu).
PaintVariant paintScreen(Shell& shell);

// The screens pick the picture through these, never by writing the flags
// themselves. Each sets the flags that choose its picture, then paints it.
void paintFillOnly(Shell& shell);
void paintFillWithStatusBar(Shell& shell);
// The title screen's fill. titlePending stays set while the title shows,
// until endTitleScreen.
void paintTitleScreen(Shell& shell);
void endTitleScreen(ShellState& state);
// Clears fillOnly and statusBarOnly, so that the next paintScreen draws the
// menu screen unless a screen picks a fill again before it.
void pickMenuScreen(ShellState& state);

// The menu's layout: entry k (from 1) stands on row kFirstEntryRow - 1 + k,
// from column kEntryColumn.
inline constexpr int kFirstEntryRow = 10;
inline constexpr int kEntryColumn = 30;

constexpr int entryRow(int entry) {
  return entry + (kFirstEntryRow - 1);
}
constexpr int entryOnRow(int row) {
  return row - (kFirstEntryRow - 1);
}

// The text shown for menu entry k (from 1): its label padded to 15
// characters, plus one space for an answer that is not a colour answer.
std::string shownLabel(const ShellState& state, int entry);

// Draws menu entry k on its row in the current colours: the indent, then the
// shown label. The cursor stays just after the label.
void drawEntry(Shell& shell, int entry);

}  // namespace tarnwick
