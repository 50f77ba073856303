// The lean engine's setup and its general instances (see
// engine/unit_TleanEngine_version_001.h); the standard one is in
// engine/unit_TleanEngineStandard_version_001.cpp.
#include "engine/unit_TleanEngine_version_001.h"

#include <algorithm>

#include "engine/unit_TleanLoops_version_001.h"

namespace lean {

bool TLeanEngine::Serves(int32_t coreSize, int32_t maxProcesses) {
  return coreSize >= 2 && coreSize <= 16384 && maxProcesses >= 0 && maxProcesses <= 65535;
}

// Resizing keeps old cells and queue slots, so ClearCore must run before warriors are loaded.
// StpPossible and WordCounts are left as the caller set them.
void TLeanEngine::Prepare(int32_t coreSize, int32_t maxProcesses, int32_t maxCycles, int32_t pspaceSize,
                          int32_t warriors) {
  CoreSize = coreSize;
  MaxProcesses = maxProcesses;
  MaxCycles = maxCycles;
  PSpaceSize = pspaceSize;
  Warriors = warriors;
  // For 8000 processes this gives 32768 + 4096 + 8000 + 2 = 44866 slots per warrior.
  QueueSlots = SlotsFor(static_cast<uint32_t>(maxProcesses));
  const size_t count = static_cast<size_t>(std::max(warriors, 0));
  Core.resize(static_cast<size_t>(coreSize));
  Queues.resize(count * QueueSlots);
  Heads.assign(count, 0);
  Tails.assign(count, 0);
  Seats.resize(std::max<size_t>(count, 4));  // the multi loop keeps seats 0 to 3 in locals
}

void TLeanEngine::ClearCore() {
  // Whole cells, so that the compiler fills with wide stores.
  const uint64_t empty = Whole(LeanCell(kDefaultInstruction));
  TLeanCell* const cells = Core.data();
  const size_t size = Core.size();
  for (size_t k = 0; k < size; ++k) StoreWhole(cells[k], empty);
  std::fill(Heads.begin(), Heads.end(), 0u);
  std::fill(Tails.begin(), Tails.end(), 0u);
  // Only a starting point for the next scan, which still visits the whole core when it finds
  // nothing.
  LastKiller = 0;
}

// The position must already lie inside the core, since only the incremented address is wrapped:
// with 8000 cells, two cells loaded at 7999 go to 7999 and 0.
void TLeanEngine::Load(const TLeanCell* code, size_t length, int32_t position) {
  size_t address = static_cast<size_t>(position);
  for (size_t k = 0; k < length; ++k) {
    Core[address] = code[k];
    if (++address == Core.size()) address = 0;
  }
}

// Call between ClearCore and Play: the loops start reading at slot 0, whatever head an earlier
// round left.
void TLeanEngine::AddProcess(int32_t w, int32_t address) {
  const size_t k = static_cast<size_t>(w);
  // With MaxProcesses 0 the test 0 >= 0 drops even the first process.
  if (Tails[k] - Heads[k] >= static_cast<uint32_t>(MaxProcesses)) return;
  Queues[k * QueueSlots + Tails[k]++] = static_cast<uint16_t>(address);
}

TLeanRound TLeanEngine::Play(int16_t* const* pspaces) {
  // Tested first because the other instances never raise the counters, even at the standard
  // settings.
  if (WordCounts != nullptr) return PlayCounting(*this, pspaces);
  if (CoreSize == 8000 && MaxProcesses == 8000) return PlayStandard(*this, pspaces);
  return PlayGeneral(*this, pspaces);
}

// The zeros make the loops read both sizes from the engine at run time.
TLeanRound PlayGeneral(TLeanEngine& engine, int16_t* const* pspaces) {
  return TLeanLoops<0, 0, true, false>::Play(engine, pspaces);
}

TLeanRound PlayCounting(TLeanEngine& engine, int16_t* const* pspaces) {
  return TLeanLoops<0, 0, false, true>::Play(engine, pspaces);
}

}  // namespace lean
