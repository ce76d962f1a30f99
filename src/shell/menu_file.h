// The menu file MENUFILE.TXT: its item rules, the count as the menu holds it
// (the number grammar is menu_count.h), and loadMenuFile, which reads it into
// the main menu and then has the menu painted.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "dos/dos.h"
#include "dos/text_reader.h"
#include "shell/shell.h"

namespace tarnwick {

inline constexpr const char* kMenuFileName = "MENUFILE.TXT";
// An item may hold at most this much text; a longer one fails with
// "Out of memory".
inline constexpr std::size_t kMaxMenuItemBytes = std::size_t{1} << 20;
// The menu table has command slots up to 10, so the file supplies at most
// nine entries.
inline constexpr int kMaxFileEntries = 9;

// Reads the next item from the stream; "Input past end of file" when the
// stream ends before the item's first character.
std::string readMenuItem(TextReader& reader);

// The count as entryCount holds it: counts of 10 or more, and positive counts
// beyond single precision, become 9; negative ones beyond it the lowest
// single-precision number; anything that is not a number 0.
float storedEntryCount(double count);

// Reads the count and the pairs it asks for from the stream into the state,
// as loadMenuFile does once the file is open.
void readMenu(ShellState& state, TextReader& reader);

// Reads the menu file into entryCount and the menu table; returns
// Step::PaintMenu. When the reading fails, notes in the shell whether the
// file's lines end in LF alone before the failure goes on.
Next loadMenuFile(Shell& shell);

// True when the reader's file has line feeds but no carriage return, so its
// lines run together: what was read of it so far, and then the rest of it.
// False too when the rest cannot be read.
bool linesEndInLfAlone(TextReader& reader);

}  // namespace tarnwick
