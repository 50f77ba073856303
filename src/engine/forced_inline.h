// VELDERAN_ALWAYS_INLINE: forces a function or lambda of the executor's hot
// path inline into its caller, so that each cycle loop compiles into one
// function with the events, operands and queue steps in registers.
//
// Builds for the sanitizers and for fuzzing define VELDERAN_NO_FORCED_INLINE:
// there the loops of the rounds would be instrumented as single functions of
// many copies of the executor, which takes a compiler tens of minutes and
// gigabytes for one file; without the forcing the same code compiles in
// seconds and behaves the same.
#ifndef VELDERAN_ENGINE_FORCED_INLINE_H_
#define VELDERAN_ENGINE_FORCED_INLINE_H_

#ifdef VELDERAN_NO_FORCED_INLINE
#define VELDERAN_ALWAYS_INLINE
#else
#define VELDERAN_ALWAYS_INLINE __attribute__((always_inline))
#endif

#endif  // VELDERAN_ENGINE_FORCED_INLINE_H_
