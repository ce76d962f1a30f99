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

inline constexpr int kChunkLines = 200;
// loadedCount of a chunk cut after 200 lines with more of the document to come.
inline constexpr int kCutChunk = kChunkLines + 1;
inline constexpr int kPageLines = 14;

inline constexpr const char* kWaitMessage = "  ***  Please wait, loading more of document.  ***";

// True when nothing is left before the physical end or a Ctrl-Z. NUL bytes
// are dropped from documents, so they count as nothing and are skipped here.
bool atDocumentEnd(TextReader& reader);
// Reads one document line; fails with "Out of memory" past budget bytes, and
// takes the line's length off budget. A Ctrl-Z ends the line and is left
// unread, so that atDocumentEnd sees the end of the document.
std::string readDocumentLine(TextReader& reader, std::size_t& budget);

Next startViewer(Shell& shell, ViewerOrigin origin);
Next openDocument(Shell& shell, ViewerOrigin origin);
void drawFrame(Shell& shell);

}  // namespace tarnwick
