// The menu file MENUFILE.TXT: its item and count rules, and loadMenuFile,
// which reads it into the main menu and then has the menu painted.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "dos/text_reader.h"
#include "shell/shell.h"

namespace tarnwick {

inline constexpr const char* kMenuFileName = "MENUFILE.TXT";
// An item may hold at most this much text; a longer one fails with
// "Out of memory".
inline constexpr std::size_t kMaxMenuItemBytes = std::size_t{1} << 20;

// Reads the next item from the stream; "Input past end of file" when the
// stream ends before the item's first character.
std::string readMenuItem(TextReader& reader);

// The value of the count item, by the count rules, in double precision.
double menuCountValue(std::string_view item);

// Reads the menu file into entryCount and the menu table; returns
// Step::PaintMenu.
Next loadMenuFile(Shell& shell);

}  // namespace tarnwick
