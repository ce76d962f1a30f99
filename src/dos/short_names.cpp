// Placeholder until the short-name rules land.
#include "dos/short_names.h"

namespace tarnwick {

bool isValidShortName(std::string_view) { return false; }
std::string shortNameFor(std::string_view hostName, const std::set<std::string>&) {
  return std::string(hostName);
}
std::map<std::string, std::string> shortNamesOf(std::vector<std::string> hostNames) {
  std::map<std::string, std::string> names;
  for (const auto& name : hostNames) names[name] = name;
  return names;
}

}  // namespace tarnwick
