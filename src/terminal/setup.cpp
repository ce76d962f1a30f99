/*
 * Finds the terminal's streams, works out the modes for the run and reads the window size;
 * programModesFrom only computes modes and applies none.
 */
#include "terminal/setup.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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
  // A failed fdopen leaves fd open, so it is closed here; after success, fclose closes it.
  if (stream == nullptr) {
    close(fd);
    whyNot = "no terminal to show the screen on";
    return false;
  }
  streams = {stream, stream, fd, true};
  return true;
}

void closeStreams(TerminalStreams& streams) {
  // Input and output are then one FILE, so one fclose is enough, and the reset makes a second call
  // harmless.
  if (streams.ownsStream)
    std::fclose(streams.input);
  streams = {};
}

termios programModesFrom(const termios& found) {
  termios modes = found;
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON | BRKINT | PARMRK | ICRNL | INLCR | IGNCR);
  modes.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ISIG | IEXTEN | ECHO | ECHONL);
  // Without ICANON, these two make a blocking read wait for one byte, with no timeout.
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

TerminalSize terminalSize(int fd, TerminalSize described) {
  winsize size{};
  // The call can succeed with 0 rows or columns, which also falls back to described.
  if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
    return {size.ws_row, size.ws_col};
  return described;
}

}  // namespace tarnwick
