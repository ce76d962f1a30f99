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
// one to eight characters, optionally "." and one to three, none of
// "*+,/:;<=>?[\]| nor a space, a control character or a byte above 126.
bool isValidShortName(std::string_view hostName);

// The DOS name of one host name, given the DOS names already taken in its
// directory: the upper-cased name when it is a valid 8.3 name not taken yet,
// otherwise an alias such as MYLONG~1.TXT: upper-cased, spaces, dots and
// invalid characters dropped ("[];,+=" made "_"), leading dots ignored, the
// first six characters of the base ("_" when none is left), "~" and the first
// number not taken (the base cut shorter as the number grows), "." and the
// first three characters of the last extension.
std::string shortNameFor(std::string_view hostName, const std::set<std::string>& taken);

// The DOS names of every host name of one directory, as a map from host name
// to DOS name. Valid 8.3 names keep theirs first (of names differing only in
// case, the first in byte order), then aliases are given out in byte order
// of the host names, so the same directory always gives the same names;
// "." and ".." keep theirs.
std::map<std::string, std::string> shortNamesOf(std::vector<std::string> hostNames);

}  // namespace tarnwick
