/*
 * Derives the document's counter names from the console labels by cutting off their trailing
 * padding.
 */
#include "tournament/unit_TtournamentSchema_version_001.h"

#include <string_view>

#include "core/unit_TsimulatorWarriorStatistics_version_001.h"

std::vector<std::string> TtournamentSchema::CounterNames() {
  std::vector<std::string> names;
  for (const char* label : StatisticsCounterLabels) names.push_back(PlainCounterName(label));
  return names;
}

std::string PlainCounterName(const std::string& label) {
  // Only the end is trimmed, so a hyphen inside a name stays; a label of nothing but padding gives
  // an empty string.
  size_t end = label.size();
  while (end > 0 && std::string_view("-:> ").find(label[end - 1]) != std::string_view::npos) --end;
  return label.substr(0, end);
}
