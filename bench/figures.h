// The figures a benchmark collects: samples of each measure for each program
// measured, one per run, and their medians.
#pragma once

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace tarnwick::bench {

// Floor: `stty raw -echo; cat` in the same pseudo-terminal, the least any
// program can take to answer a key.
enum class Program { Tarnwick, Dialog, Whiptail, Less, Floor };

enum class Measure {
  StartToFirstScreen,          // ms to the colour question; dialog: to its menu
  AnswerToMenu,                // ms from the answer to the full menu, title pause included
  FirstMenuBytes,              // from the answer to the full menu; dialog: its first screen
  MenuAfterTitleBytes,         // from the end of the title to the full menu
  UnchangedRedrawBytes,        // a key that changes nothing on the screen
  BytesPerMove,                // SPACE; dialog: DOWN
  EscToExit,                   // ms; less: q
  IdleCpuPercent,              // of one core, in the menu; less: on its first page
  MenuPeakKiB,                 // VmHWM in the menu
  SmallFirstPageMs,            // 1 KiB document: ENTER on READ ME!; less: its start
  LargeFirstPageMs,            // 1 GiB document, the same
  FirstPageGrowth,             // large / small time to the first page
  SmallFirstPagePeakKiB,       // VmHWM at the first page of the 1 KiB document
  LargeFirstPagePeakKiB,       // the same for the 1 GiB document
  SmallFirstPageAnonymousKiB,  // RssAnon then: memory not backed by a file
  LargeFirstPageAnonymousKiB,
  // Long reads of 2 GiB of zeros: the time the read takes, its CPU time,
  // the peak memory, and SIGTERM in the middle of the read to the end.
  ZeroMenuMs,
  ZeroMenuCpuMs,
  ZeroMenuPeakKiB,
  ZeroMenuSigtermMs,
  LfMenuMs,  // LF-only lines ahead of the zeros: the failure has the hint
  LfMenuCpuMs,
  LfMenuPeakKiB,
  LfMenuSigtermMs,
  CtrlZMenuMs,  // a Ctrl-Z ahead of the zeros: the hint reads them
  CtrlZMenuCpuMs,
  CtrlZMenuPeakKiB,
  CtrlZMenuSigtermMs,
  ZeroDocumentMs,
  ZeroDocumentCpuMs,
  ZeroDocumentPeakKiB,
  ZeroDocumentSigtermMs,
  MenuKeyLatencyMs,    // key to the last byte of its answer: SPACE; dialog, whiptail: DOWN
  PageKeyLatencyMs,    // the same for SPACE in the viewer, 14 lines; less: SPACE, 24 lines
  PageKeyBytes,        // the answer to that SPACE
  MenuKeyFirstByteMs,  // key to the first byte of its answer, as MenuKeyLatencyMs
  PageKeyFirstByteMs,  // the same as PageKeyLatencyMs
  // CPU per key from /proc/PID/schedstat, keys one at a time; less's page and
  // the floor stand beside both rows.
  MenuKeyCpuUs,
  PageKeyCpuUs,
  MenuBurstCpuUs,  // CPU per SPACE in a burst of them written at once
  PageBurstCpuUs,
  // 1 MiB of words pasted: first byte typed to the last byte of the answer,
  // and the CPU it took.
  PasteViewerMs,
  PasteViewerCpuMs,
  PasteMenuMs,
  PasteMenuCpuMs,
  PastePromptMs,
  PastePromptCpuMs,
  // Instructions per SPACE in callgrind, keys one at a time.
  MenuKeyInstructions,
  PageKeyInstructions,
};

class Figures {
 public:
  void add(Measure measure, Program program, double value);
  // The median of the samples, or nothing when there are none.
  std::optional<double> median(Measure measure, Program program) const;
  // Adds FirstPageGrowth for every program with both first-page times.
  void deriveFirstPageGrowth();

 private:
  std::map<std::pair<Measure, Program>, std::vector<double>> samples_;
};

double median(std::vector<double> values);

}  // namespace tarnwick::bench
