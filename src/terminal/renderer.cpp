#include "terminal/renderer.h"

#include <algorithm>
#include <cstdlib>

#include "terminal/attributes.h"
#include "terminal/glyphs.h"

namespace tarnwick {

namespace {

// The bytes of a frame as they are written, with the pen and the cursor they
// leave. Copied to try one way of drawing against another.
struct Pencil {
  std::string bytes;
  std::optional<TerminalPen> pen;
  std::optional<TerminalPosition> cursor;
};

std::string repeated(const std::string& text, int count) {
  std::string all;
  for (int i = 0; i < count; ++i)
    all += text;
  return all;
}

void keepShorter(std::string& best, std::string candidate) {
  if (candidate.size() < best.size())
    best = std::move(candidate);
}

bool erasable(const TerminalCell& cell, const TerminalCapabilities& capabilities) {
  const TerminalPen& pen = cell.pen;
  if (cell.glyph != U' ' || pen.bold || pen.blink || pen.reverse || pen.underline)
    return false;
  return capabilities.erasesInColour || (pen.foreground < 0 && pen.background < 0);
}

// The cells the terminal shows before a frame: those of the frame shown
// last, one blank everywhere (just cleared), or nothing known at all.
struct CellsBefore {
  const std::vector<TerminalCell>* cells = nullptr;
  std::optional<TerminalCell> everywhere;

  bool differ(std::size_t index, const TerminalCell& next) const {
    if (cells != nullptr)
      return (*cells)[index] != next;
    return !everywhere || *everywhere != next;
  }

  // A row's cells before, or nothing when they are not each known.
  const TerminalCell* row(int row, int columns) const {
    if (cells == nullptr)
      return nullptr;
    return cells->data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(columns);
  }
  bool differ(const TerminalCell* rowBefore, int column, const TerminalCell& next) const {
    if (rowBefore != nullptr)
      return rowBefore[column] != next;
    return !everywhere || *everywhere != next;
  }
};

// The terminal rows (from 0) a drawing goes through.
struct RowsToDraw {
  const FrameRows* listed = nullptr;  // nothing listed: every row
  int count = 0;

  int size() const { return listed != nullptr ? static_cast<int>(listed->size()) : count; }
  int operator[](int i) const {
    return listed != nullptr ? (*listed)[static_cast<std::size_t>(i)] : i;
  }
};

// Draws one frame over what the terminal shows.
class FrameDrawing {
 public:
  FrameDrawing(const TerminalFrame& next, const TerminalCapabilities& capabilities)
      : next_(next), capabilities_(capabilities) {}

  // Every changed cell of the rows, then the cursor.
  void draw(Pencil& pencil, RowsToDraw rows, const CellsBefore& before) const {
    for (int i = 0; i < rows.size(); ++i)
      drawRow(pencil, rows[i], before);
    moveTo(pencil, next_.cursor);
  }

  // Sets the pen and clears the screen; the blank it leaves everywhere.
  TerminalCell clearScreen(Pencil& pencil, const TerminalPen& pen) const {
    usePen(pencil, pen);
    pencil.bytes += capabilities_.clearScreen;
    pencil.cursor = TerminalPosition{0, 0};
    return TerminalCell{U' ', pen};
  }

 private:
  bool changed(const CellsBefore& before, int row, int column) const {
    const std::size_t index =
        static_cast<std::size_t>(row) * static_cast<std::size_t>(next_.columns) +
        static_cast<std::size_t>(column);
    return before.differ(index, next_.at(row, column));
  }

  // The row's changed cells one by one, or, where its end is one blank run,
  // those before it and an erase of the rest: whichever is shorter.
  void drawRow(Pencil& pencil, int row, const CellsBefore& before) const {
    const auto eraseFrom = firstChangeInBlankEnd(row, before);
    if (!eraseFrom) {
      drawChanges(pencil, row, before, next_.columns);
      return;
    }
    Pencil erased{std::move(scratch_), pencil.pen, pencil.cursor};
    erased.bytes.clear();
    drawChanges(erased, row, before, *eraseFrom);
    moveTo(erased, {row, *eraseFrom});
    usePen(erased, next_.at(row, next_.columns - 1).pen);
    erased.bytes += capabilities_.clearToLineEnd;
    const std::size_t start = pencil.bytes.size();
    drawChanges(pencil, row, before, next_.columns);
    if (erased.bytes.size() < pencil.bytes.size() - start) {
      pencil.bytes.resize(start);
      pencil.bytes += erased.bytes;
      pencil.pen = erased.pen;
      pencil.cursor = erased.cursor;
    }
    scratch_ = std::move(erased.bytes);
  }

  // Where erasing to the line end would begin: the first changed cell of the
  // blank run that ends the row.
  std::optional<int> firstChangeInBlankEnd(int row, const CellsBefore& before) const {
    const int last = next_.columns - 1;
    if (capabilities_.clearToLineEnd.empty() || !erasable(next_.at(row, last), capabilities_))
      return std::nullopt;
    int start = last;
    while (start > 0 && next_.at(row, start - 1) == next_.at(row, last))
      --start;
    for (int column = start; column <= last; ++column) {
      if (changed(before, row, column))
        return column;
    }
    return std::nullopt;
  }

  void drawChanges(Pencil& pencil, int row, const CellsBefore& before, int endColumn) const {
    const TerminalCell* next = &next_.at(row, 0);
    const TerminalCell* rowBefore = before.row(row, next_.columns);
    for (int column = 0; column < endColumn; ++column) {
      if (!before.differ(rowBefore, column, next[column]))
        continue;
      moveTo(pencil, {row, column});
      usePen(pencil, next_.at(row, column).pen);
      put(pencil, row, column);
    }
  }

  void usePen(Pencil& pencil, const TerminalPen& pen) const {
    if (pencil.pen && *pencil.pen == pen)
      return;
    pencil.bytes += penText(pencil.pen, pen, capabilities_);
    pencil.pen = pen;
  }

  bool isLastCell(int row, int column) const {
    return row == next_.rows - 1 && column == next_.columns - 1;
  }

  void put(Pencil& pencil, int row, int column) const {
    const char32_t glyph = next_.at(row, column).glyph;
    if (isLastCell(row, column) && capabilities_.lastCellScrolls) {
      // Without margins off the cell is left as it stands rather than
      // scrolling the whole screen.
      if (capabilities_.automaticMarginsOff.empty() || capabilities_.automaticMarginsOn.empty())
        return;
      pencil.bytes += capabilities_.automaticMarginsOff;
      appendUtf8(pencil.bytes, glyph);
      pencil.bytes += capabilities_.automaticMarginsOn;
      pencil.cursor.reset();
      return;
    }
    appendUtf8(pencil.bytes, glyph);
    // After the last column the terminal waits to wrap: where the cursor
    // stands then differs between terminals.
    if (column + 1 < next_.columns)
      pencil.cursor = TerminalPosition{row, column + 1};
    else
      pencil.cursor.reset();
  }

  void moveTo(Pencil& pencil, TerminalPosition to) const {
    const auto& from = pencil.cursor;
    if (from && from->row == to.row && from->column == to.column)
      return;
    std::string best = capabilities_.cursorAddress(to.row, to.column);
    if (from && from->row == to.row) {
      keepShorterMoveAlongRow(best, pencil, from->column, to);
    } else if (from && from->column == to.column) {
      const TerminalCapabilities::Count& move =
          to.row > from->row ? capabilities_.cursorDown : capabilities_.cursorUp;
      if (move)
        keepShorter(best, move(std::abs(to.row - from->row)));
    }
    pencil.bytes += best;
    pencil.cursor = to;
  }

  // The shortest of best and the ways to reach a column of the cursor's own
  // row, in best.
  void keepShorterMoveAlongRow(std::string& best, const Pencil& pencil, int fromColumn,
                               TerminalPosition to) const {
    const int distance = to.column - fromColumn;
    if (distance > 0) {
      if (capabilities_.cursorRight)
        keepShorter(best, capabilities_.cursorRight(distance));
      if (!capabilities_.cursorRightOne.empty() &&
          capabilities_.cursorRightOne.size() * static_cast<std::size_t>(distance) < best.size())
        best = repeated(capabilities_.cursorRightOne, distance);
      keepShorterWrittenThrough(best, pencil, to.row, fromColumn, to.column);
      return;
    }
    if (capabilities_.cursorLeft)
      keepShorter(best, capabilities_.cursorLeft(-distance));
    if (!capabilities_.cursorLeftOne.empty() &&
        capabilities_.cursorLeftOne.size() * static_cast<std::size_t>(-distance) < best.size())
      best = repeated(capabilities_.cursorLeftOne, -distance);
    if (!capabilities_.carriageReturn.empty()) {
      if (to.column == 0)
        keepShorter(best, capabilities_.carriageReturn);
      else if (capabilities_.cursorRight)
        keepShorter(best, capabilities_.carriageReturn + capabilities_.cursorRight(to.column));
    }
  }

  // The cells up to the target written once more, when they are all in the
  // pen already set and that is shorter than best.
  void keepShorterWrittenThrough(std::string& best, const Pencil& pencil, int row, int fromColumn,
                                 int toColumn) const {
    if (!pencil.pen || static_cast<std::size_t>(toColumn - fromColumn) >= best.size())
      return;
    std::string text;
    for (int column = fromColumn; column < toColumn; ++column) {
      const TerminalCell& cell = next_.at(row, column);
      if (cell.pen != *pencil.pen)
        return;
      appendUtf8(text, cell.glyph);
    }
    keepShorter(best, std::move(text));
  }

  const TerminalFrame& next_;
  const TerminalCapabilities& capabilities_;
  // The bytes of a row's other way of drawing, kept to draw the next one.
  mutable std::string scratch_;
};

// The blank most cells of the frame are, among those an erase can make; the
// terminal's own blank when there is none.
TerminalPen commonErasablePen(const TerminalFrame& frame,
                              const TerminalCapabilities& capabilities) {
  std::vector<std::pair<TerminalPen, int>> counts;
  for (const TerminalCell& cell : frame.cells) {
    if (!erasable(cell, capabilities))
      continue;
    const auto found = std::find_if(counts.begin(), counts.end(),
                                    [&](const auto& entry) { return entry.first == cell.pen; });
    if (found == counts.end())
      counts.emplace_back(cell.pen, 1);
    else
      ++found->second;
  }
  const auto most =
      std::max_element(counts.begin(), counts.end(),
                       [](const auto& a, const auto& b) { return a.second < b.second; });
  return most == counts.end() ? TerminalPen{} : most->first;
}

bool sameSize(const TerminalFrame& a, const TerminalFrame& b) {
  return a.rows == b.rows && a.columns == b.columns;
}

int solidCellsOfRow(const TerminalFrame& frame, int row, const TerminalCapabilities& capabilities) {
  int solid = 0;
  for (int column = 0; column < frame.columns; ++column)
    solid += erasable(frame.at(row, column), capabilities) ? 0 : 1;
  return solid;
}

constexpr int kNotCounted = -1;

// Makes state.solidCells stand for next: the rows that may differ are not
// counted (yet), the others are kept from the frame shown.
void forgetSolidCells(TerminalOutputState& state, const TerminalFrame& next, RowsToDraw rows,
                      bool known) {
  std::vector<int>& solid = state.solidCells;
  if (!known || solid.size() != static_cast<std::size_t>(next.rows)) {
    solid.assign(static_cast<std::size_t>(next.rows), kNotCounted);
    return;
  }
  for (int i = 0; i < rows.size(); ++i)
    solid[static_cast<std::size_t>(rows[i])] = kNotCounted;
}

std::size_t solidCellsCounted(const TerminalOutputState& state) {
  std::size_t solid = 0;
  for (const int count : state.solidCells)
    solid += count == kNotCounted ? 0 : static_cast<std::size_t>(count);
  return solid;
}

// Whether clearing the screen and drawing the rest could take fewer bytes
// than these. It takes at least the clear and a byte for each cell the clear
// cannot make (but the last one, which a terminal that would scroll never
// gets). The rows not counted yet are counted only when the rows counted do
// not settle it.
bool clearMayBeShorter(std::size_t bytes, TerminalOutputState& state, const TerminalFrame& next,
                       const TerminalCapabilities& capabilities) {
  const auto fewestBytes = [&](std::size_t solid) {
    if (solid > 0 && capabilities.lastCellScrolls)
      --solid;
    return capabilities.clearScreen.size() + solid;
  };
  if (fewestBytes(solidCellsCounted(state)) >= bytes)
    return false;
  for (int row = 0; row < next.rows; ++row) {
    int& count = state.solidCells[static_cast<std::size_t>(row)];
    if (count == kNotCounted)
      count = solidCellsOfRow(next, row, capabilities);
  }
  return fewestBytes(solidCellsCounted(state)) < bytes;
}

// The shortest way to make the terminal show next, where only the rows given
// can differ from a frame shown of the same size; state keeps its pen and
// cursor, and its solid cell counts for next.
std::string drawShortest(const TerminalFrame& next, RowsToDraw rows, TerminalOutputState& state,
                         const TerminalCapabilities& capabilities) {
  const FrameDrawing drawing(next, capabilities);
  const bool known = state.shown && sameSize(*state.shown, next);
  forgetSolidCells(state, next, rows, known);
  const RowsToDraw everyRow{nullptr, next.rows};
  std::optional<Pencil> best;
  auto keepBest = [&](Pencil candidate) {
    if (!best || candidate.bytes.size() < best->bytes.size())
      best = std::move(candidate);
  };
  if (known) {
    Pencil changes{{}, state.pen, state.cursor};
    drawing.draw(changes, rows, CellsBefore{&state.shown->cells, std::nullopt});
    keepBest(std::move(changes));
  }
  if (!capabilities.clearScreen.empty() &&
      (!known || clearMayBeShorter(best->bytes.size(), state, next, capabilities))) {
    Pencil cleared{{}, known ? state.pen : std::nullopt, known ? state.cursor : std::nullopt};
    const TerminalCell blank = drawing.clearScreen(cleared, commonErasablePen(next, capabilities));
    drawing.draw(cleared, everyRow, CellsBefore{nullptr, blank});
    keepBest(std::move(cleared));
  } else if (!known) {
    Pencil everything;
    drawing.draw(everything, everyRow, CellsBefore{});
    keepBest(std::move(everything));
  }
  state.pen = best->pen;
  state.cursor = best->cursor;
  return std::move(best->bytes);
}

void copyRows(const TerminalFrame& from, const FrameRows& rows, TerminalFrame& to) {
  const auto columns = static_cast<std::ptrdiff_t>(from.columns);
  for (const int row : rows) {
    const auto start = from.cells.begin() + row * columns;
    std::copy(start, start + columns, to.cells.begin() + row * columns);
  }
  to.cursor = from.cursor;
}

}  // namespace

std::string renderRows(const TerminalFrame& next, const FrameRows& rows, TerminalOutputState& state,
                       const TerminalCapabilities& capabilities) {
  if (next.cells.empty())
    return {};
  const bool known = state.shown && sameSize(*state.shown, next);
  std::string bytes = drawShortest(next, RowsToDraw{&rows, 0}, state, capabilities);
  if (known)
    copyRows(next, rows, *state.shown);
  else
    state.shown = next;
  return bytes;
}

std::string leavingText(const TerminalCapabilities& capabilities) {
  // Not every terminal's attribute reset gives the colours back too; the
  // clear comes after both, so that it erases in the terminal's own colours.
  return capabilities.resetAttributes + capabilities.defaultColours + capabilities.clearScreen;
}

}  // namespace tarnwick
