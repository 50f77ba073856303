/*
 * These are the steps for playing one battle in blocks of rounds: test that the rounds are
 * independent, draw the placements for the whole battle, cut the rounds into blocks, load a block
 * into a battle and add up the results. Placements form one flat array, round after round with
 * warriorCount entries each, which DrawPlacements writes and Fill slices by the same rule.
 */
#include "tournament/unit_TroundSpread_version_001.h"

#include <algorithm>
#include <cassert>

#include "battle/unit_TRandomWarriorPositionGenerator_version_002.h"

namespace {

bool TouchesPSpace(const Tinstruction& cell) {
  return cell.Opcode() == TOpcode::LDP || cell.Opcode() == TOpcode::STP;
}

// a + b with the wrap of the simulator's 32-bit counters.
int32_t AddWrapping(int32_t a, int32_t b) {
  // Signed overflow is undefined in C++, while unsigned addition wraps: 2147483647 + 1 becomes
  // -2147483648.
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

}  // namespace

bool TroundSpread::Independent(const std::vector<const TinstructionArray*>& code) {
  // The default cell is tested as well as the warriors' own, and if it touched p-space no battle
  // would pass.
  if (TouchesPSpace(kDefaultInstruction)) return false;
  for (const TinstructionArray* cells : code)
    if (std::any_of(cells->begin(), cells->end(), TouchesPSpace)) return false;
  return true;
}

std::vector<int32_t> TroundSpread::DrawPlacements(const TsimulatorSettings& settings, int32_t warriorCount,
                                                  int32_t rounds, uint64_t seed) {
  assert(rounds >= 0 && warriorCount >= 0);
  TRandomWarriorPositionGenerator generator;
  generator.SetCoreSize(settings.CoreSize);
  generator.SetBlockSize(settings.MaxWarriorSize);
  // Seeded once, outside the loop: seeding again for each round would repeat the first round's
  // draws instead of carrying on from them.
  generator.SeedDraws(seed);
  std::vector<int32_t> placements;
  placements.reserve(static_cast<size_t>(rounds) * static_cast<size_t>(warriorCount));
  for (int32_t round = 0; round < rounds; ++round) {
    generator.Reset();
    for (int32_t a = 0; a < warriorCount; ++a) {
      int32_t position = -1;
      // A failed draw still adds an entry, -1, because Fill finds a round by multiplying and needs
      // warriorCount entries in each.
      placements.push_back(generator.NextPosition(position) ? position : -1);
    }
  }
  return placements;
}

std::vector<TroundBlock> TroundSpread::Split(int32_t rounds, int32_t parts) {
  assert(parts >= 1);
  std::vector<TroundBlock> blocks;
  if (rounds <= 0) return blocks;
  // No more blocks than rounds, so that base is at least 1 and no block is empty.
  const int32_t count = std::min(parts, rounds);
  const int32_t base = rounds / count;
  const int32_t longer = rounds % count;  // the first `longer` blocks get one round more
  int32_t first = 0;
  for (int32_t b = 0; b < count; ++b) {
    // With 10 rounds in 4 parts, base is 2 and longer is 2, giving blocks of 3, 3, 2 and 2 rounds
    // that start at 0, 3, 6 and 8.
    const int32_t length = base + (b < longer ? 1 : 0);
    blocks.push_back({first, length});
    first += length;
  }
  return blocks;
}

std::vector<TroundBlock> TroundSpread::Shrinking(int32_t rounds, int64_t after, int32_t simulators) {
  assert(simulators >= 1 && after >= 0);
  std::vector<TroundBlock> blocks;
  TroundClaims claims(rounds, after, simulators);
  for (TroundClaims::TBlock block; claims.Claim(block);) blocks.push_back({block.First, block.Rounds});
  return blocks;
}

void TroundSpread::Fill(TSimulatorBattle& battle, const std::vector<int32_t>& placements, int32_t warriorCount,
                        TroundBlock block) {
  // With 2 warriors, the block of 2 rounds from round 3 takes entries 6 to 9. The products are
  // made in size_t so that they do not overflow 32 bits.
  const size_t begin = static_cast<size_t>(block.FirstRound) * static_cast<size_t>(warriorCount);
  const size_t end = begin + static_cast<size_t>(block.Rounds) * static_cast<size_t>(warriorCount);
  assert(end <= placements.size());
  battle.Placements.assign(placements.begin() + static_cast<std::ptrdiff_t>(begin),
                           placements.begin() + static_cast<std::ptrdiff_t>(end));
  battle.RoundCount = block.Rounds;
}

void TroundSpread::Add(TpairingResult& total, const TpairingResult& part) {
  if (total.Sides.empty()) {
    // The assignment below replaces the whole total, so its index and what it has already counted
    // are set aside first.
    const int64_t index = total.Index;
    const int32_t rounds = total.Rounds;
    const int64_t instructions = total.Instructions;
    total = part;
    total.Index = index;
    total.Rounds = AddWrapping(rounds, part.Rounds);
    total.Instructions = instructions + part.Instructions;
    return;
  }
  assert(total.Sides.size() == part.Sides.size());
  total.Rounds = AddWrapping(total.Rounds, part.Rounds);
  total.Instructions += part.Instructions;
  // The second bound keeps the loop inside part.Sides in builds where the assert is compiled out.
  for (size_t s = 0; s < total.Sides.size() && s < part.Sides.size(); ++s) {
    TpairingSide& sum = total.Sides[s];
    const TpairingSide& add = part.Sides[s];
    sum.Points = AddWrapping(sum.Points, add.Points);
    sum.Wins = AddWrapping(sum.Wins, add.Wins);
    sum.Losses = AddWrapping(sum.Losses, add.Losses);
    sum.Ties = AddWrapping(sum.Ties, add.Ties);
    for (size_t k = 0; k < sum.Counters.size(); ++k) sum.Counters[k] = AddWrapping(sum.Counters[k], add.Counters[k]);
    sum.DetailedScore = AddWrapping(sum.DetailedScore, add.DetailedScore);
  }
}
