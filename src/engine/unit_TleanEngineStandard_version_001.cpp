// The lean engine's instance for the standard settings: CoreSize 8000 and
// 8000 processes compiled in, so that every wrap and the queue's limit
// compare with constants. A file of its own, compiled beside the general
// instances.
#include "engine/unit_TleanEngine_version_001.h"
#include "engine/unit_TleanLoops_version_001.h"

namespace lean {

TLeanRound PlayStandard(TLeanEngine& engine, int16_t* const* pspaces) {
  return TLeanLoops<8000, 8000, true, false>::Play(engine, pspaces);
}

}  // namespace lean
