// The lean engine's loop under the field's rules: the general instance
// (the standard one is in mars/unit_TmarsLeanStandard_version_001.cpp, a
// file of its own so that both compile side by side).
#include "mars/unit_TmarsLean_version_001.h"

#include "engine/unit_TleanLoops_version_001.h"

lean::TLeanRound PlayMarsLean(lean::TLeanEngine& engine, int16_t* const* pspaces) {
  if (engine.CoreSize == 8000 && engine.MaxProcesses == 8000) return PlayMarsLeanStandard(engine, pspaces);
  return PlayMarsLeanGeneral(engine, pspaces);
}

lean::TLeanRound PlayMarsLeanGeneral(lean::TLeanEngine& engine, int16_t* const* pspaces) {
  return lean::TLeanLoops<0, 0, true, false, lean::TLeanRules::Field>::Play(engine, pspaces);
}
