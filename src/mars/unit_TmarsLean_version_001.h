// The lean engine's loop for any number of warriors under the rules of the
// field's standard command line (lean::TLeanRules::Field: the turn budget
// of MaxCycles * Warriors turns, rescaled when a warrior dies, the round
// over as soon as fewer than two are alive, and the field's reading of an
// immediate B operand; see lean::TLeanLoops::Multi). The instances are
// compiled here, beside the design's instances in engine/, which keep the
// design's rules.
//
// Threads: the engine's.
#ifndef VELDERAN_MARS_UNIT_TMARSLEAN_VERSION_001_H_
#define VELDERAN_MARS_UNIT_TMARSLEAN_VERSION_001_H_

#include <cstdint>

#include "engine/unit_TleanEngine_version_001.h"

// Plays one round of the warriors 0 .. Warriors-1 prepared and loaded in
// `engine`, warrior 0 moving first; pspaces[w] is warrior w's p-space.
// After it, engine.ProcessCount(w) > 0 exactly for the survivors.
// REQUIRES: engine.Warriors >= 2, each warrior with one process,
// MaxCycles > 0.
lean::TLeanRound PlayMarsLean(lean::TLeanEngine& engine, int16_t* const* pspaces);

// The instances: CoreSize 8000 and 8000 processes compiled in, and any
// other settings.
lean::TLeanRound PlayMarsLeanStandard(lean::TLeanEngine& engine, int16_t* const* pspaces);
lean::TLeanRound PlayMarsLeanGeneral(lean::TLeanEngine& engine, int16_t* const* pspaces);

#endif  // VELDERAN_MARS_UNIT_TMARSLEAN_VERSION_001_H_
