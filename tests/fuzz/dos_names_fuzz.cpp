// Fuzzes the pure name rules of the host layer on arbitrary bytes: short
// names of one directory must be distinct, stable and 8.3; parsing DOS names
// and program names either succeeds with well-formed parts or fails with
// "Bad file name".
#include "fuzz_target.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/failure.h"
#include "dos/directory_short_names.h"
#include "dos/dos_names.h"
#include "dos/program_loader.h"
#include "dos/short_names.h"

namespace {

using namespace tarnwick;

void require(bool condition) {
  if (!condition)
    std::abort();
}

// Host names of one directory from the input: NUL and "/" end a name, as no
// host name holds them.
std::vector<std::string> hostNamesOf(std::string_view bytes) {
  std::vector<std::string> names;
  std::string name;
  for (const char c : bytes) {
    if (c == '\0' || c == '/') {
      if (!name.empty())
        names.push_back(name);
      name.clear();
    } else {
      name += c;
    }
  }
  if (!name.empty())
    names.push_back(name);
  return names;
}

bool isDotName(std::string_view name) {
  return name == "." || name == "..";
}

void checkShortNames(std::string_view bytes) {
  const std::vector<std::string> hostNames = hostNamesOf(bytes);
  const auto names = shortNamesOf(hostNames);
  std::set<std::string> distinct;
  for (const auto& [hostName, dosName] : names) {
    require(distinct.insert(dosName).second);
    if (isDotName(hostName)) {
      require(dosName == hostName);
      continue;
    }
    require(isValidShortName(dosName));
    require(dosName == asciiUpper(dosName));
    if (isValidShortName(hostName) && dosName.find('~') == std::string::npos) {
      require(equalsIgnoringCase(dosName, hostName));
    }
  }
  std::vector<std::string> reversed(hostNames.rbegin(), hostNames.rend());
  require(shortNamesOf(reversed) == names);
  if (!hostNames.empty()) {
    const std::string one = shortNameFor(hostNames.front(), distinct);
    require(isDotName(hostNames.front()) || distinct.count(one) == 0);
  }
}

void checkParts(const DosName& name) {
  require(!name.parts.empty());
  for (const auto& part : name.parts) {
    require(!part.empty());
    require(part.find('\\') == std::string::npos && part.find('/') == std::string::npos);
    require(part.find(':') == std::string::npos && part.find('\0') == std::string::npos);
  }
}

template <typename Parse>
void checkParse(Parse&& parse) {
  try {
    checkParts(parse());
  } catch (const Failure& failure) {
    require(failure.message() == failure_text::kBadFileName);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  checkShortNames(bytes);
  checkParse([&] { return parseDosName(bytes); });
  checkParse([&] { return programNameOf(bytes); });
  return 0;
}
