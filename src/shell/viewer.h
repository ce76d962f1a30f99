// The document viewer: a text file fourteen lines a page inside a double-line
// frame, read in chunks of at most 200 lines; and the document file format.
#pragma once

#include <cstddef>
#include <string>

#include "dos/text_reader.h"
#include "shell/shell.h"

namespace tarnwick {

// The lines of one chunk may hold at most this much text together; more fails
// with "Out of memory".
inline constexpr std::size_t kMaxChunkBytes = std::size_t{16} << 20;

// True when nothing is left before the physical end or a Ctrl-Z.
bool atDocumentEnd(TextReader& reader);
// Reads one document line; fails with "Out of memory" past budget bytes, and
// takes the line's length off budget.
std::string readDocumentLine(TextReader& reader, std::size_t& budget);

Next startViewer(Shell& shell, ViewerOrigin origin);
Next openDocument(Shell& shell, ViewerOrigin origin);
void drawFrame(Shell& shell);

}  // namespace tarnwick
