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

// The index of a cell's look in a table of pens. Inlined wherever it is
// called: at -Os the compiler would rather call it, at twice its cost.
[[gnu::always_inline]] inline std::size_t lookIndex(const Cell& cell) {
  return static_cast<std::size_t>((cell.foreground & 15) | ((cell.background & 7) << 4) |
                                  (cell.blink ? 128 : 0));
}

[[gnu::always_inline]] inline TerminalCell composedCell(const Cell& from,
                                                        const CellComposer& composer) {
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

#if defined(__SSE2__)
// Four copies of one terminal cell, 48 bytes, as three vectors to store.
class FourCells {
 public:
  [[gnu::always_inline]] explicit FourCells(const TerminalCell& cell) {
    const std::array<TerminalCell, 4> four{cell, cell, cell, cell};
    const auto* vectors = reinterpret_cast<const __m128i*>(four.data());
    first_ = _mm_loadu_si128(vectors);
    second_ = _mm_loadu_si128(vectors + 1);
    third_ = _mm_loadu_si128(vectors + 2);
  }

  void store(TerminalCell* at) const {
    auto* vectors = reinterpret_cast<__m128i*>(at);
    _mm_storeu_si128(vectors, first_);
    _mm_storeu_si128(vectors + 1, second_);
    _mm_storeu_si128(vectors + 2, third_);
  }

 private:
  __m128i first_;
  __m128i second_;
  __m128i third_;
};

constexpr int kFourSame = 0xFFFF;

// Whether the four cells from the first all hold these bits (given four
// times over).
bool fourAre(const Cell* from, __m128i bits) {
  const __m128i cells = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
  return _mm_movemask_epi8(_mm_cmpeq_epi32(cells, bits)) == kFourSame;
}
#endif

// Stores count copies of one terminal cell: four at a time, and a last four
// overlapping the ones before finish the fill.
void fillTerminalCells(TerminalCell* to, std::size_t count, const TerminalCell& cell) {
#if defined(__SSE2__)
  constexpr std::size_t kFour = 4;
  if (count >= kFour) {
    const FourCells four(cell);
    TerminalCell* const last = to + (count - kFour);
    for (; to + kFour < last; to += 2 * kFour) {
      four.store(to);
      four.store(to + kFour);
    }
    if (to < last)
      four.store(to);
    four.store(last);
    return;
  }
#endif
  std::fill_n(to, count, cell);
}

// A cell of the look held (the bits besides the code) is composed with the
// pen held.
bool hasLook(std::uint32_t bits, std::uint32_t look) {
  return ((bits ^ look) & ~kCodeBits) == 0;
}

#if defined(__SSE2__)
// Whether the four cells from the first all have a look (given four times
// over, the code bits clear).
bool fourHaveLook(const Cell* from, __m128i look) {
  const __m128i cells = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
  const __m128i looks = _mm_and_si128(cells, _mm_set1_epi32(static_cast<int>(~kCodeBits)));
  return _mm_movemask_epi8(_mm_cmpeq_epi32(looks, look)) == kFourSame;
}

bool eightHaveLook(const Cell* from, __m128i look) {
  const __m128i codes = _mm_set1_epi32(static_cast<int>(~kCodeBits));
  const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
  const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 4));
  const __m128i same = _mm_and_si128(_mm_cmpeq_epi32(_mm_and_si128(low, codes), look),
                                     _mm_cmpeq_epi32(_mm_and_si128(high, codes), look));
  return _mm_movemask_epi8(same) == kFourSame;
}

bool eightAre(const Cell* from, __m128i bits) {
  const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
  const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 4));
  const __m128i same = _mm_and_si128(_mm_cmpeq_epi32(low, bits), _mm_cmpeq_epi32(high, bits));
  return _mm_movemask_epi8(same) == kFourSame;
}
#endif

// Stores the glyphs of four cells with one pen; inlined, as at -Os the
// compiler would rather call it.
[[gnu::always_inline]] inline void storeFour(TerminalCell* to, const Cell* from,
                                             const char32_t* glyphs, std::uint64_t pen) {
  storeCell(to, glyphs[from[0].code], pen);
  storeCell(to + 1, glyphs[from[1].code], pen);
  storeCell(to + 2, glyphs[from[2].code], pen);
  storeCell(to + 3, glyphs[from[3].code], pen);
}

// Composes count cells of a screen row. Screens are runs of cells, and of
// looks: a cell like the one composed before it starts a run, filled eight
// or four cells at a time; cells of the look composed before take its pen
// and look up their glyphs alone, eight or four at a time; any other cell is
// composed on its own.
void composeCells(TerminalCell* to, const Cell* from, std::size_t count,
                  const CellComposer& composer) {
  const Cell* const end = from + count;
  const char32_t* const glyphs = composer.glyphs->data();
  std::uint32_t last = ~cellBits(from);
  std::uint32_t look = last;
  std::uint64_t pen = 0;
#if defined(__SSE2__)
  constexpr std::ptrdiff_t kFour = 4;
  constexpr std::ptrdiff_t kEight = 8;
  __m128i lookFour = _mm_set1_epi32(static_cast<int>(look & ~kCodeBits));
#endif
  while (from != end) {
    if (cellBits(from) == last) {
#if defined(__SSE2__)
      if (end - from >= kFour) {
        const __m128i like = _mm_set1_epi32(static_cast<int>(last));
        const FourCells four(to[-1]);
        while (end - from >= kEight && eightAre(from, like)) {
          four.store(to);
          four.store(to + kFour);
          from += kEight;
          to += kEight;
        }
        if (end - from >= kFour && fourAre(from, like)) {
          four.store(to);
          from += kFour;
          to += kFour;
        }
      }
#endif
      while (from != end && cellBits(from) == last) {
        *to = to[-1];
        ++from;
        ++to;
      }
      continue;
    }
#if defined(__SSE2__)
    const Cell* const start = from;
    while (end - from >= kEight && eightHaveLook(from, lookFour)) {
      storeFour(to, from, glyphs, pen);
      storeFour(to + kFour, from + kFour, glyphs, pen);
      from += kEight;
      to += kEight;
      if (from != end && cellBits(from - 1) == cellBits(from))
        break;
    }
    if (from == start && end - from >= kFour && fourHaveLook(from, lookFour)) {
      storeFour(to, from, glyphs, pen);
      from += kFour;
      to += kFour;
    }
    if (from != start) {
      last = cellBits(from - 1);
      continue;
    }
#endif
    last = cellBits(from);
    if (!hasLook(last, look)) {
      look = last;
      pen = penBits((*composer.pens)[lookIndex(*from)]);
#if defined(__SSE2__)
      lookFour = _mm_set1_epi32(static_cast<int>(look & ~kCodeBits));
#endif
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
    std::uint32_t look = cellBits(from);
    std::uint64_t pen = penBits((*composer.pens)[lookIndex(*from)]);
    for (std::size_t i = 0; i < count; ++i) {
      if (!hasLook(cellBits(from + i), look)) {
        look = cellBits(from + i);
        pen = penBits((*composer.pens)[lookIndex(from[i])]);
      }
      storeCell(to + i, (*composer.glyphs)[from[i].code], pen);
    }
  } else {
    composeCells(to, from, count, composer);
  }
  return covered;
}

}  // namespace tarnwick
