// A terminal type's description loaded from the terminal database as the
// current one, for one test, with no terminal behind it.
#pragma once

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

}  // namespace tarnwick
