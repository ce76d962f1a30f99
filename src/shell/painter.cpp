/*
 * Draws one of four pictures, chosen by flags in the shell state. Each starts with the backdrop
 * fill, and two of them add a continue bar or the whole menu. The menu is laid down back to front,
 * so that the entries cover part of the shadow and the shadow part of the wallpaper. The flags
 * outlast the painting, so the fill flags and the title flag must be cleared before the menu can
 * appear.
 */
#include "shell/painter.h"

#include <cstddef>
#include <string_view>

namespace tarnwick {
namespace {

constexpr int kEntryForeground = 2;
constexpr int kEntryBackground = 9;
constexpr int kShadowForeground = 1;
constexpr int kShadowBackground = 0;

constexpr int kFillLines = 24;
// 150 tiles of 13 characters make 1950, which is 24 rows of 80 and 30 columns more.
constexpr int kWallpaperTiles = 150;
constexpr const char* kWallpaperTile = "   TARNWICK  ";
// An entry is its label after an indent; in colour every entry has a shadow
// of its width on the row below, one column to the right.
constexpr std::string_view kLabelIndent = "     ";
constexpr std::size_t kLabelWidth = 15;
constexpr int kShadowColumn = kEntryColumn + 1;
constexpr int kShadowWidth = static_cast<int>(kLabelIndent.size() + kLabelWidth);
constexpr const char* kInstructionsLabel = "Instructions   ";
constexpr const char* kReadMeLabel = "READ ME!       ";

bool hasLabelSlot(const ShellState& state, int entry) {
  return entry >= 0 && static_cast<std::size_t>(entry) < state.menu.labels.size();
}

// Entries 1 to entryCount + 1, compared as real numbers, within the table.
bool entryShown(const ShellState& state, int entry) {
  // With entryCount 2.5, entry 3 passes (3 <= 3.5) and entry 4 does not; a negative count admits
  // no entry from 1 on.
  return static_cast<float>(entry) <= state.entryCount + 1.0f && hasLabelSlot(state, entry);
}

void paintBackdropFill(Console& console) {
  console.setColours(kBackdropForeground, kBackdropBackground, kBorder);
  console.printLines(Run{' ', Screen::kColumns}, kFillLines);
}

// A hint centred in the 80 columns of a bar, in 14 on 1.
void paintBar(Console& console, int margin, std::string_view hint) {
  // The margins must bring the hint to 80 columns: 19 + 42 + 19 for the continue hint, 3 + 74 + 3
  // for the select hint.
  const Run spaces{' ', margin};
  console.setColours(kBarForeground, kBarBackground);
  console.printText(spaces);
  console.printText(hint);
  console.printLine(spaces);
}

void paintContinueBar(Shell& shell) {
  paintBar(shell.console, 19, shell.state.continueHint);
}
void paintSelectBar(Shell& shell) {
  paintBar(shell.console, 3, shell.state.selectHint);
}

void paintWallpaper(Console& console) {
  for (int i = 0; i < kWallpaperTiles; ++i)
    console.printText(kWallpaperTile);
}

// Row 25's bar, and the label of entry 1 that goes with the menu shown.
void paintHintBar(Shell& shell) {
  ShellState& state = shell.state;
  shell.console.moveCursor(Screen::kRows, 1);
  if (state.commandMode == 1) {
    paintSelectBar(shell);
    state.menu.labels[1] = kInstructionsLabel;
  } else {
    paintContinueBar(shell);
  }
  // Comes after the command mode test because both flags can be 1, and then this label has to win.
  if (state.documentMenu == 1)
    state.menu.labels[1] = kReadMeLabel;
}

void paintShadow(Shell& shell) {
  const Run shadow{' ', kShadowWidth};
  for (int k = 1; entryShown(shell.state, k); ++k) {
    // Entry 1 covers columns 30 to 49 of row 10, its shadow columns 31 to 50 of row 11. Entry 2
    // then overprints row 11 up to column 49, so the shadows must come before the box.
    shell.console.moveCursor(entryRow(k + 1), kShadowColumn);
    shell.console.setColours(kShadowForeground, kShadowBackground);
    shell.console.printLine(shadow);
  }
}

// Each row of the box ends in a line end, like every line the painter prints.
void paintEntry(Shell& shell, int entry) {
  drawEntry(shell, entry);
  shell.console.printLine("");
}

void paintMenuBox(Shell& shell) {
  const ColourScheme& scheme = shell.state.scheme;
  shell.console.setColours(scheme.selectedForeground, scheme.selectedBackground, kBorder);
  // Stands outside the loop, so entry 1 is drawn even when entryCount is negative.
  paintEntry(shell, 1);
  for (int k = 2; entryShown(shell.state, k); ++k) {
    shell.console.setColours(kEntryForeground, kEntryBackground);
    paintEntry(shell, k);
  }
}

void paintMenuScreen(Shell& shell) {
  paintWallpaper(shell.console);
  paintHintBar(shell);
  if (isColourAnswer(shell.state))
    paintShadow(shell);
  paintMenuBox(shell);
  // The key loop takes the selected entry from the cursor's row, so the cursor must end on the
  // entry drawn as selected.
  shell.console.moveCursor(entryRow(1), kEntryColumn);
}

}  // namespace

PaintVariant paintVariant(const ShellState& state) {
  // The first flag that is 1 decides: fillOnly beats statusBarOnly, and both beat titlePending.
  if (state.fillOnly == 1)
    return PaintVariant::FillOnly;
  if (state.statusBarOnly == 1)
    return PaintVariant::FillWithStatusBar;
  if (state.titlePending == 1)
    return PaintVariant::TitleScreen;
  return PaintVariant::MenuScreen;
}

PaintVariant paintScreen(Shell& shell) {
  const PaintVariant variant = paintVariant(shell.state);
  paintBackdropFill(shell.console);
  if (variant == PaintVariant::FillWithStatusBar) {
    shell.console.moveCursor(Screen::kScrollRows, 1);
    paintContinueBar(shell);
  }
  if (variant == PaintVariant::MenuScreen)
    paintMenuScreen(shell);
  return variant;
}

void paintFillOnly(Shell& shell) {
  shell.state.fillOnly = 1;
  paintScreen(shell);
}

void paintFillWithStatusBar(Shell& shell) {
  // A fillOnly left at 1 would win over statusBarOnly and suppress the bar.
  pickMenuScreen(shell.state);
  shell.state.statusBarOnly = 1;
  paintScreen(shell);
}

void paintTitleScreen(Shell& shell) {
  shell.state.titlePending = 1;
  paintScreen(shell);
}

void endTitleScreen(ShellState& state) {
  state.titlePending = 0;
}

void pickMenuScreen(ShellState& state) {
  state.fillOnly = 0;
  state.statusBarOnly = 0;
}

std::string shownLabel(const ShellState& state, int entry) {
  std::string label = hasLabelSlot(state, entry) ? state.menu.labels[entry] : std::string();
  // Only short labels change; a longer one is kept whole and runs past the shadow's width.
  if (label.size() < kLabelWidth)
    label.resize(kLabelWidth, ' ');
  if (!isColourAnswer(state))
    label.push_back(' ');
  return label;
}

void drawEntry(Shell& shell, int entry) {
  shell.console.moveCursor(entryRow(entry), kEntryColumn);
  shell.console.printText(kLabelIndent);
  shell.console.printText(shownLabel(shell.state, entry));
}

}  // namespace tarnwick
