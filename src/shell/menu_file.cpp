// Placeholder until the menu file reader lands.
#include "shell/menu_file.h"

namespace tarnwick {

std::string readMenuItem(TextReader&) { return {}; }
double menuCountValue(std::string_view) { return 0; }
Next loadMenuFile(Shell&) { return Next::to(Step::PaintMenu); }

}  // namespace tarnwick
