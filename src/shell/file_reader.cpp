// Placeholder until the file reader lands.
#include "shell/file_reader.h"

namespace tarnwick {

Next openFileReader(Shell&, ViewerOrigin) { return Next::to(Step::EnterDocumentMenu); }
void listDirectory(Shell&, std::string_view) {}

}  // namespace tarnwick
