/*
 * Turns the cells of a live session into SVG text. A snapshot is copied out of the session first,
 * and the picture is drawn from that copy alone, so it can also be made from a screen built by
 * hand. SVG paints later elements over earlier ones, so the order matters: the backgrounds of all
 * rows, then the cursor line, then the glyphs in a group of their own. Rows and columns count from
 * 1, so pixel positions take 1 off before scaling by the cell size.
 */
#include "screen_picture.h"

#include <array>
#include <cstdio>

namespace tarnwick::pty {

namespace {

// A cell's size in the picture, in pixels, and the font's size and baseline.
constexpr int kCellWidth = 10;
constexpr int kCellHeight = 19;
constexpr int kFontSize = 16;
// Measured down from the row's top edge: row 1's text stands at y 15, which leaves 4 of the 19
// pixels for descenders.
constexpr int kBaseline = 15;

// xterm's first sixteen colours, and its own foreground and background.
constexpr std::array<unsigned, 16> kSystemColours = {
    0x000000, 0xcd0000, 0x00cd00, 0xcdcd00, 0x0000ee, 0xcd00cd, 0x00cdcd, 0xe5e5e5,
    0x7f7f7f, 0xff0000, 0x00ff00, 0xffff00, 0x5c5cff, 0xff00ff, 0x00ffff, 0xffffff};
constexpr unsigned kDefaultForeground = 0xe5e5e5;
constexpr unsigned kDefaultBackground = 0x000000;

// The default colour must be tested first: it is -1, which has every bit set and would pass the
// test for the RGB flag below.
unsigned rgbOf(int colour, bool foreground) {
  if (colour == kDefaultColour)
    return foreground ? kDefaultForeground : kDefaultBackground;
  if (colour & 0x1000000)
    return static_cast<unsigned>(colour) & 0xffffff;
  if (colour < 16)
    return kSystemColours[static_cast<std::size_t>(colour)];
  if (colour < 232) {  // the 6 x 6 x 6 cube
    constexpr std::array<unsigned, 6> kLevels = {0, 95, 135, 175, 215, 255};
    // Red counts in steps of 36, green in steps of 6, blue in ones. Colour 130 gives index 114, so
    // levels 3, 1 and 0: 175, 95, 0, or #af5f00.
    const int index = colour - 16;
    return kLevels[index / 36] << 16 | kLevels[index / 6 % 6] << 8 | kLevels[index % 6];
  }
  // Greys run from 232 in steps of 10: colour 248 gives 8 + 160 = 168, or #a8a8a8.
  const unsigned grey = 8 + 10 * static_cast<unsigned>(colour - 232);
  return grey << 16 | grey << 8 | grey;
}

void appendEscaped(std::string& out, char32_t glyph) {
  switch (glyph) {
    case U'&':
      out += "&amp;";
      return;
    case U'<':
      out += "&lt;";
      return;
    case U'>':
      out += "&gt;";
      return;
    default:
      out += utf8(glyph);
  }
}

std::string number(int value) {
  return std::to_string(value);
}

// One row's backgrounds: a rectangle for each run of cells of one colour.
void appendBackgrounds(std::string& out, const ShownScreen& screen, int row) {
  int column = 1;
  while (column <= screen.columns) {
    const int colour = screen.at(row, column).background;
    int end = column;
    // The column test comes before the look ahead: at() one past the last column would read the
    // next row's first cell, or past the vector's end in the last row.
    while (end < screen.columns && screen.at(row, end + 1).background == colour)
      ++end;
    out += "<rect x=\"" + number((column - 1) * kCellWidth) + "\" y=\"" +
           number((row - 1) * kCellHeight) + "\" width=\"" +
           number((end - column + 1) * kCellWidth) + "\" height=\"" + number(kCellHeight) +
           "\" fill=\"" + colourValue(colour, false) + "\"/>\n";
    column = end + 1;
  }
}

// The background is left out because the rectangles have painted it already, so one text may run
// across a change of background.
bool sameLook(const ShownCell& a, const ShownCell& b) {
  return a.foreground == b.foreground && a.bold == b.bold;
}

// One row's glyphs: a text for each run of cells of one look.
void appendGlyphs(std::string& out, const ShownScreen& screen, int row) {
  int column = 1;
  while (column <= screen.columns) {
    const ShownCell& first = screen.at(row, column);
    int end = column;
    while (end < screen.columns && sameLook(screen.at(row, end + 1), first))
      ++end;
    int from = column;
    int to = end;
    // Blanks at both ends are dropped, and a run of blanks alone leaves from past to, so no text
    // is written. Blanks inside stay, so that positions and characters pair off one for one.
    while (from <= to && screen.at(row, from).glyph == U' ')
      ++from;
    while (to >= from && screen.at(row, to).glyph == U' ')
      --to;
    if (from <= to) {
      // Each glyph at its column's own position, whatever the font's advance.
      std::string positions;
      for (int c = from; c <= to; ++c) {
        if (c != from)
          positions += ' ';
        positions += number((c - 1) * kCellWidth);
      }
      out += "<text x=\"" + positions + "\" y=\"" + number((row - 1) * kCellHeight + kBaseline) +
             "\" fill=\"" + colourValue(first.foreground, true) + "\"" +
             (first.bold ? " font-weight=\"bold\"" : "") + ">";
      for (int c = from; c <= to; ++c)
        appendEscaped(out, screen.at(row, c).glyph);
      out += "</text>\n";
    }
    column = end + 1;
  }
}

// The PC's cursor: a line under the glyph, in the cell's foreground.
void appendCursor(std::string& out, const ShownScreen& screen) {
  // Tested before at() is called: a cursor outside the screen has no cell to take the colour from.
  if (!screen.cursorVisible || screen.cursorRow < 1 || screen.cursorRow > screen.rows ||
      screen.cursorColumn < 1 || screen.cursorColumn > screen.columns)
    return;
  out += "<rect x=\"" + number((screen.cursorColumn - 1) * kCellWidth) + "\" y=\"" +
         number(screen.cursorRow * kCellHeight - 3) + "\" width=\"" + number(kCellWidth) +
         "\" height=\"2\" fill=\"" +
         colourValue(screen.at(screen.cursorRow, screen.cursorColumn).foreground, true) + "\"/>\n";
}

}  // namespace

ShownScreen shownScreen(const PtySession& session) {
  ShownScreen screen;
  screen.rows = session.rows();
  screen.columns = session.columns();
  for (int row = 1; row <= screen.rows; ++row) {
    // Row by row is the order at() reckons its index by.
    for (int column = 1; column <= screen.columns; ++column)
      screen.cells.push_back(session.cell(row, column));
  }
  screen.cursorRow = session.cursorRow();
  screen.cursorColumn = session.cursorColumn();
  screen.cursorVisible = session.cursorVisible();
  return screen;
}

std::string colourValue(int colour, bool foreground) {
  // Room for the hash sign, six hex digits and the closing null.
  char text[8];
  std::snprintf(text, sizeof text, "#%06x", rgbOf(colour, foreground));
  return text;
}

std::string screenPicture(const ShownScreen& screen) {
  const std::string width = number(screen.columns * kCellWidth);
  const std::string height = number(screen.rows * kCellHeight);
  std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width + "\" height=\"" +
                    height + "\" viewBox=\"0 0 " + width + " " + height +
                    "\">\n<g shape-rendering=\"crispEdges\">\n";
  for (int row = 1; row <= screen.rows; ++row)
    appendBackgrounds(out, screen, row);
  appendCursor(out, screen);
  // The preserved space keeps neighbouring blanks inside a run from collapsing into one, which
  // would pair the glyphs after them with the wrong positions.
  out += "</g>\n<g font-family=\"DejaVu Sans Mono, Liberation Mono, monospace\" font-size=\"" +
         number(kFontSize) + "\" xml:space=\"preserve\">\n";
  for (int row = 1; row <= screen.rows; ++row)
    appendGlyphs(out, screen, row);
  out += "</g>\n</svg>\n";
  return out;
}

}  // namespace tarnwick::pty
