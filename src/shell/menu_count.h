// The count item of the menu file as a number: decimal with a sign, a point
// and an exponent (E or D), blanks ignored anywhere; or &H hexadecimal and &O
// octal, where 0 to 65535 is a signed 16-bit number.
#pragma once

#include <string_view>

namespace tarnwick {

// The value of the count item, by the count rules, in double precision;
// reading stops at the first character the rules do not take.
double menuCountValue(std::string_view item);

}  // namespace tarnwick
