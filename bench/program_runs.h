// One run of each measured program in an 80 x 25 pseudo-terminal: the shell's
// menu, the shell's first page of a document, dialog's menu, and less on the
// same documents. Each run adds one sample of its measures to the figures.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "figures.h"

namespace tarnwick::bench {

// The shell opens a document this many times in a run (ESC in the viewer
// leads back to the document menu); the run's figure is their median, as
// one opening takes well under a millisecond and scheduling shows in it.
inline constexpr int kOpeningsPerRun = 5;

// Which measures a first page feeds: those of the small or the large document.
struct PageMeasures {
  Measure time;
  Measure peak;
  Measure anonymous;
};
inline constexpr PageMeasures kSmallPage{Measure::SmallFirstPageMs, Measure::SmallFirstPagePeakKiB,
                                         Measure::SmallFirstPageAnonymousKiB};
inline constexpr PageMeasures kLargePage{Measure::LargeFirstPageMs, Measure::LargeFirstPagePeakKiB,
                                         Measure::LargeFirstPageAnonymousKiB};

// The shell on a disk whose menu file has nine entries: start to the colour
// question, answer to the full menu, bytes for the menu, for F1 and per SPACE,
// peak memory and idle CPU in the menu, ESC to exit.
void measureShellMenu(const std::string& tarnwick, const std::filesystem::path& disk,
                      std::chrono::seconds idle, Figures& figures);

// The shell on a disk with MENUFILE.TXT "0" and the document as Tarnwick.txt:
// from ENTER on READ ME! to the whole first page (the median of several
// openings), and the memory after them.
void measureShellFirstPage(const std::string& tarnwick, const std::filesystem::path& disk,
                           PageMeasures measures, Figures& figures);

// dialog --menu with ten entries: start to its first screen, its bytes, per
// DOWN, peak memory and idle CPU in the menu, ESC to exit.
void measureDialogMenu(const std::string& dialog, std::chrono::seconds idle, Figures& figures);

// less on the document: from its start to the whole first page and the peak
// memory then; with an idle time above zero, also idle CPU and q to exit.
void measureLessFirstPage(const std::string& less, const std::filesystem::path& document,
                          PageMeasures measures, std::chrono::seconds idle, Figures& figures);

}  // namespace tarnwick::bench
