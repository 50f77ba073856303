#include "mars/unit_TmarsBattle_version_001.h"

#include <algorithm>
#include <atomic>
#include <barrier>
#include <climits>
#include <exception>
#include <cassert>
#include <map>
#include <optional>
#include <thread>

#include "core/unit_TroundClaims_version_001.h"
#include "engine/forced_inline.h"
#include "engine/unit_TsimulatorExecutionTypes_version_001.h"
#include "engine/unit_TleanCell_version_001.h"
#include "engine/unit_TleanEngine_version_001.h"
#include "engine/unit_TsimulatorExecutor_version_001.h"
#include "mars/unit_TmarsLean_version_001.h"

namespace {

using executor::TAddress;
using executor::TRing;
using executor::TStep;

// The shape of every turn: the actor holds a process, queues are rings,
// assembled code holds no damaged modes byte, no statistics, and the
// field's immediate B operand.
// The turns of one round between two looks at whether it can end early.
constexpr int32_t kLookEvery = 4096;

constexpr executor::TLoopShape TurnShape(int warriors, int actor) {
  return executor::TLoopShape{.Warriors = warriors,
                              .Actor = actor,
                              .Alive = true,
                              .Ring = true,
                              .SoundModes = true,
                              .Statistics = false,
                              .ImmediateBAfterA = true};
}

// A duel's turn of `actor`, whose next address the loop has read.
constexpr executor::TLoopShape PeekedShape(int actor) {
  executor::TLoopShape shape = TurnShape(2, actor);
  shape.Peeked = true;
  return shape;
}

// One simulator: a core, one ring and one lane per warrior, and the battle's
// p-space. Owned and used by one thread.
class TmarsSimulator {
 public:
  TmarsSimulator(const TmarsBattleSettings& settings, const std::vector<TmarsFighter>& fighters)
      : Settings(settings),
        Fighters(fighters),
        Count(static_cast<int32_t>(fighters.size())),
        Core(static_cast<size_t>(settings.CoreSize), kDefaultInstruction),
        Slots(static_cast<size_t>(Count) * executor::kRingSlots, 0),
        Rings(static_cast<size_t>(Count)),
        Lanes(static_cast<size_t>(Count)),
        Own(static_cast<size_t>(Count), static_cast<int16_t>(settings.CoreSize - 1)),
        Shared(static_cast<size_t>(Count), false),
        Alive(static_cast<size_t>(Count), false),
        Order(static_cast<size_t>(Count), 0) {
    // P-space: one array per warrior, or per PIN that warriors share.
    std::map<int64_t, int32_t> groupOfPin;
    std::vector<int32_t> group(static_cast<size_t>(Count));
    for (int32_t w = 0; w < Count; ++w) {
      const auto& pin = fighters[static_cast<size_t>(w)].Pin;
      if (pin && groupOfPin.count(*pin) > 0) {
        group[static_cast<size_t>(w)] = groupOfPin[*pin];
        continue;
      }
      group[static_cast<size_t>(w)] = static_cast<int32_t>(PSpaces.size());
      if (pin) groupOfPin[*pin] = static_cast<int32_t>(PSpaces.size());
      PSpaces.emplace_back(static_cast<size_t>(settings.PSpaceSize), 0);
    }
    std::vector<int32_t> members(PSpaces.size(), 0);
    for (int32_t w = 0; w < Count; ++w) ++members[static_cast<size_t>(group[static_cast<size_t>(w)])];
    for (int32_t w = 0; w < Count; ++w) {
      const size_t g = static_cast<size_t>(group[static_cast<size_t>(w)]);
      Shared[static_cast<size_t>(w)] = members[g] > 1;
      AnyShared = AnyShared || Shared[static_cast<size_t>(w)];
      executor::TLane& lane = Lanes[static_cast<size_t>(w)];
      lane = executor::TLane{};
      lane.PSpace = PSpaces[g].data();
      lane.Capacity = settings.Processes;
      if (!Shared[static_cast<size_t>(w)]) lane.PSpace[0] = Own[static_cast<size_t>(w)];
    }
    bool anyLdp = false;
    bool anyStp = false;
    for (const TmarsFighter& fighter : fighters) {
      for (const Tinstruction& cell : fighter.Cells) {
        anyLdp = anyLdp || cell.Opcode() == TOpcode::LDP;
        anyStp = anyStp || cell.Opcode() == TOpcode::STP;
      }
    }
    Looks = !(anyLdp && anyStp);
    // A duel without shared p-space whose code holds no form that reads
    // the design's and the field's way differently plays in the lean
    // engine's duel loop, with the first mover as its warrior 0 (see
    // LeanDuelFits and PlayLeanDuel). Any other battle of two or more
    // warriors without shared p-space plays in its loop for any number of
    // warriors under the field's rules (see PlayLeanField).
    const bool leanServes = settings.Lean && Count >= 2 && !AnyShared &&
                            lean::TLeanEngine::Serves(settings.CoreSize, settings.Processes);
    UseLean = leanServes && Count == 2 && LeanDuelFits(fighters, anyLdp);
    UseField = leanServes && !UseLean;
    if (UseLean && !Looks) SavedPSpaces.resize(2 * static_cast<size_t>(settings.PSpaceSize));
    if (UseLean || UseField) {
      Lean.Prepare(settings.CoreSize, settings.Processes, settings.Cycles, settings.PSpaceSize, Count);
      // The proofs skip turns that could store to p-space: where it is
      // also read (not Looks), the field's loop makes none.
      Lean.StpPossible = UseLean ? anyStp : !Looks;
      LeanCode.resize(static_cast<size_t>(Count));
      LeanPSpaces.resize(static_cast<size_t>(Count));
      for (int32_t w = 0; w < Count; ++w) {
        for (const Tinstruction& cell : fighters[static_cast<size_t>(w)].Cells)
          LeanCode[static_cast<size_t>(w)].push_back(lean::LeanCell(cell));
      }
    }
    Context.Core = Core.data();
    Context.CoreSize = settings.CoreSize;
    Context.PSpaceSize = settings.PSpaceSize;
    Context.WarriorCount = Count;
    Context.Lanes = Lanes.data();
  }
  TmarsSimulator(const TmarsSimulator&) = delete;
  TmarsSimulator& operator=(const TmarsSimulator&) = delete;

  // Plays one round and adds its outcome to `tally`.
  void PlayRound(const int32_t* positions, int32_t first, TmarsTally& tally) {
    if (UseLean) {
      PlayLeanDuel(positions, first);
    } else if (UseField) {
      PlayLeanField(positions, first);
    } else {
      PlayInCore(positions, first);
    }
    int32_t survivors = 0;
    for (int32_t w = 0; w < Count; ++w) survivors += Alive[static_cast<size_t>(w)];
    const size_t stride = static_cast<size_t>(Count + 1);
    for (int32_t w = 0; w < Count; ++w) {
      const size_t i = static_cast<size_t>(w);
      const int32_t result = Alive[i] ? survivors : 0;
      if (Alive[i]) tally.Scores[i] += Settings.Points[static_cast<size_t>(survivors)];
      ++tally.Outcomes[i * stride + static_cast<size_t>(result)];
      Own[i] = static_cast<int16_t>(result);
      if (!Shared[i]) Lanes[i].PSpace[0] = Own[i];
    }
  }

 private:
  // The instructions where the field's rule for an immediate B operand
  // (ImmediateBAfterA) and the design's can differ: an A mode that changes
  // its pointer cell, which may be the executing cell, with an immediate B,
  // in an instruction that reads the B operand's numbers (the two rules
  // give the same B address, the executing cell: DAT, MOV, JMP, SPL, NOP
  // and LDP read no more of it; STP reads them for the p-space cell it
  // writes, which matters only where an LDP reads p-space). Execution never
  // makes a form (opcode, modifier, modes) that the warriors' code and the
  // default cell do not hold, it only copies cells; without such a form in
  // the code, the design's executor, and so the lean engine, plays the
  // field's rules.
  static bool LeanDuelFits(const std::vector<TmarsFighter>& fighters, bool anyLdp) {
    using enum TAddressingMode;
    using enum TOpcode;
    for (const TmarsFighter& fighter : fighters) {
      for (const Tinstruction& cell : fighter.Cells) {
        const TAddressingMode a = cell.AddressingA();
        const bool changesPointer = a == Smaller || a == Greater || a == Open || a == Close;
        const TOpcode op = cell.Opcode();
        const bool readsB = op != DAT && op != MOV && op != JMP && op != SPL && op != NOP && op != LDP &&
                            (op != STP || anyLdp);
        if (changesPointer && cell.AddressingB() == Number && readsB) return false;
      }
    }
    return true;
  }

  // The lean engine's core cleared and the warriors loaded at their
  // positions, its warrior k being warrior (first + k) mod Count, with its
  // p-space in LeanPSpaces[k].
  void LoadLean(const int32_t* positions, int32_t first) {
    const int32_t coreSize = Settings.CoreSize;
    Lean.ClearCore();
    for (int32_t k = 0; k < Count; ++k) {
      const size_t w = static_cast<size_t>((first + k) % Count);
      const int32_t at = ((positions[w] % coreSize) + coreSize) % coreSize;
      Lean.Load(LeanCode[w].data(), LeanCode[w].size(), at);
      Lean.AddProcess(k, (at + Fighters[w].Start) % coreSize);
      LeanPSpaces[static_cast<size_t>(k)] = Lanes[w].PSpace;
    }
  }

  // A duel in the lean engine: its warrior k is warrior (first + k) mod 2,
  // so that the first mover moves first; a duel's rules are the lean
  // engine's cycles (both move once a cycle, Cycles cycles, the round over
  // at the first death) but for the last turn below.
  void PlayLeanDuel(const int32_t* positions, int32_t first) {
    LoadLean(positions, first);
    int16_t* const* const pspaces = LeanPSpaces.data();
    // Where p-space is read and written, the p-spaces as the round found
    // them, for the replay below.
    const size_t pspaceSize = static_cast<size_t>(Settings.PSpaceSize);
    if (!Looks) {
      std::copy(pspaces[0], pspaces[0] + pspaceSize, SavedPSpaces.begin());
      std::copy(pspaces[1], pspaces[1] + pspaceSize, SavedPSpaces.begin() + static_cast<std::ptrdiff_t>(pspaceSize));
    }
    Lean.Play(pspaces);
    // The lean engine plays whole cycles: when its warrior 0 dies, warrior
    // 1 still takes the cycle's turn, where the round here is already over.
    // Warrior 1 was alive before that turn, which could only lose its last
    // process, or store to p-space: where p-space is read again, a round
    // whose last turn ran an STP (its process's address is the slot before
    // warrior 1's head; execution changes no opcode but by MOV.I, so a cell
    // that holds no STP after the turn held none before it) is played again
    // from the p-spaces it found, in the loop under the field's rules.
    const bool alive0 = Lean.ProcessCount(0) > 0;
    if (!alive0 && !Looks && Lean.CellAt(Lean.Processes(1)[-1]).Opcode() == TOpcode::STP) [[unlikely]] {
      std::copy(SavedPSpaces.begin(), SavedPSpaces.begin() + static_cast<std::ptrdiff_t>(pspaceSize), pspaces[0]);
      std::copy(SavedPSpaces.begin() + static_cast<std::ptrdiff_t>(pspaceSize), SavedPSpaces.end(), pspaces[1]);
      PlayLeanField(positions, first);
      return;
    }
    const bool alive1 = Lean.ProcessCount(1) > 0 || !alive0;
    Alive[static_cast<size_t>(first)] = alive0;
    Alive[static_cast<size_t>(1 - first)] = alive1;
  }

  // A round in the lean engine's loop for any number of warriors under the
  // field's rules (its turn budget, its immediate B operand): its warrior k
  // is warrior (first + k) mod N, so that turns go round from the first
  // mover in command-line order.
  void PlayLeanField(const int32_t* positions, int32_t first) {
    LoadLean(positions, first);
    PlayMarsLean(Lean, LeanPSpaces.data());
    for (int32_t k = 0; k < Count; ++k)
      Alive[static_cast<size_t>((first + k) % Count)] = Lean.ProcessCount(k) > 0;
  }

  // A round on this simulator's core with the design's executor.
  void PlayInCore(const int32_t* positions, int32_t first) {
    const int32_t coreSize = Settings.CoreSize;
    std::fill(Core.begin(), Core.end(), kDefaultInstruction);
    for (int32_t w = 0; w < Count; ++w) {
      const TmarsFighter& fighter = Fighters[static_cast<size_t>(w)];
      const int32_t at = ((positions[w] % coreSize) + coreSize) % coreSize;
      for (size_t i = 0; i < fighter.Cells.size(); ++i)
        Core[(static_cast<size_t>(at) + i) % static_cast<size_t>(coreSize)] = fighter.Cells[i];
      TRing& ring = Rings[static_cast<size_t>(w)];
      ring.Items = Slots.data() + static_cast<size_t>(w) * executor::kRingSlots;
      ring.Items[0] = static_cast<int16_t>((at + fighter.Start) % coreSize);
      ring.ReadIndex = 0;
      ring.WriteIndex = 1;
      ring.ProcessCount = 1;
      ring.Capacity = Settings.Processes;
    }
    if (Count == 2 && !AnyShared) {
      if (first == 0) {
        Looks ? PlayDuel<0, true>() : PlayDuel<0, false>();
      } else {
        Looks ? PlayDuel<1, true>() : PlayDuel<1, false>();
      }
    } else if (AnyShared) {
      PlayTurns<true>(first);
    } else {
      PlayTurns<false>(first);
    }
  }

  // A duel without shared p-space: turns alternate strictly, so a round is
  // `Cycles` pairs of turns, first mover first, and ends at the first death.
  // The two actors are fixed at compile time and the queues kept in locals;
  // each turn reads the other warrior's next address before its own step
  // (a turn changes only its own queue), so that the next turn does not
  // wait on the chain queue, slot, core.
  //
  // With kLooks, the round ends early once both warriors hold more
  // processes than there are cycles left: a turn kills at most one process
  // of its own warrior, so both survive whatever is played. Looks come at
  // the cycles left where that can first hold (fewer than the process
  // limit), then at most kLookEvery cycles apart.
  template <int kFirst, bool kLooks>
  void PlayDuel() {
    constexpr int kSecond = 1 - kFirst;
    constexpr executor::TLoopShape kFirstShape = PeekedShape(kFirst);
    constexpr executor::TLoopShape kSecondShape = PeekedShape(kSecond);
    TRing qa = Rings[kFirst];
    TRing qb = Rings[kSecond];
    // The context and lanes in locals: the core's byte stores could alias
    // members, which the compiler would then read again after each.
    executor::TLane lanes[2] = {Lanes[0], Lanes[1]};
    executor::TExecutionContext c = Context;
    c.Lanes = lanes;
    bool aliveA = true;
    bool aliveB = true;
    const int32_t cycles = Settings.Cycles;
    int32_t look = kLooks ? std::clamp(Settings.Processes - 1, 0, cycles - 1) : 0;
    int32_t ahead = cycles - look;
    TAddress pcA = executor::PeekProcess(qa);
    for (;;) {
      const TAddress pcB = executor::PeekProcess(qb);
      if (executor::ExecuteStep<kFirstShape>(c, kFirst, qa, pcA) != TStep::Executed && qa.ProcessCount <= 0)
          [[unlikely]] {
        aliveA = false;
        break;
      }
      pcA = executor::PeekProcess(qa);
      if (executor::ExecuteStep<kSecondShape>(c, kSecond, qb, pcB) != TStep::Executed && qb.ProcessCount <= 0)
          [[unlikely]] {
        aliveB = false;
        break;
      }
      if (--ahead == 0) [[unlikely]] {
        if (look == 0) break;
        const int32_t fewest = std::min(qa.ProcessCount, qb.ProcessCount);
        if (fewest > look) break;
        const int32_t next = std::max({fewest - 1, look - kLookEvery, 0});
        ahead = look - next;
        look = next;
      }
    }
    Alive[kFirst] = aliveA;
    Alive[kSecond] = aliveB;
  }

  // Any number of warriors: turns round the live ones in order. With shared
  // p-space, a warrior's own cell 0 is put in place for its turn. As in the
  // duel, each turn reads the next warrior's next address before its own
  // step (a turn changes only its own queue).
  template <bool kShared>
  void PlayTurns(int32_t first) {
    constexpr executor::TLoopShape kShape = [] {
      executor::TLoopShape shape = TurnShape(0, -1);
      shape.Peeked = true;
      return shape;
    }();
    int32_t live = Count;
    for (int32_t w = 0; w < Count; ++w) Order[static_cast<size_t>(w)] = w;
    // The context and the arrays' addresses in locals, as in the duel: the
    // core's byte stores could alias the members.
    const executor::TExecutionContext c = Context;
    TRing* const rings = Rings.data();
    int32_t* const order = Order.data();
    int32_t at = first;
    int64_t left = static_cast<int64_t>(Settings.Cycles) * Count;
    // With Looks, the round ends early once every live warrior holds more
    // processes than there are turns left (a turn kills at most one process
    // of its own warrior); looked at every kLookEvery turns.
    int64_t nextLook = Looks ? left - kLookEvery : -1;
    TAddress pc = executor::PeekProcess(rings[order[at]]);
    for (;;) {
      const int32_t a = order[at];
      const size_t i = static_cast<size_t>(a);
      TRing& q = rings[i];
      const int32_t nextAt = at + 1 == live ? 0 : at + 1;
      const TAddress nextPc = executor::PeekProcess(rings[order[nextAt]]);
      if constexpr (kShared) {
        if (Shared[i]) Lanes[i].PSpace[0] = Own[i];
      }
      const TStep step = executor::ExecuteStep<kShape>(c, a, q, pc);
      if constexpr (kShared) {
        if (Shared[i]) Own[i] = Lanes[i].PSpace[0];
      }
      if (step != TStep::Executed && q.ProcessCount <= 0) [[unlikely]] {
        left = left - 1 - (left - 1) / live;
        std::copy(order + at + 1, order + Count, order + at);
        order[Count - 1] = a;
        if (--live < 2) break;
        // Then the turn ends as any other.
        if (at == live) at = 0;
        if (--left <= 0) break;
        pc = executor::PeekProcess(rings[order[at]]);
        continue;
      }
      at = nextAt;
      pc = nextPc;
      if (--left <= 0) break;
      if (left <= nextLook) [[unlikely]] {
        int32_t fewest = INT32_MAX;
        for (int32_t k = 0; k < live; ++k)
          fewest = std::min(fewest, rings[order[k]].ProcessCount);
        if (fewest > left) break;
        nextLook = left - kLookEvery;
      }
    }
    for (int32_t w = 0; w < Count; ++w) Alive[static_cast<size_t>(w)] = Rings[static_cast<size_t>(w)].ProcessCount > 0;
  }

  const TmarsBattleSettings& Settings;
  const std::vector<TmarsFighter>& Fighters;
  const int32_t Count;
  std::vector<Tinstruction> Core;
  std::vector<int16_t> Slots;
  std::vector<TRing> Rings;
  std::vector<executor::TLane> Lanes;
  std::vector<std::vector<int16_t>> PSpaces;
  std::vector<int16_t> Own;   // each warrior's own cell 0
  std::vector<bool> Shared;   // its p-space is shared through a PIN
  bool AnyShared = false;
  // Whether rounds may end early by proof: p-space cannot matter, as no
  // warrior holds an STP (the skipped turns could store) or none holds an
  // LDP (nothing stored is read).
  bool Looks = false;
  // Whether the rounds play in the lean engine's duel loop (UseLean) or
  // its loop for any number under the field's rules (UseField), with its
  // code per warrior and the p-spaces of its warriors.
  bool UseLean = false;
  bool UseField = false;
  lean::TLeanEngine Lean;
  std::vector<std::vector<lean::TLeanCell>> LeanCode;
  std::vector<int16_t*> LeanPSpaces;
  // The duel's two p-spaces before the round, where they are read and
  // written (see PlayLeanDuel).
  std::vector<int16_t> SavedPSpaces;
  std::vector<bool> Alive;    // at the end of the round
  std::vector<int32_t> Order;  // the live warriors in turn order, then the dead
  executor::TExecutionContext Context{};
};

}  // namespace

TmarsTally::TmarsTally(int32_t warriors)
    : Scores(static_cast<size_t>(warriors), 0),
      Outcomes(static_cast<size_t>(warriors) * static_cast<size_t>(warriors + 1), 0),
      Warriors(warriors) {}

void TmarsTally::Add(const TmarsTally& other) {
  for (size_t i = 0; i < Scores.size(); ++i) Scores[i] += other.Scores[i];
  for (size_t i = 0; i < Outcomes.size(); ++i) Outcomes[i] += other.Outcomes[i];
}

bool MarsUsesPSpace(const std::vector<TmarsFighter>& fighters) {
  for (const TmarsFighter& fighter : fighters) {
    for (const Tinstruction& cell : fighter.Cells) {
      if (cell.Opcode() == TOpcode::LDP || cell.Opcode() == TOpcode::STP) return true;
    }
  }
  return false;
}

TmarsTally PlayMarsBattle(const TmarsBattleSettings& settings, const std::vector<TmarsFighter>& fighters,
                          TmarsPlacer& placer, int32_t rounds) {
  const int32_t count = static_cast<int32_t>(fighters.size());
  assert(count >= 1 && rounds >= 0);
  // Placements are drawn in blocks of rounds, in order, so that a long
  // battle keeps one block's placements at a time.
  constexpr int32_t kBlockRounds = 1 << 16;
  const auto positionsOf = [count](const TmarsPlan& plan, int32_t r) {
    return plan.Positions.data() + static_cast<size_t>(r) * static_cast<size_t>(count);
  };
  TmarsTally total(count);
  int32_t simulators = std::max(1, std::min(settings.Simulators, rounds));
  if (MarsUsesPSpace(fighters)) simulators = 1;
  if (simulators == 1) {
    // One simulator for the whole battle: p-space lasts from round to round.
    TmarsSimulator simulator(settings, fighters);
    for (int32_t first = 0; first < rounds; first += kBlockRounds) {
      const TmarsPlan plan = DrawMarsRounds(placer, count, first, std::min(kBlockRounds, rounds - first));
      for (int32_t r = 0; r < plan.Rounds(); ++r)
        simulator.PlayRound(positionsOf(plan, r), plan.FirstMover[static_cast<size_t>(r)], total);
    }
    return total;
  }
  // Rounds in any order: the simulators claim blocks of the rounds of the
  // placements drawn (TroundClaims), which shrink towards the end, so that
  // a simulator on a slower core plays fewer and none waits long for the
  // others. Every simulator has a thread of its own and this one waits: a
  // thread that goes on running beside those it starts can leave one of
  // them sharing its core for the whole battle (measured: two simulators
  // on two cores then ran at times no faster than one). The first thread
  // draws the placements while this one starts the others, and each one
  // builds its simulator in its own thread; the threads meet at a barrier
  // once the placements drawn are played, where a battle longer than
  // kBlockRounds draws its next ones. Each keeps its tally in its own
  // thread, where no other thread's writes share its cache lines, and adds
  // it to its entry of `tallies` at the end.
  const int32_t threadCount = simulators;
  std::vector<TmarsTally> tallies(static_cast<size_t>(threadCount), TmarsTally(count));
  std::vector<std::exception_ptr> failures(static_cast<size_t>(threadCount));
  std::exception_ptr drawFailure;
  std::atomic<bool> failed{false};  // a simulator failed: nothing further is drawn
  TmarsPlan plan;
  std::optional<TroundClaims> claims;
  // The placements of the rounds from plan.FirstRound + plan.Rounds() on,
  // none when every round is drawn or a simulator failed.
  const auto drawNext = [&]() noexcept {
    const int32_t first = plan.FirstRound + plan.Rounds();
    try {
      if (first < rounds && !failed.load()) {
        plan = DrawMarsRounds(placer, count, first, std::min(kBlockRounds, rounds - first));
        claims.emplace(plan.Rounds(), 0, threadCount);
        return;
      }
    } catch (...) {
      drawFailure = std::current_exception();
    }
    plan = TmarsPlan{};
    plan.FirstRound = rounds;
    claims.emplace(0, 0, threadCount);
  };
  std::atomic<bool> drawn{false};  // the first placements
  std::barrier meeting(threadCount, drawNext);
  const auto play = [&](int32_t t) {
    if (t == 0) {
      drawNext();
      drawn.store(true, std::memory_order_release);
      drawn.notify_all();
    }
    std::optional<TmarsSimulator> simulator;
    std::optional<TmarsTally> tally;
    try {
      simulator.emplace(settings, fighters);
      tally.emplace(count);
    } catch (...) {
      failures[static_cast<size_t>(t)] = std::current_exception();
      failed.store(true);
      simulator.reset();
    }
    drawn.wait(false, std::memory_order_acquire);
    for (;;) {
      try {
        for (TroundClaims::TBlock block; simulator && claims->Claim(block);)
          for (int32_t r = block.First; r < block.First + block.Rounds; ++r)
            simulator->PlayRound(positionsOf(plan, r), plan.FirstMover[static_cast<size_t>(r)], *tally);
      } catch (...) {
        failures[static_cast<size_t>(t)] = std::current_exception();
        failed.store(true);
        claims->Cancel();  // the others run out of rounds the sooner
      }
      // All meet, and the last to come draws the next placements: none
      // after the last ones, and no thread frees its simulator or ends
      // while another still plays (see system/unit_TprocessHeap).
      meeting.arrive_and_wait();
      if (plan.Rounds() == 0) break;
    }
    if (tally) tallies[static_cast<size_t>(t)].Add(*tally);
  };
  {
    std::vector<std::jthread> threads;
    try {
      for (int32_t t = 0; t < threadCount; ++t) threads.emplace_back(play, t);
    } catch (...) {
      if (threads.empty()) throw;
      // The threads started play every round; they meet without those
      // that did not start.
      failures[threads.size()] = std::current_exception();
      for (auto t = static_cast<int32_t>(threads.size()); t < threadCount; ++t) meeting.arrive_and_drop();
    }
  }  // joined here
  failures.push_back(drawFailure);
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);
  for (const TmarsTally& tally : tallies) total.Add(tally);
  return total;
}
