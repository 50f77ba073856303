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
  const int64_t ordinal = (pairing.Index - ShardIndex) / ShardCount;
  if (ordinal != Next) {
    Early.emplace(pairing.Index, std::move(pairing));
    return;
  }
  HandOn(pairing);
  ++Next;
  for (auto first = Early.begin(); first != Early.end() && (first->first - ShardIndex) / ShardCount == Next;
       first = Early.erase(first)) {
    HandOn(first->second);
    ++Next;
  }
}

void TpairingOutputs::Finish() {
  for (const auto& [index, pairing] : Early) HandOn(pairing);
  Early.clear();
}

void TpairingOutputs::HandOn(const TpairingResult& pairing) {
  AddToSums(Result, pairing);
  if (Csv) Csv->Append(TtournamentReport::PairingsCsvRow(Result, pairing));
  if (Json) Json->Append((HandedOn == 0 ? "\n" : ",\n") + TtournamentReport::JsonPairingEntry(pairing, Result.Statistics));
  ++HandedOn;
}

void TpairingOutputs::CsvRows(const std::function<void(std::string_view)>& put) { Csv->Read(put); }

void TpairingOutputs::JsonPairings(const std::function<void(std::string_view)>& put) {
  Json->Read(put);
  if (HandedOn > 0) put("\n ");
}
