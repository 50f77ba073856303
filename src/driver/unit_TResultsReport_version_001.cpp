/*
 * Turns a scored battle into console text and into the two blocks of Results.bin, reading warriors
 * and statistics without changing them. The save functions write at the stream's current position,
 * so the simple block has to be saved before the detailed one to give the documented layout. Both
 * kinds of output loop over warriors in index order, so entry i is the same warrior everywhere.
 */
#include "driver/unit_TResultsReport_version_001.h"

#include <cstdio>

#include "driver/unit_StreamHelpers_version_001.h"

namespace {

const TSimulatorWarrior& WarriorAt(const TSimulatorBattle& battle, int32_t i) {
  return *battle.Warriors[static_cast<size_t>(i)];
}

}  // namespace

bool SaveBattleSimpleResultsToStream(const TSimulatorBattle* battle, std::ostream& stream) {
  if (battle == nullptr) return false;
  // For two warriors this block takes 4 + 2 * 8 = 20 bytes. A later failure leaves the bytes
  // already written in the stream.
  if (!WriteIntegerToStream(stream, battle->Count)) return false;
  for (int32_t i = 0; i < battle->Count; ++i) {
    const TSimulatorWarrior& warrior = WarriorAt(*battle, i);
    if (!WriteIntegerToStream(stream, warrior.Score)) return false;
    if (!WriteIntegerToStream(stream, Saturated32(warrior.Statistics.DetailedScore))) return false;
  }
  return true;
}

bool SaveBattleDetailedResultsToStream(const TSimulatorBattle* battle, std::ostream& stream) {
  if (battle == nullptr) return false;
  // The count is repeated so that this block can be read without the simple one.
  if (!WriteIntegerToStream(stream, battle->Count)) return false;
  for (int32_t i = 0; i < battle->Count; ++i) {
    const TSimulatorWarriorStatistics& statistics = WarriorAt(*battle, i).Statistics;
    for (int k = 0; k < kStatisticsCounterCount; ++k)
      if (!WriteIntegerToStream(stream, Saturated32(statistics.Counter(k)))) return false;
  }
  return true;
}

void PrintSimpleResults(std::ostream& out, const TSimulatorBattle* battle) {
  out << "\nsimple results:\n\n";
  // Without a battle the heading and the saving line still appear.
  if (battle != nullptr)
    for (int32_t i = 0; i < battle->Count; ++i) {
      const TSimulatorWarrior& warrior = WarriorAt(*battle, i);
      out << "Warrior: " << warrior.Name << " Score: " << warrior.Score
          << " Detailed Score: " << Saturated32(warrior.Statistics.DetailedScore) << '\n';
    }
  out << "\nSaving battle scores to Results.bin\n";
}

void PrintDetailedResults(std::ostream& out, const TSimulatorBattle* battle) {
  out << "detailed results:\n\n";
  if (battle == nullptr) return;
  for (int32_t i = 0; i < battle->Count; ++i) {
    const TSimulatorWarrior& warrior = WarriorAt(*battle, i);
    out << "Warrior: " << warrior.Name << "\n\n";
    for (int k = 0; k < kStatisticsCounterCount; ++k) {
      // Ten is a minimum width; the longest int takes 11 characters plus the terminator, so 16
      // bytes hold any value.
      char value[16];
      std::snprintf(value, sizeof value, "%10d", Saturated32(warrior.Statistics.Counter(k)));
      out << StatisticsCounterLabels[k] << value << '\n';
    }
    out << '\n';
  }
}
