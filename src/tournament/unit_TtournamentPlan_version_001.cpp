/*
 * Numbers the pairings of a tournament and deals them out to shards. One ordering is expressed
 * several times: Pairings lists it, TpairingCursor steps through it, PairingIndexOf inverts it and
 * PairingCount gives its length, so a change to the order has to be made in all of them. A shard
 * holds the indexes that leave shardIndex when divided by shardCount. PairingSeed depends on the
 * tournament seed and the index alone, not on the shard.
 */
#include "tournament/unit_TtournamentPlan_version_001.h"

#include "core/unit_NumberText_version_001.h"

namespace {

// SplitMix64's finaliser: every input bit reaches every output bit.
uint64_t Mix(uint64_t x) {
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

}  // namespace

int64_t TtournamentPlan::PairingCount(TtournamentKind kind, int64_t entrants, int64_t opponents) {
  switch (kind) {
    // Four entrants give 4 * 3 / 2 = 6. One of two neighbouring numbers is even, so the division
    // is exact.
    case TtournamentKind::RoundRobin: return entrants * (entrants - 1) / 2;
    case TtournamentKind::Benchmark: return entrants * opponents;
    case TtournamentKind::Multi: return 1;
  }
  return 0;
}

std::vector<Tpairing> TtournamentPlan::Pairings(TtournamentKind kind, int32_t entrants, int32_t opponents,
                                                int32_t shardIndex, int32_t shardCount) {
  std::vector<Tpairing> pairings;
  int64_t index = 0;
  auto add = [&](std::vector<int32_t> warriors) {
    // The index counts other shards' pairings too: of four entrants, shard 1/3 keeps indexes 1 and
    // 4, which are (0,2) and (1,3).
    if (index % shardCount == shardIndex) pairings.push_back({index, std::move(warriors)});
    ++index;
  };
  switch (kind) {
    case TtournamentKind::RoundRobin:
      for (int32_t i = 0; i + 1 < entrants; ++i)
        for (int32_t j = i + 1; j < entrants; ++j) add({i, j});
      break;
    case TtournamentKind::Benchmark:
      for (int32_t e = 0; e < entrants; ++e)
        for (int32_t o = 0; o < opponents; ++o) add({e, entrants + o});
      break;
    case TtournamentKind::Multi: {
      std::vector<int32_t> all;
      for (int32_t w = 0; w < entrants; ++w) all.push_back(w);
      add(std::move(all));
      break;
    }
  }
  return pairings;
}

int64_t TtournamentPlan::PairingIndexOf(TtournamentKind kind, int64_t entrants, int64_t opponents,
                                        const std::vector<int32_t>& warriors) {
  switch (kind) {
    case TtournamentKind::RoundRobin: {
      if (warriors.size() != 2) return -1;
      const int64_t i = warriors[0], j = warriors[1];
      // A pair in reverse order is refused, not swapped. For four entrants, (1,3) gives 1 * 3 - 0
      // + 1 = 4.
      if (i < 0 || i >= j || j >= entrants) return -1;
      // Rows 0 .. i-1 hold (entrants-1) + ... + (entrants-i) pairings.
      return i * (entrants - 1) - i * (i - 1) / 2 + (j - i - 1);
    }
    case TtournamentKind::Benchmark: {
      if (warriors.size() != 2) return -1;
      const int64_t e = warriors[0], o = int64_t{warriors[1]} - entrants;
      if (e < 0 || e >= entrants || o < 0 || o >= opponents) return -1;
      return e * opponents + o;
    }
    case TtournamentKind::Multi:
      if (static_cast<int64_t>(warriors.size()) != entrants) return -1;
      for (size_t w = 0; w < warriors.size(); ++w)
        if (warriors[w] != static_cast<int32_t>(w)) return -1;
      return 0;
  }
  return -1;
}

TpairingCursor::TpairingCursor(TtournamentKind kind, int32_t entrants, int32_t opponents, int32_t shardIndex,
                               int32_t shardCount)
    : Kind(kind), Entrants(entrants), Opponents(opponents), ShardCount(shardCount), Index(shardIndex),
      Total(TtournamentPlan::PairingCount(kind, entrants, opponents)),
      ShardPairings(shardIndex < Total ? (Total - shardIndex + shardCount - 1) / shardCount : 0) {
  // The warriors of pairing `shardIndex`: walk the rows of the plan.
  int64_t skip = shardIndex;
  // With four entrants and shardIndex 4, row 0 takes 3 off skip and the 1 left lies within row 1:
  // First is 1, Second 1 + 1 + 1 = 3.
  if (kind == TtournamentKind::RoundRobin) {
    First = 0;
    while (First + 1 < entrants && skip >= entrants - 1 - First) skip -= entrants - 1 - First++;
    Second = static_cast<int32_t>(First + 1 + skip);
  } else if (kind == TtournamentKind::Benchmark && opponents > 0) {
    // A benchmark without opponents must not get here, where it would divide by zero; its Total is
    // 0, so Next ends at once.
    First = static_cast<int32_t>(skip / opponents);
    Second = static_cast<int32_t>(skip % opponents);
  }
}

bool TpairingCursor::Next(Tpairing& pairing) {
  if (Index >= Total) return false;
  pairing.Index = Index;
  pairing.Warriors.clear();
  if (Kind == TtournamentKind::Multi) {
    for (int32_t w = 0; w < Entrants; ++w) pairing.Warriors.push_back(w);
  } else {
    pairing.Warriors.push_back(First);
    pairing.Warriors.push_back(Kind == TtournamentKind::Benchmark ? Entrants + Second : Second);
  }
  // On by ShardCount pairings, row by row.
  Index += ShardCount;
  // After the shard's last pairing this may run past the last row; those values are not read, as
  // Next tests Index first.
  for (int32_t step = 0; step < ShardCount && Kind != TtournamentKind::Multi; ++step) {
    if (Kind == TtournamentKind::RoundRobin) {
      if (++Second >= Entrants) Second = ++First + 1;
    } else if (++Second >= Opponents) {
      Second = 0;
      ++First;
    }
  }
  return true;
}

uint64_t TtournamentPlan::PairingSeed(uint64_t seed, int64_t index) {
  // Adding 1 keeps seed 0 with pairing 0 from handing Mix a zero, which it would return unchanged.
  // The unsigned sum wraps modulo 2^64.
  return Mix(seed + 0x9e3779b97f4a7c15ULL * (static_cast<uint64_t>(index) + 1));
}

bool TtournamentPlan::ParseShard(const std::string& text, int32_t& index, int32_t& count, std::string& error) {
  const size_t slash = text.find('/');
  if (slash == std::string::npos || !ParseDecimal(text.substr(0, slash), index) ||
      !ParseDecimal(text.substr(slash + 1), count)) {
    error = "--shard: '" + text + "' is not I/N (for example 0/3)";
    return false;
  }
  // Both outputs are already set when this range check fails, so they are to be used only after
  // true.
  if (count < 1 || index < 0 || index >= count) {
    error = "--shard: '" + text + "' needs N >= 1 and 0 <= I < N";
    return false;
  }
  return true;
}
