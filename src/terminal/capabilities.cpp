#include "terminal/capabilities.h"

#include <utility>

namespace tarnwick {

namespace {

std::size_t decimalDigits(int number) {
  if (number < 0)
    return 1 + decimalDigits(-number);
  std::size_t digits = 1;
  for (; number >= 10; number /= 10)
    ++digits;
  return digits;
}

// Writes a number in decimal and returns where it ends.
char* writeDecimal(char* out, int number) {
  if (number < 0) {
    *out++ = '-';
    number = -number;
  }
  char reversed[12];
  int count = 0;
  do {
    reversed[count++] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number > 0);
  while (count > 0)
    *out++ = reversed[--count];
  return out;
}

// Pieces are a few bytes: copied byte by byte, without a call.
char* writePiece(char* out, const std::string& piece) {
  for (const char byte : piece)
    *out++ = byte;
  return out;
}

// The most bytes a text of pieces spelled through a buffer of its own takes,
// numbers included.
constexpr std::size_t kBufferBytes = 64;
constexpr std::size_t kNumberBytes = 24;

}  // namespace

NumberedText::NumberedText(Spell spell) : spell_(std::move(spell)) {}

NumberedText NumberedText::decimal(std::string before, int origin, std::string after) {
  NumberedText text;
  text.pieces_ = {std::move(before), std::move(after), {}};
  text.numbers_ = 1;
  text.origin_ = origin;
  text.pieceBytes_ = text.pieces_[0].size() + text.pieces_[1].size();
  return text;
}

NumberedText NumberedText::decimal(std::string before, int origin, std::string between,
                                   std::string after, bool secondFirst) {
  NumberedText text;
  text.pieces_ = {std::move(before), std::move(between), std::move(after)};
  text.numbers_ = 2;
  text.origin_ = origin;
  text.pieceBytes_ = text.pieces_[0].size() + text.pieces_[1].size() + text.pieces_[2].size();
  text.secondFirst_ = secondFirst;
  return text;
}

std::size_t NumberedText::size(int first, int second) const {
  if (numbers_ == 0)
    return spell_ ? spell_(first, second).size() : 0;
  std::size_t size = pieceBytes_ + decimalDigits(first + origin_);
  if (numbers_ == 2)
    size += decimalDigits(second + origin_);
  return size;
}

void NumberedText::appendTo(std::string& bytes, int first, int second) const {
  if (numbers_ == 0) {
    if (spell_)
      bytes += spell_(first, second);
    return;
  }
  if (secondFirst_)
    std::swap(first, second);
  // Spelled in a buffer and appended at once: an append costs more than the
  // spelling.
  char buffer[kBufferBytes];
  char* out = buffer;
  if (pieceBytes_ + kNumberBytes > sizeof buffer) {
    bytes += pieces_[0];
    out = writeDecimal(buffer, first + origin_);
    bytes.append(buffer, static_cast<std::size_t>(out - buffer));
    bytes += pieces_[1];
    if (numbers_ == 2) {
      out = writeDecimal(buffer, second + origin_);
      bytes.append(buffer, static_cast<std::size_t>(out - buffer));
      bytes += pieces_[2];
    }
    return;
  }
  out = writePiece(out, pieces_[0]);
  out = writeDecimal(out, first + origin_);
  out = writePiece(out, pieces_[1]);
  if (numbers_ == 2) {
    out = writeDecimal(out, second + origin_);
    out = writePiece(out, pieces_[2]);
  }
  bytes.append(buffer, static_cast<std::size_t>(out - buffer));
}

std::string NumberedText::operator()(int first, int second) const {
  std::string text;
  appendTo(text, first, second);
  return text;
}

}  // namespace tarnwick
