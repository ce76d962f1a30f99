// The document viewer: a text file fourteen lines a page inside a double-line
// frame, read in chunks of at most 200 lines (document_format.h).
#pragma once

#include "shell/document_format.h"
#include "shell/shell.h"

namespace tarnwick {

inline constexpr int kPageLines = 14;

inline constexpr const char* kWaitMessage = "  ***  Please wait, loading more of document.  ***";

Next startViewer(Shell& shell, ViewerOrigin origin);
Next openDocument(Shell& shell, ViewerOrigin origin);
void drawFrame(Shell& shell);

}  // namespace tarnwick
