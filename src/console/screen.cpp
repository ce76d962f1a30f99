/*
 * Makes the blank cell, compares screens and turns rows into text, all through const access, so
 * that reading marks no row as written.
 */
#include "console/screen.h"

namespace tarnwick {

Cell Screen::blank() const {
  return shownCell(' ', foreground, background);
}

bool Screen::operator==(const Screen& other) const {
  // A pending wrap in column 81 is unequal to column 1 of the next row, even with the same cells.
  return cells == other.cells && row == other.row && column == other.column &&
         foreground == other.foreground && background == other.background && border == other.border;
}

std::string Screen::rowText(int cellRow) const {
  std::string text;
  text.reserve(kColumns);
  for (int cellColumn = 1; cellColumn <= kColumns; ++cellColumn) {
    text.push_back(static_cast<char>(at(cellRow, cellColumn).code));
  }
  return text;
}

std::string Screen::dump() const {
  std::string text;
  // 25 times 81 is 2025, one more than is filled, as the last row gets no '\n'.
  text.reserve(kRows * (kColumns + 1));
  for (int cellRow = 1; cellRow <= kRows; ++cellRow) {
    for (char c : rowText(cellRow)) {
      const auto code = static_cast<unsigned char>(c);
      text.push_back(code < 32 || code >= 127 ? '.' : c);
    }
    if (cellRow < kRows)
      text.push_back('\n');
  }
  return text;
}

}  // namespace tarnwick
