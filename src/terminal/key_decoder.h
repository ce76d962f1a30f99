// Key decoding: the bytes a terminal sends as the console's keys (console/keys.h).
// Pure: bytes in, keys out, and the time passed in by the caller, so that a
// lone ESC can be told from the start of a sequence. Escape sequences are read
// whole by their grammar (CSI, SS3), whatever terminal sent them.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/key_names.h"

namespace tarnwick {

// A moment on the caller's clock; only differences between moments count.
using InputTime = std::chrono::milliseconds;

// How long a lone ESC waits for the rest of a sequence before it is ESC.
inline constexpr std::chrono::milliseconds kDefaultEscapeDelay{25};

// The escape delay an ESCDELAY setting asks for (milliseconds), or the
// default when it is unset or no number.
std::chrono::milliseconds escapeDelayFrom(const char* setting);

class KeyDecoder {
 public:
  // described: sequences of the terminal's own description, read when the
  // built-in families do not know a sequence.
  explicit KeyDecoder(std::chrono::milliseconds escapeDelay = kDefaultEscapeDelay,
                      std::vector<DescribedKey> described = {});

  // Takes bytes that arrived at this moment.
  void feed(std::string_view bytes, InputTime now);
  // The next key from the bytes taken, or nothing when they hold no more
  // keys yet. Bytes that may still be the start of a longer sequence wait
  // until the escape delay has passed since the last bytes arrived; then they
  // are read as they stand (a lone ESC is ESC).
  std::optional<std::string> next(InputTime now);
  // While bytes wait for the rest of a sequence: the moment at which next()
  // reads them as they stand.
  std::optional<InputTime> decideAt() const;
  // How many bytes are taken but not yet decoded.
  std::size_t bytesWaiting() const { return buffer_.size() - start_; }

 private:
  std::string_view waiting() const;
  bool frontIsIncomplete() const;
  bool skipOverlong(std::string_view bytes, bool late);
  void consume(std::size_t length);

  std::chrono::milliseconds escapeDelay_;
  std::vector<DescribedKey> described_;
  std::string buffer_;
  std::size_t start_ = 0;
  InputTime lastArrival_{};
  // Bytes before this index waited the escape delay before more came, so
  // they are read without what came after them.
  std::size_t settledEnd_ = 0;
  // The rest of a sequence too long to keep is being passed over.
  bool skipping_ = false;
};

}  // namespace tarnwick
