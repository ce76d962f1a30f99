// DOS file attributes: the bits a directory listing gives each entry.
#pragma once

#include <cstdint>

namespace tarnwick::attribute {

inline constexpr std::uint8_t kReadOnly = 0x01;
inline constexpr std::uint8_t kHidden = 0x02;
inline constexpr std::uint8_t kSystem = 0x04;
inline constexpr std::uint8_t kDirectory = 0x10;
inline constexpr std::uint8_t kArchive = 0x20;

}  // namespace tarnwick::attribute

namespace tarnwick {

// Which attributes a listing looks up. A regular file's read-only attribute
// changes nothing in the file reader's listing (a file shows no mark either
// way), and it alone needs the host to be asked for each file's status: the
// directory itself tells which entries are regular files.
enum class ListingDetail {
  Full,      // every attribute
  AsListed,  // every attribute but a regular file's read-only one
};

}  // namespace tarnwick
