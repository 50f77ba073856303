// A fixed-size set of bits over core addresses, stored in 64-bit words.
// Sized once (Resize clears gained bits); Test/Set/Clear are inline and
// allocate nothing. Bits beyond Size() are always zero.
//
// The executor keeps the word arrays of the sets it touches on every
// instruction in locals (WordData(), valid until the next Resize) and works on
// them with the static forms of the same operations.
#ifndef VELDERAN_CORE_UNIT_TBITSET_VERSION_001_H_
#define VELDERAN_CORE_UNIT_TBITSET_VERSION_001_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

class TBitSet {
 public:
  int32_t Size() const { return Bits; }

  // Resizes to n bits; bits kept keep their value, gained bits are clear.
  void Resize(int32_t n) {
    if (n < 0) n = 0;
    Words.resize((static_cast<size_t>(n) + 63) / 64, 0);
    Bits = n;
    if (n % 64 != 0) Words.back() &= (uint64_t{1} << (n % 64)) - 1;
  }
  // Clears every bit; the size stays.
  void ClearAll() { std::fill(Words.begin(), Words.end(), 0); }

  // REQUIRES: 0 <= i < Size().
  bool Test(int32_t i) const { return Test(Words.data(), static_cast<uint32_t>(i)); }
  void Set(int32_t i) { Set(Words.data(), static_cast<uint32_t>(i)); }
  void Clear(int32_t i) { Clear(Words.data(), static_cast<uint32_t>(i)); }
  // Sets bit i; true when it was clear before.
  bool SetIfClear(int32_t i) { return SetIfClear(Words.data(), static_cast<uint32_t>(i)); }

  // The words, bit i in word i / 64 at position i % 64; valid until the next
  // Resize.
  uint64_t* WordData() { return Words.data(); }
  const uint64_t* WordData() const { return Words.data(); }

  // The operations on a word array taken from WordData().
  static bool Test(const uint64_t* words, uint32_t i) { return (words[Word(i)] >> (i & 63)) & 1; }
  static void Set(uint64_t* words, uint32_t i) { words[Word(i)] |= Mask(i); }
  static void Clear(uint64_t* words, uint32_t i) { words[Word(i)] &= ~Mask(i); }
  static bool SetIfClear(uint64_t* words, uint32_t i) {
    uint64_t& w = words[Word(i)];
    const uint64_t m = Mask(i);
    if (w & m) return false;
    w |= m;
    return true;
  }
  // Number of set bits (never on the hot path).
  int32_t Count() const { return Count(Words.data(), Words.size()); }
  // Number of set bits of the first `count` words. Most words of most sets
  // are 0: they are skipped without a count.
  static int32_t Count(const uint64_t* words, size_t count) {
    int32_t c = 0;
    for (size_t w = 0; w < count; ++w)
      if (words[w] != 0) c += __builtin_popcountll(words[w]);
    return c;
  }

 private:
  static size_t Word(uint32_t i) { return i >> 6; }
  static uint64_t Mask(uint32_t i) { return uint64_t{1} << (i & 63); }

  std::vector<uint64_t> Words;
  int32_t Bits = 0;
};

#endif  // VELDERAN_CORE_UNIT_TBITSET_VERSION_001_H_
