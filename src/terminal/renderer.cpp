#include "terminal/renderer.h"

// The terminal library declares the terminal description's look-ups.
#include <curses.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "terminal/glyphs.h"

namespace tarnwick {

namespace {

constexpr int kBorderForeground = 7;

// ---- Frames ----------------------------------------------------------------

void placeEnlargeRequest(TerminalFrame& frame) {
  const std::string request = enlargeRequest(frame.rows, frame.columns);
  for (std::size_t i = 0; i < request.size(); ++i)
    frame.at(0, static_cast<int>(i)).glyph = static_cast<unsigned char>(request[i]);
  frame.cursor = {0, std::min(static_cast<int>(request.size()), frame.columns - 1)};
}

// ---- Attributes ------------------------------------------------------------

std::string colourParameter(short colour, int dark, int bright, int indexed) {
  if (colour < 8)
    return std::to_string(dark + colour);
  if (colour < 16)
    return std::to_string(bright + colour - 8);
  return std::to_string(indexed) + ";5;" + std::to_string(colour);
}

// Whether going from one pen to the other must first reset the attributes:
// an attribute or a colour is given up that cannot be turned off alone.
bool needsReset(const std::optional<TerminalPen>& from, const TerminalPen& to) {
  if (!from)
    return true;
  return (from->bold && !to.bold) || (from->blink && !to.blink) || (from->reverse && !to.reverse) ||
         (from->foreground >= 0 && to.foreground < 0) ||
         (from->background >= 0 && to.background < 0);
}

struct PenChange {
  bool reset;
  bool bold;
  bool blink;
  bool reverse;
  bool foreground;
  bool background;
};

PenChange changeBetween(const std::optional<TerminalPen>& from, const TerminalPen& to) {
  const bool reset = needsReset(from, to);
  return {reset,
          to.bold && (reset || !from->bold),
          to.blink && (reset || !from->blink),
          to.reverse && (reset || !from->reverse),
          to.foreground >= 0 && (reset || from->foreground != to.foreground),
          to.background >= 0 && (reset || from->background != to.background)};
}

// One ESC [ ... m sequence for the whole change.
std::string combinedPenText(const PenChange& change, const TerminalPen& to) {
  std::vector<std::string> parameters;
  if (change.reset)
    parameters.push_back("0");
  if (change.bold)
    parameters.push_back("1");
  if (change.blink)
    parameters.push_back("5");
  if (change.reverse)
    parameters.push_back("7");
  if (change.foreground)
    parameters.push_back(colourParameter(to.foreground, 30, 90, 38));
  if (change.background)
    parameters.push_back(colourParameter(to.background, 40, 100, 48));
  std::string text = "\x1b[";
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    if (i > 0)
      text += ';';
    text += parameters[i];
  }
  return text + "m";
}

// The terminal description's own sequences, one after another.
std::string separatePenText(const PenChange& change, const TerminalPen& to,
                            const TerminalCapabilities& capabilities) {
  std::string text;
  if (change.reset) {
    text += capabilities.resetAttributes;
    if (to.foreground < 0 || to.background < 0)
      text += capabilities.defaultColours;
  }
  if (change.bold)
    text += capabilities.bold;
  if (change.blink)
    text += capabilities.blink;
  if (change.reverse)
    text += capabilities.reverse;
  if (change.foreground && capabilities.foreground)
    text += capabilities.foreground(to.foreground);
  if (change.background && capabilities.background)
    text += capabilities.background(to.background);
  return text;
}

std::string penText(const std::optional<TerminalPen>& from, const TerminalPen& to,
                    const TerminalCapabilities& capabilities) {
  if (from && *from == to)
    return {};
  const PenChange change = changeBetween(from, to);
  return capabilities.combinedAttributes ? combinedPenText(change, to)
                                         : separatePenText(change, to, capabilities);
}

// ---- Drawing ---------------------------------------------------------------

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
  if (cell.glyph != U' ' || pen.bold || pen.blink || pen.reverse)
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

const std::array<char32_t, 256>& glyphTable() {
  static const std::array<char32_t, 256> glyphs = [] {
    std::array<char32_t, 256> all{};
    for (std::size_t code = 0; code < all.size(); ++code)
      all[code] = glyphOf(static_cast<std::uint8_t>(code));
    return all;
  }();
  return glyphs;
}

void composeScreenRow(TerminalFrame& frame, const ScreenPlacement& placement, const Screen& screen,
                      int row, const PenTable& pens) {
  const std::array<char32_t, 256>& glyphs = glyphTable();
  const Cell* from = screen.rowCells(row);
  TerminalCell* to = &frame.at(placement.top + row - 1, placement.left);
  for (int column = 0; column < Screen::kColumns; ++column)
    to[column] = {glyphs[from[column].code], pens[lookIndex(from[column])]};
}

// ---- The terminal description ------------------------------------------

std::string withoutPadding(const char* text) {
  std::string plain;
  if (text == nullptr)
    return plain;
  for (const char* p = text; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      if (const char* end = std::strchr(p, '>')) {
        p = end;
        continue;
      }
    }
    plain += *p;
  }
  return plain;
}

// A capability's raw text, or the empty text when the terminal lacks it.
std::string rawCapability(const char* name) {
  const char* text = tigetstr(name);
  if (text == nullptr || text == reinterpret_cast<char*>(-1))
    return {};
  return text;
}

std::string plainCapability(const char* name) {
  const std::string raw = rawCapability(name);
  return raw.empty() ? raw : withoutPadding(raw.c_str());
}

bool flag(const char* name) {
  return tigetflag(name) > 0;
}

// The standard forms of the cursor's moves, ESC [ count letter, and of its
// address, ESC [ row ; column H counted from 1: written without the terminal
// library's parameter interpreter, which costs more than the rest of a key.
constexpr const char* kStandardAddress = "\x1b[%i%p1%d;%p2%dH";

std::string standardCount(int count, char final) {
  std::string text = "\x1b[" + std::to_string(count);
  text += final;
  return text;
}

TerminalCapabilities::Count countCapability(const char* name) {
  std::string raw = rawCapability(name);
  if (raw.empty())
    return {};
  if (raw.size() == 8 && raw.starts_with("\x1b[%p1%d") &&
      std::isupper(static_cast<unsigned char>(raw.back())) != 0) {
    const char final = raw.back();
    return [final](int count) { return standardCount(count, final); };
  }
  return [raw](int count) { return withoutPadding(tiparm(raw.c_str(), count)); };
}

TerminalCapabilities::Address addressCapability() {
  std::string raw = rawCapability("cup");
  if (raw == kStandardAddress) {
    return [](int row, int column) {
      return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
    };
  }
  return [raw](int row, int column) { return withoutPadding(tiparm(raw.c_str(), row, column)); };
}

// The standard forms of a 256-colour terminal's colour and attribute
// sequences, which combine into one ESC [ ... m sequence.
constexpr const char* kStandardForeground =
    "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
constexpr const char* kStandardBackground =
    "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
constexpr const char* kPlainForeground = "\x1b[38;5;%p1%dm";
constexpr const char* kPlainBackground = "\x1b[48;5;%p1%dm";

bool standardOrAbsent(const std::string& capability, const char* standard) {
  return capability.empty() || capability == standard;
}

bool combinesAttributes(int colours) {
  const std::string foreground = rawCapability("setaf");
  const std::string background = rawCapability("setab");
  const bool standardColours =
      (foreground == kStandardForeground || foreground == kPlainForeground) &&
      (background == kStandardBackground || background == kPlainBackground);
  return colours >= 256 && standardColours && standardOrAbsent(rawCapability("bold"), "\x1b[1m") &&
         standardOrAbsent(rawCapability("blink"), "\x1b[5m") &&
         standardOrAbsent(rawCapability("rev"), "\x1b[7m");
}

}  // namespace

TerminalPen penFor(int foreground, int background, bool blink, ColourDepth depth) {
  const TerminalColour shown = foregroundColour(foreground, depth);
  TerminalPen pen;
  pen.bold = shown.bold;
  pen.blink = blink;
  if (depth == ColourDepth::None) {
    pen.reverse = (background & 7) != 0;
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
  for (int row = 1; row <= Screen::kRows; ++row)
    composeScreenRow(frame, placement, screen, row, pens);
  frame.cursor = cursorPosition(placement, screen.row, screen.column);
  return frame;
}

void recomposeRows(TerminalFrame& frame, const Screen& screen, RowSet rows, ColourDepth depth,
                   FrameRows& covered) {
  const ScreenPlacement placement = placeScreen(frame.rows, frame.columns);
  const PenTable& pens = pensAt(depth);
  for (int row = 1; row <= Screen::kRows; ++row) {
    if ((rows & Screen::rowBit(row)) == 0)
      continue;
    composeScreenRow(frame, placement, screen, row, pens);
    covered.push_back(placement.top + row - 1);
  }
  frame.cursor = cursorPosition(placement, screen.row, screen.column);
}

std::string renderFrame(TerminalFrame next, TerminalOutputState& state,
                        const TerminalCapabilities& capabilities) {
  if (next.cells.empty())
    return {};
  std::string bytes = drawShortest(next, RowsToDraw{nullptr, next.rows}, state, capabilities);
  state.shown = std::move(next);
  return bytes;
}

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

std::string FrameKeeper::show(const Screen& screen, int rows, int columns, ColourDepth depth,
                              TerminalOutputState& state,
                              const TerminalCapabilities& capabilities) {
  const RowSet changed = takeChangedRows(screen);
  given_ = true;
  return draw(changed, rows, columns, depth, state, capabilities);
}

std::string FrameKeeper::redraw(int rows, int columns, ColourDepth depth,
                                TerminalOutputState& state,
                                const TerminalCapabilities& capabilities) {
  if (!given_)
    return {};
  return draw(0, rows, columns, depth, state, capabilities);
}

// Copies in the rows marked written that differ from the screen given last (a
// screen painted afresh over the same picture changes none), and the rest of
// the screen's state; returns the rows copied.
RowSet FrameKeeper::takeChangedRows(const Screen& screen) {
  static_assert(sizeof(Cell) == 4 && std::has_unique_object_representations_v<Cell>,
                "cells compare as bytes");
  constexpr std::size_t kRowBytes = sizeof(Cell) * Screen::kColumns;
  RowSet changed = 0;
  for (int row = 1; row <= Screen::kRows; ++row) {
    if ((screen.writtenRows & Screen::rowBit(row)) == 0 ||
        std::memcmp(screen.rowCells(row), screen_.rowCells(row), kRowBytes) == 0) {
      continue;
    }
    std::memcpy(&screen_.at(row, 1), screen.rowCells(row), kRowBytes);
    changed |= Screen::rowBit(row);
  }
  screen_.row = screen.row;
  screen_.column = screen.column;
  screen_.foreground = screen.foreground;
  screen_.background = screen.background;
  screen_.border = screen.border;
  return changed;
}

std::string FrameKeeper::draw(RowSet changedRows, int rows, int columns, ColourDepth depth,
                              TerminalOutputState& state,
                              const TerminalCapabilities& capabilities) {
  if (rows <= 0 || columns <= 0)
    return {};
  covered_.clear();
  if (composesWhole(rows, columns, depth, state)) {
    frame_ = composeFrame(screen_, rows, columns, depth);
    border_ = screen_.border;
    depth_ = depth;
    fits_ = placeScreen(rows, columns).fits;
    for (int row = 0; row < rows; ++row)
      covered_.push_back(row);
  } else {
    recomposeRows(frame_, screen_, changedRows, depth, covered_);
  }
  return renderRows(frame_, covered_, state, capabilities);
}

bool FrameKeeper::composesWhole(int rows, int columns, ColourDepth depth,
                                const TerminalOutputState& state) const {
  return !state.shown || !fits_ || frame_.rows != rows || frame_.columns != columns ||
         border_ != screen_.border || depth_ != depth;
}

std::string leavingText(const TerminalCapabilities& capabilities) {
  // Not every terminal's attribute reset gives the colours back too; the
  // clear comes after both, so that it erases in the terminal's own colours.
  return capabilities.resetAttributes + capabilities.defaultColours + capabilities.clearScreen;
}

std::string resetForLeaving(TerminalOutputState& state, const TerminalCapabilities& capabilities) {
  state = {};
  return leavingText(capabilities);
}

void appendUtf8(std::string& bytes, char32_t glyph) {
  const auto byte = [](char32_t value) { return static_cast<char>(value); };
  if (glyph < 0x80) {
    bytes += byte(glyph);
  } else if (glyph < 0x800) {
    bytes += byte(0xC0 | (glyph >> 6));
    bytes += byte(0x80 | (glyph & 0x3F));
  } else if (glyph < 0x10000) {
    bytes += byte(0xE0 | (glyph >> 12));
    bytes += byte(0x80 | ((glyph >> 6) & 0x3F));
    bytes += byte(0x80 | (glyph & 0x3F));
  } else {
    bytes += byte(0xF0 | (glyph >> 18));
    bytes += byte(0x80 | ((glyph >> 12) & 0x3F));
    bytes += byte(0x80 | ((glyph >> 6) & 0x3F));
    bytes += byte(0x80 | (glyph & 0x3F));
  }
}

TerminalCapabilities capabilitiesFromTerminfo() {
  TerminalCapabilities capabilities;
  capabilities.cursorAddress = addressCapability();
  capabilities.cursorRight = countCapability("cuf");
  capabilities.cursorLeft = countCapability("cub");
  capabilities.cursorUp = countCapability("cuu");
  capabilities.cursorDown = countCapability("cud");
  capabilities.cursorRightOne = plainCapability("cuf1");
  capabilities.cursorLeftOne = plainCapability("cub1");
  capabilities.carriageReturn = plainCapability("cr");
  capabilities.clearScreen = plainCapability("clear");
  capabilities.clearToLineEnd = plainCapability("el");
  capabilities.resetAttributes = plainCapability("sgr0");
  capabilities.defaultColours = plainCapability("op");
  capabilities.bold = plainCapability("bold");
  capabilities.blink = plainCapability("blink");
  capabilities.reverse = plainCapability("rev");
  const std::string foreground = rawCapability("setaf");
  if (!foreground.empty()) {
    capabilities.foreground = [foreground](short colour) {
      return withoutPadding(tiparm(foreground.c_str(), colour));
    };
  }
  const std::string background = rawCapability("setab");
  if (!background.empty()) {
    capabilities.background = [background](short colour) {
      return withoutPadding(tiparm(background.c_str(), colour));
    };
  }
  capabilities.combinedAttributes = combinesAttributes(tigetnum("colors"));
  capabilities.erasesInColour = flag("bce");
  capabilities.lastCellScrolls = flag("am") && !flag("xenl");
  capabilities.automaticMarginsOff = plainCapability("rmam");
  capabilities.automaticMarginsOn = plainCapability("smam");
  return capabilities;
}

}  // namespace tarnwick
