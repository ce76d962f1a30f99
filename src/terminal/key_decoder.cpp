#include "terminal/key_decoder.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "console/keys.h"
#include "terminal/key_reader.h"

namespace tarnwick {

namespace {

constexpr std::chrono::milliseconds kLongestEscapeDelay{60000};
constexpr char kEscapeByte = 0x1B;

}  // namespace

std::chrono::milliseconds escapeDelayFrom(const char* setting) {
  if (setting == nullptr)
    return kDefaultEscapeDelay;
  const char* end = setting + std::strlen(setting);
  long milliseconds = 0;
  const auto [stop, error] = std::from_chars(setting, end, milliseconds);
  if (error == std::errc::result_out_of_range && stop == end)
    return kLongestEscapeDelay;
  if (error != std::errc() || stop != end || setting == end || milliseconds < 0)
    return kDefaultEscapeDelay;
  return std::min(std::chrono::milliseconds(milliseconds), kLongestEscapeDelay);
}

KeyDecoder::KeyDecoder(std::chrono::milliseconds escapeDelay, std::vector<DescribedKey> described,
                       TerminalFamily family)
    : escapeDelay_(escapeDelay), described_(std::move(described)), family_(family) {
  // Room for a paste's worth of bytes, so that taking them costs no allocation.
  constexpr std::size_t kUsualBytesWaiting = 512;
  buffer_.reserve(kUsualBytesWaiting);
}

std::string_view KeyDecoder::waiting() const {
  return std::string_view(buffer_).substr(start_);
}

void KeyDecoder::consume(std::size_t length) {
  start_ += length;
  if (start_ >= buffer_.size()) {
    buffer_.clear();
    start_ = 0;
    settledEnd_ = 0;
  }
}

void KeyDecoder::feed(std::string_view bytes, InputTime now) {
  if (bytes.empty())
    return;
  // Bytes that come after an open string was given up are not part of it,
  // whether or not next() was asked in between.
  if (string_ && now >= stringDeadline())
    dropString();
  if (now >= lastArrival_ + escapeDelay_) {
    // What waits already waited long enough: it is read without these bytes.
    settledEnd_ = buffer_.size();
    if (bytesWaiting() == 0)
      skipping_ = false;
  }
  if (start_ > 0) {
    buffer_.erase(0, start_);
    settledEnd_ = settledEnd_ > start_ ? settledEnd_ - start_ : 0;
    start_ = 0;
  }
  buffer_.append(bytes);
  lastArrival_ = now;
}

// Passes over the rest of a sequence too long to keep: parameter and
// intermediate bytes up to a final byte, or up to a byte that cannot stand in
// a sequence. True while the rest may still come.
bool KeyDecoder::skipOverlong(std::string_view bytes, bool late) {
  std::size_t length = 0;
  while (length < bytes.size() && continuesSequence(bytes[length]))
    ++length;
  if (length < bytes.size()) {
    skipping_ = false;
    if (isFinalByte(bytes[length]))
      ++length;
  } else if (late) {
    skipping_ = false;
  }
  consume(length);
  return skipping_;
}

std::optional<std::string> KeyDecoder::takeDeviceReply() {
  std::optional<std::string> reply = std::move(deviceReply_);
  deviceReply_.reset();
  return reply;
}

// Gives up the open string: what came of it is dropped, an ESC that might
// have begun its end too.
void KeyDecoder::dropString() {
  string_.reset();
  consume(bytesWaiting());
}

InputTime KeyDecoder::stringDeadline() const {
  return std::min(lastArrival_ + kStringPause, string_->began + kLongestStringWait);
}

// Passes over what came of the open string, to its end if that came. The
// string's bytes are read however they came: no delay splits them.
void KeyDecoder::readString() {
  const StringScan scan = scanString(waiting(), string_->eightBit);
  if (string_->device && !string_->tooLong) {
    const std::size_t room = kLongestDeviceReply - string_->payload.size();
    if (scan.payload > room)
      string_->tooLong = true;
    else
      string_->payload.append(waiting().substr(0, scan.payload));
  }
  consume(scan.length);
  if (scan.end == StringScan::End::Open)
    return;
  if (scan.end == StringScan::End::Terminated && string_->device && !string_->tooLong)
    deviceReply_ = std::move(string_->payload);
  string_.reset();
}

std::optional<KeyCode> KeyDecoder::next(InputTime now) {
  for (;;) {
    if (string_) {
      readString();
      if (string_) {
        if (now < stringDeadline())
          return std::nullopt;
        dropString();
      }
      continue;
    }
    const bool settled = settledEnd_ > start_;
    const std::string_view bytes = settled ? waiting().substr(0, settledEnd_ - start_) : waiting();
    const bool late = settled || now >= lastArrival_ + escapeDelay_;
    if (skipping_) {
      if (skipOverlong(bytes, late))
        return std::nullopt;
      continue;
    }
    if (bytes.empty())
      return std::nullopt;
    Reading reading = read(bytes);
    if (reading.kind == Reading::Kind::Incomplete) {
      if (!late)
        return std::nullopt;
      reading = readAsItStands(bytes);
    }
    if (reading.kind == Reading::Kind::Overlong)
      skipping_ = true;
    if (reading.kind == Reading::Kind::String) {
      string_ = OpenString{reading.deviceString, reading.eightBit, false, lastArrival_, {}};
      settledEnd_ = 0;
    }
    consume(reading.length);
    if (reading.key != kNoKey)
      return reading.key;
  }
}

std::optional<Keystroke> KeyDecoder::keystrokeOf(std::string_view sequence) const {
  if (const auto sent = sentKeystroke(sequence, family_))
    return sent;
  for (const DescribedKey& described : described_) {
    if (described.sequence == sequence)
      return described.key;
  }
  return std::nullopt;
}

KeyDecoder::Reading KeyDecoder::read(std::string_view bytes) const {
  using Kind = Piece::Kind;
  const Piece piece = readPiece(bytes);
  switch (piece.kind) {
    case Kind::Character:
      return key(piece.length, typedCharacterKey(piece.value));
    case Kind::Invalid:
    case Kind::Cut:
      return key(piece.length, kNoKey);
    case Kind::Sequence: {
      const auto keystroke = keystrokeOf(bytes.substr(0, piece.length));
      return key(piece.length, keystroke ? pcKey(*keystroke) : kNoKey);
    }
    case Kind::EscapeAndCharacter:
      return readEscapeAndCharacter(bytes.substr(0, piece.length), piece.value);
    case Kind::EscapeBeforePiece:
      return readEscapeBeforePiece(bytes);
    case Kind::String:
      return {Reading::Kind::String, piece.length, kNoKey, piece.deviceString, piece.eightBit};
    case Kind::Incomplete:
      return {Reading::Kind::Incomplete, 0, kNoKey};
    case Kind::Overlong:
      return {Reading::Kind::Overlong, piece.length, kNoKey};
  }
  return key(bytes.size(), kNoKey);
}

// ESC and a character: a key of its own in the family's table, else Alt with
// the character where it has an Alt key, else ESC and then the character.
KeyDecoder::Reading KeyDecoder::readEscapeAndCharacter(std::string_view bytes,
                                                       char32_t character) const {
  if (const auto keystroke = keystrokeOf(bytes))
    return key(bytes.size(), pcKey(*keystroke));
  if (const KeyCode alt = altCharacterKey(character); alt != kNoKey)
    return key(bytes.size(), alt);
  return key(1, key::kEscape);
}

// ESC before a key's sequence is Alt with that key (rxvt's Alt, and xterm's
// with metaSendsEscape); ESC before anything else stands alone.
KeyDecoder::Reading KeyDecoder::readEscapeBeforePiece(std::string_view bytes) const {
  const Piece after = readPiece(bytes.substr(1));
  if (after.kind == Piece::Kind::Incomplete)
    return {Reading::Kind::Incomplete, 0, kNoKey};
  if (after.kind == Piece::Kind::Sequence) {
    if (const auto keystroke = keystrokeOf(bytes.substr(1, after.length))) {
      if (const KeyCode alt = pcKey({keystroke->named, keystroke->modifiers | kAlt}); alt != kNoKey)
        return key(1 + after.length, alt);
    }
  }
  return key(1, key::kEscape);
}

// bytes is an incomplete reading, which reaches to its end, taken as it
// stands once nothing more came: a lone ESC is ESC, the start of a longer
// sequence is the key that sends the same bytes, and the rest gives no key.
KeyDecoder::Reading KeyDecoder::readAsItStands(std::string_view bytes) {
  if (bytes[0] != kEscapeByte)
    return key(bytes.size(), kNoKey);
  if (bytes.size() == 1 || bytes[1] == kEscapeByte || static_cast<unsigned char>(bytes[1]) >= 0x80)
    return key(1, key::kEscape);
  if (bytes.size() == 2) {
    switch (bytes[1]) {
      case 'O':  // SS3
      case 'N':  // SS2
      case 'P':  // DCS
      case 'X':  // SOS
        return key(2, altCharacterKey(static_cast<unsigned char>(bytes[1])));
      case ']':  // OSC
      case '_':  // APC
      case '^':  // PM
        return key(1, key::kEscape);
      default:
        break;
    }
  }
  return key(bytes.size(), kNoKey);
}

bool KeyDecoder::frontIsIncomplete() const {
  const std::string_view bytes = waiting();
  if (bytes.empty())
    return false;
  return read(bytes).kind == Reading::Kind::Incomplete;
}

std::optional<InputTime> KeyDecoder::decideAt() const {
  if (string_)
    return stringDeadline();
  if (skipping_ || frontIsIncomplete())
    return lastArrival_ + escapeDelay_;
  return std::nullopt;
}

}  // namespace tarnwick
