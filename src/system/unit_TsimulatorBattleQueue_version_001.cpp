/*
 * Keeps battle pointers in a ring guarded by the base class's begin and end calls. Put and Take
 * touch a slot and its index only between a successful begin and the matching end.
 */
#include "system/unit_TsimulatorBattleQueue_version_001.h"

TsimulatorBattleQueue::TsimulatorBattleQueue(int32_t capacity, bool ownsBattles)
    : TBlockingQueue(capacity), Battles(static_cast<size_t>(capacity), nullptr), OwnsBattles(ownsBattles) {
  if (OwnsBattles) {
    for (auto& slot : Battles) {
      slot = new TSimulatorBattle;
      CreatedBattles.push_back(slot);
    }
    // The queue starts full: every slot is stored, none is free.
    ReleaseFilledSlots(Capacity);
    // Takes every free-slot count without waiting, to match the slots just filled.
    for (int32_t i = 0; i < Capacity; ++i) (void)FreeSlots->Wait(0);
  }
}

TsimulatorBattleQueue::~TsimulatorBattleQueue() {
  for (TSimulatorBattle* battle : CreatedBattles) delete battle;
}

bool TsimulatorBattleQueue::Put(TSimulatorBattle* battle, int32_t milliseconds, const std::atomic<bool>* cancel) {
  if (!BeginPut(milliseconds, cancel)) return false;
  Battles[static_cast<size_t>(WriteIndex)] = battle;
  // The index wraps at the end: with capacity 100, slot 99 is followed by slot 0.
  if (++WriteIndex == Capacity) WriteIndex = 0;
  EndPut();
  return true;
}

bool TsimulatorBattleQueue::Take(TSimulatorBattle*& battle, int32_t milliseconds, const std::atomic<bool>* cancel) {
  if (!BeginTake(milliseconds, cancel)) return false;
  battle = Battles[static_cast<size_t>(ReadIndex)];
  if (++ReadIndex == Capacity) ReadIndex = 0;
  EndTake();
  return true;
}
