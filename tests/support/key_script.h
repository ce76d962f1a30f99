// Key scripts for the tests: typed characters with named keys in angle
// brackets ("ab<Left><^R>c<Enter>", the names of keyName), turned into the
// console's keys; "<<" types one '<'.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/keys.h"

namespace tarnwick::testing {

inline std::vector<std::string> keysOf(std::string_view script) {
  std::vector<std::string> keys;
  for (std::size_t i = 0; i < script.size(); ++i) {
    if (script[i] == '<' && i + 1 < script.size() && script[i + 1] != '<') {
      const std::size_t close = script.find('>', i);
      const std::string_view name = script.substr(i, close - i + 1);
      const std::optional<std::string> key = keyNamed(name);
      if (!key)
        throw std::invalid_argument("no key named " + std::string(name));
      keys.push_back(*key);
      i = close;
    } else {
      keys.push_back(characterKey(script[i]));
      if (script[i] == '<')
        ++i;  // "<<" types one '<'
    }
  }
  return keys;
}

}  // namespace tarnwick::testing
