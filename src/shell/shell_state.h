// ShellState: the one record of the shell's state that every screen reads and
// writes, with the types it is made of. Created before start-up, alive until
// the program ends; every number starts at 0 and every text empty.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tarnwick {

// Colours of the highlighted entry (selected pair) and of an entry that the
// selection moves away from (left pair).
struct ColourScheme {
  int selectedForeground = 0;
  int selectedBackground = 0;
  int leftForeground = 0;
  int leftBackground = 0;
};

// The current menu. Slot 1 is the built-in first entry; the painter lays the
// entries out (painter.h). Slot 0 is never used.
struct MenuTable {
  std::array<std::string, 211> labels;
  std::array<std::string, 11> commands;
};

// The viewer's buffer: a chunk of at most 200 document lines in slots 1 to
// 200; slots 201 to 210 are never written.
struct LineBuffer {
  std::array<std::string, 211> lines;
  int loadedCount = 0;  // lines in the chunk, or 201 for a chunk cut after 200
  int shownCount = 0;   // last slot shown so far in the chunk
};

// How the viewer was last started; decides where SPACE at its end wait leads.
enum class ViewerOrigin { MenuEntry, FileReaderFromMenu, FileReaderAfterFailure };

inline constexpr const char* kSelectHint =
    "Use <SPACE BAR> to select.  Press<ENTER> to execute.  Press <ESC> to exit.";
inline constexpr const char* kContinueHint = "Use <SPACE BAR> to Continue - <Esc> to End";

// Flags hold 0 or 1 and are tested for being equal to 1.
struct ShellState {
  std::string monitorAnswer;
  ColourScheme scheme;
  std::string selectHint;
  std::string continueHint;
  // The painter's flags pick its picture (painter.h sets them): fillOnly the
  // backdrop fill alone; statusBarOnly the fill and the continue bar, never
  // the bar alone; titlePending the fill under the title screen; all clear
  // the menu screen.
  int titlePending = 0;
  // Set at start-up, by the document menu and by every page of the viewer;
  // cleared only when the viewer starts.
  int commandMode = 0;
  // Set by enterDocumentMenu, cleared only by leaveDocumentMenu.
  int documentMenu = 0;
  int fillOnly = 0;
  int statusBarOnly = 0;
  float entryCount = 0;  // entries below entry 1; compared in real arithmetic
  MenuTable menu;
  std::int16_t selectionRow = 0;
  std::string documentPath;
  std::string driveAnswer;
  std::string driveSpec;
  LineBuffer lineBuffer;
  ViewerOrigin viewerOrigin = ViewerOrigin::MenuEntry;
  int failureHandlerArmed = 0;
  // The viewer's page box: its side rows and its width inside.
  int frameHeight = 0;
  int frameWidth = 0;
};

// A colour answer is exactly "Y" or "y".
inline bool isColourAnswer(const ShellState& state) {
  return state.monitorAnswer == "Y" || state.monitorAnswer == "y";
}

}  // namespace tarnwick
