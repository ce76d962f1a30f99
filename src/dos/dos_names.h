// DOS names: how a name such as "C:\DOCS\LETTER.TXT" is taken apart and which
// names DOS refuses as "Bad file name". Pure functions of the text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick {

// A DOS name taken apart: drive, whether it starts at the root, and its parts
// between backslashes ("." and ".." among them, as written).
struct DosName {
  std::optional<char> drive;  // the letter before ":", upper-cased; none when not given
  bool fromRoot = false;      // the path begins with a backslash
  std::vector<std::string> parts;
};

// Only the letters a to z change.
char asciiUpper(char c);
std::string asciiUpper(std::string_view text);
bool equalsIgnoringCase(std::string_view a, std::string_view b);

// Takes a DOS name apart, or fails with "Bad file name" for a name DOS
// refuses: an empty name or part, a wildcard, a character below code 32, any
// of the characters "+,;<=>[]|/, a colon anywhere but after the drive letter,
// a drive that is not a letter, two dots in one part other than "..", a part
// longer than a host name can be.
DosName parseDosName(std::string_view text);

// A part names a file with an extension when it holds a dot; "NANO." has an
// empty one. "." and ".." have none.
bool hasExtension(std::string_view part);

// The part as the host name it is matched against: a last dot that ends it
// (an empty extension) is no part of the name, "NANO." is "NANO".
std::string_view withoutEmptyExtension(std::string_view part);

// The name written back as DOS shows it: "C:\DOCS\LETTER.TXT".
std::string dosNameText(char drive, const std::vector<std::string>& partsFromRoot);

}  // namespace tarnwick
