// The document file format: lines end at a carriage return (with a line feed
// right after it), NUL bytes are dropped, a Ctrl-Z ends the document; and the
// chunks of at most 200 lines the viewer reads it in.
#pragma once

#include <cstddef>
#include <string>

#include "dos/text_reader.h"

namespace tarnwick {

// The lines of one chunk may hold at most this much text together; more fails
// with "Out of memory".
inline constexpr std::size_t kMaxChunkBytes = std::size_t{16} << 20;

inline constexpr int kChunkLines = 200;
// loadedCount of a chunk cut after 200 lines with more of the document to come.
inline constexpr int kCutChunk = kChunkLines + 1;

// True when nothing is left before the physical end or a Ctrl-Z. NUL bytes
// are dropped from documents, so they count as nothing and are skipped here.
bool atDocumentEnd(TextReader& reader);
// Reads one document line; fails with "Out of memory" past budget bytes, and
// takes the line's length off budget. A Ctrl-Z ends the line and is left
// unread, so that atDocumentEnd sees the end of the document.
std::string readDocumentLine(TextReader& reader, std::size_t& budget);
// The same into line, which keeps its memory for the line read; on a failure
// line is left empty, its memory given back.
void readDocumentLine(TextReader& reader, std::size_t& budget, std::string& line);

}  // namespace tarnwick
