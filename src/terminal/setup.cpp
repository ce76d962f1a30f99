#include "terminal/setup.h"

#include <curses.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "terminal/terminfo.h"

namespace tarnwick {

bool openStreams(TerminalStreams& streams, std::string& whyNot) {
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
    streams = {stdin, stdout, STDIN_FILENO, false};
    return true;
  }
  const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    whyNot =
        std::string("no terminal to show the screen on (/dev/tty: ") + std::strerror(errno) + ")";
    return false;
  }
  FILE* stream = fdopen(fd, "r+");
  if (stream == nullptr) {
    close(fd);
    whyNot = "no terminal to show the screen on";
    return false;
  }
  streams = {stream, stream, fd, true};
  return true;
}

bool loadTerminalDescription(int fd, std::string& whyNot) {
  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0') {
    whyNot = "TERM is not set; set it to the type of this terminal";
    return false;
  }
  int status = 0;
  if (setupterm(type, fd, &status) != OK) {
    whyNot = std::string("unknown terminal type \"") + type + "\"";
    return false;
  }
  const char* cursorAddress = tigetstr("cup");
  const bool addressable = cursorAddress != nullptr && cursorAddress != reinterpret_cast<char*>(-1);
  if (std::strcmp(type, "dumb") == 0 || !addressable) {
    releaseTerminalDescription();
    whyNot = std::string("the terminal type \"") + type + "\" cannot show a full screen";
    return false;
  }
  return true;
}

void releaseTerminalDescription() {
  if (cur_term != nullptr)
    del_curterm(cur_term);
}

int describedColourCount() {
  return std::max(tigetnum("colors"), 0);
}

termios programModesFrom(const termios& found) {
  termios modes = found;
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON | BRKINT | PARMRK | ICRNL | INLCR | IGNCR);
  modes.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ISIG | IEXTEN | ECHO | ECHONL);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

namespace {

// The shape parameters of the cursor-shape sequence: 0 asks for the
// terminal's own default shape.
constexpr int kDefaultShape = 0;
constexpr int kBlinkingUnderline = 3;

}  // namespace

CursorShapeTexts cursorShapeTexts(const std::string& setShape, std::string_view terminalType,
                                  bool underTmux) {
  if (!setShape.empty())
    return {tiparm(setShape.c_str(), kBlinkingUnderline), tiparm(setShape.c_str(), kDefaultShape)};
  if (underTmux && (terminalType.starts_with("screen") || terminalType.starts_with("tmux")))
    return {"\x1b[3 q", "\x1b[0 q"};
  return {};
}

TerminalSize terminalSize(int fd) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
    return {size.ws_row, size.ws_col};
  return {std::max(tigetnum("lines"), 0), std::max(tigetnum("cols"), 0)};
}

ProgramModeTexts programModeTexts(std::string_view terminalType, bool underTmux) {
  const CursorShapeTexts shape = cursorShapeTexts(capabilityText("Ss"), terminalType, underTmux);
  const std::string cursorShown = capabilityText("cnorm");
  // The shape goes after cnorm, which may set the cursor's blinking its own way.
  return {capabilityText("smcup") + cursorShown + shape.underline,
          cursorShown + shape.terminalDefault + capabilityText("rmkx") + capabilityText("rmcup")};
}

std::string beepText() {
  const std::string audible = capabilityText("bel");
  return audible.empty() ? capabilityText("flash") : audible;
}

std::vector<DescribedKey> describedKeys() {
  std::vector<DescribedKey> keys;
  for (const KeyCapability& capability : keyCapabilities()) {
    std::string sequence = capabilityText(capability.name.c_str());
    if (!sequence.empty())
      keys.push_back({std::move(sequence), capability.key});
  }
  return keys;
}

void closeStreams(TerminalStreams& streams) {
  if (streams.ownsStream)
    std::fclose(streams.input);
  streams = {};
}

}  // namespace tarnwick
