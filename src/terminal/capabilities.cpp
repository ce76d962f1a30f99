/*
 * Builds numbered capabilities and spells them when the inline paths of the header do not apply. A
 * decimal form keeps its literal pieces in fixed arrays, while other forms go through the spell_
 * function. Which one is in use shows in numbers_, which is 0 for a spelled form. The size and the
 * written bytes must agree, because appendTo cuts the string by the size.
 */
#include "terminal/capabilities.h"

#include <utility>

namespace tarnwick {

std::size_t NumberedText::longDigits(int number) {
  if (number < 0)
    return 1 + longDigits(-number);
  std::size_t digits = 1;
  for (; number >= 10; number /= 10)
    ++digits;
  return digits;
}

// The digits come out last first and are turned round: 120 is stored as 0, 2, 1. The count must
// match longDigits.
char* NumberedText::writeLongNumber(char* out, int number) {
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

NumberedText::NumberedText(Spell spell) : spell_(std::move(spell)) {}

NumberedText NumberedText::decimalForm(std::array<std::string, 3> pieces, int numbers, int origin,
                                       bool secondFirst) {
  NumberedText text;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    // One piece over 15 bytes turns the whole form into a spelled one, as Piece has no room for
    // it. The text built so far is dropped.
    if (pieces[i].size() > Piece::kMostBytes) {
      // Spelled from the same form, through the pieces as strings.
      return NumberedText([pieces, numbers, origin, secondFirst](int first, int second) {
        // The same swap as in writeTo, so both forms give the same text.
        if (secondFirst)
          std::swap(first, second);
        std::string spelled = pieces[0] + std::to_string(first + origin) + pieces[1];
        if (numbers == 2)
          spelled += std::to_string(second + origin) + pieces[2];
        return spelled;
      });
    }
    Piece& piece = text.pieces_[i];
    for (std::size_t byte = 0; byte < pieces[i].size(); ++byte)
      piece.bytes[byte] = pieces[i][byte];
    piece.size = static_cast<std::uint8_t>(pieces[i].size());
    text.pieceBytes_ += pieces[i].size();
  }
  // Set only once all the pieces fit; a nonzero count makes size and writeTo use them.
  text.numbers_ = numbers;
  text.origin_ = origin;
  text.secondFirst_ = secondFirst;
  return text;
}

NumberedText NumberedText::decimal(std::string before, int origin, std::string after) {
  return decimalForm({std::move(before), std::move(after), {}}, 1, origin, false);
}

NumberedText NumberedText::decimal(std::string before, int origin, std::string between,
                                   std::string after, bool secondFirst) {
  return decimalForm({std::move(before), std::move(between), std::move(after)}, 2, origin,
                     secondFirst);
}

std::size_t NumberedText::spelledSize(int first, int second) const {
  return spell_ ? spell_(first, second).size() : 0;
}

char* NumberedText::writeSpelled(char* out, int first, int second) const {
  if (spell_) {
    for (const char byte : spell_(first, second))
      *out++ = byte;
  }
  return out;
}

// Each piece is copied as a full 15 bytes, so the string is first made longer by the slack and
// then cut. With pieces of 2 and 1 bytes and a one-digit number the text is 4 bytes; the last copy
// starts at 3 and ends at 18, within 4 + 15.
void NumberedText::appendTo(std::string& bytes, int first, int second) const {
  const std::size_t start = bytes.size();
  const std::size_t textSize = size(first, second);
  bytes.resize(start + textSize + kWriteSlack);
  writeTo(bytes.data() + start, first, second);
  bytes.resize(start + textSize);
}

std::string NumberedText::operator()(int first, int second) const {
  std::string text;
  appendTo(text, first, second);
  return text;
}

}  // namespace tarnwick
