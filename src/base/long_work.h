// Long work: a seam through which loops of the host layer that may run long
// (reading a file, listing a directory) let the program act on what happened
// meanwhile, such as a signal asking it to end, without knowing what that is.
// The program's wiring registers the check; a loop notes its work as it goes,
// and the check runs at most once a check interval, whatever the loop's pace.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>

namespace tarnwick {

// Called from inside long work; it may throw, and the loop leaves its state
// sound for that (nothing half changed, every file closed by its owner).
using LongWorkCheck = std::function<void()>;

inline constexpr std::chrono::milliseconds kLongWorkCheckInterval{20};
// Work noted between two looks at the clock; a byte read costs one unit.
inline constexpr std::size_t kLongWorkUnitsPerLook = 8192;
// What one step over a directory entry (reading it, looking up its status,
// naming it, listing it) costs in units.
inline constexpr std::size_t kDirectoryEntryUnits = 512;

// Registers the check, replacing any earlier one; an empty one removes it.
// The interval is the least time between two calls (tests shorten it).
void setLongWorkCheck(LongWorkCheck check,
                      std::chrono::nanoseconds interval = kLongWorkCheckInterval);

// Notes this much work done. Looks at the clock once enough work has been
// noted, and calls the check when the interval has passed since it last ran.
void noteLongWork(std::size_t units);

// Registers a check for as long as it lives, then puts the earlier one back.
class ScopedLongWorkCheck {
 public:
  explicit ScopedLongWorkCheck(LongWorkCheck check,
                               std::chrono::nanoseconds interval = kLongWorkCheckInterval);
  ~ScopedLongWorkCheck();
  ScopedLongWorkCheck(const ScopedLongWorkCheck&) = delete;
  ScopedLongWorkCheck& operator=(const ScopedLongWorkCheck&) = delete;

 private:
  LongWorkCheck earlier_;
  std::chrono::nanoseconds earlierInterval_;
};

}  // namespace tarnwick
