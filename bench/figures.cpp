/*
 * Collects samples under a pair of measure and program and reduces them to medians. The growth
 * figure is a ratio of two medians stored as one more sample, so it is derived once, after the
 * first-page times are in.
 */
#include "figures.h"

#include <algorithm>

namespace tarnwick::bench {

double median(std::vector<double> values) {
  if (values.empty())
    return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  // An even count averages the middle two: 1, 2, 4, 10 gives (2 + 4) / 2 = 3.
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void Figures::add(Measure measure, Program program, double value) {
  samples_[{measure, program}].push_back(value);
}

std::optional<double> Figures::median(Measure measure, Program program) const {
  const auto found = samples_.find({measure, program});
  if (found == samples_.end() || found->second.empty())
    return std::nullopt;
  // Qualified because the member of the same name hides the free function here.
  return bench::median(found->second);
}

void Figures::deriveFirstPageGrowth() {
  for (const Program program : {Program::Tarnwick, Program::Dialog, Program::Less}) {
    const std::optional<double> small = median(Measure::SmallFirstPageMs, program);
    const std::optional<double> large = median(Measure::LargeFirstPageMs, program);
    if (small && large && *small > 0)
      add(Measure::FirstPageGrowth, program, *large / *small);
  }
}

}  // namespace tarnwick::bench
