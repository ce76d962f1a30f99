#include "shell/viewer.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "console/keys.h"
#include "shell/document_menu.h"
#include "shell/painter.h"

namespace tarnwick {
namespace {

constexpr int kPageForeground = 0;
constexpr int kPageBackground = 7;

// The page box: a double-line box from row 2, column 2, frameHeight side rows
// and frameWidth columns inside (the document menu sets both).
constexpr int kBoxTopRow = 2;
constexpr int kBoxColumn = 2;
constexpr char kTopLeft = static_cast<char>(201);
constexpr char kHorizontal = static_cast<char>(205);
constexpr char kTopRight = static_cast<char>(187);
constexpr char kVertical = static_cast<char>(186);
constexpr char kBottomLeft = static_cast<char>(200);
constexpr char kBottomRight = static_cast<char>(188);

// A page: fourteen lines on the box's first inner rows, from its first inner
// column.
constexpr int kPageLines = 14;
constexpr int kFirstPageRow = kBoxTopRow + 1;
constexpr int kPageColumn = kBoxColumn + 1;

constexpr int kWaitRow = 12;
constexpr int kWaitColumn = 15;

// A slot whose line took at most this much keeps its memory for the line of
// the next chunk, so that a chunk of ordinary lines is read without handing
// memory back and asking for it again; a longer line's memory is given back.
// A slot's first line gets room for a line of the page's width at least, so
// that lines a few bytes longer in the next chunk fit.
constexpr std::size_t kKeptSlotBytes = 256;
constexpr std::size_t kFirstSlotBytes = 80;

// Empties a slot and gives its memory back.
void emptySlot(std::string& line) {
  std::string().swap(line);
}

void emptyLineBuffer(LineBuffer& buffer) {
  for (std::string& line : buffer.lines)
    emptySlot(line);
}

// Gives back the memory of every slot that holds more than a short line's;
// the others keep their memory, and their text until a line is read over it.
void releaseLongSlots(LineBuffer& buffer) {
  for (std::string& line : buffer.lines) {
    if (line.capacity() > kKeptSlotBytes)
      emptySlot(line);
  }
}

// Empties slot 0 and the slots from first on that no line was read into,
// keeping their memory.
void clearUnreadSlots(LineBuffer& buffer, std::size_t first) {
  buffer.lines[0].clear();
  for (std::size_t slot = first; slot < buffer.lines.size(); ++slot)
    buffer.lines[slot].clear();
}

// Reads lines into slots 1 to 200 until the document's end or the cut.
void readChunkLines(Shell& shell, std::optional<FileHandle>& document) {
  LineBuffer& buffer = shell.state.lineBuffer;
  TextReader& reader = shell.dos.reader(*document);
  std::size_t budget = kMaxChunkBytes;
  for (;;) {
    if (atDocumentEnd(reader)) {
      shell.dos.close(*document);
      document.reset();
      break;
    }
    if (++buffer.loadedCount == kCutChunk)
      break;
    std::string& line = buffer.lines[static_cast<std::size_t>(buffer.loadedCount)];
    if (line.capacity() < kFirstSlotBytes)
      line.reserve(kFirstSlotBytes);
    readDocumentLine(reader, budget, line);
  }
}

// Reads the next chunk into slots 1 to 200. Every other slot is emptied, so a
// page that runs past the chunk's last line shows empty rows, never a line
// left by an earlier chunk or document; the slots past the chunk's last line
// keep no memory. The document is closed once the chunk reaches its end; a
// cut chunk leaves it open. A read that fails leaves the slots after the
// failed line empty.
void loadChunk(Shell& shell, std::optional<FileHandle>& document) {
  LineBuffer& buffer = shell.state.lineBuffer;
  buffer.loadedCount = 0;
  buffer.shownCount = 0;
  releaseLongSlots(buffer);
  try {
    readChunkLines(shell, document);
  } catch (...) {
    clearUnreadSlots(buffer, static_cast<std::size_t>(buffer.loadedCount) + 1);
    throw;
  }
  const auto lastSlot = static_cast<std::size_t>(buffer.loadedCount);
  clearUnreadSlots(buffer, buffer.loadedCount == kCutChunk ? lastSlot : lastSlot + 1);
  for (std::size_t slot = lastSlot + 1; slot < buffer.lines.size(); ++slot)
    emptySlot(buffer.lines[slot]);
}

enum class ViewerKey { Space, Escape };

// Waits for SPACE or ESC and returns it; every other key is ignored.
ViewerKey waitForViewerKey(Console& console) {
  for (;;) {
    const std::string key = console.waitForKey();
    if (key == key_text::kSpace)
      return ViewerKey::Space;
    if (key == key_text::kEscape)
      return ViewerKey::Escape;
  }
}

// SPACE at a key wait: the screen is cleared for what comes next.
void takeSpace(Shell& shell) {
  shell.console.clearScreen();
  pickMenuScreen(shell.state);
}

// ESC at a key wait, whichever way the viewer was started: every open file
// is closed, the document menu left and the line buffer emptied, and the
// document menu is entered again.
Next leaveViewer(Shell& shell) {
  shell.dos.closeAll();
  leaveDocumentMenu(shell.state);
  emptyLineBuffer(shell.state.lineBuffer);
  return Next::to(Step::EnterDocumentMenu);
}

// A side row of the box: the inside's spaces between two edges, written into
// the text given (a row's worth of inside at most).
using SideRowText = std::array<char, Screen::kColumns + 2>;
std::string_view sideRow(SideRowText& text, int width) {
  const auto inside = static_cast<std::size_t>(std::clamp(width, 0, Screen::kColumns));
  text[0] = kVertical;
  std::fill_n(text.begin() + 1, inside, ' ');
  text[inside + 1] = kVertical;
  return std::string_view(text.data(), inside + 2);
}

void drawPageBox(Shell& shell) {
  Console& console = shell.console;
  const ShellState& state = shell.state;
  const Run bar{kHorizontal, state.frameWidth};
  SideRowText sideRowText;
  const std::string_view sideText = sideRow(sideRowText, state.frameWidth);

  console.moveCursor(kBoxTopRow, kBoxColumn);
  console.setColours(kPageForeground, kPageBackground);
  console.printLine(EdgedRun{kTopLeft, bar, kTopRight});
  console.printLineOnRows(sideText, kBoxTopRow + 1, kBoxTopRow + state.frameHeight, kBoxColumn);
  // The bottom edge overwrites the last side row.
  console.moveCursor(kBoxTopRow + state.frameHeight, kBoxColumn);
  console.printLine(EdgedRun{kBottomLeft, bar, kBottomRight});
}

// Every page puts the menus back in command mode, which startViewer left.
void showPage(Shell& shell) {
  drawPageBox(shell);
  shell.state.commandMode = 1;
  LineBuffer& buffer = shell.state.lineBuffer;
  const auto first = buffer.lines.begin() + buffer.shownCount + 1;
  buffer.shownCount += kPageLines;
  shell.console.printLinesOnRows(std::span(first, static_cast<std::size_t>(kPageLines)),
                                 kFirstPageRow, kPageColumn);
}

// Printed in the colours the hint bar left and sent to the terminal at once,
// so that it shows while the next chunk is read.
void showWaitMessage(Shell& shell) {
  shell.console.moveCursor(kWaitRow, kWaitColumn);
  shell.console.printLine(kWaitMessage);
  shell.console.show();
}

// Where SPACE at the end wait leads, by how the viewer was started. A file
// named at the file reader is shown once more from the start, as if started
// from a menu entry.
Next afterEndWait(ViewerOrigin origin) {
  if (origin == ViewerOrigin::MenuEntry)
    return Next::to(Step::PaintMenu);
  return Next::with(Step::StartViewer, ViewerOrigin::MenuEntry);
}

Next endWait(Shell& shell) {
  // A document with pages has set commandMode already; an empty document
  // showed none, and sets it here as a page would have, so that no menu is
  // ever painted in document mode.
  shell.state.commandMode = 1;
  if (waitForViewerKey(shell.console) == ViewerKey::Escape)
    return leaveViewer(shell);
  takeSpace(shell);
  return afterEndWait(shell.state.viewerOrigin);
}

// Pages through the document chunk by chunk until the end wait or ESC.
Next pageThrough(Shell& shell, std::optional<FileHandle>& document) {
  LineBuffer& buffer = shell.state.lineBuffer;
  while (buffer.loadedCount != buffer.shownCount) {
    showPage(shell);
    if (waitForViewerKey(shell.console) == ViewerKey::Escape)
      return leaveViewer(shell);
    takeSpace(shell);
    paintFillWithStatusBar(shell);
    if (buffer.shownCount > kChunkLines && buffer.loadedCount == kCutChunk) {
      showWaitMessage(shell);
      loadChunk(shell, document);
    } else if (buffer.loadedCount < buffer.shownCount) {
      buffer.shownCount = 0;
    }
  }
  return endWait(shell);
}

}  // namespace

Next startViewer(Shell& shell, ViewerOrigin origin) {
  shell.console.clearScreen();
  shell.state.commandMode = 0;
  paintFillWithStatusBar(shell);
  shell.state.failureHandlerArmed = 1;
  return Next::with(Step::OpenDocument, origin);
}

Next openDocument(Shell& shell, ViewerOrigin origin) {
  shell.state.viewerOrigin = origin;
  std::optional<FileHandle> document = shell.dos.openText(shell.state.documentPath);
  loadChunk(shell, document);
  return pageThrough(shell, document);
}

}  // namespace tarnwick
