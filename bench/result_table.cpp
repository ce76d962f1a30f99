/*
 * Turns the medians held in a Figures into Markdown tables and writes them to a stream. Constant
 * arrays say which measures become rows, with their label, precision and target; the printers look
 * up each median, format it and judge the shell's figure against the target. Every table is built
 * in memory as rows of text cells first, because the column widths depend on the longest cell, and
 * only then printed. The Figures are only read, and a missing median becomes an empty cell, so a
 * partly filled set still prints.
 */
#include "result_table.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick::bench {

namespace {

// AtMost and Below hold the shell's figure to a fixed limit. AtMostTimesOther also needs the
// median of another program, so a row that uses it must name one in comparedWith.
enum class TargetKind {
  None,
  AtMost,           // the shell's figure <= limit
  Below,            // the shell's figure < limit
  AtMostTimesOther  // the shell's figure <= limit x the compared program's
};

// The text is printed as it stands and is not derived from kind and limit, so the two have to be
// changed together: {AtMostTimesOther, 1.5} goes with "<= 1.5 x less". The defaults mean no target
// and an empty cell.
struct Target {
  TargetKind kind = TargetKind::None;
  double limit = 0;
  const char* text = "";
};

// The same measure may stand in several rows, each with another program as the denominator, as the
// key latency does for dialog, whiptail and the floor.
struct Row {
  Measure measure;
  const char* label;
  // Affects the printed text only; the verdict uses the unrounded median. An exit time of 30.04 ms
  // prints as 30.0 with one decimal and still misses a limit of 30.
  int decimals;
  std::optional<Program> comparedWith;  // the ratio's denominator
  Target target;
};

constexpr Target kNoTarget{};

// Rows print in this order, ahead of kLatencyRows in the same table. The ratio and the target are
// independent: bytes per SPACE are divided by dialog's, yet judged against a fixed 100.
const Row kRows[] = {
    {Measure::StartToFirstScreen,
     "start to the colour question (dialog: its first screen), ms",
     1,
     Program::Dialog,
     {TargetKind::AtMostTimesOther, 1, "<= dialog"}},
    {Measure::AnswerToMenu, "answer to the full menu, the 1 s title pause included, ms", 1,
     std::nullopt, kNoTarget},
    {Measure::FirstMenuBytes, "bytes for the first menu (dialog: its first screen)", 0,
     Program::Dialog, kNoTarget},
    {Measure::MenuAfterTitleBytes, "  of which the menu after the title, bytes", 0, std::nullopt,
     kNoTarget},
    {Measure::UnchangedRedrawBytes,
     "bytes for an unchanged screen (F1 in the menu)",
     0,
     std::nullopt,
     {TargetKind::AtMost, 0, "0"}},
    {Measure::BytesPerMove,
     "bytes per SPACE (dialog: per DOWN)",
     0,
     Program::Dialog,
     {TargetKind::AtMost, 100, "<= 100"}},
    {Measure::EscToExit,
     "ESC to exit (less: q), ms",
     1,
     Program::Dialog,
     {TargetKind::AtMost, 30, "<= 30"}},
    {Measure::IdleCpuPercent,
     "idle CPU in the menu (less: first page), % of a core",
     3,
     std::nullopt,
     {TargetKind::Below, 0.1, "< 0.1"}},
    {Measure::MenuPeakKiB, "peak memory in the menu (VmHWM; less: its first page), KiB", 0,
     Program::Dialog, kNoTarget},
    {Measure::SmallFirstPageMs, "time to the first page, 1 KiB document, ms", 1, Program::Less,
     kNoTarget},
    {Measure::LargeFirstPageMs, "time to the first page, 1 GiB document, ms", 1, Program::Less,
     kNoTarget},
    {Measure::FirstPageGrowth,
     "time to the first page, 1 GiB / 1 KiB",
     2,
     std::nullopt,
     {TargetKind::AtMost, 1.2, "<= 1.2"}},
    {Measure::SmallFirstPagePeakKiB, "peak memory at the first page, 1 KiB document, KiB", 0,
     Program::Less, kNoTarget},
    {Measure::SmallFirstPageAnonymousKiB, "  of which no file backs (RssAnon), KiB", 0,
     Program::Less, kNoTarget},
    {Measure::LargeFirstPagePeakKiB,
     "peak memory at the first page, 1 GiB document, KiB",
     0,
     Program::Less,
     {TargetKind::AtMostTimesOther, 1.5, "<= 1.5 x less"}},
    {Measure::LargeFirstPageAnonymousKiB, "  of which no file backs (RssAnon), KiB", 0,
     Program::Less, kNoTarget},
};

// Key latency, and the memory beside less's, in rows of their own.
const Row kLatencyRows[] = {
    {Measure::MenuKeyLatencyMs,
     "key latency in the menu, SPACE (dialog, whiptail: DOWN), ms",
     3,
     Program::Dialog,
     {TargetKind::AtMostTimesOther, 0.6, "<= 0.6 x dialog"}},
    {Measure::MenuKeyLatencyMs, "  the same beside whiptail", 3, Program::Whiptail, kNoTarget},
    {Measure::MenuKeyLatencyMs, "  the same beside the floor", 3, Program::Floor, kNoTarget},
    {Measure::PageKeyLatencyMs,
     "page latency in the viewer, SPACE (less: SPACE), ms",
     3,
     Program::Less,
     {TargetKind::AtMostTimesOther, 0.8, "<= 0.8 x less"}},
    {Measure::PageKeyLatencyMs, "  the same beside the floor", 3, Program::Floor, kNoTarget},
    {Measure::PageKeyBytes, "bytes per page in the viewer (less: per SPACE)", 0, Program::Less,
     kNoTarget},
    {Measure::MenuPeakKiB,
     "peak memory in the menu beside less's at its first page, KiB",
     0,
     Program::Less,
     {TargetKind::AtMostTimesOther, 0.95, "<= 0.95 x less"}},
    {Measure::MenuKeyFirstByteMs,
     "first byte of the answer to SPACE in the menu (dialog: DOWN), ms", 3, Program::Dialog,
     kNoTarget},
    {Measure::PageKeyFirstByteMs, "first byte of a page in the viewer, SPACE (less: SPACE), ms", 3,
     Program::Less, kNoTarget},
    {Measure::MenuKeyCpuUs,
     "CPU per SPACE in the menu, one at a time (less: its page), us",
     1,
     Program::Less,
     {TargetKind::AtMostTimesOther, 1, "<= less's page"}},
    {Measure::MenuKeyCpuUs, "  the same beside the floor", 1, Program::Floor, kNoTarget},
    {Measure::PageKeyCpuUs,
     "CPU per page in the viewer, one at a time (less: SPACE), us",
     1,
     Program::Less,
     {TargetKind::AtMostTimesOther, 1.15, "<= 1.15 x less"}},
    {Measure::PageKeyCpuUs, "  the same beside the floor", 1, Program::Floor, kNoTarget},
};

// Instructions per key, and keys typed ahead: bursts of SPACEs and pastes of
// 1 MiB of words; the shell alone.
const Row kTypedAheadRows[] = {
    {Measure::MenuKeyInstructions, "instructions per SPACE in the menu, one at a time (callgrind)",
     0, std::nullopt, kNoTarget},
    {Measure::PageKeyInstructions,
     "instructions per page in the viewer, one at a time (callgrind)",
     0,
     std::nullopt,
     {TargetKind::AtMost, 40000, "<= 40000"}},
    {Measure::MenuBurstCpuUs, "CPU per SPACE in a burst of 1,000,000 in the menu, us", 2,
     std::nullopt, kNoTarget},
    {Measure::PageBurstCpuUs, "CPU per page in a burst of 100,000 SPACEs in the viewer, us", 2,
     std::nullopt, kNoTarget},
    {Measure::PasteViewerMs,
     "1 MiB pasted into the viewer, to the last byte of the answer, ms",
     0,
     std::nullopt,
     {TargetKind::AtMost, 3000, "<= 3000"}},
    {Measure::PasteViewerCpuMs, "  CPU of it, ms", 0, std::nullopt, kNoTarget},
    {Measure::PasteMenuMs,
     "1 MiB pasted at the main menu, ms",
     0,
     std::nullopt,
     {TargetKind::AtMost, 500, "<= 500"}},
    {Measure::PasteMenuCpuMs, "  CPU of it, ms", 0, std::nullopt, kNoTarget},
    {Measure::PastePromptMs,
     "1 MiB pasted at the drive prompt, ms",
     0,
     std::nullopt,
     {TargetKind::AtMost, 500, "<= 500"}},
    {Measure::PastePromptCpuMs, "  CPU of it, ms", 0, std::nullopt, kNoTarget},
};

// The order must match the program names in the heading of printResultTable, since cells are
// placed by position alone. The length also fixes which columns are aligned to the right.
constexpr Program kColumns[] = {Program::Tarnwick, Program::Dialog, Program::Whiptail,
                                Program::Less, Program::Floor};

std::string formatted(std::optional<double> value, int decimals) {
  // An absent figure gives an empty cell, so it cannot be mistaken for a measured zero.
  if (!value)
    return "";
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, *value);
  return text;
}

// Gives no value when the row names no program or either median is absent; the cell then stays
// empty. A shell figure of 6 beside 10 gives 0.6, printed as 0.60.
std::optional<double> ratio(const Figures& figures, const Row& row) {
  const std::optional<double> shell = figures.median(row.measure, Program::Tarnwick);
  if (!row.comparedWith || !shell)
    return std::nullopt;
  const std::optional<double> other = figures.median(row.measure, *row.comparedWith);
  // A denominator of zero would give infinity or NaN, so such a row shows no ratio.
  if (!other || *other <= 0)
    return std::nullopt;
  return *shell / *other;
}

// "ok", "MISSED", or empty when there is no target or nothing to hold it to.
std::string verdict(const Figures& figures, const Row& row) {
  const std::optional<double> shell = figures.median(row.measure, Program::Tarnwick);
  // Without a shell figure there is nothing to judge, and "MISSED" would wrongly report a failure.
  if (row.target.kind == TargetKind::None || !shell)
    return "";
  bool met = false;
  switch (row.target.kind) {
    case TargetKind::AtMost:
      met = *shell <= row.target.limit;
      break;
    case TargetKind::Below:
      met = *shell < row.target.limit;
      break;
    case TargetKind::AtMostTimesOther: {
      // The optional comparedWith is dereferenced without a check, so each row with this kind of
      // target must set it.
      const std::optional<double> other = figures.median(row.measure, *row.comparedWith);
      // The other program may not have been measured in this session; that is reported as such and
      // does not count as a miss.
      if (!other)
        return "no comparison";
      // Multiplying avoids a division, so a zero median needs no guard here as it does in ratio.
      // With a limit of 0.6 and 2.0 ms for dialog, the shell passes up to 1.2 ms.
      met = *shell <= row.target.limit * *other;
      break;
    }
    // Not reached, as the check before the switch has returned already; it keeps every enumerator
    // handled.
    case TargetKind::None:
      break;
  }
  return met ? "ok" : "MISSED";
}

using Cells = std::vector<std::string>;

// Yields nine cells: the label, five programs, the ratio, the target and the verdict. The heading
// in printResultTable needs the same number and order, because the widths are sized by it and
// indexed by these cells.
Cells rowCells(const Figures& figures, const Row& row) {
  Cells cells{row.label};
  for (const Program program : kColumns)
    cells.push_back(formatted(figures.median(row.measure, program), row.decimals));
  cells.push_back(formatted(ratio(figures, row), 2));
  cells.push_back(row.target.text);
  cells.push_back(verdict(figures, row));
  return cells;
}

// Columns after the first hold figures and are aligned to the right.
constexpr std::size_t kFirstFigureColumn = 1;
// With five programs this is column 6, the ratio, which follows the program columns 1 to 5.
constexpr std::size_t kLastFigureColumn = std::size(kColumns) + 1;

void printLine(const Cells& cells, const std::vector<std::size_t>& widths, std::FILE* out) {
  std::string line = "|";
  for (std::size_t column = 0; column < cells.size(); ++column) {
    // The width must be at least the cell's length: the subtraction is unsigned and would wrap to
    // a huge padding otherwise. Callers ensure this by taking the maximum over the heading and all
    // rows.
    const std::size_t padding = widths[column] - cells[column].size();
    const bool right = column >= kFirstFigureColumn && column <= kLastFigureColumn;
    line.push_back(' ');
    // The padding goes on one side only. In a right-aligned column of width 8, "1.5" gets five
    // spaces before it and none after.
    line.append(right ? padding : 0, ' ');
    line.append(cells[column]);
    line.append(right ? 0 : padding, ' ');
    line.append(" |");
  }
  std::fprintf(out, "%s\n", line.c_str());
}

// Writes the Markdown delimiter row, where a colon at the end of the dashes aligns the column to
// the right. Each column takes its width plus two characters, matching the space on either side of
// a cell: width 8 gives nine dashes and a colon or a tenth dash.
void printRule(const std::vector<std::size_t>& widths, std::FILE* out) {
  std::string line = "|";
  for (std::size_t column = 0; column < widths.size(); ++column) {
    const bool right = column >= kFirstFigureColumn && column <= kLastFigureColumn;
    line += std::string(widths[column] + 1, '-') + (right ? ":|" : "-|");
  }
  std::fprintf(out, "%s\n", line.c_str());
}

// The long reads, by what is read; each has the same four measures.
struct LongReadRows {
  const char* what;
  Measure time;
  // Only this label differs between reads, since the clock starts at another event for the
  // document than for a menu file; rowsOf supplies the other three labels.
  const char* timeLabel;
  Measure cpu;
  Measure peak;
  Measure sigterm;
};

const LongReadRows kLongReadRows[] = {
    {"2 GiB of NULs as MENUFILE.TXT", Measure::ZeroMenuMs,
     "end of the title pause to the failure, ms", Measure::ZeroMenuCpuMs, Measure::ZeroMenuPeakKiB,
     Measure::ZeroMenuSigtermMs},
    {"LF-only lines, then 2 GiB of NULs (the hint shows)", Measure::LfMenuMs,
     "end of the title pause to the failure, ms", Measure::LfMenuCpuMs, Measure::LfMenuPeakKiB,
     Measure::LfMenuSigtermMs},
    {"a Ctrl-Z, then 2 GiB of NULs (the hint reads them)", Measure::CtrlZMenuMs,
     "end of the title pause to the failure, ms", Measure::CtrlZMenuCpuMs,
     Measure::CtrlZMenuPeakKiB, Measure::CtrlZMenuSigtermMs},
    {"2 GiB of NULs as Tarnwick.txt", Measure::ZeroDocumentMs,
     "ENTER on READ ME! to the end wait (no line to show), ms", Measure::ZeroDocumentCpuMs,
     Measure::ZeroDocumentPeakKiB, Measure::ZeroDocumentSigtermMs},
};

// Shared by all the long reads, so a change here moves the limit for each of them.
constexpr Target kSigtermTarget{TargetKind::AtMost, 200, "<= 200"};

// Expands one read into ordinary rows so that formatted and verdict serve them too. None names a
// program to compare with, so their targets must be of a fixed kind.
std::vector<Row> rowsOf(const LongReadRows& read) {
  return {
      {read.time, read.timeLabel, 1, std::nullopt, kNoTarget},
      {read.cpu, "  CPU time of the read, ms", 0, std::nullopt, kNoTarget},
      {read.peak, "  peak memory (VmHWM), KiB", 0, std::nullopt, kNoTarget},
      {read.sigterm, "  SIGTERM in the middle of the read to the end, ms", 1, std::nullopt,
       kSigtermTarget},
  };
}

// A table of label, the shell's figure, target and verdict; the figure is
// aligned to the right.
void printShellOnlyTable(const std::vector<Cells>& body, std::FILE* out) {
  // Each body row must have exactly these four cells, because the width loop indexes it by the
  // heading's columns.
  const Cells heading{"measure", "Tarnwick", "target", ""};
  std::vector<std::size_t> widths(heading.size());
  for (std::size_t column = 0; column < heading.size(); ++column) {
    widths[column] = heading[column].size();
    for (const Cells& cells : body)
      widths[column] = std::max(widths[column], cells[column].size());
  }
  // Refers to the widths by reference and relies on them being final, so it is used only after the
  // loop above.
  const auto printCells = [&](const Cells& cells) {
    std::string line = "|";
    for (std::size_t column = 0; column < cells.size(); ++column) {
      // Appended piece by piece: GCC 12 at -O3 warns falsely of overlapping
      // copies (-Wrestrict) in a chain of concatenations.
      const std::size_t padding = widths[column] - cells[column].size();
      line.push_back(' ');
      // Column 1 is the shell's figure, the only one padded on the left.
      line.append(column == 1 ? padding : 0, ' ');
      line.append(cells[column]);
      line.append(column == 1 ? 0 : padding, ' ');
      line.append(" |");
    }
    std::fprintf(out, "%s\n", line.c_str());
  };
  printCells(heading);
  // Markdown takes a table's delimiter row from the line right after the heading, so this has to
  // come before the body.
  std::string rule = "|";
  for (std::size_t column = 0; column < widths.size(); ++column)
    rule += std::string(widths[column] + 1, '-') + (column == 1 ? ":|" : "-|");
  std::fprintf(out, "%s\n", rule.c_str());
  for (const Cells& cells : body)
    printCells(cells);
}

}  // namespace

void printLongReadTable(const Figures& figures, std::FILE* out) {
  std::vector<Cells> body;
  for (const LongReadRows& read : kLongReadRows) {
    std::string heading = "**";
    heading.append(read.what).append("**");
    // The bold title of a group fills the first column; the three empty cells keep the row as long
    // as the others, as printShellOnlyTable requires.
    body.push_back({heading, "", "", ""});
    for (const Row& row : rowsOf(read)) {
      body.push_back({row.label,
                      formatted(figures.median(row.measure, Program::Tarnwick), row.decimals),
                      row.target.text, verdict(figures, row)});
    }
  }
  printShellOnlyTable(body, out);
}

// No row here has a program to compare with, so the narrow table without a ratio column is enough.
void printTypedAheadTable(const Figures& figures, std::FILE* out) {
  std::vector<Cells> body;
  for (const Row& row : kTypedAheadRows) {
    body.push_back({row.label,
                    formatted(figures.median(row.measure, Program::Tarnwick), row.decimals),
                    row.target.text, verdict(figures, row)});
  }
  printShellOnlyTable(body, out);
}

void printResultTable(const Figures& figures, std::FILE* out) {
  const Cells heading{"measure", "Tarnwick",         "dialog", "whiptail", "less",
                      "floor",   "Tarnwick / other", "target", ""};
  // Both groups of rows are gathered before anything is printed, so that they share one set of
  // widths and form a single table.
  std::vector<Cells> body;
  for (const Row& row : kRows)
    body.push_back(rowCells(figures, row));
  for (const Row& row : kLatencyRows)
    body.push_back(rowCells(figures, row));
  std::vector<std::size_t> widths(heading.size(), 0);
  for (const Cells& cells : body) {
    for (std::size_t column = 0; column < cells.size(); ++column)
      widths[column] = std::max(widths[column], cells[column].size());
  }
  // The headings count as well: a column with only empty cells, such as that of a program not
  // measured, still has to hold its name.
  for (std::size_t column = 0; column < heading.size(); ++column)
    widths[column] = std::max(widths[column], heading[column].size());
  printLine(heading, widths, out);
  printRule(widths, out);
  for (const Cells& cells : body)
    printLine(cells, widths, out);
}

}  // namespace tarnwick::bench
