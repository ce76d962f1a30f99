// Placeholder until the document menu lands.
#include "shell/document_menu.h"

namespace tarnwick {

Next enterDocumentMenu(Shell&) { return Next::to(Step::PaintMenu); }
Next selectDocument(Shell&, int) { return Next::to(Step::PaintMenu); }

}  // namespace tarnwick
