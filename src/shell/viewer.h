// The document viewer: a text file fourteen lines a page inside a double-line
// box, read in chunks of at most 200 lines (document_format.h). SPACE shows
// the next page, ESC leaves for the document menu.
#pragma once

#include "shell/document_format.h"
#include "shell/shell.h"

namespace tarnwick {

// Shown while the next chunk is read.
inline constexpr const char* kWaitMessage = "  ***  Please wait, loading more of document.  ***";

Next startViewer(Shell& shell, ViewerOrigin origin);
Next openDocument(Shell& shell, ViewerOrigin origin);

}  // namespace tarnwick
