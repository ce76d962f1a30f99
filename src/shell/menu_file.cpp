#include "shell/menu_file.h"

#include <cmath>
#include <limits>

#include "base/failure.h"
#include "shell/menu_count.h"

namespace tarnwick {
namespace {

constexpr int kCtrlZ = 26;
constexpr int kCarriageReturn = '\r';
constexpr int kLineFeed = '\n';
constexpr int kQuote = '"';

// The menu file as a stream of characters: bytes of value 0 are dropped
// wherever they stand (a run of them at once), and a Ctrl-Z is the end (it is
// never taken, so everything after it stays unread).
class MenuStream {
 public:
  explicit MenuStream(TextReader& reader) : reader_(reader) {}

  int peek() {
    for (;;) {
      const int byte = reader_.peek();
      if (byte == TextReader::kEnd || byte == kCtrlZ)
        return TextReader::kEnd;
      if (byte != 0)
        return byte;
      reader_.skipZeroBytes();
    }
  }

  int take() {
    const int byte = peek();
    if (byte != TextReader::kEnd)
      reader_.next();
    return byte;
  }

  bool takeIf(int wanted) {
    if (peek() != wanted)
      return false;
    reader_.next();
    return true;
  }

 private:
  TextReader& reader_;
};

// Appends to an item's raw text within the memory an item may use.
void appendToItem(std::string& raw, int byte) {
  if (raw.size() >= kMaxMenuItemBytes)
    throw Failure(failure_text::kOutOfMemory);
  raw.push_back(static_cast<char>(byte));
}

void skipSpaces(MenuStream& stream) {
  while (stream.takeIf(' ')) {
  }
}

// A carriage return ends an item together with a line feed right after it.
void takeLineEnd(MenuStream& stream) {
  stream.take();
  stream.takeIf(kLineFeed);
}

// After the opening quote: everything up to the closing quote; then spaces,
// and a comma or a line end that closes the item.
std::string readQuotedItem(MenuStream& stream) {
  std::string raw;
  for (int byte = stream.take(); byte != TextReader::kEnd && byte != kQuote; byte = stream.take()) {
    appendToItem(raw, byte);
  }
  skipSpaces(stream);
  if (!stream.takeIf(',') && stream.peek() == kCarriageReturn)
    takeLineEnd(stream);
  return raw;
}

// Up to a comma or a carriage return; a line feed that follows no carriage
// return is dropped, with any run of them and one carriage return after it.
std::string readUnquotedRaw(MenuStream& stream) {
  std::string raw;
  for (;;) {
    const int byte = stream.peek();
    if (byte == TextReader::kEnd)
      return raw;
    if (byte == ',') {
      stream.take();
      return raw;
    }
    if (byte == kCarriageReturn) {
      takeLineEnd(stream);
      return raw;
    }
    stream.take();
    if (byte == kLineFeed) {
      while (stream.takeIf(kLineFeed)) {
      }
      stream.takeIf(kCarriageReturn);
      continue;
    }
    appendToItem(raw, byte);
  }
}

// Leading tabs and spaces and trailing spaces go; a value that then starts
// with a quote is what stands between it and the next quote.
std::string unquotedValue(std::string_view raw) {
  const std::size_t first = raw.find_first_not_of(" \t");
  if (first == std::string_view::npos)
    return {};
  std::string_view value = raw.substr(first);
  value = value.substr(0, value.find_last_not_of(' ') + 1);
  if (value.front() == kQuote) {
    value.remove_prefix(1);
    value = value.substr(0, value.find(static_cast<char>(kQuote)));
  }
  return std::string(value);
}

// MENUFILE.TXT while it is read: closed again however the reading ends.
class OpenMenuFile {
 public:
  explicit OpenMenuFile(Dos& dos) : dos_(dos), handle_(dos.openText(kMenuFileName)) {}
  ~OpenMenuFile() { dos_.close(handle_); }
  OpenMenuFile(const OpenMenuFile&) = delete;
  OpenMenuFile& operator=(const OpenMenuFile&) = delete;

  TextReader& reader() { return dos_.reader(handle_); }

 private:
  Dos& dos_;
  FileHandle handle_;
};

}  // namespace

std::string readMenuItem(TextReader& reader) {
  MenuStream stream(reader);
  skipSpaces(stream);
  if (stream.peek() == TextReader::kEnd)
    throw Failure(failure_text::kInputPastEnd);
  if (stream.takeIf(kQuote))
    return readQuotedItem(stream);
  return unquotedValue(readUnquotedRaw(stream));
}

float storedEntryCount(double count) {
  if (std::isnan(count))
    return 0;
  if (count >= kMaxFileEntries + 1)
    return kMaxFileEntries;
  if (count < std::numeric_limits<float>::lowest())
    return std::numeric_limits<float>::lowest();
  const float stored = static_cast<float>(count);
  // A count just below 10 may round up to 10 in single precision.
  return stored >= kMaxFileEntries + 1 ? kMaxFileEntries : stored;
}

void readMenu(ShellState& state, TextReader& reader) {
  state.entryCount = storedEntryCount(menuCountValue(readMenuItem(reader)));
  const float limit = state.entryCount + 1.0f;
  for (int slot = 2; static_cast<float>(slot) <= limit; ++slot) {
    state.menu.labels[static_cast<std::size_t>(slot)] = readMenuItem(reader);
    state.menu.commands[static_cast<std::size_t>(slot)] = readMenuItem(reader);
  }
}

Next loadMenuFile(Shell& shell) {
  shell.menuFileLinesEndInLfAlone = false;
  OpenMenuFile file(shell.dos);
  try {
    readMenu(shell.state, file.reader());
  } catch (const Failure&) {
    shell.menuFileLinesEndInLfAlone = linesEndInLfAlone(file.reader());
    throw;
  }
  return Next::to(Step::PaintMenu);
}

bool linesEndInLfAlone(TextReader& reader) {
  try {
    reader.readOnForLineEnds();
  } catch (const Failure&) {
    return false;
  }
  const LineEndsSeen& seen = reader.lineEndsSeen();
  return seen.lineFeed && !seen.carriageReturn;
}

}  // namespace tarnwick
