// The C library's heap, set up for a program whose simulators run on
// threads of their own.
//
// Every simulator thread allocates its core and queues once, when it
// starts, and frees them when it ends, while the others play. With the
// library's defaults each thread makes a heap of its own (a mapping that is
// then trimmed, and widened as it fills), and blocks past a threshold get
// mappings of their own, unmapped when freed. Every unmapping, and every
// page given back, makes the kernel interrupt each core that runs one of
// the program's threads to flush its address translations, and mapping
// calls wait for each other and for the page faults of the other threads:
// on a machine of many cores, or a virtual one where such interrupts are
// dear, the start and the end of a run then cost the playing threads time.
// One heap for all threads, grown in large steps and never trimmed while
// the program runs, with the blocks of a simulator kept inside it, does
// without any of that.
//
// Call once, at the start of main, before any thread starts; a program
// that frees most of what it allocated keeps the memory until it ends.
#ifndef VELDERAN_SYSTEM_UNIT_TPROCESSHEAP_VERSION_001_H_
#define VELDERAN_SYSTEM_UNIT_TPROCESSHEAP_VERSION_001_H_

class TprocessHeap {
 public:
  // One heap for every thread, grown kGrowBytes at a time, never trimmed,
  // blocks below kMappedBytes inside it. False when the C library has no
  // such settings (the defaults then stay).
  static bool ShareAcrossThreads();
  static constexpr int kGrowBytes = 16 << 20;
  static constexpr int kMappedBytes = 32 << 20;
};

#endif  // VELDERAN_SYSTEM_UNIT_TPROCESSHEAP_VERSION_001_H_
