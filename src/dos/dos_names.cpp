// DOS names: parsing and the rules for names DOS refuses.
#include "dos/dos_names.h"

#include <algorithm>

#include "base/failure.h"

namespace tarnwick {
namespace {

// Characters no part of a DOS name may hold. "/" is refused too: a host name
// never holds it, and it must never reach the host as a separator.
constexpr std::string_view kRefused = "*?\"+,;<=>[]|/";
// The longest name of one directory entry the host allows.
constexpr std::size_t kLongestPart = 255;

bool isRefusedCharacter(char c) {
  // The cast keeps bytes of 128 and more, negative where char is signed, from counting as control
  // characters, so non-ASCII names pass.
  return static_cast<unsigned char>(c) < ' ' || kRefused.find(c) != std::string_view::npos;
}

bool isAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

[[noreturn]] void badFileName() {
  throw Failure(failure_text::kBadFileName);
}

void checkPart(std::string_view part) {
  if (part.empty() || part.size() > kLongestPart)
    badFileName();
  // Must come before the dot count, which would refuse "..".
  if (part == "." || part == "..")
    return;
  // One dot may stand anywhere: "A.TXT", "NANO." and ".A" pass, "A.B.C" does not.
  if (std::count(part.begin(), part.end(), '.') > 1)
    badFileName();
}

std::vector<std::string> splitParts(std::string_view path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = path.find('\\', start);
    // For the last part end is npos; the oversized length is cut to what is left of the path.
    const std::string_view part = path.substr(start, end - start);
    // An empty path still yields one empty part, refused here, as are those of "A\\B" and "A\".
    checkPart(part);
    parts.emplace_back(part);
    if (end == std::string_view::npos)
      break;
    start = end + 1;
  }
  return parts;
}

}  // namespace

char asciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string asciiUpper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper)
    c = asciiUpper(c);
  return upper;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal reads as many characters of b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return asciiUpper(x) == asciiUpper(y);
         });
}

DosName parseDosName(std::string_view text) {
  if (std::any_of(text.begin(), text.end(), isRefusedCharacter))
    badFileName();
  DosName name;
  if (text.size() >= 2 && text[1] == ':') {
    if (!isAsciiLetter(text[0]))
      badFileName();
    name.drive = asciiUpper(text[0]);
    text.remove_prefix(2);
  }
  // With the drive prefix gone, a colon left over is misplaced, as in "C:A:B" or "AB:C".
  if (text.find(':') != std::string_view::npos)
    badFileName();
  if (!text.empty() && text.front() == '\\') {
    name.fromRoot = true;
    text.remove_prefix(1);
  }
  // Nothing is left of "C:" or "C:\" by now, so both fail as an empty part.
  name.parts = splitParts(text);
  return name;
}

bool hasExtension(std::string_view part) {
  return part != "." && part != ".." && part.find('.') != std::string_view::npos;
}

std::string_view withoutEmptyExtension(std::string_view part) {
  if (part.size() > 1 && part.back() == '.' && part != "..")
    part.remove_suffix(1);
  return part;
}

std::string dosNameText(char drive, const std::vector<std::string>& partsFromRoot) {
  std::string text{drive, ':', '\\'};
  for (std::size_t i = 0; i < partsFromRoot.size(); ++i) {
    // The root's backslash is already there, so only later parts need one; no parts give "C:\".
    if (i > 0)
      text += '\\';
    text += partsFromRoot[i];
  }
  return text;
}

}  // namespace tarnwick
