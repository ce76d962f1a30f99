// Printing rules: how text lands on the Screen (the fit test, glyphs, control
// codes, line ends and scrolling, clearing), as free functions over the
// screen's data, all in one place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "console/screen.h"

namespace tarnwick::rules {

// The control codes that act instead of being written.
namespace code {
inline constexpr std::uint8_t kBeep = 7;
inline constexpr std::uint8_t kTab = 9;
inline constexpr std::uint8_t kLineFeed = 10;
inline constexpr std::uint8_t kHome = 11;
inline constexpr std::uint8_t kClearScrollRows = 12;
inline constexpr std::uint8_t kCarriageReturn = 13;
inline constexpr std::uint8_t kCursorRight = 28;
inline constexpr std::uint8_t kCursorLeft = 29;
inline constexpr std::uint8_t kCursorUp = 30;
inline constexpr std::uint8_t kCursorDown = 31;
}  // namespace code

// True when a text of this length must start on a new row: it is not empty,
// it is longer than the cells left on the row (none while a wrap is pending)
// and the cursor is not in column 1.
bool needsLineEndFirst(const Screen& screen, std::size_t length);

// The line end on rows 24 and 25: rows 1 to 24 scroll up, the new row 24 is
// blank in the current colours and the cursor goes to row 24.
void scrollToBottomRow(Screen& screen);

// The cursor goes to column 1 of the next row; on rows 24 and 25 rows 1 to 24
// scroll up instead, the new row 24 is blank in the current colours and the
// cursor goes to (24, 1). A pending wrap is consumed, not added. Returns true
// when the rows scrolled.
bool lineEnd(Screen& screen);

// Writes the code as a glyph in the current colours at the cursor, after a
// line end when a wrap is pending; the cursor moves one column right (to the
// pending-wrap column after column 80).
void writeGlyph(Screen& screen, std::uint8_t code);

// One code of a printed text: a control code acts, every other code is
// written as a glyph. Returns the number of beeps it asks for (0 or 1).
int printCode(Screen& screen, std::uint8_t code);

// Every byte of the text in turn, by printCode, without the fit test; returns
// the number of beeps.
int printCodes(Screen& screen, std::string_view text);

// The common text: one that fits in the cells left on the cursor's row (no
// wrap pending) and holds no code that acts is written at once, and true is
// returned. For every other text false is returned, and the text is then to
// be printed by printText: cells written before a code that acts are ones
// printText writes the same, and it marks their row written.
bool printFittingText(Screen& screen, std::string_view text);

// The same for a run of count copies of the code (see printRun).
bool printFittingRun(Screen& screen, std::uint8_t code, std::size_t count);

// As printFittingText and printFittingRun, the line end following: a screen's
// common line in one call.
bool printFittingLine(Screen& screen, std::string_view text);
bool printFittingLine(Screen& screen, std::uint8_t code, std::size_t count);

// Lines of a run of 80 copies of the code from column 1 fill whole rows: as
// many of them as stay above row 24 are written at once, a fill of those
// rows, and their number is returned; the cursor goes to column 1 of the row
// after them. The lines left, and every line when the cursor is not in column
// 1, is on row 24 or 25, or the code acts, are to be printed one by one (0 is
// returned for those).
int printWholeRows(Screen& screen, std::uint8_t code, int lines);

// The same line printed from column on every row from firstRow to lastRow
// (1 <= firstRow <= lastRow <= 23, column 1 to 80), as the cursor moved to
// each row in turn and the line printed there: the common line is written on
// the first row and copied to the others, the cursor goes to column 1 of the
// row after lastRow, and true is returned. For every other line false is
// returned, with the cursor at (firstRow, column) and every cell written one
// that printing the line row by row writes the same.
bool printFittingLineOnRows(Screen& screen, std::string_view text, int firstRow, int lastRow,
                            int column);

// Lines printed each from column on its own row, line k (from 0) on row
// firstRow + k, as the cursor moved there and the line printed: the common
// lines (see printFittingLine) are written, up to the first that is not one,
// and their number is returned; the cursor is then at (its row, column).
// firstRow to the last line's row must lie within 1 to 25, and column within
// 1 to 80.
std::size_t printFittingLinesOnRows(Screen& screen, std::span<const std::string> lines,
                                    int firstRow, int column);

// A run between two codes as a line, printed as the left code, the run and
// then the right code as a line would be (a box's top or bottom edge): when
// all three fit on the cursor's row (no wrap pending) and none of the codes
// acts, they are written at once, the line end follows and true is returned.
// Otherwise false, and nothing is written.
bool printFittingEdgedLine(Screen& screen, std::uint8_t left, std::uint8_t code, std::size_t count,
                           std::uint8_t right);

// The fit test, then every byte of the text; returns the number of beeps.
int printText(Screen& screen, std::string_view text);

// As printText of a text of count copies of the code: a run of spaces or of
// a box's edge is written a row's stretch at a time, each in one fill.
int printRun(Screen& screen, std::uint8_t code, std::size_t count);

// Rows first to last become spaces in the current colours.
void clearRows(Screen& screen, int firstRow, int lastRow);

// All 25 rows become spaces in the current colours; cursor (1, 1).
void clearScreen(Screen& screen);

// The cursor's row; while a wrap is pending, the row the next character goes
// to: the next row on rows 1 to 23, row 24 on rows 24 and 25.
int cursorRow(const Screen& screen);

}  // namespace tarnwick::rules
