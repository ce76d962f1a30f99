// Short names: how host file names show as DOS names of at most eight
// characters, an optional "." and at most three. Pure functions of the names.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick {

// True for a host name that is already a valid 8.3 name (letter case aside):
// at most eight characters, optionally "." and at most three, none of
// "*+,/:;<=>?[\]| nor a space nor a control character.
bool isValidShortName(std::string_view hostName);

// The DOS name of one host name, given the DOS names already taken in its
// directory: the upper-cased name when it is a valid 8.3 name, otherwise an
// alias such as MYLONG~1.TXT whose number is the first one not taken.
std::string shortNameFor(std::string_view hostName, const std::set<std::string>& taken);

// The DOS names of every host name of one directory, as a map from host name
// to DOS name. Names are given out in byte order of the host names, so the
// same directory always gives the same names; "." and ".." keep theirs.
std::map<std::string, std::string> shortNamesOf(std::vector<std::string> hostNames);

}  // namespace tarnwick
