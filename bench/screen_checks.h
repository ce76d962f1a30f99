// What the pseudo-terminal measurements ask of the screen they watch: the
// shell's own texts, whether a text or a whole menu shows, the screen as text
// for a run that gave up, and the time since a moment, in milliseconds.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "pty_session.h"

namespace tarnwick::bench {

inline constexpr std::string_view kColourQuestion = "Do you have a color monitor";
inline constexpr std::string_view kSelectHint = "Use <SPACE BAR> to select.";
inline constexpr std::string_view kTitle = "Tarnwick DOS Shell";
inline constexpr std::string_view kDrivePrompt =
    "Type in letter of disk drive or Q to Quit to menu. ? ";
inline constexpr std::string_view kTitlePrompt = "ENTER TITLE TO BE READ";
inline constexpr std::string_view kEndingPrompt = "Hit any key to return to system";

double millisecondsSince(std::chrono::steady_clock::time_point start);

bool screenShows(const pty::PtySession& session, std::string_view text);

// Waits for a menu painted whole: the hint bar on row 25, this label on row
// 10 and the cursor on entry 1.
bool waitForMenu(pty::PtySession& session, std::string_view firstLabel);

std::string screenDump(const pty::PtySession& session);

// Gives up on the run, with what the terminal showed, when a wait failed.
void require(bool condition, const pty::PtySession& session, const std::string& what);

}  // namespace tarnwick::bench
