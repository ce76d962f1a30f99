/*
 * Hands a terminal type to setupterm, which makes its description the library's global cur_term;
 * the destructor frees that before closing the /dev/null descriptor given as its output.
 */
#include "terminal_description.h"

#include <curses.h>
#include <fcntl.h>
#include <term.h>
#include <unistd.h>

namespace tarnwick {

TerminalDescription::TerminalDescription(const char* type)
    : fd_(open("/dev/null", O_WRONLY | O_CLOEXEC)) {
  int status = 0;
  // With a status pointer, setupterm returns an error for an unknown type instead of exiting the
  // program.
  loaded_ = fd_ >= 0 && setupterm(type, fd_, &status) == OK;
}

TerminalDescription::~TerminalDescription() {
  if (loaded_)
    del_curterm(cur_term);
  if (fd_ >= 0)
    close(fd_);
}

std::string interpretedByLibrary(const char* raw, int first, int second) {
  const char* text = tiparm(raw, first, second);
  return text == nullptr ? std::string() : std::string(text);
}

}  // namespace tarnwick
