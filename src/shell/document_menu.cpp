#include "shell/document_menu.h"

#include <array>

#include "shell/painter.h"

namespace tarnwick {
namespace {

// The painter shows entry 1 as "READ ME!       " while the document menu is
// current, so the label stored here is never seen.
constexpr std::array<const char*, 4> kDocumentMenuLabels = {"READ ME        ", "Catalog", "Authors",
                                                            "FILE READER"};
constexpr float kDocumentMenuEntryCount = 3;
constexpr int kFrameHeight = 18;
constexpr int kFrameWidth = 76;

struct DocumentRow {
  int row;
  const char* path;
};

// The documents of the first three rows, looked for in the current directory.
constexpr std::array<DocumentRow, 3> kDocumentRows = {{
    {10, "Tarnwick.txt"},
    {11, "Catalog.txt"},
    {12, "Author.txt"},
}};
constexpr int kFileReaderRow = 13;

}  // namespace

Next enterDocumentMenu(Shell& shell) {
  ShellState& state = shell.state;
  state.commandMode = 1;
  state.entryCount = kDocumentMenuEntryCount;
  for (std::size_t slot = 1; slot <= kDocumentMenuLabels.size(); ++slot) {
    state.menu.labels[slot] = kDocumentMenuLabels[slot - 1];
  }
  shell.console.clearScreen();
  state.documentMenu = 1;
  state.frameHeight = kFrameHeight;
  state.frameWidth = kFrameWidth;
  pickMenuScreen(state);
  return Next::to(Step::PaintMenu);
}

// Any row without a document of its own keeps documentPath, so the document
// shown last is shown again.
Next selectDocument(Shell& shell, int row) {
  if (row == kFileReaderRow)
    return Next::with(Step::OpenFileReader, ViewerOrigin::FileReaderFromMenu);
  for (const DocumentRow& document : kDocumentRows) {
    if (document.row == row)
      shell.state.documentPath = document.path;
  }
  return Next::with(Step::StartViewer, ViewerOrigin::MenuEntry);
}

}  // namespace tarnwick
