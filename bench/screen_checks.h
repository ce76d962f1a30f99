// What the pseudo-terminal measurements ask of the screen they watch: whether
// a text shows, the screen as text for a run that gave up, and the time since
// a moment, in milliseconds.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "pty_session.h"

namespace tarnwick::bench {

double millisecondsSince(std::chrono::steady_clock::time_point start);

bool screenShows(const pty::PtySession& session, std::string_view text);

std::string screenDump(const pty::PtySession& session);

// Gives up on the run, with what the terminal showed, when a wait failed.
void require(bool condition, const pty::PtySession& session, const std::string& what);

}  // namespace tarnwick::bench
