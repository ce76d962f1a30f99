/*
 * Looks at the session's screen by rows counted from 1, and turns a failed wait into an exception
 * that carries the screen's text.
 */
#include "screen_checks.h"

#include <stdexcept>

namespace tarnwick::bench {

double millisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

bool screenShows(const pty::PtySession& session, std::string_view text) {
  for (int row = 1; row <= session.rows(); ++row) {
    // A text that runs over from one row to the next isn't found.
    if (session.rowText(row).find(text) != std::string::npos)
      return true;
  }
  return false;
}

bool waitForMenu(pty::PtySession& session, std::string_view firstLabel) {
  return session.waitUntil([&] {
    // All four must hold in the same look, so a menu still being painted doesn't pass; the label
    // may stand anywhere on row 10.
    return session.text(25, 4, static_cast<int>(kSelectHint.size())) == kSelectHint &&
           session.rowText(10).find(firstLabel) != std::string::npos && session.cursorRow() == 10 &&
           session.cursorColumn() == 30;
  });
}

std::string screenDump(const pty::PtySession& session) {
  std::string dump;
  for (int row = 1; row <= session.rows(); ++row)
    dump += "  |" + session.rowText(row) + "|\n";
  return dump;
}

void require(bool condition, const pty::PtySession& session, const std::string& what) {
  if (!condition)
    throw std::runtime_error("gave up waiting for " + what + "; the screen was:\n" +
                             screenDump(session));
}

}  // namespace tarnwick::bench
