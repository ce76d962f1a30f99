// A terminal type's description loaded from the terminal database as the
// current one, for one test, with no terminal behind it.
#pragma once

#include <string>

namespace tarnwick {

class TerminalDescription {
 public:
  explicit TerminalDescription(const char* type);
  ~TerminalDescription();
  TerminalDescription(const TerminalDescription&) = delete;
  TerminalDescription& operator=(const TerminalDescription&) = delete;
  bool loaded() const { return loaded_; }

 private:
  int fd_;
  bool loaded_ = false;
};

// A parameterised capability's raw text spelled for one or two numbers by
// the terminal library's own interpreter, padding marks and all.
std::string interpretedByLibrary(const char* raw, int first, int second);

}  // namespace tarnwick
