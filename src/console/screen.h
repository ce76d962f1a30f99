// Screen: the 80 x 25 text screen as plain data: cells, the cursor with its
// pending wrap, the current colours, the border, and which rows were written
// since the terminal last took it. No I/O; the printing rules that change it
// live in screen_rules.h.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tarnwick {

// One character cell as it shows: code page 437 code, colours after the
// colour rule (foreground 0-15 with blink, background 0-7). Four bytes,
// aligned as four, so that the rules fill rows a cell at a time as one value.
struct alignas(4) Cell {
  std::uint8_t code = ' ';
  std::uint8_t foreground = 7;
  std::uint8_t background = 0;
  bool blink = false;

  bool operator==(const Cell&) const = default;
};

// Rows of the screen as bits: bit r - 1 stands for row r.
using RowSet = std::uint32_t;

struct Screen {
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;
  static constexpr int kScrollRows = 24;         // rows 1 to 24 scroll; row 25 never does
  static constexpr int kPendingWrapColumn = 81;  // a character was just written in column 80
  static constexpr int kTabWidth = 8;            // tab stops on columns 1, 9, 17, ...
  static constexpr RowSet kEveryRow = (RowSet{1} << kRows) - 1;
  static constexpr RowSet rowBit(int cellRow) { return RowSet{1} << (cellRow - 1); }

  std::array<Cell, kRows * kColumns> cells{};
  int row = 1;
  int column = 1;
  int foreground = 7;  // 0-31, 16 to 31 blink
  int background = 0;  // 0-15, shown mod 8
  int border = 0;      // 0-15
  // The rows whose cells may have changed since the terminal last took the
  // screen; every row until it has taken one. The terminal looks at no other
  // row, so whatever writes a cell marks its row.
  RowSet writtenRows = kEveryRow;
  // Rows known to hold one cell in all 80 columns (a cleared row, a row
  // printed whole from one code): scrolling such a row onto an equal one
  // needs no copy. Marking a row written drops it; the printing rules put
  // back the rows they fill whole.
  RowSet uniformRows = kEveryRow;

  // The cell to write: its row is marked written.
  Cell& at(int cellRow, int cellColumn) {
    markWritten(cellRow);
    return cells[index(cellRow, cellColumn)];
  }
  const Cell& at(int cellRow, int cellColumn) const { return cells[index(cellRow, cellColumn)]; }
  // The row's 80 cells, to read.
  const Cell* rowCells(int cellRow) const { return &cells[index(cellRow, 1)]; }
  // Inlined wherever it is called (every print marks a row): at -Os the
  // compiler would rather call it, at twice its cost.
  [[gnu::always_inline]] void markWritten(int cellRow) {
    writtenRows |= rowBit(cellRow);
    uniformRows &= ~rowBit(cellRow);
  }

  // A space in the current colours, by the colour rule.
  Cell blank() const;

  // The 80 character codes of a row, as bytes.
  std::string rowText(int cellRow) const;
  // The whole screen as 25 lines of 80 characters joined by '\n'; codes below
  // 32 and from 127 up show as '.' so that the dump is plain text.
  std::string dump() const;

  // Equal when they show the same: which rows were written, or are known to
  // be uniform, does not count.
  bool operator==(const Screen& other) const;

 private:
  static int index(int cellRow, int cellColumn) {
    return (cellRow - 1) * kColumns + (cellColumn - 1);
  }
};

// The colour rule: a cell written in the current colours shows foreground
// (number mod 16), blinking for 16 to 31, on background (number mod 8). The
// numbers are never negative (the console checks them): taken as unsigned,
// mod 16 and mod 8 are masks. Inlined where it is called, as every print
// takes the look of its cells from it.
[[gnu::always_inline]] inline Cell shownCell(std::uint8_t code, int foreground, int background) {
  return Cell{code, static_cast<std::uint8_t>(static_cast<unsigned>(foreground) % 16),
              static_cast<std::uint8_t>(static_cast<unsigned>(background) % 8), foreground >= 16};
}

}  // namespace tarnwick
