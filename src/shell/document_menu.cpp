#include "shell/document_menu.h"

#include <array>

#include "shell/painter.h"

namespace tarnwick {
namespace {

// The painter shows entry 1 as "READ ME!       " while the document menu is
// current, so the label stored here is never seen.
constexpr std::array<const char*, 4> kDocumentMenuLabels = {"READ ME        ", "Catalog", "Authors",
                                                            "FILE READER"};
// The entries below entry 1.
constexpr float kDocumentMenuEntryCount = static_cast<float>(kDocumentMenuLabels.size() - 1);
constexpr int kPageBoxHeight = 18;
constexpr int kPageBoxWidth = 76;

struct DocumentRow {
  int row;
  const char* path;
};

// The documents of the first three entries, looked for in the current
// directory; the fourth entry opens the file reader.
constexpr std::array<DocumentRow, 3> kDocumentRows = {{
    {entryRow(1), "Tarnwick.txt"},
    {entryRow(2), "Catalog.txt"},
    {entryRow(3), "Author.txt"},
}};
constexpr int kFileReaderRow = entryRow(4);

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
  state.frameHeight = kPageBoxHeight;
  state.frameWidth = kPageBoxWidth;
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

void leaveDocumentMenu(ShellState& state) {
  state.documentMenu = 0;
  pickMenuScreen(state);
}

}  // namespace tarnwick
