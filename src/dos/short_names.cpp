// Short names: valid 8.3 names show upper-cased; every other host name gets
// an alias BASE~N.EXT.
#include "dos/short_names.h"

#include <algorithm>

#include "dos/dos_names.h"

namespace tarnwick {
namespace {

constexpr std::size_t kBaseLength = 8;
constexpr std::size_t kExtensionLength = 3;
constexpr std::size_t kAliasBaseLength = 6;

// Characters a short name never holds, besides spaces and control characters.
constexpr std::string_view kForbidden = "\"*+,/:;<=>?[\\]|";
// Characters an alias shows as "_" instead of dropping them.
constexpr std::string_view kMadeUnderscore = "[];,+=";

// What an alias shows for each byte of a host name: the character itself
// upper-cased, "_", or nothing (0) for a byte it drops; and which bytes a
// short name may hold. Tables, as every byte of every name of a listing
// passes through them.
struct CharacterTables {
  char alias[256] = {};
  bool valid[256] = {};
};

constexpr CharacterTables characterTables() {
  CharacterTables tables;
  for (int c = '!'; c < 0x7F; ++c) {
    const char character = static_cast<char>(c);
    tables.valid[c] = kForbidden.find(character) == std::string_view::npos;
    if (tables.valid[c] && character != '.')
      tables.alias[c] =
          character >= 'a' && character <= 'z' ? static_cast<char>(c - 'a' + 'A') : character;
  }
  for (const char c : kMadeUnderscore)
    tables.alias[static_cast<unsigned char>(c)] = '_';
  return tables;
}

constexpr CharacterTables kCharacters = characterTables();

bool isShortNameCharacter(char c) {
  return kCharacters.valid[static_cast<unsigned char>(c)];
}

// The first characters of one part of a host name as an alias shows them,
// up to a limit.
std::string aliasCharacters(std::string_view part, std::size_t limit) {
  std::string cleaned;
  for (const char c : part) {
    if (cleaned.size() == limit)
      break;
    if (const char shown = kCharacters.alias[static_cast<unsigned char>(c)])
      cleaned += shown;
  }
  return cleaned;
}

}  // namespace

bool isValidShortName(std::string_view hostName) {
  const std::size_t dot = hostName.find('.');
  const std::string_view base = hostName.substr(0, dot);
  const std::string_view extension =
      dot == std::string_view::npos ? std::string_view{} : hostName.substr(dot + 1);
  if (base.empty() || base.size() > kBaseLength)
    return false;
  if (dot != std::string_view::npos && (extension.empty() || extension.size() > kExtensionLength)) {
    return false;
  }
  return std::all_of(base.begin(), base.end(), isShortNameCharacter) &&
         std::all_of(extension.begin(), extension.end(), isShortNameCharacter) &&
         extension.find('.') == std::string_view::npos;
}

bool isDotName(std::string_view hostName) {
  return hostName == "." || hostName == "..";
}

AliasStem aliasStemOf(std::string_view hostName) {
  // Leading dots are not the start of an extension (".profile" is PROFIL~1).
  const std::size_t start = std::min(hostName.find_first_not_of('.'), hostName.size());
  std::string_view rest = hostName.substr(start);
  std::string_view extension;
  const std::size_t lastDot = rest.rfind('.');
  if (lastDot != std::string_view::npos) {
    extension = rest.substr(lastDot + 1);
    rest = rest.substr(0, lastDot);
  }
  AliasStem stem{aliasCharacters(rest, kAliasBaseLength),
                 aliasCharacters(extension, kExtensionLength)};
  // A name with nothing usable left in its base still needs one.
  if (stem.base.empty())
    stem.base.push_back('_');
  return stem;
}

std::string aliasWithNumber(const AliasStem& stem, int number) {
  const std::string digits = std::to_string(number);
  const std::size_t room = kBaseLength - 1 - digits.size();
  std::string alias = stem.base.substr(0, std::min(room, stem.base.size()));
  alias += '~';
  alias += digits;
  if (!stem.extension.empty()) {
    alias += '.';
    alias += stem.extension;
  }
  return alias;
}

std::string shortNameFor(std::string_view hostName, const std::set<std::string>& taken) {
  if (isDotName(hostName))
    return std::string(hostName);
  if (isValidShortName(hostName)) {
    std::string upper = asciiUpper(hostName);
    if (taken.count(upper) == 0)
      return upper;
  }
  const AliasStem stem = aliasStemOf(hostName);
  int number = 1;
  std::string alias = aliasWithNumber(stem, number);
  while (taken.count(alias) != 0 && number < kLargestAliasNumber)
    alias = aliasWithNumber(stem, ++number);
  return alias;
}

}  // namespace tarnwick
