#include "terminal/key_decoder.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "terminal/key_reader.h"

namespace tarnwick {

namespace {

constexpr std::chrono::milliseconds kLongestEscapeDelay{60000};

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

KeyDecoder::KeyDecoder(std::chrono::milliseconds escapeDelay, std::vector<DescribedKey> described)
    : escapeDelay_(escapeDelay), described_(std::move(described)) {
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

std::optional<std::string> KeyDecoder::next(InputTime now) {
  for (;;) {
    if (string_) {
      readString();
      if (string_) {
        if (now < stringDeadline())
          return std::nullopt;
        // Given up: what came of it is dropped, an ESC that might have begun
        // its end too.
        string_.reset();
        consume(bytesWaiting());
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
    KeyReading reading = readKey(bytes, described_);
    if (reading.kind == KeyReading::Kind::Incomplete) {
      if (!late)
        return std::nullopt;
      reading = readKeyAsItStands(bytes);
    }
    if (reading.kind == KeyReading::Kind::Overlong)
      skipping_ = true;
    if (reading.kind == KeyReading::Kind::String) {
      string_ = OpenString{reading.deviceString, reading.eightBit, false, lastArrival_, {}};
      settledEnd_ = 0;
    }
    consume(reading.length);
    if (reading.key != kNoKey)
      return keyText(reading.key);
  }
}

bool KeyDecoder::frontIsIncomplete() const {
  const std::string_view bytes = waiting();
  if (bytes.empty())
    return false;
  return readKey(bytes, described_).kind == KeyReading::Kind::Incomplete;
}

std::optional<InputTime> KeyDecoder::decideAt() const {
  if (string_)
    return stringDeadline();
  if (skipping_ || frontIsIncomplete())
    return lastArrival_ + escapeDelay_;
  return std::nullopt;
}

}  // namespace tarnwick
