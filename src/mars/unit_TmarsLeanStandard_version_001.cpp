// The lean engine's loop under the field's rules for the standard settings:
// CoreSize 8000 and 8000 processes compiled in.
#include "mars/unit_TmarsLean_version_001.h"

#include "engine/unit_TleanLoops_version_001.h"

lean::TLeanRound PlayMarsLeanStandard(lean::TLeanEngine& engine, int16_t* const* pspaces) {
  return lean::TLeanLoops<8000, 8000, true, false, lean::TLeanRules::Field>::Play(engine, pspaces);
}
