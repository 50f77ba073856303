/*
 * Each finished pairing is summed at once, then batched if a spool exists. Flush turns the batch
 * into text and writes it in ordinal order, holding back in Early what came too soon. Finish must
 * come last, before the spools are read, since it writes past any gaps.
 */
#include "tournament/unit_TpairingOutputs_version_001.h"

#include <string>

#include "tournament/unit_TtournamentReport_version_001.h"

TpairingOutputs::TpairingOutputs(TtournamentResult& result, int32_t shardIndex, int32_t shardCount, bool csv,
                                 bool json)
    : Result(result), ShardIndex(shardIndex), ShardCount(shardCount < 1 ? 1 : shardCount),
      Csv(csv ? std::make_unique<TspoolFile>() : nullptr), Json(json ? std::make_unique<TspoolFile>() : nullptr) {
  // Sums exist (all zero) even when nothing is played.
  Result.Summed = true;
  Result.Sums.assign(Result.Warriors.size(), {});
  for (size_t w = 0; w < Result.Sums.size(); ++w) Result.Sums[w].Warrior = static_cast<int32_t>(w);
  Result.SummedPairings = 0;
}

void TpairingOutputs::Add(TpairingResult& pairing) {
  // The sums come first because the push below moves the pairing's content away from the caller.
  AddToSums(Result, pairing);
  if (!Csv && !Json) return;
  Batch.push_back(std::move(pairing));
  if (Batch.size() >= kBatch) Flush();
}

void TpairingOutputs::Flush() {
  for (const TpairingResult& pairing : Batch) {
    Ttext text;
    if (Csv) text.Csv = TtournamentReport::PairingsCsvRow(Result, pairing);
    if (Json) text.Json = TtournamentReport::JsonPairingEntry(pairing, Result.Statistics);
    // Consecutive pairings of a shard lie ShardCount apart: in shard 1 of 3, indexes 1, 4 and 7
    // become ordinals 0, 1 and 2.
    const int64_t ordinal = (pairing.Index - ShardIndex) / ShardCount;
    if (ordinal != Next) {
      Early.emplace(ordinal, std::move(text));
      continue;
    }
    Spool(text);
    ++Next;
    // The text just spooled may have closed a gap, so its direct successors follow until the next
    // one missing.
    for (auto first = Early.begin(); first != Early.end() && first->first == Next; first = Early.erase(first)) {
      Spool(first->second);
      ++Next;
    }
  }
  Batch.clear();
}

void TpairingOutputs::Finish() {
  Flush();
  for (const auto& [ordinal, text] : Early) Spool(text);
  Early.clear();
}

void TpairingOutputs::Spool(const Ttext& text) {
  if (Csv) Csv->Append(text.Csv);
  if (Json) {
    // The separator goes before an entry, so no comma trails whichever entry is last.
    Json->Append(Spooled == 0 ? "\n" : ",\n");
    Json->Append(text.Json);
  }
  ++Spooled;
}

void TpairingOutputs::CsvRows(const std::function<void(std::string_view)>& put) { Csv->Read(put); }

void TpairingOutputs::JsonPairings(const std::function<void(std::string_view)>& put) {
  Json->Read(put);
  if (Spooled > 0) put("\n ");
}
