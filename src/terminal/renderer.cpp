#include "terminal/renderer.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "terminal/attributes.h"
#include "terminal/glyphs.h"

namespace tarnwick {

namespace {

// Bytes written into room made ahead: a few bytes cost a few stores rather
// than a string's append. The room is a string kept by the caller from
// frame to frame; its first size() bytes are the ones written.
class ByteWriter {
 public:
  // Without room: nothing can be written.
  ByteWriter() = default;
  // Writes in the room of storage, whatever it holds.
  explicit ByteWriter(std::string& storage)
      : text_(&storage), data_(storage.data()), capacity_(storage.size()) {}

  // The few calls made for every run of cells are kept inline, also where
  // code is optimised for size.
  [[gnu::always_inline]] std::size_t size() const { return used_; }
  [[gnu::always_inline]] const char* data() const { return data_; }

  // Room for at least count bytes after those written; commit says where the
  // bytes written into it end.
  [[gnu::always_inline]] char* room(std::size_t count) {
    if (used_ + count > capacity_) [[unlikely]]
      grow(count);
    return data_ + used_;
  }
  [[gnu::always_inline]] void commit(const char* end) {
    used_ = static_cast<std::size_t>(end - data_);
  }

  void append(const char* bytes, std::size_t count) {
    char* out = room(count);
    for (std::size_t i = 0; i < count; ++i)
      out[i] = bytes[i];
    used_ += count;
  }
  void append(const std::string& bytes) { append(bytes.data(), bytes.size()); }
  void append(const ByteWriter& other) { append(other.data(), other.size()); }
  [[gnu::always_inline]] void append(const NumberedText& text, int first, int second = 0) {
    commit(text.writeTo(room(text.size(first, second) + NumberedText::kWriteSlack), first, second));
  }
  void appendGlyph(char32_t glyph) { commit(writeUtf8(room(4), glyph)); }

  // Forgets the bytes from size on.
  void cutTo(std::size_t size) { used_ = size; }
  void clear() { used_ = 0; }

 private:
  static constexpr std::size_t kFirstRoom = 256;

  void grow(std::size_t count) {
    text_->resize(std::max(2 * text_->size(), used_ + count + kFirstRoom));
    data_ = text_->data();
    capacity_ = text_->size();
  }

  std::string* text_ = nullptr;
  char* data_ = nullptr;
  std::size_t capacity_ = 0;
  std::size_t used_ = 0;
};

// The bytes of a frame as they are written, with the pen and the cursor they
// leave. Each way of drawing tried has one of its own, in a room of its own.
struct Pencil {
  ByteWriter bytes;
  std::optional<TerminalPen> pen;
  std::optional<TerminalPosition> cursor;
};

// A pen as one number.
[[gnu::always_inline]] inline std::uint64_t penKey(const TerminalPen& pen) {
  static_assert(sizeof(TerminalPen) == sizeof(std::uint64_t) &&
                    std::has_unique_object_representations_v<TerminalPen>,
                "a pen is one number");
  std::uint64_t key;
  std::memcpy(&key, &pen, sizeof key);
  return key;
}

// The bytes of the last few changes of pen, each from a pen (or none known)
// to another, taken in turn.
class PenChanges {
 public:
  // Written by keep alone: a drawing makes its changes without filling
  // the places it does not use.
  struct Text {
    static constexpr std::size_t kMostBytes = kMostCombinedPenBytes;
    std::uint64_t from;
    std::uint64_t to;
    bool fromKnown;
    std::uint8_t size;
    std::array<char, kMostBytes> bytes;
  };

  // The bytes kept for this change, or nothing.
  [[gnu::always_inline]] const Text* find(const std::optional<TerminalPen>& from,
                                          const TerminalPen& to) const {
    const std::uint64_t fromKey = from ? penKey(*from) : 0;
    const std::uint64_t toKey = penKey(to);
    for (int i = 0; i < kept_; ++i) {
      const Text& text = texts_[static_cast<std::size_t>(i)];
      if (text.to == toKey && text.from == fromKey && text.fromKnown == from.has_value())
        return &text;
    }
    return nullptr;
  }

  // Keeps the bytes first to end - 1 for this change, in place of the
  // oldest when all places are taken; longer texts are not kept.
  void keep(const std::optional<TerminalPen>& from, const TerminalPen& to, const char* first,
            const char* end) {
    const auto size = static_cast<std::size_t>(end - first);
    if (size > Text::kMostBytes)
      return;
    Text& text = texts_[next_];
    next_ = (next_ + 1) % texts_.size();
    kept_ = std::min(kept_ + 1, static_cast<int>(texts_.size()));
    text.from = from ? penKey(*from) : 0;
    text.to = penKey(to);
    text.fromKnown = from.has_value();
    text.size = static_cast<std::uint8_t>(size);
    std::memcpy(text.bytes.data(), first, size);
  }

 private:
  // Only the first kept_ are written.
  std::array<Text, 8> texts_;
  std::size_t next_ = 0;
  int kept_ = 0;
};
using PenChangeText = PenChanges::Text;

// The comparisons and tests made for every cell drawn are kept inline, also
// in a build optimised for size, where a call costs more than they do.
[[gnu::always_inline]] inline bool samePen(const TerminalPen& a, const TerminalPen& b) {
  // A pen of eight bytes without padding compares as one number.
  if constexpr (sizeof(TerminalPen) == sizeof(std::uint64_t) &&
                std::has_unique_object_representations_v<TerminalPen>) {
    std::uint64_t first;
    std::uint64_t second;
    std::memcpy(&first, &a, sizeof first);
    std::memcpy(&second, &b, sizeof second);
    return first == second;
  } else {
    return a == b;
  }
}

// A cell of twelve bytes without padding compares as a 64-bit and a 32-bit
// number, without a branch.
[[gnu::always_inline]] inline bool sameCell(const TerminalCell& a, const TerminalCell& b) {
  if constexpr (sizeof(TerminalCell) == sizeof(std::uint64_t) + sizeof(std::uint32_t) &&
                std::has_unique_object_representations_v<TerminalCell>) {
    std::uint64_t firstA;
    std::uint64_t firstB;
    std::uint32_t secondA;
    std::uint32_t secondB;
    const auto* bytesA = reinterpret_cast<const unsigned char*>(&a);
    const auto* bytesB = reinterpret_cast<const unsigned char*>(&b);
    std::memcpy(&firstA, bytesA, sizeof firstA);
    std::memcpy(&firstB, bytesB, sizeof firstB);
    std::memcpy(&secondA, bytesA + sizeof firstA, sizeof secondA);
    std::memcpy(&secondB, bytesB + sizeof firstB, sizeof secondB);
    return ((firstA ^ firstB) | (secondA ^ secondB)) == 0;
  } else {
    return a.glyph == b.glyph && samePen(a.pen, b.pen);
  }
}

// The pen's four attributes as one number, none set when it is 0.
[[gnu::always_inline]] inline std::uint32_t attributeBits(const TerminalPen& pen) {
  static_assert(offsetof(TerminalPen, blink) == offsetof(TerminalPen, bold) + 1 &&
                offsetof(TerminalPen, reverse) == offsetof(TerminalPen, bold) + 2 &&
                offsetof(TerminalPen, underline) == offsetof(TerminalPen, bold) + 3);
  std::uint32_t bits;
  std::memcpy(&bits, reinterpret_cast<const unsigned char*>(&pen) + offsetof(TerminalPen, bold),
              sizeof bits);
  return bits;
}

[[gnu::always_inline]] inline bool erasable(const TerminalCell& cell,
                                            const TerminalCapabilities& capabilities) {
  const TerminalPen& pen = cell.pen;
  if (cell.glyph != U' ' || attributeBits(pen) != 0)
    return false;
  return capabilities.erasesInColour || (pen.foreground < 0 && pen.background < 0);
}

// Writes glyphs as UTF-8, four bytes of room each; a glyph like the last
// one encoded (a line of box edges) is copied as one word rather than
// encoded again.
class GlyphCopier {
 public:
  [[gnu::always_inline]] char* write(char* out, char32_t glyph) {
    if (glyph < 0x80) {
      *out = static_cast<char>(glyph);
      return out + 1;
    }
    if (glyph != encoded_) {
      const char* const end = writeUtf8(out, glyph);
      std::memcpy(&bytes_, out, sizeof bytes_);
      encoded_ = glyph;
      encodedBytes_ = static_cast<std::size_t>(end - out);
      return out + encodedBytes_;
    }
    std::memcpy(out, &bytes_, sizeof bytes_);
    return out + encodedBytes_;
  }

 private:
  char32_t encoded_ = 0;
  std::uint32_t bytes_ = 0;
  std::size_t encodedBytes_ = 0;
};

// Appends the glyphs of cells as UTF-8.
void appendGlyphs(ByteWriter& bytes, const TerminalCell* cells, int count) {
  char* out = bytes.room(4 * static_cast<std::size_t>(std::max(count, 0)));
  GlyphCopier copier;
  for (int i = 0; i < count; ++i)
    out = copier.write(out, cells[i].glyph);
  bytes.commit(out);
}

[[gnu::always_inline]] inline std::size_t utf8Bytes(char32_t glyph) {
  return glyph < 0x80 ? 1 : glyph < 0x800 ? 2 : glyph < 0x10000 ? 3 : 4;
}

// The cells the terminal shows before a frame: those of the frame shown
// last, one blank everywhere (just cleared), or nothing known at all.
struct CellsBefore {
  // Row 0's cells, or the one row every row is (stride 0); nothing when no
  // cell is known.
  const TerminalCell* cells = nullptr;
  std::size_t stride = 0;
};

static_assert(std::has_unique_object_representations_v<TerminalCell>, "cells compare as bytes");

#if defined(__SSE2__)
static_assert(sizeof(TerminalCell) == 12, "four cells are three 16-byte words");

// Whether four cells (48 bytes) are those at b, as three 16-byte compares.
[[gnu::always_inline]] inline bool sameFour(const TerminalCell* a, const __m128i* b) {
  const auto* bytes = reinterpret_cast<const __m128i*>(a);
  const __m128i first = _mm_cmpeq_epi8(_mm_loadu_si128(bytes), _mm_loadu_si128(b));
  const __m128i second = _mm_cmpeq_epi8(_mm_loadu_si128(bytes + 1), _mm_loadu_si128(b + 1));
  const __m128i third = _mm_cmpeq_epi8(_mm_loadu_si128(bytes + 2), _mm_loadu_si128(b + 2));
  return _mm_movemask_epi8(_mm_and_si128(_mm_and_si128(first, second), third)) == 0xFFFF;
}
#endif

// The first of the cells from cell up to end unlike like (end when none):
// four at a time where the processor compares 16 bytes at once, then one by
// one.
const TerminalCell* firstUnlikeOfMany(const TerminalCell* cell, const TerminalCell* end,
                                      const TerminalCell& like) {
#if defined(__SSE2__)
  const std::array<TerminalCell, 4> four{like, like, like, like};
  const auto* pattern = reinterpret_cast<const __m128i*>(four.data());
  while (end - cell >= 4 && sameFour(cell, pattern))
    cell += 4;
#endif
  while (cell != end && sameCell(*cell, like))
    ++cell;
  return cell;
}

// The same, where a few cells are compared one by one without a call.
constexpr std::ptrdiff_t kFewCells = 8;
[[gnu::always_inline]] inline const TerminalCell* firstUnlike(const TerminalCell* cell,
                                                              const TerminalCell* end,
                                                              const TerminalCell& like) {
  // Most runs are short: their first cells are looked at one by one.
  const TerminalCell* const fewEnd = end - cell > kFewCells ? cell + kFewCells : end;
  while (cell != fewEnd && sameCell(*cell, like))
    ++cell;
  if (cell != fewEnd || cell == end)
    return cell;
  return firstUnlikeOfMany(cell, end, like);
}

// The glyph bytes of the cells from start up to stop that differ from those
// at was, in the pen whose number is key, up to the first changed cell in
// another pen (end; stop when none).
struct ChangedInPen {
  const TerminalCell* start;
  const TerminalCell* end;
  std::size_t bytes;
};
[[gnu::always_inline]] inline ChangedInPen glyphBytesInPen(const TerminalCell* start,
                                                           const TerminalCell* stop,
                                                           const TerminalCell* was,
                                                           std::uint64_t key) {
  std::size_t bytes = 0;
  const TerminalCell* cell = start;
  for (; cell != stop; ++cell, ++was) {
    if (sameCell(*cell, *was))
      continue;
    if (penKey(cell->pen) != key)
      break;
    bytes += utf8Bytes(cell->glyph);
  }
  return {start, cell, bytes};
}

// Where the cells before end that are like the row's last one (at last)
// begin, looked for no further left than first. Most rows show at once that
// there are none; a row of blanks throughout is compared at once.
int startOfLike(const TerminalCell* row, int first, int end, int last) {
  const TerminalCell& like = row[last];
  if (end <= first || !sameCell(row[end - 1], like))
    return end;
  // Each cell like the next one, up to the one found like the last.
  if (std::memcmp(row + first, row + first + 1,
                  sizeof(TerminalCell) * static_cast<std::size_t>(end - 1 - first)) == 0)
    return first;
  int start = end - 1;
  while (start > first && sameCell(row[start - 1], like))
    --start;
  return start;
}

// Whether cells first to end - 1 of a row are those before.
bool sameCells(const TerminalCell* next, const TerminalCell* before, int first, int end) {
  return before != nullptr &&
         std::memcmp(next + first, before + first,
                     sizeof(TerminalCell) * static_cast<std::size_t>(end - first)) == 0;
}

constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();

// Draws one frame over what the terminal shows.
class FrameDrawing {
 public:
  // Draws in the room of rowRoom for a row's other way of drawing.
  FrameDrawing(const TerminalFrame& next, const TerminalCapabilities& capabilities,
               std::string& rowRoom)
      : next_(next), capabilities_(capabilities), rowRoom_(rowRoom) {}

  // Every changed cell of the spans, then the cursor; or, once the bytes
  // reach giveUpAt, a drawing cut short that is no longer worth finishing.
  void draw(Pencil& pencil, const RowSpans& spans, const CellsBefore& before,
            std::size_t giveUpAt = kNoLimit) const {
    overBefore(before, [&](auto shown, std::size_t stride) {
      drawSpans(pencil, spans, shown, stride, giveUpAt);
    });
  }

  // The same over every row whole.
  void drawWhole(Pencil& pencil, const CellsBefore& before, std::size_t giveUpAt = kNoLimit) const {
    overBefore(before,
               [&](auto shown, std::size_t stride) { drawRows(pencil, shown, stride, giveUpAt); });
  }

  // The fewest bytes that drawing the changes in the spans over shown can
  // take from the pen and the cursor of from, counted no further than past
  // enough:
  // - the glyphs of the cells that differ, but for those in the run of
  //   blanks that ends their row, which take an erase or a byte each, and
  //   the last cell of a terminal that would scroll (which may be left);
  // - a move into each row drawn that the cursor does not stand in;
  // - for combined sequences, the change into each pen those cells need, in
  //   turn: a change through other pens takes no fewer bytes than the
  //   change straight from one to the other.
  std::size_t fewestChangeBytes(const RowSpans& spans, const TerminalFrame& shown,
                                const Pencil& from, std::size_t enough) const {
    const std::size_t rowMove = fewestRowMoveBytes();
    const std::size_t firstMove = capabilities_.cursorAddress.fewestSize();
    const std::size_t erase = capabilities_.clearToLineEnd.size();
    bool cursorKnown = from.cursor.has_value();
    int cursorRow = cursorKnown ? from.cursor->row : 0;
    // The pen, and the same as one number (no pen's number when none is
    // known: a pen's flags are 0 or 1).
    constexpr std::uint64_t kNoPen = ~std::uint64_t{0};
    std::optional<TerminalPen> pen = from.pen;
    std::uint64_t key = pen ? penKey(*pen) : kNoPen;
    std::size_t fewest = 0;
    for (const RowSpan& span : spans) {
      const CountedPart part = countedPart(span);
      const std::size_t rowStart = fewest;
      const TerminalCell* was = &shown.at(span.row, span.first);
      const TerminalCell* const stop = &next_.at(span.row, 0) + part.end;
      const TerminalCell* cell = &next_.at(span.row, span.first);
      while (true) {
        const ChangedInPen counted = glyphBytesInPen(cell, stop, was, key);
        fewest += counted.bytes;
        if (counted.end == stop)
          break;
        // A changed cell in another pen.
        cell = counted.end;
        was += cell - counted.start;
        fewest += penChangeBytes(pen, cell->pen);
        pen = cell->pen;
        key = penKey(cell->pen);
      }
      const TerminalCell* cells = &next_.at(span.row, 0);
      const TerminalCell* before = &shown.at(span.row, 0);
      // Blanks past an erase's length take the erase at most.
      std::size_t blanks = 0;
      for (int column = std::max(part.end, span.first); column < part.blankEnd && blanks < erase;
           ++column)
        blanks += sameCell(cells[column], before[column]) ? 0 : 1;
      if (blanks > 0) {
        fewest += blanks;
        const TerminalPen& blankPen = cells[next_.columns - 1].pen;
        if (penKey(blankPen) != key) {
          fewest += penChangeBytes(pen, blankPen);
          pen = blankPen;
          key = penKey(blankPen);
        }
      }
      if (fewest > rowStart && (!cursorKnown || cursorRow != span.row)) {
        fewest += cursorKnown ? rowMove : firstMove;
        cursorKnown = true;
        cursorRow = span.row;
      }
      if (fewest > enough)
        break;
    }
    return fewest;
  }

  // Sets the pen and clears the screen; the blank it leaves everywhere.
  TerminalCell clearScreen(Pencil& pencil, const TerminalPen& pen) const {
    usePen(pencil, pen);
    pencil.bytes.append(capabilities_.clearScreen);
    pencil.cursor = TerminalPosition{0, 0};
    return TerminalCell{U' ', pen};
  }

 private:
  // What a row showed before it is drawn: a row of cells, one blank in every
  // cell (just cleared: row is a row of it), or nothing known.
  enum class Before { Row, OneBlank, None };
  template <Before kind>
  struct Shown {
    const TerminalCell* row;
    TerminalCell blank;

    // Whether a cell is what the row showed before.
    [[gnu::always_inline]] bool same(const TerminalCell* next, int column) const {
      if constexpr (kind == Before::Row)
        return sameCell(row[column], next[column]);
      else if constexpr (kind == Before::OneBlank)
        return sameCell(blank, next[column]);
      else
        return false;
    }

    // The first column from column up to end whose cell differs from before
    // (end when none).
    [[gnu::always_inline]] int firstChange(const TerminalCell* next, int column, int end) const {
      if constexpr (kind == Before::Row) {
        // Most spans over a row shown are a few cells.
        while (column < end && sameCell(row[column], next[column]))
          ++column;
        return column;
      } else if constexpr (kind == Before::OneBlank)
        return static_cast<int>(firstUnlike(next + column, next + end, blank) - next);
      else
        return column;
    }

    // The first column from column up to end whose cell is not both as
    // before and in pen (end when none).
    [[gnu::always_inline]] int sameInPenEnd(const TerminalCell* next, int column, int end,
                                            const TerminalPen& pen) const {
      while (column < end && samePen(next[column].pen, pen) && same(next, column))
        ++column;
      return column;
    }

    // Whether a run in pen goes on to a cell: the cell is in that pen and
    // differs from before (which a run in a pen other than the one blank's
    // does throughout: then mayMeetBefore is false).
    [[gnu::always_inline]] bool runGoesOn(const TerminalCell* next, int column,
                                          const TerminalPen& pen, bool mayMeetBefore) const {
      return samePen(next[column].pen, pen) && !(mayMeetBefore && same(next, column));
    }
  };

  // draw and drawWhole over what the rows show before: the kind is told
  // once, not for every cell.
  template <typename DrawRows>
  [[gnu::always_inline]] void overBefore(const CellsBefore& before, DrawRows&& drawRows) const {
    if (before.cells == nullptr)
      drawRows(Shown<Before::None>{nullptr, {}}, std::size_t{0});
    else if (before.stride == 0)
      drawRows(Shown<Before::OneBlank>{before.cells, before.cells[0]}, std::size_t{0});
    else
      drawRows(Shown<Before::Row>{before.cells, {}}, before.stride);
  }

  template <Before kind>
  void drawSpans(Pencil& pencil, const RowSpans& spans, Shown<kind> shown, std::size_t stride,
                 std::size_t giveUpAt) const {
    const TerminalCell* const firstRow = shown.row;
    for (const RowSpan& span : spans) {
      shown.row = firstRow + static_cast<std::size_t>(span.row) * stride;
      drawRow(pencil, span, shown);
      if (pencil.bytes.size() >= giveUpAt)
        return;
    }
    moveTo(pencil, next_.cursor);
  }

  template <Before kind>
  void drawRows(Pencil& pencil, Shown<kind> shown, std::size_t stride, std::size_t giveUpAt) const {
    const TerminalCell* const firstRow = shown.row;
    for (int row = 0; row < next_.rows; ++row) {
      shown.row = firstRow + static_cast<std::size_t>(row) * stride;
      drawRow(pencil, {row, 0, next_.columns}, shown);
      if (pencil.bytes.size() >= giveUpAt)
        return;
    }
    moveTo(pencil, next_.cursor);
  }

  // The span's changed cells one by one, or, where they reach into the blank
  // run that ends the row, those before it and an erase of the rest:
  // whichever is shorter. The cells before the run are drawn the same either
  // way, so only the ways of drawing the rest are weighed.
  template <Before kind>
  [[gnu::always_inline]] void drawRow(Pencil& pencil, const RowSpan& given,
                                      const Shown<kind>& shown) const {
    const RowSpan span = changedPart(given, shown);
    if (span.first == span.end)
      return;
    const int row = span.row;
    const auto eraseFrom = firstChangeInBlankEnd(span, shown);
    if (!eraseFrom) {
      drawRuns(pencil, row, shown, span.first, span.end, kNoLimit);
      return;
    }
    drawRuns(pencil, row, shown, span.first, *eraseFrom, kNoLimit);
    if (writingNoLonger(row, shown, *eraseFrom, span.end)) {
      drawRuns(pencil, row, shown, *eraseFrom, span.end, kNoLimit);
      return;
    }
    Pencil erased{ByteWriter(rowRoom_), pencil.pen, pencil.cursor};
    moveTo(erased, {row, *eraseFrom});
    usePen(erased, next_.at(row, next_.columns - 1).pen);
    erased.bytes.append(capabilities_.clearToLineEnd);
    // Drawn cell by cell only as long as that can still be the shorter.
    const std::size_t start = pencil.bytes.size();
    drawRuns(pencil, row, shown, *eraseFrom, span.end, start + erased.bytes.size() + 1);
    if (erased.bytes.size() < pencil.bytes.size() - start) {
      pencil.bytes.cutTo(start);
      pencil.bytes.append(erased.bytes);
      pencil.pen = erased.pen;
      pencil.cursor = erased.cursor;
    }
  }

  // Whether writing the cells from the first change in the blank run is sure
  // to take no more bytes than erasing them: a few blanks, each changed, one
  // byte each, after the very move and pen the erase needs too.
  template <Before kind>
  bool writingNoLonger(int row, const Shown<kind>& shown, int from, int end) const {
    if (static_cast<std::size_t>(end - from) > capabilities_.clearToLineEnd.size() ||
        (capabilities_.lastCellScrolls && row == next_.rows - 1 && end == next_.columns))
      return false;
    const TerminalCell* next = &next_.at(row, 0);
    for (int column = from; column < end; ++column) {
      if (shown.same(next, column))
        return false;
    }
    return true;
  }

  // The span narrowed to its first and last changed cells; empty when none
  // changed.
  template <Before kind>
  [[gnu::always_inline]] RowSpan changedPart(RowSpan span, const Shown<kind>& shown) const {
    if constexpr (kind == Before::None)
      return span;
    const TerminalCell* next = &next_.at(span.row, 0);
    // A wide span the same throughout (a row of a frame drawn whole) is
    // passed at once.
    constexpr int kWide = 16;
    if (span.end - span.first >= kWide && sameCells(next, shown.row, span.first, span.end))
      return {span.row, span.first, span.first};
    span.first = shown.firstChange(next, span.first, span.end);
    while (span.first < span.end && shown.same(next, span.end - 1))
      --span.end;
    return span;
  }

  // Where erasing to the line end would begin: the first changed cell of the
  // span in the blank run that ends the row. The run is looked for no further
  // left than the span, where no cell changed. The span's last cell is a
  // changed one: when it is unlike the row's last cell, the run starts after
  // it and holds no change, which most spans (a few cells amid text) show at
  // once.
  template <Before kind>
  [[gnu::always_inline]] std::optional<int> firstChangeInBlankEnd(const RowSpan& span,
                                                                  const Shown<kind>& shown) const {
    const int last = next_.columns - 1;
    const TerminalCell* next = &next_.at(span.row, 0);
    if (span.first >= span.end || capabilities_.clearToLineEnd.empty() ||
        !sameCell(next[span.end - 1], next[last]) || !erasable(next[last], capabilities_))
      return std::nullopt;
    const int start = startOfLike(next, span.first, last, last);
    for (int column = start; column < span.end; ++column) {
      if (!shown.same(next, column))
        return column;
    }
    return std::nullopt;
  }

  // Each run of changed cells in one pen after one move and one change of
  // pen; cut short once the bytes reach giveUpAt.
  template <Before kind>
  void drawRuns(Pencil& pencil, int row, const Shown<kind>& shown, int first, int end,
                std::size_t giveUpAt) const {
    const TerminalCell* next = &next_.at(row, 0);
    // The last cell of a terminal that would scroll is put on its own: runs
    // end before it.
    const int last = next_.columns - 1;
    const bool lastCellScrolls = capabilities_.lastCellScrolls && row == next_.rows - 1;
    const int runsEnd = lastCellScrolls ? std::min(end, last) : end;
    int column = first;
    while (column < end && pencil.bytes.size() < giveUpAt) {
      // Cells the same as before are passed in a loop of their own: no byte
      // is written meanwhile.
      if constexpr (kind != Before::None) {
        column = shown.firstChange(next, column, end);
        if (column == end)
          break;
      }
      if (column == runsEnd) {
        putLastCell(pencil);
        break;
      }
      const TerminalPen& pen = next[column].pen;
      // A run that takes the bytes past giveUpAt (each cell takes a byte at
      // least, but for the last cell, which may be left) is cut there.
      const std::size_t room = giveUpAt - std::min(giveUpAt, pencil.bytes.size());
      const int runLimit =
          room < static_cast<std::size_t>(end - column) ? column + static_cast<int>(room) + 1 : end;
      moveTo(pencil, {row, column});
      usePen(pencil, pen);
      // The glyphs are written as the run is found.
      const int writeLimit = std::min(runLimit, runsEnd);
      ByteWriter& bytes = pencil.bytes;
      char* out = bytes.room(4 * static_cast<std::size_t>(writeLimit - column));
      GlyphCopier copier;
      const bool mayMeetBefore =
          kind == Before::Row || (kind == Before::OneBlank && samePen(pen, shown.blank.pen));
      int runEnd = column;
      while (true) {
        do {
          out = copier.write(out, next[runEnd].glyph);
          ++runEnd;
        } while (runEnd < writeLimit && shown.runGoesOn(next, runEnd, pen, mayMeetBefore));
        if (!mayMeetBefore || runEnd >= writeLimit)
          break;
        // A few cells as before in the run's pen, then the run again: the
        // move past them would write them through (moveTo), so the run goes
        // on over them.
        const int gapLimit = std::min(
            writeLimit, runEnd + static_cast<int>(std::min<std::size_t>(fewestMoveBytes(), 16)));
        const int gapEnd = shown.sameInPenEnd(next, runEnd, gapLimit, pen);
        if (gapEnd >= gapLimit || !samePen(next[gapEnd].pen, pen) ||
            !writtenThroughIsShortest(next, runEnd, gapEnd))
          break;
        for (; runEnd < gapEnd; ++runEnd)
          out = copier.write(out, next[runEnd].glyph);
      }
      bytes.commit(out);
      if (runEnd == runsEnd && runsEnd < runLimit &&
          shown.runGoesOn(next, runEnd, pen, mayMeetBefore)) {
        // The run goes on into the last cell.
        pencil.cursor = TerminalPosition{row, runEnd};
        putLastCell(pencil);
        break;
      }
      // After the last column the terminal waits to wrap: where the cursor
      // stands then differs between terminals.
      if (runEnd < next_.columns)
        pencil.cursor = TerminalPosition{row, runEnd};
      else
        pencil.cursor.reset();
      column = runEnd;
    }
  }

  // The pen is most often set already: that test is kept inline.
  [[gnu::always_inline]] void usePen(Pencil& pencil, const TerminalPen& pen) const {
    if (!pencil.pen || !samePen(*pencil.pen, pen))
      changePen(pencil, pen);
  }

  // A frame changes between a few pens again and again (a row's text, its
  // blanks, its border): the bytes of each change are spelled once and
  // copied after.
  void changePen(Pencil& pencil, const TerminalPen& pen) const {
    ByteWriter& bytes = pencil.bytes;
    if (const PenChangeText* known = penChanges_.find(pencil.pen, pen)) {
      char* out = bytes.room(PenChangeText::kMostBytes);
      std::memcpy(out, known->bytes.data(), PenChangeText::kMostBytes);
      bytes.commit(out + known->size);
    } else if (capabilities_.combinedAttributes) {
      char* const start = bytes.room(kMostCombinedPenBytes);
      char* const end = writeCombinedPenText(start, pencil.pen, pen);
      penChanges_.keep(pencil.pen, pen, start, end);
      bytes.commit(end);
    } else {
      const std::string text = penText(pencil.pen, pen, capabilities_);
      penChanges_.keep(pencil.pen, pen, text.data(), text.data() + text.size());
      bytes.append(text);
    }
    pencil.pen = pen;
  }

  // The bottom right cell of a terminal that scrolls when it is written:
  // with the margins off around it; or written in the column to its left
  // and pushed into place by inserting that column's own cell in front of
  // it; or, where the terminal allows neither, left as it stands rather
  // than scrolling the whole screen.
  void putLastCell(Pencil& pencil) const {
    const int row = next_.rows - 1;
    const int last = next_.columns - 1;
    const TerminalCell& cell = next_.at(row, last);
    if (!capabilities_.automaticMarginsOff.empty() && !capabilities_.automaticMarginsOn.empty()) {
      moveTo(pencil, {row, last});
      usePen(pencil, cell.pen);
      pencil.bytes.append(capabilities_.automaticMarginsOff);
      pencil.bytes.appendGlyph(cell.glyph);
      pencil.bytes.append(capabilities_.automaticMarginsOn);
      pencil.cursor.reset();
      return;
    }
    const bool insertMode =
        !capabilities_.insertModeOn.empty() && !capabilities_.insertModeOff.empty();
    if (last < 1 || (capabilities_.insertBlank.empty() && !insertMode))
      return;
    moveTo(pencil, {row, last - 1});
    usePen(pencil, cell.pen);
    pencil.bytes.appendGlyph(cell.glyph);
    pencil.cursor = TerminalPosition{row, last};
    moveTo(pencil, {row, last - 1});
    const TerminalCell& pushed = next_.at(row, last - 1);
    usePen(pencil, pushed.pen);
    if (!capabilities_.insertBlank.empty()) {
      pencil.bytes.append(capabilities_.insertBlank);
      pencil.bytes.appendGlyph(pushed.glyph);
    } else {
      pencil.bytes.append(capabilities_.insertModeOn);
      pencil.bytes.appendGlyph(pushed.glyph);
      pencil.bytes.append(capabilities_.insertModeOff);
    }
    pencil.cursor = TerminalPosition{row, last};
  }

  // Kept inline for the moves most runs take: none, or the address to
  // another row and another column, or from nowhere known (the only way
  // there).
  [[gnu::always_inline]] void moveTo(Pencil& pencil, TerminalPosition to) const {
    const auto& from = pencil.cursor;
    if (from && from->row == to.row && from->column == to.column)
      return;
    if (!from || (from->row != to.row && from->column != to.column)) {
      pencil.bytes.append(capabilities_.cursorAddress, to.row, to.column);
      pencil.cursor = to;
      return;
    }
    moveFar(pencil, to);
  }

  // The ways of moving the cursor, weighed by their bytes before one is
  // written.
  enum class Way {
    Address,
    Vertical,
    Right,
    RightOnes,
    WrittenThrough,
    Left,
    LeftOnes,
    Return,
    ReturnRight
  };
  struct Move {
    Way way;
    std::size_t bytes;
  };

  // The shortest way to the cursor's new place; of ways as short, the one
  // weighed first.
  // The cursor stands somewhere known, in the row or the column of to.
  void moveFar(Pencil& pencil, TerminalPosition to) const {
    const auto& from = pencil.cursor;
    if (from->row == to.row && writeThroughIfShortest(pencil, to))
      return;
    Move best{Way::Address, capabilities_.cursorAddress.size(to.row, to.column)};
    const auto weigh = [&best](Way way, std::size_t bytes) {
      if (bytes < best.bytes)
        best = {way, bytes};
    };
    const int rows = to.row - from->row;
    const int columns = to.column - from->column;
    const NumberedText& vertical = rows > 0 ? capabilities_.cursorDown : capabilities_.cursorUp;
    if (rows != 0) {
      if (vertical)
        weigh(Way::Vertical, vertical.size(std::abs(rows)));
    } else if (columns > 0) {
      if (capabilities_.cursorRight)
        weigh(Way::Right, capabilities_.cursorRight.size(columns));
      if (!capabilities_.cursorRightOne.empty())
        weigh(Way::RightOnes,
              capabilities_.cursorRightOne.size() * static_cast<std::size_t>(columns));
      if (const auto through =
              writtenThroughBytes(pencil, to.row, from->column, to.column, best.bytes))
        weigh(Way::WrittenThrough, *through);
    } else {
      if (capabilities_.cursorLeft)
        weigh(Way::Left, capabilities_.cursorLeft.size(-columns));
      if (!capabilities_.cursorLeftOne.empty())
        weigh(Way::LeftOnes,
              capabilities_.cursorLeftOne.size() * static_cast<std::size_t>(-columns));
      if (!capabilities_.carriageReturn.empty()) {
        if (to.column == 0)
          weigh(Way::Return, capabilities_.carriageReturn.size());
        else if (capabilities_.cursorRight)
          weigh(Way::ReturnRight,
                capabilities_.carriageReturn.size() + capabilities_.cursorRight.size(to.column));
      }
    }
    writeMove(pencil, best.way, to, rows, columns, vertical);
    pencil.cursor = to;
  }

  void writeMove(Pencil& pencil, Way way, TerminalPosition to, int rows, int columns,
                 const NumberedText& vertical) const {
    ByteWriter& bytes = pencil.bytes;
    switch (way) {
      case Way::Address:
        bytes.append(capabilities_.cursorAddress, to.row, to.column);
        return;
      case Way::Vertical:
        bytes.append(vertical, std::abs(rows));
        return;
      case Way::Right:
        bytes.append(capabilities_.cursorRight, columns);
        return;
      case Way::RightOnes:
        for (int i = 0; i < columns; ++i)
          bytes.append(capabilities_.cursorRightOne);
        return;
      case Way::WrittenThrough:
        appendGlyphs(bytes, &next_.at(to.row, to.column - columns), columns);
        return;
      case Way::Left:
        bytes.append(capabilities_.cursorLeft, -columns);
        return;
      case Way::LeftOnes:
        for (int i = 0; i < -columns; ++i)
          bytes.append(capabilities_.cursorLeftOne);
        return;
      case Way::Return:
        bytes.append(capabilities_.carriageReturn);
        return;
      case Way::ReturnRight:
        bytes.append(capabilities_.carriageReturn);
        bytes.append(capabilities_.cursorRight, to.column);
        return;
    }
  }

  // The bytes of the cells up to the target written once more, when they
  // are all in the pen already set and that can be shorter than best.
  std::optional<std::size_t> writtenThroughBytes(const Pencil& pencil, int row, int fromColumn,
                                                 int toColumn, std::size_t best) const {
    if (!pencil.pen || static_cast<std::size_t>(toColumn - fromColumn) >= best)
      return std::nullopt;
    std::size_t bytes = 0;
    for (int column = fromColumn; column < toColumn; ++column) {
      const TerminalCell& cell = next_.at(row, column);
      if (!samePen(cell.pen, *pencil.pen))
        return std::nullopt;
      bytes += utf8Bytes(cell.glyph);
    }
    return bytes;
  }

  // Whether writeThroughIfShortest writes cells first to end - 1 of a row
  // through, from the first in their own pen: they take fewer bytes than any
  // move could.
  [[gnu::always_inline]] bool writtenThroughIsShortest(const TerminalCell* cells, int first,
                                                       int end) const {
    const std::size_t limit = fewestMoveBytes();
    if (static_cast<std::size_t>(end - first) >= limit)
      return false;
    std::size_t bytes = 0;
    for (int column = first; column < end; ++column)
      bytes += utf8Bytes(cells[column].glyph);
    return bytes < limit;
  }

  // A few cells to the right written once more, where that takes fewer bytes
  // than any move could: then no move is worth spelling out. The text is
  // written and true returned; false where it is not sure to be the shortest.
  bool writeThroughIfShortest(Pencil& pencil, TerminalPosition to) const {
    const int fromColumn = pencil.cursor->column;
    if (!pencil.pen || to.column <= fromColumn)
      return false;
    const std::size_t limit = fewestMoveBytes();
    if (static_cast<std::size_t>(to.column - fromColumn) >= limit)
      return false;
    const std::size_t start = pencil.bytes.size();
    for (int column = fromColumn; column < to.column; ++column) {
      const TerminalCell& cell = next_.at(to.row, column);
      if (!samePen(cell.pen, *pencil.pen))
        break;
      pencil.bytes.appendGlyph(cell.glyph);
      if (column + 1 == to.column && pencil.bytes.size() - start < limit) {
        pencil.cursor = to;
        return true;
      }
    }
    pencil.bytes.cutTo(start);
    return false;
  }

  // The part of the changes in a row's span that fewestChangeBytes counts:
  // cells first to end - 1 take their glyphs, those from end to blankEnd - 1
  // an erase or a byte each.
  struct CountedPart {
    int end;
    int blankEnd;
  };
  CountedPart countedPart(const RowSpan& span) const {
    const int last = next_.columns - 1;
    const TerminalCell* cells = &next_.at(span.row, 0);
    const bool leavesLastCell = capabilities_.lastCellScrolls && span.row == next_.rows - 1;
    if (!capabilities_.clearToLineEnd.empty() && erasable(cells[last], capabilities_)) {
      const int end = startOfLike(cells, span.first, std::min(span.end, last), last);
      return {end, leavesLastCell ? std::min(span.end, last) : span.end};
    }
    const int end = leavesLastCell ? std::min(span.end, last) : span.end;
    return {end, end};
  }

  // The bytes of a change of pen, where they are known to be the fewest
  // that change can take: those of a combined sequence; none known (0)
  // otherwise.
  std::size_t penChangeBytes(const std::optional<TerminalPen>& from, const TerminalPen& to) const {
    if (!capabilities_.combinedAttributes)
      return 0;
    if (const PenChangeText* known = penChanges_.find(from, to))
      return known->size;
    std::array<char, kMostCombinedPenBytes> text;
    char* const end = writeCombinedPenText(text.data(), from, to);
    penChanges_.keep(from, to, text.data(), end);
    return static_cast<std::size_t>(end - text.data());
  }

  // The fewest bytes of a move of the cursor into another row: the shortest
  // cursor address or vertical move there can be.
  std::size_t fewestRowMoveBytes() const {
    std::size_t fewest = capabilities_.cursorAddress.fewestSize();
    if (capabilities_.cursorDown)
      fewest = std::min(fewest, capabilities_.cursorDown.fewestSize());
    if (capabilities_.cursorUp)
      fewest = std::min(fewest, capabilities_.cursorUp.fewestSize());
    return fewest;
  }

  // The fewest bytes a move to the right along a row can take: the shortest
  // of the cursor address (of the top left cell, whose numbers are the
  // smallest), a move right by one and the one-column move.
  // Weighed once a frame, asked for every few cells between changes.
  [[gnu::always_inline]] std::size_t fewestMoveBytes() const {
    if (!fewestMoveBytes_) [[unlikely]]
      fewestMoveBytes_ = weighFewestMoveBytes();
    return *fewestMoveBytes_;
  }
  std::size_t weighFewestMoveBytes() const {
    std::size_t fewest = capabilities_.cursorAddress.size(0, 0);
    if (capabilities_.cursorRight)
      fewest = std::min(fewest, capabilities_.cursorRight.size(1));
    if (!capabilities_.cursorRightOne.empty())
      fewest = std::min(fewest, capabilities_.cursorRightOne.size());
    return fewest;
  }

  const TerminalFrame& next_;
  const TerminalCapabilities& capabilities_;
  // The room of a row's other way of drawing.
  std::string& rowRoom_;
  mutable PenChanges penChanges_;
  mutable std::optional<std::size_t> fewestMoveBytes_;
};

// The blank most cells of the frame are, among those an erase can make; the
// terminal's own blank when there is none.
TerminalPen commonErasablePen(const TerminalFrame& frame,
                              const TerminalCapabilities& capabilities) {
  // A frame has a few blanks: counted in place, in the order they are met.
  constexpr std::size_t kFewPens = 16;
  std::array<std::pair<TerminalPen, std::size_t>, kFewPens> few;
  std::size_t fewCounted = 0;
  std::vector<std::pair<TerminalPen, std::size_t>> more;
  // Counted run by run: most cells are like the one before them.
  const TerminalCell* cell = frame.cells.data();
  const TerminalCell* const end = cell + frame.cells.size();
  while (cell != end) {
    if (!erasable(*cell, capabilities)) {
      ++cell;
      continue;
    }
    const TerminalCell* runEnd = firstUnlike(cell + 1, end, *cell);
    const auto length = static_cast<std::size_t>(runEnd - cell);
    std::size_t found = 0;
    while (found < fewCounted && !samePen(few[found].first, cell->pen))
      ++found;
    if (found < fewCounted) {
      few[found].second += length;
    } else if (fewCounted < kFewPens) {
      few[fewCounted++] = {cell->pen, length};
    } else {
      const auto samePenAs = [&](const auto& entry) { return samePen(entry.first, cell->pen); };
      if (const auto other = std::find_if(more.begin(), more.end(), samePenAs); other != more.end())
        other->second += length;
      else
        more.emplace_back(cell->pen, length);
    }
    cell = runEnd;
  }
  // The first met of those as common.
  const std::pair<TerminalPen, std::size_t>* most = nullptr;
  for (std::size_t i = 0; i < fewCounted; ++i) {
    if (most == nullptr || few[i].second > most->second)
      most = &few[i];
  }
  for (const auto& entry : more) {
    if (entry.second > most->second)
      most = &entry;
  }
  return most == nullptr ? TerminalPen{} : most->first;
}

bool sameSize(const TerminalFrame& a, const TerminalFrame& b) {
  return a.rows == b.rows && a.columns == b.columns;
}

[[gnu::always_inline]] inline int solidBytesOf(const TerminalCell& cell,
                                               const TerminalCapabilities& capabilities) {
  return erasable(cell, capabilities) ? 0 : static_cast<int>(utf8Bytes(cell.glyph));
}

int solidBytesOfRow(const TerminalFrame& frame, int row, const TerminalCapabilities& capabilities) {
  int solid = 0;
  for (int column = 0; column < frame.columns; ++column)
    solid += solidBytesOf(frame.at(row, column), capabilities);
  return solid;
}

// A row's solid bytes not counted; of those, the rows the frame's spans
// changed, which are likelier to change again than the others.
constexpr int kNotCounted = -1;
constexpr int kChangedNow = -2;

// Makes state.solidBytes stand for next: the rows that may differ are not
// counted (yet), the others are kept from the frame shown. Returns the
// bytes of the rows counted. (Moving a row's
// count by its span's change costs more than it saves: the rows kept most
// often settle the bound alone.)
std::size_t forgetSolidBytes(TerminalOutputState& state, const TerminalFrame& next,
                             const RowSpans& spans, bool known) {
  std::vector<int>& solid = state.solidBytes;
  if (!known || solid.size() != static_cast<std::size_t>(next.rows)) {
    solid.assign(static_cast<std::size_t>(next.rows), kNotCounted);
    return 0;
  }
  std::size_t counted = 0;
  for (int& count : solid) {
    count = count == kChangedNow ? kNotCounted : count;
    counted += count < 0 ? 0 : static_cast<std::size_t>(count);
  }
  for (const RowSpan& span : spans) {
    int& count = solid[static_cast<std::size_t>(span.row)];
    counted -= count < 0 ? 0 : static_cast<std::size_t>(count);
    count = kChangedNow;
  }
  return counted;
}

// Whether clearing the screen and drawing the rest could take fewer bytes
// than bytes, where solid are those of the rows counted. It takes at least the clear and the glyphs
// of every cell the clear cannot make (but the last one, which a terminal that would scroll may
// never get). The rows not counted yet are counted one by one, the rows the spans did not change
// first, and only until the bound is settled: the rows left are counted when a later frame needs
// them.
bool clearMayBeShorter(std::size_t bytes, std::size_t solid, TerminalOutputState& state,
                       const TerminalFrame& next, const TerminalCapabilities& capabilities) {
  const TerminalCell& lastCell = next.cells.back();
  const std::size_t lastCellBytes =
      capabilities.lastCellScrolls && !erasable(lastCell, capabilities) ? utf8Bytes(lastCell.glyph)
                                                                        : 0;
  // The bound is clear + solid - min(solid, lastCellBytes): it is at least
  // bytes once solid reaches enough.
  const std::size_t clear = capabilities.clearScreen.size();
  if (clear >= bytes)
    return false;
  const std::size_t enough = bytes - clear + lastCellBytes;
  if (solid >= enough)
    return false;
  for (const int uncounted : {kNotCounted, kChangedNow}) {
    for (int row = 0; row < next.rows; ++row) {
      int& count = state.solidBytes[static_cast<std::size_t>(row)];
      if (count != uncounted)
        continue;
      count = solidBytesOfRow(next, row, capabilities);
      solid += static_cast<std::size_t>(count);
      if (solid >= enough)
        return false;
    }
  }
  return true;
}

// Whether most of the frame may differ: then clearing it is the likelier
// shorter way, and is drawn first.
bool mostlyChanged(const TerminalFrame& next, const RowSpans& spans) {
  std::size_t cells = 0;
  for (const RowSpan& span : spans)
    cells += static_cast<std::size_t>(span.end - span.first);
  return 2 * cells >= next.cells.size();
}

// The shortest way to make the terminal show next, where only the spans
// given can differ from a frame shown of the same size, in bytes (whose
// room is used again); state keeps its pen and cursor, and its solid cell
// counts for next.
//
// Of the changes and the clear with the rest drawn, the shorter is taken,
// the changes where both are as long. The one likelier to be shorter is
// drawn first and whole; the other only when its fewest bytes do not rule
// it out, and only until it reaches the first one's length.
void drawShortest(const TerminalFrame& next, const RowSpans& spans, TerminalOutputState& state,
                  const TerminalCapabilities& capabilities, std::string& bytes) {
  const FrameDrawing drawing(next, capabilities, state.rowRoom);
  const bool known = state.shown && sameSize(*state.shown, next);
  const std::size_t solidCounted = forgetSolidBytes(state, next, spans, known);
  const bool clears = !capabilities.clearScreen.empty();
  // Each way is drawn in a room of its own, kept from frame to frame.
  const auto drawChanges = [&](std::size_t giveUpAt) {
    Pencil changes{ByteWriter(state.room), state.pen, state.cursor};
    drawing.draw(changes, spans,
                 CellsBefore{state.shown->cells.data(), static_cast<std::size_t>(next.columns)},
                 giveUpAt);
    return changes;
  };
  const auto drawCleared = [&](std::size_t giveUpAt) {
    Pencil cleared{ByteWriter(state.otherRoom), known ? state.pen : std::nullopt,
                   known ? state.cursor : std::nullopt};
    const TerminalCell blank = drawing.clearScreen(cleared, commonErasablePen(next, capabilities));
    const std::vector<TerminalCell> blankRow(static_cast<std::size_t>(next.columns), blank);
    drawing.drawWhole(cleared, CellsBefore{blankRow.data(), 0}, giveUpAt);
    return cleared;
  };
  std::optional<Pencil> changes;
  std::optional<Pencil> cleared;
  const Pencil* best = nullptr;
  if (!known) {
    if (clears) {
      best = &cleared.emplace(drawCleared(kNoLimit));
    } else {
      best = &changes.emplace(Pencil{ByteWriter(state.room), {}, {}});
      drawing.drawWhole(*changes, CellsBefore{});
    }
  } else if (!clears || !mostlyChanged(next, spans)) {
    best = &changes.emplace(drawChanges(kNoLimit));
    if (clears &&
        clearMayBeShorter(changes->bytes.size(), solidCounted, state, next, capabilities)) {
      cleared.emplace(drawCleared(changes->bytes.size()));
      if (cleared->bytes.size() < changes->bytes.size())
        best = &*cleared;
    }
  } else {
    best = &cleared.emplace(drawCleared(kNoLimit));
    const std::size_t clearBytes = cleared->bytes.size();
    const Pencil from{{}, state.pen, state.cursor};
    if (drawing.fewestChangeBytes(spans, *state.shown, from, clearBytes) <= clearBytes) {
      // Cut short, the changes are longer than the clear.
      changes.emplace(drawChanges(clearBytes + 1));
      if (changes->bytes.size() <= clearBytes)
        best = &*changes;
    }
  }
  state.pen = best->pen;
  state.cursor = best->cursor;
  bytes.assign(best->bytes.data(), best->bytes.size());
}

// Most spans are a few cells: copied cell by cell without a call.
void copySpans(const TerminalFrame& from, const RowSpans& spans, TerminalFrame& to) {
  constexpr int kFew = 8;
  for (const RowSpan& span : spans) {
    const TerminalCell* start = &from.at(span.row, span.first);
    TerminalCell* target = &to.at(span.row, span.first);
    const int count = span.end - span.first;
    if (count > kFew) {
      std::copy(start, start + count, target);
      continue;
    }
    for (int i = 0; i < count; ++i)
      target[i] = start[i];
  }
  to.cursor = from.cursor;
}

}  // namespace

void renderChanges(const TerminalFrame& next, const RowSpans& spans, TerminalOutputState& state,
                   const TerminalCapabilities& capabilities, std::string& bytes) {
  bytes.clear();
  if (next.cells.empty())
    return;
  const bool known = state.shown && sameSize(*state.shown, next);
  drawShortest(next, spans, state, capabilities, bytes);
  if (known)
    copySpans(next, spans, *state.shown);
  else
    state.shown = next;
}

std::string leavingText(const TerminalCapabilities& capabilities) {
  // Not every terminal's attribute reset gives the colours back too; the
  // clear comes after both, so that it erases in the terminal's own colours.
  return capabilities.resetAttributes + capabilities.defaultColours + capabilities.clearScreen;
}

}  // namespace tarnwick
