#include "shell/file_reader.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "base/failure.h"
#include "base/long_work.h"
#include "dos/dos_names.h"
#include "shell/painter.h"

namespace tarnwick {
namespace {

constexpr const char* kDrivePrompt = "Type in letter of disk drive or Q to Quit to menu. ";
constexpr const char* kHeading = "Directory listing for file reading.";
constexpr int kHeadingRow = 3;
constexpr int kHeadingColumn = 3;
constexpr std::size_t kHeadingIndent = 15;
constexpr const char* kTitleHint =
    "Enter title & type of file i.e. CATALOG.TXT  (Note-Some types will not display.)";
constexpr int kTitleHintRow = 23;
constexpr int kTitlePromptRow = 24;
constexpr const char* kTitlePrompt = "ENTER TITLE TO BE READ or Q to Quit to menu. ";
constexpr const char* kQuit = "Q";

constexpr std::size_t kNameWidth = 8;
constexpr std::size_t kExtensionWidth = 4;
constexpr const char* kDirectoryMark = "<DIR> ";
constexpr const char* kNoMark = "      ";
constexpr int kFieldWidth = 18;

std::string paddedTo(std::string text, std::size_t width) {
  if (text.size() < width)
    text.resize(width, ' ');
  return text;
}

std::string blankBar() {
  return std::string(Screen::kColumns, ' ');
}

// The drive prompt: the backdrop, the yellow-on-blue bar of rows 24 and 25,
// and the answer, upper-cased.
std::string askForDrive(Shell& shell) {
  Console& console = shell.console;
  paintFillOnly(shell);
  console.moveCursor(Screen::kRows, 1);
  console.setColours(kBarForeground, kBarBackground);
  console.printLine(blankBar());
  console.printText(kDrivePrompt);
  return asciiUpper(console.readLine("", true));
}

void showListingHeading(Shell& shell) {
  Console& console = shell.console;
  console.setColours(kBackdropForeground, kBackdropBackground);
  console.clearScreen();
  paintFillOnly(shell);
  console.moveCursor(kHeadingRow, kHeadingColumn);
  console.printText(std::string(kHeadingIndent, ' '));
  console.printLine(kHeading);
}

// The bars below the listing and the answer, upper-cased. The line end of the
// row-24 bar scrolls the whole listing screen up one row.
std::string askForTitle(Shell& shell) {
  Console& console = shell.console;
  console.setColours(kBarForeground, kBarBackground);
  console.moveCursor(kTitleHintRow, 1);
  console.printLine(kTitleHint);
  console.moveCursor(kTitlePromptRow, 1);
  console.printLine(blankBar());
  return asciiUpper(console.readLine(kTitlePrompt, false));
}

Next quitToDocumentMenu(Shell& shell) {
  pickMenuScreen(shell.state);
  return Next::to(Step::EnterDocumentMenu);
}

bool isListable(const DosEntry& entry) {
  return (entry.attributes & (attribute::kHidden | attribute::kSystem)) == 0;
}

// After a field that leaves the cursor at column 63 or further right, the row
// is ended: four fields a row.
void endRowWhenFull(Console& console) {
  if (console.screen().column - 1 + kFieldWidth >= Screen::kColumns)
    console.printLine("");
}

// " N Bytes free", built by appending: GCC 12 at -O3 warns falsely of
// overlapping copies (-Wrestrict) in a chain of concatenations.
std::string freeSpaceLine(std::uint64_t freeBytes) {
  std::string line = " ";
  line += std::to_string(freeBytes);
  line += " Bytes free";
  return line;
}

}  // namespace

// The 18 characters of a listed entry: the name before its first "." in 8,
// the rest from the "." in 4, and the directory mark for an entry whose only
// attribute is the directory attribute.
std::string listingField(const DosEntry& entry) {
  const std::size_t dot = entry.name.find('.');
  const std::string base = entry.name.substr(0, dot);
  const std::string extension = dot == std::string::npos ? "" : entry.name.substr(dot);
  const bool directoryOnly = entry.attributes == attribute::kDirectory;
  return paddedTo(base, kNameWidth) + paddedTo(extension, kExtensionWidth) +
         (directoryOnly ? kDirectoryMark : kNoMark);
}

Next openFileReader(Shell& shell, ViewerOrigin origin) {
  ShellState& state = shell.state;
  state.driveAnswer = askForDrive(shell);
  if (state.driveAnswer == kQuit)
    return quitToDocumentMenu(shell);
  state.driveSpec = state.driveAnswer + ":";

  showListingHeading(shell);
  try {
    listDirectory(shell, state.driveSpec);
  } catch (const Failure& failure) {
    if (failure.isBreak())
      throw;
    return Next::with(Step::OpenFileReader, ViewerOrigin::FileReaderAfterFailure);
  }
  shell.console.printLine("");

  state.documentPath = askForTitle(shell);
  if (state.documentPath == kQuit)
    return quitToDocumentMenu(shell);
  state.documentPath = state.driveSpec + state.documentPath;
  return Next::with(Step::StartViewer, origin);
}

void listDirectory(Shell& shell, std::string_view driveSpec) {
  if (driveSpec.size() != 2 || driveSpec[1] != ':')
    throw Failure(failure_text::kBadFileName);
  const char drive = driveSpec[0];
  DirectoryListing listing = shell.dos.listDirectory(drive, ListingDetail::AsListed);

  // Each entry is printed as the host yields it.
  Console& console = shell.console;
  console.printLine(std::string{drive, ':', '\\'} + listing.currentDirectory());
  bool listedAny = false;
  while (const std::optional<DosEntry> entry = listing.next()) {
    noteLongWork(kDirectoryEntryUnits);
    if (!isListable(*entry))
      continue;
    console.printText(listingField(*entry));
    endRowWhenFull(console);
    listedAny = true;
  }
  if (!listedAny)
    throw Failure(failure_text::kFileNotFound);
  console.printLine("");
  console.printLine(freeSpaceLine(listing.freeBytes()));
}

}  // namespace tarnwick
