// Directory short names: the DOS names of every host name of one directory,
// worked out from looks at its names in bounded memory, so that a listing of
// a million entries need not hold them all.
//
// The names: "." and ".." keep theirs; a valid 8.3 name shows upper-cased
// (of names differing only in case, the first in byte order); every other
// name gets an alias, numbered in byte order of the host names among those
// of its stem (short_names.h), each taking the first number that neither a
// valid 8.3 name of the directory nor an earlier alias has taken. So the same
// directory always gives the same names, in whatever order it is read.
//
// What is kept: a count per stem and a key per valid 8.3 name; the host
// names whose alias numbers depend on other names (those of a stem shared by
// several names, and valid names that have a case variant) until they are
// numbered; after that, their numbers by a hash of the name. The first look
// also keeps every name as long as they take no more than a bound, so that a
// directory of short enough names needs no second look. Host names hold no
// zero byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dos/short_names.h"

namespace tarnwick {

class DirectoryShortNames {
 public:
  // Names taking up to this many bytes are kept from the first look.
  static constexpr std::size_t kFirstLookBytes = std::size_t{32} << 20;
  explicit DirectoryShortNames(std::size_t firstLookBytes = kFirstLookBytes)
      : firstLookBytes_(firstLookBytes) {}

  // The first look: every host name of the directory once, in any order.
  void survey(std::string_view hostName);
  // Ends the first look; true when the names need a second one.
  bool endSurvey();
  // The second look, when asked for: every host name once more.
  void collect(std::string_view hostName);
  // Ends the second look (or stands for it when none was needed).
  void endCollecting();

  // The DOS name of a host name of the directory, once the looks are over.
  // A name that was not there when the directory was looked at gets the
  // name it would have had alone among the others.
  std::string shortNameOf(std::string_view hostName) const;

 private:
  // A stem shared by several names, or one whose first free number is 10 or
  // more, takes part in the numbering in byte order; any other stem's one
  // name has its number from the valid names alone.
  struct Stem {
    std::uint64_t key = 0;
    std::uint32_t names = 0;
    bool numberedInOrder = false;
    int lastNumber = 0;
  };

  static AliasStem stemOfKey(std::uint64_t key);
  const Stem* stemOf(std::uint64_t key) const;
  Stem* stemOf(std::uint64_t key);
  bool hasCaseVariant(const std::string& upperName) const;
  int firstNumberBesideValidNames(const AliasStem& stem, int first) const;
  void findContestedKeys();
  bool isTaken(const AliasStem& stem, int number) const;
  int nextNumber(Stem& stem, const AliasStem& alias);
  bool isWanted(std::string_view hostName) const;
  void keepOnlyWanted();
  void numberInByteOrder(const std::vector<std::string_view>& names);
  void tableNumbers(const std::vector<std::uint64_t>& entries);
  std::optional<int> numberOf(std::string_view hostName) const;

  // The first look's stem keys, one per name that may need an alias.
  std::vector<std::uint64_t> surveyedStems_;
  std::vector<Stem> stems_;  // sorted by key
  // Keys of the valid names' upper-cased forms; after the first look only
  // those that more than one name has.
  std::vector<std::uint64_t> caseKeys_;
  // The valid names, upper-cased, that hold a "~": the only ones an alias
  // can be equal to.
  std::set<std::string> tildeNames_;

  // Names kept, each ended by a zero byte, in blocks that never move; a
  // handle is a block's number and the name's place in it.
  struct KeptNames {
    std::vector<std::string> blocks;
    std::vector<std::uint32_t> handles;
    std::size_t bytes = 0;
  };
  std::size_t firstLookBytes_;
  KeptNames kept_;
  bool keepingAll_ = true;

  // Cut keys and their digits that two stems going past 9 share, and the
  // aliases of 10 and more given out under them (cut key, number).
  std::set<std::pair<std::uint64_t, int>> contestedKeys_;
  std::set<std::pair<std::uint64_t, int>> contestedTaken_;

  // The numbers worked out (0: the name keeps its own) in a table open to
  // probing: a hash of the host name in the high bits, the number in the low
  // ones, zero for an empty slot; by name where two names' hashes are equal.
  std::vector<std::uint64_t> numbers_;
  std::map<std::string, int, std::less<>> numbersByName_;
};

// The DOS names of a list of host names of one directory, as a map from host
// name to DOS name.
std::map<std::string, std::string> shortNamesOf(const std::vector<std::string>& hostNames);

}  // namespace tarnwick
