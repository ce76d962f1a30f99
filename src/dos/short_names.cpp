// Short names: valid 8.3 names show upper-cased; every other host name gets
// an alias BASE~N.EXT whose number is the first one not yet taken.
#include "dos/short_names.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "base/long_work.h"
#include "dos/dos_names.h"

namespace tarnwick {
namespace {

constexpr std::size_t kBaseLength = 8;
constexpr std::size_t kExtensionLength = 3;
constexpr std::size_t kAliasBaseLength = 6;
constexpr int kLargestAliasNumber = 9999999;  // "X~9999999" still fits eight characters

// Characters a short name never holds, besides spaces and control characters.
constexpr std::string_view kForbidden = "\"*+,/:;<=>?[\\]|";
// Characters an alias shows as "_" instead of dropping them.
constexpr std::string_view kMadeUnderscore = "[];,+=";

bool isShortNameCharacter(unsigned char c) {
  return c > ' ' && c < 0x7F && kForbidden.find(static_cast<char>(c)) == std::string_view::npos;
}

bool isDotName(std::string_view name) {
  return name == "." || name == "..";
}

// The characters of one part of a host name as an alias shows them:
// upper-cased, "[];,+=" made "_", spaces, dots and other invalid characters
// dropped.
std::string aliasCharacters(std::string_view part) {
  std::string cleaned;
  for (const char c : part) {
    if (kMadeUnderscore.find(c) != std::string_view::npos) {
      cleaned += '_';
    } else if (c != '.' && isShortNameCharacter(static_cast<unsigned char>(c))) {
      cleaned += asciiUpper(c);
    }
  }
  return cleaned;
}

// The two parts of an alias before its number is chosen.
struct AliasStem {
  std::string base;       // at most six characters, never empty
  std::string extension;  // at most three characters
};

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
  AliasStem stem{aliasCharacters(rest), aliasCharacters(extension)};
  stem.base.resize(std::min(stem.base.size(), kAliasBaseLength));
  stem.extension.resize(std::min(stem.extension.size(), kExtensionLength));
  // A name with nothing usable left in its base still needs one.
  if (stem.base.empty())
    stem.base.push_back('_');
  return stem;
}

std::string aliasWithNumber(const AliasStem& stem, int number) {
  const std::string digits = std::to_string(number);
  const std::size_t room = kBaseLength - 1 - digits.size();
  std::string alias = stem.base.substr(0, std::min(room, stem.base.size())) + "~" + digits;
  if (!stem.extension.empty())
    alias += "." + stem.extension;
  return alias;
}

// The first alias of the stem, numbered from `first` on, that is not taken.
std::pair<std::string, int> firstFreeAlias(const AliasStem& stem, int first,
                                           const std::set<std::string>& taken) {
  int number = first;
  std::string alias = aliasWithNumber(stem, number);
  while (taken.count(alias) != 0 && number < kLargestAliasNumber) {
    alias = aliasWithNumber(stem, ++number);
  }
  return {alias, number};
}

// The upper-cased name when it is a valid 8.3 name not taken yet.
std::optional<std::string> ownShortName(std::string_view hostName,
                                        const std::set<std::string>& taken) {
  if (!isValidShortName(hostName))
    return std::nullopt;
  std::string upper = asciiUpper(hostName);
  if (taken.count(upper) != 0)
    return std::nullopt;
  return upper;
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
  const auto valid = [](char c) { return isShortNameCharacter(static_cast<unsigned char>(c)); };
  return std::all_of(base.begin(), base.end(), valid) &&
         std::all_of(extension.begin(), extension.end(), valid) &&
         extension.find('.') == std::string_view::npos;
}

std::string shortNameFor(std::string_view hostName, const std::set<std::string>& taken) {
  if (isDotName(hostName))
    return std::string(hostName);
  if (auto own = ownShortName(hostName, taken))
    return *own;
  return firstFreeAlias(aliasStemOf(hostName), 1, taken).first;
}

std::map<std::string, std::string> shortNamesOf(std::vector<std::string> hostNames) {
  // The names of a large directory take long to sort.
  std::sort(hostNames.begin(), hostNames.end(), [](const std::string& a, const std::string& b) {
    noteLongWork(1);
    return a < b;
  });
  hostNames.erase(std::unique(hostNames.begin(), hostNames.end()), hostNames.end());

  std::map<std::string, std::string> names;
  std::set<std::string> taken;
  // Valid 8.3 names first, so that an alias never takes the name a host file
  // already has; of names differing only in case the first in byte order
  // keeps the plain name.
  for (const auto& hostName : hostNames) {
    noteLongWork(kDirectoryEntryUnits);
    if (isDotName(hostName)) {
      names[hostName] = hostName;
    } else if (auto own = ownShortName(hostName, taken)) {
      taken.insert(*own);
      names[hostName] = *own;
    }
  }
  // Then the aliases in byte order. Every number below the last one given for
  // a stem is taken, so the search for the next one starts after it.
  std::map<std::pair<std::string, std::string>, int> lastNumberOfStem;
  for (const auto& hostName : hostNames) {
    noteLongWork(kDirectoryEntryUnits);
    if (names.count(hostName) != 0)
      continue;
    const AliasStem stem = aliasStemOf(hostName);
    int& lastNumber = lastNumberOfStem[{stem.base, stem.extension}];
    auto [alias, number] = firstFreeAlias(stem, lastNumber + 1, taken);
    lastNumber = number;
    taken.insert(alias);
    names[hostName] = std::move(alias);
  }
  return names;
}

}  // namespace tarnwick
