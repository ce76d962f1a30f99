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
