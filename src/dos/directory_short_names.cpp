// Directory short names: counts and keys from a first look at the names; the
// names whose numbers depend on others kept from it (or, when the names are
// too many to keep, from a second look); their numbers worked out in byte
// order; then every name from what is kept.
//
// Why this gives the same names as numbering every alias in byte order: an
// alias of a number below 10 keeps its stem's whole base, so two different
// stems never give the same such alias; a stem with one name whose first
// free number beside the valid names is below 10 therefore takes that number
// whatever the other names are. Only aliases of 10 and more, whose bases are
// cut to fit, can be wanted by two stems, and only when both stems' bases
// are cut to the same text ("contested").
#include "dos/directory_short_names.h"

#include <algorithm>
#include <unordered_set>

#include "base/failure.h"
#include "base/long_work.h"
#include "dos/dos_names.h"
#include "dos/short_names.h"

namespace tarnwick {
namespace {

constexpr int kFirstCutNumber = 10;  // from here on an alias's base is cut
constexpr std::size_t kBaseLength = 8;
constexpr std::size_t kStemBaseSlots = 6;
constexpr std::size_t kStemExtensionSlots = 3;
constexpr int kHashBits = 40;  // a name's hash beside its number in one word
constexpr int kNumberBits = 64 - kHashBits;

// A name's hash as the table of numbers holds it: never zero, which marks
// an empty slot.
std::uint64_t nameHash(std::string_view name);

std::uint64_t mixed(std::uint64_t value) {
  value ^= value >> 30;
  value *= 0xbf58476d1ce4e5b9ULL;
  value ^= value >> 27;
  value *= 0x94d049bb133111ebULL;
  return value ^ (value >> 31);
}

std::uint64_t hashOf(std::string_view text) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ULL;
  }
  return mixed(hash);
}

// Seven bits a character (an alias's characters are 33 to 126), zero for
// none: a base of up to six characters and an extension of up to three fit
// one word exactly.
std::uint64_t packedStem(std::string_view base, std::string_view extension) {
  std::uint64_t key = 0;
  const auto pack = [&](std::string_view part, std::size_t slots) {
    for (std::size_t i = 0; i < slots; ++i) {
      const unsigned code = i < part.size() ? static_cast<unsigned char>(part[i]) - 0x20u : 0u;
      key = key << 7 | code;
    }
  };
  pack(base, kStemBaseSlots);
  pack(extension, kStemExtensionSlots);
  return key;
}

std::uint64_t nameHash(std::string_view name) {
  return hashOf(name) >> kNumberBits | 1;
}

std::uint64_t keyOf(const AliasStem& stem) {
  return packedStem(stem.base, stem.extension);
}

int digitsOf(int number) {
  int digits = 1;
  for (; number >= 10; number /= 10)
    ++digits;
  return digits;
}

// The stem as an alias of this many digits shows it: two stems whose aliases
// of the same number are equal have the same cut key.
std::uint64_t cutKey(const AliasStem& stem, int digits) {
  const std::size_t room = kBaseLength - 1 - static_cast<std::size_t>(digits);
  return packedStem(std::string_view(stem.base).substr(0, room), stem.extension);
}

bool hasLowerCase(std::string_view name) {
  return std::any_of(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// Sorting a large directory's keys or names is long work too.
template <typename Iterator, typename Less>
void sortNoting(Iterator begin, Iterator end, Less less) {
  constexpr unsigned kComparisonsNoted = 64;
  unsigned comparisons = 0;
  std::sort(begin, end, [&](const auto& a, const auto& b) {
    if (++comparisons % kComparisonsNoted == 0)
      noteLongWork(kComparisonsNoted);
    return less(a, b);
  });
}

template <typename T>
void release(std::vector<T>& values) {
  std::vector<T>().swap(values);
}

// The blocks names are kept in; a name longer than a block has one of its own.
constexpr std::size_t kBlockBytes = std::size_t{1} << 20;
constexpr int kPlaceBits = 20;

// The kept name a handle stands for.
const char* keptName(const std::vector<std::string>& blocks, std::uint32_t handle) {
  return blocks[handle >> kPlaceBits].data() + (handle & ((1u << kPlaceBits) - 1));
}

// Keeps a name; the handles reach 4 GiB of names, far more than the memory a
// listing may take, and beyond that keeping fails.
void keepName(std::vector<std::string>& blocks, std::vector<std::uint32_t>& handles,
              std::string_view name) {
  const bool fits = !blocks.empty() && blocks.back().size() + name.size() + 1 <=
                                           std::min(blocks.back().capacity(), kBlockBytes);
  if (!fits) {
    if (blocks.size() >= std::size_t{1} << (32 - kPlaceBits))
      throw Failure(failure_text::kOutOfMemory);
    blocks.emplace_back();
    blocks.back().reserve(std::max(kBlockBytes, name.size() + 1));
  }
  std::string& block = blocks.back();
  handles.push_back(static_cast<std::uint32_t>((blocks.size() - 1) << kPlaceBits | block.size()));
  block.append(name);
  block.push_back('\0');
}

// The slot of a table of numbers where a hash is looked for first.
std::size_t firstSlot(std::uint64_t entry, std::size_t mask) {
  return static_cast<std::size_t>(mixed(entry >> kNumberBits)) & mask;
}

}  // namespace

void DirectoryShortNames::survey(std::string_view hostName) {
  if (isDotName(hostName))
    return;
  if (keepingAll_) {
    keepName(kept_.blocks, kept_.handles, hostName);
    kept_.bytes += hostName.size() + 1;
    if (kept_.bytes > firstLookBytes_) {
      keepingAll_ = false;
      kept_ = {};
    }
  }
  if (!isValidShortName(hostName)) {
    surveyedStems_.push_back(keyOf(aliasStemOf(hostName)));
    return;
  }
  const std::string upper = asciiUpper(hostName);
  caseKeys_.push_back(hashOf(upper));
  if (upper.find('~') != std::string::npos)
    tildeNames_.insert(upper);
  // A name in lower case may have a case variant before it in byte order and
  // then needs an alias; one in upper case comes first of all its variants.
  if (hasLowerCase(hostName))
    surveyedStems_.push_back(keyOf(aliasStemOf(hostName)));
}

bool DirectoryShortNames::endSurvey() {
  sortNoting(surveyedStems_.begin(), surveyedStems_.end(), std::less<>());
  for (const std::uint64_t key : surveyedStems_) {
    if (stems_.empty() || stems_.back().key != key)
      stems_.push_back({key});
    ++stems_.back().names;
  }
  release(surveyedStems_);

  // Only keys that more than one valid name has are kept: the others' names
  // are their own.
  sortNoting(caseKeys_.begin(), caseKeys_.end(), std::less<>());
  std::vector<std::uint64_t> shared;
  for (std::size_t i = 1; i < caseKeys_.size(); ++i) {
    if (caseKeys_[i] == caseKeys_[i - 1] && (shared.empty() || shared.back() != caseKeys_[i]))
      shared.push_back(caseKeys_[i]);
  }
  caseKeys_ = std::move(shared);

  bool inOrder = !caseKeys_.empty();
  for (Stem& stem : stems_) {
    noteLongWork(1);
    if (stem.names >= 2) {
      stem.numberedInOrder = true;
    } else if (!tildeNames_.empty()) {
      const AliasStem alias = stemOfKey(stem.key);
      stem.numberedInOrder = firstNumberBesideValidNames(alias, 1) >= kFirstCutNumber;
    }
    inOrder = inOrder || stem.numberedInOrder;
  }
  if (!keepingAll_)
    return inOrder;
  keepOnlyWanted();
  return false;
}

void DirectoryShortNames::collect(std::string_view hostName) {
  if (isWanted(hostName))
    keepName(kept_.blocks, kept_.handles, hostName);
}

void DirectoryShortNames::endCollecting() {
  std::vector<std::string_view> names;
  names.reserve(kept_.handles.size());
  for (const std::uint32_t handle : kept_.handles)
    names.emplace_back(keptName(kept_.blocks, handle));
  release(kept_.handles);
  sortNoting(names.begin(), names.end(), std::less<>());
  names.erase(std::unique(names.begin(), names.end()), names.end());

  findContestedKeys();
  numberInByteOrder(names);
  kept_ = {};
  contestedKeys_.clear();
  contestedTaken_.clear();
}

std::string DirectoryShortNames::shortNameOf(std::string_view hostName) const {
  if (isDotName(hostName))
    return std::string(hostName);
  const bool valid = isValidShortName(hostName);
  if (valid) {
    std::string upper = asciiUpper(hostName);
    const std::optional<int> number =
        hasCaseVariant(upper) ? numberOf(hostName) : std::optional<int>{};
    if (!number || *number == 0)
      return upper;
    return aliasWithNumber(aliasStemOf(hostName), *number);
  }
  const AliasStem alias = aliasStemOf(hostName);
  const Stem* stem = stemOf(keyOf(alias));
  if (stem != nullptr && stem->numberedInOrder) {
    if (const std::optional<int> number = numberOf(hostName))
      return aliasWithNumber(alias, *number);
  }
  return aliasWithNumber(alias, firstNumberBesideValidNames(alias, 1));
}

// A name whose number depends on other names: one of a stem numbered in
// byte order, or a valid name with a case variant.
bool DirectoryShortNames::isWanted(std::string_view hostName) const {
  if (isDotName(hostName))
    return false;
  if (isValidShortName(hostName))
    return hasCaseVariant(asciiUpper(hostName));
  const Stem* stem = stemOf(keyOf(aliasStemOf(hostName)));
  return stem != nullptr && stem->numberedInOrder;
}

// Of the names the first look kept, only those wanted stay; a block goes as
// soon as its last name has been looked at.
void DirectoryShortNames::keepOnlyWanted() {
  KeptNames wanted;
  std::size_t block = 0;
  for (const std::uint32_t handle : kept_.handles) {
    noteLongWork(1);
    for (; block < handle >> kPlaceBits; ++block)
      std::string().swap(kept_.blocks[block]);
    const char* name = keptName(kept_.blocks, handle);
    if (isWanted(name))
      keepName(wanted.blocks, wanted.handles, name);
  }
  kept_ = std::move(wanted);
}

AliasStem DirectoryShortNames::stemOfKey(std::uint64_t key) {
  AliasStem stem;
  const auto unpack = [&](std::string& part, std::size_t slots, int shift) {
    for (std::size_t i = 0; i < slots; ++i) {
      const auto code = static_cast<unsigned>(key >> (shift - 7 * static_cast<int>(i)) & 0x7F);
      if (code != 0)
        part.push_back(static_cast<char>(code + 0x20));
    }
  };
  unpack(stem.base, kStemBaseSlots, 7 * 8);
  unpack(stem.extension, kStemExtensionSlots, 7 * 2);
  return stem;
}

const DirectoryShortNames::Stem* DirectoryShortNames::stemOf(std::uint64_t key) const {
  const auto found =
      std::lower_bound(stems_.begin(), stems_.end(), key,
                       [](const Stem& stem, std::uint64_t k) { return stem.key < k; });
  return found != stems_.end() && found->key == key ? &*found : nullptr;
}

DirectoryShortNames::Stem* DirectoryShortNames::stemOf(std::uint64_t key) {
  return const_cast<Stem*>(std::as_const(*this).stemOf(key));
}

bool DirectoryShortNames::hasCaseVariant(const std::string& upperName) const {
  return std::binary_search(caseKeys_.begin(), caseKeys_.end(), hashOf(upperName));
}

int DirectoryShortNames::firstNumberBesideValidNames(const AliasStem& stem, int first) const {
  int number = first;
  while (!tildeNames_.empty() && tildeNames_.count(aliasWithNumber(stem, number)) != 0 &&
         number < kLargestAliasNumber) {
    ++number;
  }
  return number;
}

// A stem whose names do not all find a free number below 10 beside the valid
// names goes on to cut aliases.
void DirectoryShortNames::findContestedKeys() {
  std::vector<std::pair<std::uint64_t, int>> cutKeys;
  for (const Stem& stem : stems_) {
    if (!stem.numberedInOrder)
      continue;
    const AliasStem alias = stemOfKey(stem.key);
    std::uint32_t freeBelowCut = 0;
    for (int number = 1; number < kFirstCutNumber; ++number) {
      if (tildeNames_.count(aliasWithNumber(alias, number)) == 0)
        ++freeBelowCut;
    }
    if (stem.names <= freeBelowCut)
      continue;
    for (int digits = 2; digits <= digitsOf(kLargestAliasNumber); ++digits)
      cutKeys.emplace_back(cutKey(alias, digits), digits);
  }
  sortNoting(cutKeys.begin(), cutKeys.end(), std::less<>());
  // Each stem gives each cut key once: a key given twice is two stems'.
  for (std::size_t i = 1; i < cutKeys.size(); ++i) {
    if (cutKeys[i] == cutKeys[i - 1])
      contestedKeys_.insert(cutKeys[i]);
  }
}

bool DirectoryShortNames::isTaken(const AliasStem& stem, int number) const {
  if (!tildeNames_.empty() && tildeNames_.count(aliasWithNumber(stem, number)) != 0)
    return true;
  if (number < kFirstCutNumber || contestedKeys_.empty())
    return false;
  const std::uint64_t key = cutKey(stem, digitsOf(number));
  return contestedTaken_.count({key, number}) != 0;
}

int DirectoryShortNames::nextNumber(Stem& stem, const AliasStem& alias) {
  int number = stem.lastNumber + 1;
  while (isTaken(alias, number) && number < kLargestAliasNumber)
    ++number;
  stem.lastNumber = number;
  if (number >= kFirstCutNumber && !contestedKeys_.empty()) {
    const int digits = digitsOf(number);
    const std::uint64_t key = cutKey(alias, digits);
    if (contestedKeys_.count({key, digits}) != 0)
      contestedTaken_.insert({key, number});
  }
  return number;
}

void DirectoryShortNames::numberInByteOrder(const std::vector<std::string_view>& names) {
  // Names whose hashes are equal are kept whole.
  std::vector<std::uint64_t> hashes;
  hashes.reserve(names.size());
  for (const std::string_view name : names)
    hashes.push_back(nameHash(name));
  sortNoting(hashes.begin(), hashes.end(), std::less<>());
  std::unordered_set<std::uint64_t> sharedHashes;
  for (std::size_t i = 1; i < hashes.size(); ++i) {
    if (hashes[i] == hashes[i - 1])
      sharedHashes.insert(hashes[i]);
  }

  std::vector<std::uint64_t>& entries = hashes;  // reused: one entry a name
  entries.clear();
  const auto keep = [&](std::string_view name, int number) {
    const std::uint64_t hash = nameHash(name);
    if (sharedHashes.count(hash) != 0) {
      numbersByName_.emplace(std::string(name), number);
    } else {
      entries.push_back(hash << kNumberBits | static_cast<std::uint64_t>(number));
    }
  };
  // Of valid names differing only in case the first in byte order keeps its
  // own name (number 0); the others get aliases with the rest.
  std::unordered_set<std::string> casesSeen;
  for (const std::string_view name : names) {
    noteLongWork(kDirectoryEntryUnits);
    if (isValidShortName(name) && casesSeen.insert(asciiUpper(name)).second) {
      keep(name, 0);
      continue;
    }
    const AliasStem alias = aliasStemOf(name);
    Stem* stem = stemOf(keyOf(alias));
    if (stem == nullptr)
      continue;
    keep(name,
         stem->numberedInOrder ? nextNumber(*stem, alias) : firstNumberBesideValidNames(alias, 1));
  }
  tableNumbers(entries);
}

// A table at most half full, so that a look finds its slot in a probe or two.
void DirectoryShortNames::tableNumbers(const std::vector<std::uint64_t>& entries) {
  if (entries.empty())
    return;
  std::size_t slots = 2;
  while (slots < 2 * entries.size())
    slots *= 2;
  numbers_.assign(slots, 0);
  for (const std::uint64_t entry : entries) {
    std::size_t slot = firstSlot(entry, slots - 1);
    while (numbers_[slot] != 0)
      slot = (slot + 1) & (slots - 1);
    numbers_[slot] = entry;
  }
}

std::optional<int> DirectoryShortNames::numberOf(std::string_view hostName) const {
  if (!numbersByName_.empty()) {
    const auto found = numbersByName_.find(hostName);
    if (found != numbersByName_.end())
      return found->second;
  }
  if (numbers_.empty())
    return std::nullopt;
  const std::uint64_t hash = nameHash(hostName);
  const std::size_t mask = numbers_.size() - 1;
  for (std::size_t slot = firstSlot(hash << kNumberBits, mask); numbers_[slot] != 0;
       slot = (slot + 1) & mask) {
    if (numbers_[slot] >> kNumberBits == hash)
      return static_cast<int>(numbers_[slot] & ((std::uint64_t{1} << kNumberBits) - 1));
  }
  return std::nullopt;
}

std::map<std::string, std::string> shortNamesOf(const std::vector<std::string>& hostNames) {
  DirectoryShortNames names;
  for (const std::string& name : hostNames)
    names.survey(name);
  if (names.endSurvey()) {
    for (const std::string& name : hostNames)
      names.collect(name);
  }
  names.endCollecting();
  std::map<std::string, std::string> shortNames;
  for (const std::string& name : hostNames)
    shortNames.emplace(name, names.shortNameOf(name));
  return shortNames;
}

}  // namespace tarnwick
