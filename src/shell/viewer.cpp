// Placeholder until the viewer lands.
#include "shell/viewer.h"

namespace tarnwick {

bool atDocumentEnd(TextReader&) { return true; }
std::string readDocumentLine(TextReader&, std::size_t&) { return {}; }
Next startViewer(Shell&, ViewerOrigin) { return Next::to(Step::EnterDocumentMenu); }
Next openDocument(Shell&, ViewerOrigin) { return Next::to(Step::EnterDocumentMenu); }
void drawFrame(Shell&) {}

}  // namespace tarnwick
