// The document menu: READ ME!, Catalog, Authors and FILE READER.
#pragma once

#include "shell/shell.h"

namespace tarnwick {

// Sets the state up for the document menu; returns Step::PaintMenu.
Next enterDocumentMenu(Shell& shell);
// ENTER on a document menu row: a document for the viewer, or the file reader.
Next selectDocument(Shell& shell, int row);
// The main menu becomes the current menu again, to be painted in full: the one
// place that clears documentMenu.
void leaveDocumentMenu(ShellState& state);

}  // namespace tarnwick
