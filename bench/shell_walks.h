// The programs the pseudo-terminal measurements start (the shell, the others
// beside it, and the raw `cat` floor), and the walks from the shell's start to
// the screens they measure at: each types the keys a user would and gives up
// on the run, with what the terminal showed, when its screen does not come.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "pty_session.h"

namespace tarnwick::bench {

// How long a screen is given to settle, nothing more coming, before it is
// measured from.
inline constexpr std::chrono::milliseconds kSettled{300};

// The program at this path in this working directory (empty: this one), in
// the default environment.
pty::PtyProgram programIn(const std::string& path, const std::filesystem::path& directory);
// `stty raw -echo; cat` in the default environment: the floor the keys'
// figures are set beside.
pty::PtyProgram rawCatProgram();
// Types "x" until cat's terminal has echo off, so the raw modes are set;
// false if they never are.
bool waitForRawMode(pty::PtySession& session);

// Waits for the colour question at the start, lets the screen settle and
// answers "Y".
void answerColourQuestion(pty::PtySession& session);
// From the start to the full main menu, having answered "Y".
void walkToMainMenu(pty::PtySession& session);
// From the main menu to the whole first page of READ ME! (Tarnwick.txt).
void walkToFirstPage(pty::PtySession& session);
// From the main menu to the file reader's drive prompt.
void walkToDrivePrompt(pty::PtySession& session);

// Waits until the program has answered the key typed after `before` bytes
// of output and sleeps again, reading its output meanwhile: the whole
// answer, however long the program works between its writes.
void waitForAnswerAndSleep(pty::PtySession& session, std::size_t before);

}  // namespace tarnwick::bench
