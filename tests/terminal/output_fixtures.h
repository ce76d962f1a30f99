// Capabilities of terminals written out by hand, pens, frames, a menu screen
// and frames changed at random, shared by the unit tests of the terminal's
// output and its tests through a terminal emulator.
#pragma once

#include <random>
#include <string>

#include "console/screen.h"
#include "console/screen_rules.h"
#include "terminal/capabilities.h"
#include "terminal/frame.h"
#include "terminal/renderer.h"

namespace tarnwick::output_fixtures {

inline std::string csi(const std::string& body) {
  return "\x1b[" + body;
}

inline NumberedText csiCount(char final) {
  return NumberedText::decimal("\x1b[", 0, std::string(1, final));
}

// An xterm with 256 colours, as its terminal description has it.
inline TerminalCapabilities xtermCapabilities() {
  TerminalCapabilities c;
  c.cursorAddress = NumberedText::decimal("\x1b[", 1, ";", "H");
  c.cursorRight = csiCount('C');
  c.cursorLeft = csiCount('D');
  c.cursorUp = csiCount('A');
  c.cursorDown = csiCount('B');
  c.cursorRightOne = csi("C");
  // Appended, not assigned: GCC 12's Release build misreads the assignment
  // of a one-character literal as an overlapping copy (-Wrestrict).
  c.cursorLeftOne.push_back('\b');
  c.carriageReturn.push_back('\r');
  c.clearScreen = csi("H") + csi("2J");
  c.clearToLineEnd = csi("K");
  c.resetAttributes = "\x1b(B" + csi("m");
  c.defaultColours = csi("39;49m");
  c.bold = csi("1m");
  c.blink = csi("5m");
  c.reverse = csi("7m");
  c.underline = csi("4m");
  c.foreground = [](short colour) { return csi("38;5;" + std::to_string(colour) + "m"); };
  c.background = [](short colour) { return csi("48;5;" + std::to_string(colour) + "m"); };
  c.combinedAttributes = true;
  c.erasesInColour = true;
  c.automaticMarginsOff = csi("?7l");
  c.automaticMarginsOn = csi("?7h");
  return c;
}

// An eight-colour terminal: its own sequences, one per attribute and colour.
inline TerminalCapabilities eightColourCapabilities() {
  TerminalCapabilities c = xtermCapabilities();
  c.foreground = [](short colour) {
    return csi(std::string("3").append(std::to_string(colour)).append("m"));
  };
  c.background = [](short colour) {
    return csi(std::string("4").append(std::to_string(colour)).append("m"));
  };
  c.combinedAttributes = false;
  return c;
}

// A terminal that neither erases in colour nor moves the cursor to the
// right but by addressing it, whose address is spelled by a function (as
// the forms that are not plain decimal numbers are).
inline TerminalCapabilities plainCapabilities() {
  TerminalCapabilities c = eightColourCapabilities();
  c.cursorAddress = NumberedText([](int row, int column) {
    return csi(std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H");
  });
  c.cursorRight = c.cursorLeft = c.cursorUp = c.cursorDown = {};
  c.cursorRightOne.clear();
  c.erasesInColour = false;
  return c;
}

// An xterm whose last cell scrolls when it is written, with the ways
// around that asked for: margins off and on, one inserted blank, an insert
// mode.
inline TerminalCapabilities scrollingCapabilities(bool marginsOff, bool insertBlank,
                                                  bool insertMode) {
  TerminalCapabilities c = xtermCapabilities();
  c.lastCellScrolls = true;
  if (!marginsOff) {
    c.automaticMarginsOff.clear();
    c.automaticMarginsOn.clear();
  }
  if (insertBlank)
    c.insertBlank = csi("@");
  if (insertMode) {
    c.insertModeOn = csi("4h");
    c.insertModeOff = csi("4l");
  }
  return c;
}

// A plain terminal that scrolls when its last cell is written and can
// neither turn its margins off nor insert: that cell is never written.
inline TerminalCapabilities neverWritesLastCell() {
  TerminalCapabilities c = plainCapabilities();
  c.lastCellScrolls = true;
  c.automaticMarginsOff.clear();
  c.automaticMarginsOn.clear();
  return c;
}

inline constexpr ColourDepth k256 = ColourDepth::TwoHundredFiftySix;

inline TerminalPen pen(int foreground, int background, bool blink = false) {
  return penFor(foreground, background, blink, k256);
}

// Every row of a frame whole, for a render where any cell can differ.
inline RowSpans everyRow(const TerminalFrame& frame) {
  RowSpans spans;
  for (int row = 0; row < frame.rows; ++row)
    spans.push_back({row, 0, frame.columns});
  return spans;
}

inline std::string render(const TerminalFrame& next, TerminalOutputState& state,
                          const TerminalCapabilities& capabilities) {
  std::string bytes;
  renderChanges(next, everyRow(next), state, capabilities, bytes);
  return bytes;
}

inline TerminalFrame blankFrame(int rows, int columns, TerminalPen blankPen = pen(7, 0)) {
  TerminalFrame frame;
  frame.rows = rows;
  frame.columns = columns;
  frame.cells.assign(static_cast<std::size_t>(rows * columns), TerminalCell{U' ', blankPen});
  return frame;
}

inline void write(TerminalFrame& frame, int row, int column, const std::u32string& text,
                  TerminalPen p) {
  for (const char32_t glyph : text)
    frame.at(row, column++) = {glyph, p};
}

// The state after a frame was drawn: what it shows, in its last pen, with the
// cursor where the frame has it.
inline TerminalOutputState stateShowing(const TerminalFrame& frame, TerminalPen last) {
  return {frame, last, frame.cursor};
}

// Two entry bars of a menu: the highlight leaves entry 1 for entry 2, and
// the cursor follows it.
inline Screen menuWithHighlightOn(int entry) {
  Screen screen;
  for (Cell& cell : screen.cells)
    cell = shownCell(' ', 2, 1);
  for (int row = 10; row <= 11; ++row) {
    const std::string label = "     Entry " + std::to_string(row - 9) + "        ";
    const bool highlighted = row - 9 == entry;
    for (int i = 0; i < 20; ++i) {
      screen.at(row, 30 + i) =
          shownCell(static_cast<std::uint8_t>(label[i]), highlighted ? 3 : 2, highlighted ? 4 : 1);
    }
  }
  screen.row = 9 + entry;
  screen.column = 50;
  return screen;
}

// Frames that change the way screens do: bars recoloured, text written,
// areas cleared, single cells, the last column and the last cell.
class FrameChanges {
 public:
  FrameChanges(int rows, int columns, ColourDepth depth, unsigned seed)
      : frame_(blankFrame(rows, columns, penFor(7, 0, false, depth))),
        depth_(depth),
        random_(seed) {}

  const TerminalFrame& next() {
    switch (pick(5)) {
      case 0:
        fill(pick(frame_.rows), pick(frame_.columns), 1 + pick(frame_.columns), randomPen(), U' ');
        break;
      case 1:
        fill(pick(frame_.rows), pick(frame_.columns), 1 + pick(12), randomPen(), U'═');
        break;
      case 2:
        fill(frame_.rows - 1, frame_.columns - 1 - pick(2), 2, randomPen(), U'Z');
        break;
      case 3:
        for (int row = 0; row < frame_.rows; ++row)
          fill(row, 0, frame_.columns, randomPen(), U' ');
        break;
      default:
        frame_.at(pick(frame_.rows), pick(frame_.columns)) = {U'☺', randomPen()};
        break;
    }
    frame_.cursor = {pick(frame_.rows), pick(frame_.columns)};
    return frame_;
  }

 private:
  int pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }

  TerminalPen randomPen() { return penFor(pick(16), pick(16), pick(4) == 0, depth_); }

  void fill(int row, int column, int length, TerminalPen p, char32_t glyph) {
    for (int i = 0; i < length && column + i < frame_.columns; ++i)
      frame_.at(row, column + i) = {glyph, p};
  }

  TerminalFrame frame_;
  ColourDepth depth_;
  std::mt19937 random_;
};

}  // namespace tarnwick::output_fixtures
