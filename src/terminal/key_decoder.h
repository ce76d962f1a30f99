// Key decoding: the bytes a terminal sends as the console's keys (console/keys.h).
// Pure: bytes in, key codes out, and the time passed in by the caller, so that
// a lone ESC can be told from the start of a sequence. Escape sequences are
// read whole by their grammar (key_reader.h), whatever terminal sent them,
// and named by the key table (key_table.h), then by the terminal's
// description. ESC with a character that has an Alt key (a letter, a digit,
// '-', '=') is Alt with it; ESC before a key's sequence is Alt with that key;
// ESC before any other key is ESC and then that key, so that no key is lost.
//
// Strings (OSC, DCS, APC, PM, SOS: the terminal's replies) give no key; the
// payload of the last DCS string is kept for the caller, who may have asked
// the terminal a question (takeDeviceReply). A string's start alone, with
// nothing after it within the escape delay, is a key: ESC P and ESC X are
// Alt+P and Alt+X (what Alt with Shift and the letter sends; so are ESC O and
// ESC N, the starts of SS3 and SS2), ESC ], ESC _ and ESC ^ are ESC and then
// the character. Once anything follows the start, the bytes up to ST or BEL
// are the string, however they come; an unterminated string is given up when
// nothing came for kStringPause, or kLongestStringWait after it began, and
// what came of it is dropped.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/key_names.h"
#include "terminal/key_table.h"

namespace tarnwick {

// A moment on the caller's clock; only differences between moments count.
using InputTime = std::chrono::milliseconds;

// How long a lone ESC waits for the rest of a sequence before it is ESC.
inline constexpr std::chrono::milliseconds kDefaultEscapeDelay{25};

// How long an unterminated string waits for more bytes, and for its end.
inline constexpr std::chrono::milliseconds kStringPause{500};
inline constexpr std::chrono::milliseconds kLongestStringWait{2000};
// The longest DCS payload kept as a device's reply; a longer one is none.
inline constexpr std::size_t kLongestDeviceReply = 256;

// The escape delay an ESCDELAY setting asks for (milliseconds), or the
// default when it is unset or no number.
std::chrono::milliseconds escapeDelayFrom(const char* setting);

class KeyDecoder {
 public:
  // described: sequences of the terminal's own description, read when the
  // key table does not know a sequence. family: the family of the TERM in
  // use, which settles what a sequence two families send means.
  explicit KeyDecoder(std::chrono::milliseconds escapeDelay = kDefaultEscapeDelay,
                      std::vector<DescribedKey> described = {},
                      TerminalFamily family = TerminalFamily::Common);

  // Takes bytes that arrived at this moment.
  void feed(std::string_view bytes, InputTime now);
  // The next key from the bytes taken, or nothing when they hold no more
  // keys yet. Bytes that may still be the start of a longer sequence wait
  // until the escape delay has passed since the last bytes arrived; then they
  // are read as they stand (a lone ESC is ESC).
  std::optional<KeyCode> next(InputTime now);
  // While bytes wait for the rest of a sequence: the moment at which next()
  // reads them as they stand; while a string is open, the moment it is given
  // up.
  std::optional<InputTime> decideAt() const;
  // How many bytes are taken but not yet decoded.
  std::size_t bytesWaiting() const { return buffer_.size() - start_; }
  // True while nothing is taken and not yet decoded, and no string is open:
  // next() has nothing to give until more bytes come.
  bool idle() const { return bytesWaiting() == 0 && !string_ && !skipping_; }
  // The payload (between ESC P and ST) of the last whole DCS string read by
  // next() since the last call, at most kLongestDeviceReply bytes; nothing
  // when none came or the last one was longer. A terminal's answer to a
  // request such as DECRQSS comes as one.
  std::optional<std::string> takeDeviceReply();

 private:
  // A string being read: its payload is passed over, a DCS one kept while it
  // is short enough.
  struct OpenString {
    bool device = false;
    bool eightBit = false;
    bool tooLong = false;
    InputTime began{};
    std::string payload;
  };

  // What the bytes at the front make.
  struct Reading {
    enum class Kind : std::uint8_t { Complete, Incomplete, Overlong, String };
    Kind kind = Kind::Complete;
    std::size_t length = 0;
    KeyCode key = kNoKey;
    bool deviceString = false;
    bool eightBit = false;
  };
  static Reading key(std::size_t length, KeyCode code) {
    return {Reading::Kind::Complete, length, code};
  }
  Reading read(std::string_view bytes) const;
  Reading readEscapeAndCharacter(std::string_view bytes, char32_t character) const;
  Reading readEscapeBeforePiece(std::string_view bytes) const;
  static Reading readAsItStands(std::string_view bytes);
  std::optional<Keystroke> keystrokeOf(std::string_view sequence) const;

  void readString();
  void dropString();
  InputTime stringDeadline() const;
  std::string_view waiting() const;
  bool frontIsIncomplete() const;
  bool skipOverlong(std::string_view bytes, bool late);
  void consume(std::size_t length);

  std::chrono::milliseconds escapeDelay_;
  std::vector<DescribedKey> described_;
  TerminalFamily family_;
  std::string buffer_;
  std::size_t start_ = 0;
  InputTime lastArrival_{};
  // Bytes before this index waited the escape delay before more came, so
  // they are read without what came after them.
  std::size_t settledEnd_ = 0;
  // The rest of a sequence too long to keep is being passed over.
  bool skipping_ = false;
  std::optional<OpenString> string_;
  std::optional<std::string> deviceReply_;
};

}  // namespace tarnwick
