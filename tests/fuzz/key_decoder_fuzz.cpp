// Fuzzes the key decoder on arbitrary terminal bytes. Every key must be a
// character code other than 0, or the scan code of a PC key the console
// knows; bytes without ESC give no key of the second kind; no byte
// gives more than one key. The same bytes give the same keys whether they
// come at once or in pieces within the escape delay, and once the delay has
// passed nothing is left waiting. A control sequence is never typed: ESC [,
// parameter and intermediate bytes and a final byte give at most one key,
// never a character. No byte of a string (OSC, DCS, APC, PM, SOS up to ST or
// BEL) is typed, however its pieces come.
#include "fuzz_target.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/keys.h"
#include "terminal/key_decoder.h"

namespace {

using namespace tarnwick;
using namespace std::chrono_literals;

constexpr std::chrono::milliseconds kDelay = kDefaultEscapeDelay;

// The family of terminal the bytes are read for, chosen by the input.
TerminalFamily family = TerminalFamily::Common;

void require(bool condition) {
  if (!condition)
    std::abort();
}

bool isKnownScanCode(std::uint8_t code) {
  struct Range {
    std::uint8_t first;
    std::uint8_t last;
  };
  constexpr Range kKnown[] = {
      {scan::kShiftTab, scan::kShiftTab},
      {scan::kAltQ, scan::kAltP},
      {scan::kAltA, scan::kAltL},
      {scan::kAltZ, scan::kAltM},
      {scan::kF1, scan::kF10},
      {scan::kHome, scan::kPageUp},
      {scan::kLeft, scan::kLeft},
      {scan::kRight, scan::kRight},
      {scan::kEnd, scan::kAltF10},
      {scan::kCtrlLeft, scan::kAltEquals},
      {scan::kCtrlPageUp, scan::kAltF12},
      {scan::kAltHome, scan::kAltPageUp},
      {scan::kAltLeft, scan::kAltLeft},
      {scan::kAltRight, scan::kAltRight},
      {scan::kAltEnd, scan::kAltDelete},
  };
  for (const Range& range : kKnown) {
    if (code >= range.first && code <= range.last)
      return true;
  }
  return false;
}

bool isExtended(KeyCode key) {
  return (key & kExtended) != 0;
}

void checkKey(KeyCode key) {
  if (isExtended(key))
    require(key < 2 * kExtended && isKnownScanCode(static_cast<std::uint8_t>(key & 0xFF)));
  else
    require(key != kNoKey && key <= 0xFF);
}

// A small generator of piece sizes and gaps, seeded by the input.
struct Picker {
  std::uint32_t state;
  std::uint32_t below(std::uint32_t limit) {
    state = state * 1103515245u + 12345u;
    return (state >> 16) % limit;
  }
};

void take(KeyDecoder& decoder, InputTime now, std::vector<KeyCode>& keys) {
  while (auto key = decoder.next(now))
    keys.push_back(*key);
}

// Waits out the escape delay and an unterminated string's longest wait.
void takeTheRest(KeyDecoder& decoder, InputTime now, std::vector<KeyCode>& keys) {
  take(decoder, now + kDelay, keys);
  take(decoder, now + kLongestStringWait, keys);
}

std::vector<KeyCode> keysAtOnce(std::string_view bytes) {
  KeyDecoder decoder(kDelay, {}, family);
  std::vector<KeyCode> keys;
  decoder.feed(bytes, 0ms);
  take(decoder, 0ms, keys);
  takeTheRest(decoder, 0ms, keys);
  return keys;
}

// Feeds the bytes in pieces, asking for keys after each, with gaps between
// pieces below gapLimit, then waits out the delay; checks that nothing is
// left. span: how long the pieces took to come.
std::vector<KeyCode> keysInPieces(std::string_view bytes, Picker picker,
                                  std::chrono::milliseconds gapLimit, InputTime* span = nullptr) {
  KeyDecoder decoder(kDelay, {}, family);
  std::vector<KeyCode> keys;
  InputTime now{};
  while (!bytes.empty()) {
    const std::size_t length = 1 + picker.below(static_cast<std::uint32_t>(bytes.size()));
    decoder.feed(bytes.substr(0, length), now);
    bytes.remove_prefix(length);
    take(decoder, now, keys);
    now += std::chrono::milliseconds(picker.below(static_cast<std::uint32_t>(gapLimit.count())));
  }
  if (span != nullptr)
    *span = now;
  takeTheRest(decoder, now, keys);
  now += kLongestStringWait;
  require(decoder.bytesWaiting() == 0);
  require(!decoder.decideAt());
  require(!decoder.next(now + kDelay));
  return keys;
}

// ESC [, the input as parameter and intermediate bytes (without rxvt's '$',
// which ends a sequence after a number), a final byte, then z. With no
// parameters, [ (the Linux console's keys, one byte follows) would take the z.
std::string controlSequenceOf(std::string_view bytes) {
  std::string sequence = "\x1b[";
  for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
    char c = static_cast<char>(0x20 + (static_cast<unsigned char>(bytes[i]) % 0x20));
    sequence += c == '$' ? '#' : c;
  }
  char final = static_cast<char>(0x40 + (static_cast<unsigned char>(bytes.back()) % 0x3F));
  if (sequence.size() == 2 && final == '[')
    final = 'A';
  sequence += final;
  sequence += 'z';
  return sequence;
}

// A string of the input's bytes, without those that end it, between one of
// the introducers and one of the terminators, then z.
std::string stringOf(std::string_view bytes) {
  constexpr std::string_view kIntroducers[] = {"\x1b]", "\x1bP", "\x1b_", "\x1b^", "\x1bX"};
  constexpr std::string_view kTerminators[] = {"\x1b\\", "\a"};
  const auto choice = static_cast<unsigned char>(bytes[0]);
  std::string string(kIntroducers[choice % std::size(kIntroducers)]);
  for (const char c : bytes.substr(1)) {
    if (c != '\x1b' && c != '\a')
      string += c;
  }
  string += kTerminators[choice / std::size(kIntroducers) % std::size(kTerminators)];
  string += 'z';
  return string;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2)
    return 0;
  Picker picker{static_cast<std::uint32_t>(data[0]) << 8 | data[1]};
  constexpr TerminalFamily kFamilies[] = {TerminalFamily::Common, TerminalFamily::St,
                                          TerminalFamily::LinuxConsole};
  family = kFamilies[picker.below(std::size(kFamilies))];
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
  if (bytes.empty())
    return 0;

  const std::vector<KeyCode> atOnce = keysAtOnce(bytes);
  require(atOnce.size() <= bytes.size());
  const bool anyEscape = bytes.find('\x1b') != std::string_view::npos;
  for (const KeyCode key : atOnce) {
    checkKey(key);
    require(anyEscape || !isExtended(key));
  }

  // An unterminated string is given up after its longest wait, which pieces
  // may take longer than.
  InputTime span{};
  const std::vector<KeyCode> inPieces = keysInPieces(bytes, picker, kDelay, &span);
  require(span >= kLongestStringWait || inPieces == atOnce);
  for (const KeyCode key : keysInPieces(bytes, picker, 3 * kDelay))
    checkKey(key);

  const std::vector<KeyCode> sequenceKeys = keysInPieces(controlSequenceOf(bytes), picker, kDelay);
  require(!sequenceKeys.empty() && sequenceKeys.back() == 'z');
  require(sequenceKeys.size() <= 2);
  if (sequenceKeys.size() == 2)
    require(isExtended(sequenceKeys.front()));

  const std::vector<KeyCode> stringKeys = keysInPieces(stringOf(bytes), picker, kDelay);
  require(stringKeys.size() == 1 && stringKeys.front() == 'z');
  return 0;
}
