// Long work: one registered check, called by the clock rather than by every
// note, so that a loop may note its work as often as it likes.
#include "base/long_work.h"

#include <utility>

namespace tarnwick {
namespace {

using Clock = std::chrono::steady_clock;

struct LongWorkState {
  LongWorkCheck check;
  std::chrono::nanoseconds interval = kLongWorkCheckInterval;
  std::size_t unitsSinceLook = 0;
  Clock::time_point lastCheck{};
};

LongWorkState& state() {
  static LongWorkState longWork;
  return longWork;
}

// Registers the check and hands back the one it replaces.
LongWorkState exchangeCheck(LongWorkCheck check, std::chrono::nanoseconds interval) {
  LongWorkState& longWork = state();
  LongWorkState earlier{std::exchange(longWork.check, std::move(check)),
                        std::exchange(longWork.interval, interval)};
  longWork.unitsSinceLook = 0;
  longWork.lastCheck = Clock::now();
  return earlier;
}

}  // namespace

void setLongWorkCheck(LongWorkCheck check, std::chrono::nanoseconds interval) {
  exchangeCheck(std::move(check), interval);
}

void noteLongWork(std::size_t units) {
  LongWorkState& longWork = state();
  longWork.unitsSinceLook += units;
  if (longWork.unitsSinceLook < kLongWorkUnitsPerLook || !longWork.check)
    return;
  longWork.unitsSinceLook = 0;
  const Clock::time_point now = Clock::now();
  if (now - longWork.lastCheck < longWork.interval)
    return;
  // Set before the call: a check that throws has still had its turn.
  longWork.lastCheck = now;
  longWork.check();
}

ScopedLongWorkCheck::ScopedLongWorkCheck(LongWorkCheck check, std::chrono::nanoseconds interval) {
  LongWorkState earlier = exchangeCheck(std::move(check), interval);
  earlier_ = std::move(earlier.check);
  earlierInterval_ = earlier.interval;
}

ScopedLongWorkCheck::~ScopedLongWorkCheck() {
  exchangeCheck(std::move(earlier_), earlierInterval_);
}

}  // namespace tarnwick
