// Placeholder until the painter lands.
#include "shell/painter.h"

namespace tarnwick {

PaintVariant paintVariant(const ShellState&) { return PaintVariant::MenuScreen; }
PaintVariant paintScreen(Shell& shell) { return paintVariant(shell.state); }
std::string shownLabel(const ShellState& state, int entry) { return state.menu.labels[entry]; }

}  // namespace tarnwick
