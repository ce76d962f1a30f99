// Short names: how one host file name shows as a DOS name of at most eight
// characters, an optional "." and at most three, and the pieces an alias is
// made of. Pure functions of the name; directory_short_names.h gives out the
// names of a whole directory.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace tarnwick {

// True for a host name that is already a valid 8.3 name (letter case aside):
// one to eight characters, optionally "." and one to three, none of
// "*+,/:;<=>?[\]| nor a space, a control character or a byte above 126.
bool isValidShortName(std::string_view hostName);

// "." and "..", which keep their names.
bool isDotName(std::string_view hostName);

// The two parts of an alias before its number is chosen: upper-cased,
// spaces, dots and invalid characters dropped ("[];,+=" made "_"), leading
// dots ignored; the first six characters of the base ("_" when none is
// left) and the first three of the last extension.
struct AliasStem {
  std::string base;       // one to six characters
  std::string extension;  // at most three characters
};
AliasStem aliasStemOf(std::string_view hostName);

// The alias of a stem with a number: BASE~N.EXT, the base cut shorter as the
// number grows so that it fits eight characters.
std::string aliasWithNumber(const AliasStem& stem, int number);

// Aliases are numbered from 1 up to this.
inline constexpr int kLargestAliasNumber = 9999999;

// The DOS name of one host name, given the DOS names already taken in its
// directory: the upper-cased name when it is a valid 8.3 name not taken yet,
// otherwise the alias of its stem with the first number not taken.
std::string shortNameFor(std::string_view hostName, const std::set<std::string>& taken);

}  // namespace tarnwick
