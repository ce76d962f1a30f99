#include "terminal/capabilities.h"

#include <utility>

namespace tarnwick {

namespace {

std::size_t decimalDigits(int number) {
  if (number < 0)
    return 1 + decimalDigits(-number);
  std::size_t digits = 1;
  for (; number >= 100; number /= 100)
    digits += 2;
  return number >= 10 ? digits + 1 : digits;
}

// Writes a number in decimal and returns where it ends; the numbers of a
// screen, below 100, without a loop.
char* writeDecimal(char* out, int number) {
  if (number >= 0 && number < 10) {
    *out++ = static_cast<char>('0' + number);
    return out;
  }
  if (number >= 10 && number < 100) {
    const int tens = number / 10;
    *out++ = static_cast<char>('0' + tens);
    *out++ = static_cast<char>('0' + number - 10 * tens);
    return out;
  }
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
  const std::size_t start = bytes.size();
  bytes.resize(start + size(first, second));
  writeTo(bytes.data() + start, first, second);
}

char* NumberedText::writeTo(char* out, int first, int second) const {
  if (numbers_ == 0) {
    for (const char byte : spell_ ? spell_(first, second) : std::string())
      *out++ = byte;
    return out;
  }
  if (secondFirst_)
    std::swap(first, second);
  out = writePiece(out, pieces_[0]);
  out = writeDecimal(out, first + origin_);
  out = writePiece(out, pieces_[1]);
  if (numbers_ == 2) {
    out = writeDecimal(out, second + origin_);
    out = writePiece(out, pieces_[2]);
  }
  return out;
}

std::string NumberedText::operator()(int first, int second) const {
  std::string text;
  appendTo(text, first, second);
  return text;
}

}  // namespace tarnwick
