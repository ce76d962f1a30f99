#include "shell/menu_count.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

namespace tarnwick {
namespace {

bool isIgnoredInNumber(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// &H hexadecimal, &O (or & and anything else) octal; nothing is ignored
// inside. 0 to 65535 is taken as a signed 16-bit number.
double radixValue(std::string_view text) {
  int radix = 8;
  if (!text.empty() && (text.front() == 'H' || text.front() == 'h')) {
    radix = 16;
    text.remove_prefix(1);
  } else if (!text.empty() && (text.front() == 'O' || text.front() == 'o')) {
    text.remove_prefix(1);
  }
  double value = 0;
  for (char c : text) {
    int digit = radix;
    if (isDigit(c))
      digit = c - '0';
    if (c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    if (digit >= radix)
      break;
    value = value * radix + digit;
  }
  return value <= 65535 ? static_cast<std::int16_t>(static_cast<std::uint16_t>(value)) : value;
}

// A decimal number taken apart: its digits around the point and the exponent.
struct DecimalParts {
  bool negative = false;
  std::string integerDigits;
  std::string fractionDigits;
  long exponent = 0;
};

// Adds a digit to an exponent, holding it far beyond any double's range
// rather than letting it overflow.
long addExponentDigit(long exponent, char digit) {
  constexpr long kFarBeyond = 100'000'000;
  return exponent >= kFarBeyond ? kFarBeyond : exponent * 10 + (digit - '0');
}

// The sign, digits with at most one point, and an exponent (E or D, either
// case); blanks are ignored everywhere; reading stops at anything else.
DecimalParts decimalParts(std::string_view text) {
  DecimalParts parts;
  enum class Place { Sign, Integer, Fraction, ExponentSign, Exponent } place = Place::Sign;
  bool exponentNegative = false;
  for (char c : text) {
    if (isIgnoredInNumber(c))
      continue;
    if (place == Place::Sign && (c == '+' || c == '-')) {
      parts.negative = c == '-';
      place = Place::Integer;
    } else if (place <= Place::Integer && isDigit(c)) {
      parts.integerDigits.push_back(c);
      place = Place::Integer;
    } else if (place <= Place::Integer && c == '.') {
      place = Place::Fraction;
    } else if (place == Place::Fraction && isDigit(c)) {
      parts.fractionDigits.push_back(c);
    } else if (place <= Place::Fraction && (c == 'E' || c == 'e' || c == 'D' || c == 'd')) {
      place = Place::ExponentSign;
    } else if (place == Place::ExponentSign && (c == '+' || c == '-')) {
      exponentNegative = c == '-';
      place = Place::Exponent;
    } else if (place >= Place::ExponentSign && isDigit(c)) {
      parts.exponent = addExponentDigit(parts.exponent, c);
      place = Place::Exponent;
    } else {
      break;
    }
  }
  if (exponentNegative)
    parts.exponent = -parts.exponent;
  return parts;
}

// The power of ten of the number's leading digit, plus one.
long decimalOrder(const DecimalParts& parts) {
  const std::size_t inInteger = parts.integerDigits.find_first_not_of('0');
  if (inInteger != std::string::npos) {
    return static_cast<long>(parts.integerDigits.size() - inInteger) + parts.exponent;
  }
  const std::size_t inFraction = parts.fractionDigits.find_first_not_of('0');
  return parts.exponent - static_cast<long>(inFraction);
}

double decimalValue(const DecimalParts& parts) {
  if (parts.integerDigits.empty() && parts.fractionDigits.empty())
    return 0;
  const std::string text = (parts.integerDigits.empty() ? "0" : parts.integerDigits) + "." +
                           parts.fractionDigits + "e" + std::to_string(parts.exponent);
  // strtod rather than from_chars: the C++ runtime's from_chars for floating
  // point alone makes the program load the maths library, a third of a MiB of
  // resident pages. The text is plain decimal and LC_NUMERIC stays "C".
  errno = 0;
  double value = std::strtod(text.c_str(), nullptr);
  if (errno == ERANGE)
    value = decimalOrder(parts) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  return parts.negative ? -value : value;
}

}  // namespace

double menuCountValue(std::string_view item) {
  const std::size_t first = item.find_first_not_of(" \t\n\r");
  if (first != std::string_view::npos && item[first] == '&') {
    return radixValue(item.substr(first + 1));
  }
  return decimalValue(decimalParts(item));
}

}  // namespace tarnwick
