#include "terminal/frame.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "terminal/glyphs.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarnwick {

namespace {

constexpr int kBorderForeground = 7;

void placeEnlargeRequest(TerminalFrame& frame) {
  const std::string request = enlargeRequest(frame.rows, frame.columns);
  for (std::size_t i = 0; i < request.size(); ++i)
    frame.at(0, static_cast<int>(i)).glyph = static_cast<unsigned char>(request[i]);
  frame.cursor = {0, std::min(static_cast<int>(request.size()), frame.columns - 1)};
}

// The index of a cell's look in a table of pens.
std::size_t lookIndex(const Cell& cell) {
  return static_cast<std::size_t>((cell.foreground & 15) | ((cell.background & 7) << 4) |
                                  (cell.blink ? 128 : 0));
}

TerminalCell composedCell(const Cell& from, const CellComposer& composer) {
  return TerminalCell{(*composer.glyphs)[from.code], (*composer.pens)[lookIndex(from)]};
}

std::uint32_t cellBits(const Cell* cell) {
  static_assert(sizeof(Cell) == sizeof(std::uint32_t));
  std::uint32_t bits;
  std::memcpy(&bits, cell, sizeof bits);
  return bits;
}

// The bits of a cell's code; the others are its look.
constexpr std::uint32_t kCodeBits = std::bit_cast<std::uint32_t>(Cell{0xFF, 0, 0, false});

static_assert(sizeof(TerminalCell) == 12 && sizeof(TerminalPen) == 8,
              "a terminal cell is a glyph and a pen of eight bytes");

// A terminal cell stored as its glyph and its pen held as a number.
void storeCell(TerminalCell* to, char32_t glyph, std::uint64_t pen) {
  to->glyph = glyph;
  std::memcpy(static_cast<void*>(&to->pen), &pen, sizeof pen);
}

std::uint64_t penBits(const TerminalPen& pen) {
  std::uint64_t bits;
  std::memcpy(&bits, &pen, sizeof bits);
  return bits;
}

// Stores count copies of one terminal cell: four cells are 48 bytes, three
// vectors stored again and again, and a last four overlapping the ones
// before finish the fill.
void fillTerminalCells(TerminalCell* to, std::size_t count, const TerminalCell& cell) {
#if defined(__SSE2__)
  constexpr std::size_t kFour = 4;
  if (count >= kFour) {
    const std::array<TerminalCell, kFour> four{cell, cell, cell, cell};
    const auto* pattern = reinterpret_cast<const __m128i*>(four.data());
    const __m128i first = _mm_loadu_si128(pattern);
    const __m128i second = _mm_loadu_si128(pattern + 1);
    const __m128i third = _mm_loadu_si128(pattern + 2);
    const auto store = [&](TerminalCell* at) {
      auto* vectors = reinterpret_cast<__m128i*>(at);
      _mm_storeu_si128(vectors, first);
      _mm_storeu_si128(vectors + 1, second);
      _mm_storeu_si128(vectors + 2, third);
    };
    TerminalCell* const last = to + (count - kFour);
    for (; to < last; to += kFour)
      store(to);
    store(last);
    return;
  }
#endif
  std::fill_n(to, count, cell);
}

// How many cells from the first, at most count, hold these bits.
std::size_t runLength(const Cell* from, std::size_t count, std::uint32_t bits) {
  std::size_t at = 0;
#if defined(__SSE2__)
  constexpr std::size_t kFour = 4;
  constexpr int kAllSame = 0xFFFF;
  const __m128i four = _mm_set1_epi32(static_cast<int>(bits));
  for (; at + kFour <= count; at += kFour) {
    const __m128i cells = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + at));
    const int same = _mm_movemask_epi8(_mm_cmpeq_epi32(cells, four));
    if (same != kAllSame)
      return at + static_cast<std::size_t>(std::countr_one(static_cast<unsigned>(same))) / 4;
  }
#endif
  while (at < count && cellBits(from + at) == bits)
    ++at;
  return at;
}

// A cell of the look held (the bits besides the code) is composed with the
// pen held.
bool hasLook(std::uint32_t bits, std::uint32_t look) {
  return ((bits ^ look) & ~kCodeBits) == 0;
}

// Composes count cells of a screen row. Screens are runs of cells, and of
// looks: a cell like the one composed before it starts a run, filled whole;
// four cells of the look composed before take its pen and look up their
// glyphs alone; any other cell is composed on its own.
void composeCells(TerminalCell* to, const Cell* from, std::size_t count,
                  const CellComposer& composer) {
  const Cell* const end = from + count;
  const char32_t* const glyphs = composer.glyphs->data();
  std::uint32_t last = ~cellBits(from);
  std::uint32_t look = last;
  std::uint64_t pen = 0;
#if defined(__SSE2__)
  constexpr int kAllSame = 0xFFFF;
  const __m128i lookBits = _mm_set1_epi32(static_cast<int>(~kCodeBits));
#endif
  while (from != end) {
    if (cellBits(from) == last) {
      const std::size_t run = runLength(from, static_cast<std::size_t>(end - from), last);
      fillTerminalCells(to, run, to[-1]);
      from += run;
      to += run;
      continue;
    }
#if defined(__SSE2__)
    constexpr std::ptrdiff_t kFour = 4;
    if (end - from >= kFour) {
      const __m128i cells = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
      const __m128i looks =
          _mm_and_si128(_mm_xor_si128(cells, _mm_set1_epi32(static_cast<int>(look))), lookBits);
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(looks, _mm_setzero_si128())) == kAllSame) {
        storeCell(to, glyphs[from[0].code], pen);
        storeCell(to + 1, glyphs[from[1].code], pen);
        storeCell(to + 2, glyphs[from[2].code], pen);
        storeCell(to + 3, glyphs[from[3].code], pen);
        last = cellBits(from + 3);
        from += kFour;
        to += kFour;
        continue;
      }
    }
#endif
    last = cellBits(from);
    if (!hasLook(last, look)) {
      look = last;
      pen = penBits((*composer.pens)[lookIndex(*from)]);
    }
    storeCell(to, glyphs[from->code], pen);
    ++from;
    ++to;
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

CellComposer cellComposerAt(ColourDepth depth) {
  struct Tables {
    std::array<std::array<TerminalPen, 256>, 4> pens{};
    std::array<char32_t, 256> glyphs{};
  };
  static const Tables tables = [] {
    Tables all;
    for (int depthIndex = 0; depthIndex < 4; ++depthIndex) {
      for (std::size_t look = 0; look < 256; ++look) {
        all.pens[static_cast<std::size_t>(depthIndex)][look] =
            penFor(static_cast<int>(look & 15), static_cast<int>((look >> 4) & 7),
                   (look & 128) != 0, static_cast<ColourDepth>(depthIndex));
      }
    }
    for (std::size_t code = 0; code < all.glyphs.size(); ++code)
      all.glyphs[code] = glyphOf(static_cast<std::uint8_t>(code));
    return all;
  }();
  return CellComposer{&tables.pens[static_cast<std::size_t>(depth)], &tables.glyphs};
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
  const CellComposer composer = cellComposerAt(depth);
  for (int row = 1; row <= Screen::kRows; ++row) {
    composeCells(&frame.at(placement.top + row - 1, placement.left), screen.rowCells(row),
                 Screen::kColumns, composer);
  }
  frame.cursor = cursorPosition(placement, screen.row, screen.column);
  return frame;
}

RowSpan recomposeSpan(TerminalFrame& frame, const ScreenPlacement& placement, const Screen& screen,
                      const ScreenSpan& span, const CellComposer& composer) {
  const RowSpan covered{placement.top + span.row - 1, placement.left + span.first - 1,
                        placement.left + span.end - 1};
  TerminalCell* to = &frame.at(covered.row, covered.first);
  const Cell* from = screen.rowCells(span.row) + (span.first - 1);
  const auto count = static_cast<std::size_t>(span.end - span.first);
  // A few cells (a changed number, most often) are composed one by one.
  constexpr std::size_t kFew = 4;
  if (span.uniform) {
    fillTerminalCells(to, count, composedCell(*from, composer));
  } else if (count < kFew) {
    for (std::size_t i = 0; i < count; ++i)
      to[i] = composedCell(from[i], composer);
  } else {
    composeCells(to, from, count, composer);
  }
  return covered;
}

}  // namespace tarnwick
