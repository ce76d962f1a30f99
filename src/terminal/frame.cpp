#include "terminal/frame.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "terminal/glyphs.h"

namespace tarnwick {

namespace {

constexpr int kBorderForeground = 7;

void placeEnlargeRequest(TerminalFrame& frame) {
  const std::string request = enlargeRequest(frame.rows, frame.columns);
  for (std::size_t i = 0; i < request.size(); ++i)
    frame.at(0, static_cast<int>(i)).glyph = static_cast<unsigned char>(request[i]);
  frame.cursor = {0, std::min(static_cast<int>(request.size()), frame.columns - 1)};
}

// The pens of every look a cell can have at one colour depth, indexed by
// lookIndex.
using PenTable = std::array<TerminalPen, 256>;

std::size_t lookIndex(const Cell& cell) {
  return static_cast<std::size_t>((cell.foreground & 15) | ((cell.background & 7) << 4) |
                                  (cell.blink ? 128 : 0));
}

const PenTable& pensAt(ColourDepth depth) {
  static const std::array<PenTable, 4> tables = [] {
    std::array<PenTable, 4> all{};
    for (int depthIndex = 0; depthIndex < 4; ++depthIndex) {
      for (std::size_t look = 0; look < 256; ++look) {
        all[static_cast<std::size_t>(depthIndex)][look] =
            penFor(static_cast<int>(look & 15), static_cast<int>((look >> 4) & 7),
                   (look & 128) != 0, static_cast<ColourDepth>(depthIndex));
      }
    }
    return all;
  }();
  return tables[static_cast<std::size_t>(depth)];
}

std::uint32_t cellBits(const Cell& cell) {
  static_assert(sizeof(Cell) == sizeof(std::uint32_t));
  std::uint32_t bits;
  std::memcpy(&bits, &cell, sizeof bits);
  return bits;
}

// The glyph of every cell code.
using GlyphTable = std::array<char32_t, 256>;

const GlyphTable& glyphTable() {
  static const GlyphTable glyphs = [] {
    std::array<char32_t, 256> all{};
    for (std::size_t code = 0; code < all.size(); ++code)
      all[code] = glyphOf(static_cast<std::uint8_t>(code));
    return all;
  }();
  return glyphs;
}

// Composes the cells of a screen row in columns first to end - 1 (from 1).
void composeCells(TerminalFrame& frame, const ScreenPlacement& placement, const Screen& screen,
                  int row, int first, int end, const PenTable& pens, const GlyphTable& glyphs) {
  const Cell* from = screen.rowCells(row) + (first - 1);
  TerminalCell* to = &frame.at(placement.top + row - 1, placement.left + first - 1);
  TerminalCell* const stop = to + (end - first);
  if (to == stop)
    return;
  // A cell like the one before it (most are: screens are runs of cells)
  // takes the glyph and the pen composed last, held as numbers; the others
  // are looked up.
  std::uint32_t composed = ~cellBits(*from);
  char32_t glyph = U' ';
  std::uint64_t pen = 0;
  static_assert(sizeof(TerminalPen) == sizeof pen);
  for (; to != stop; ++to, ++from) {
    const std::uint32_t bits = cellBits(*from);
    if (bits != composed) {
      composed = bits;
      glyph = glyphs[from->code];
      std::memcpy(&pen, &pens[lookIndex(*from)], sizeof pen);
    }
    to->glyph = glyph;
    std::memcpy(static_cast<void*>(&to->pen), &pen, sizeof pen);
  }
}

}  // namespace

TerminalPen penFor(int foreground, int background, bool blink, ColourDepth depth) {
  const TerminalColour shown = foregroundColour(foreground, depth);
  TerminalPen pen;
  pen.bold = shown.bold;
  pen.blink = blink;
  if (depth == ColourDepth::None) {
    const AttributeLook look = attributesWithoutColours(foreground, background);
    pen.bold = look.bold;
    pen.underline = look.underline;
    pen.reverse = look.reverse;
    return pen;
  }
  pen.foreground = shown.number;
  pen.background = backgroundColour(background, depth);
  return pen;
}

TerminalFrame composeFrame(const Screen& screen, int rows, int columns, ColourDepth depth) {
  TerminalFrame frame;
  if (rows <= 0 || columns <= 0)
    return frame;
  frame.rows = rows;
  frame.columns = columns;
  frame.cells.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns),
                     TerminalCell{});
  const ScreenPlacement placement = placeScreen(rows, columns);
  if (!placement.fits) {
    placeEnlargeRequest(frame);
    return frame;
  }
  const TerminalCell border{U' ', penFor(kBorderForeground, screen.border, false, depth)};
  std::fill(frame.cells.begin(), frame.cells.end(), border);
  const PenTable& pens = pensAt(depth);
  const GlyphTable& glyphs = glyphTable();
  for (int row = 1; row <= Screen::kRows; ++row)
    composeCells(frame, placement, screen, row, 1, Screen::kColumns + 1, pens, glyphs);
  frame.cursor = cursorPosition(placement, screen.row, screen.column);
  return frame;
}

void recomposeSpans(TerminalFrame& frame, const Screen& screen, const ScreenSpans& spans,
                    ColourDepth depth, RowSpans& covered) {
  const ScreenPlacement placement = placeScreen(frame.rows, frame.columns);
  const PenTable& pens = pensAt(depth);
  const GlyphTable& glyphs = glyphTable();
  for (const ScreenSpan& span : spans) {
    composeCells(frame, placement, screen, span.row, span.first, span.end, pens, glyphs);
    covered.push_back({placement.top + span.row - 1, placement.left + span.first - 1,
                       placement.left + span.end - 1});
  }
}

}  // namespace tarnwick
