// Where the pairings of a tournament go as they finish, so that a round
// robin of many warriors holds no memory per pairing: every pairing is
// added to the warriors' sums of its result (AddToSums) as it comes and,
// when an output needs it later, written to a spool file: its CSV row (for
// the pairings file) and its entry of the JSON document. Pairings finish in
// any order; the spools take them in index order, the text of those that
// come early waiting in memory until the ones before them are in. The text
// is made for a batch of pairings at a time, so that the thread that plays
// the tournament does not keep the simulators waiting on every pairing.
//
// Owned and used by the thread that plays the tournament.
#ifndef VELDERAN_TOURNAMENT_UNIT_TPAIRINGOUTPUTS_VERSION_001_H_
#define VELDERAN_TOURNAMENT_UNIT_TPAIRINGOUTPUTS_VERSION_001_H_

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "system/unit_TspoolFile_version_001.h"
#include "tournament/unit_TtournamentResult_version_001.h"

class TpairingOutputs {
 public:
  // For `result` (its Kind, Warriors and Statistics set), which must
  // outlive this object, playing the pairings of shard `shardIndex` of
  // `shardCount` (1 for the whole tournament). `csv` and `json`: keep the
  // pairings' CSV rows and JSON entries. Throws EFileError when a spool
  // cannot be made.
  TpairingOutputs(TtournamentResult& result, int32_t shardIndex, int32_t shardCount, bool csv, bool json);
  TpairingOutputs(const TpairingOutputs&) = delete;
  TpairingOutputs& operator=(const TpairingOutputs&) = delete;

  // A finished pairing of the shard. Throws EFileError when a spool cannot
  // take it.
  void Add(TpairingResult& pairing);
  // Spools the pairings still waiting (after a stop, those before them
  // never come). Call before CsvRows and JsonPairings.
  void Finish();
  // Pairings whose text is made together.
  static constexpr size_t kBatch = 4096;

  // Pairings added so far.
  int64_t Count() const { return Result.SummedPairings; }
  // The CSV rows of PairingsCsv after its header, in index order, piece by
  // piece. REQUIRES: `csv`.
  void CsvRows(const std::function<void(std::string_view)>& put);
  // The part of Json between the frame's Head and Tail (see
  // TtournamentReport::JsonFrame). REQUIRES: `json`.
  void JsonPairings(const std::function<void(std::string_view)>& put);

 private:
  // The spools' text of one pairing.
  struct Ttext {
    std::string Csv, Json;
  };
  void Spool(const Ttext& text);
  // Makes the text of the batch and spools what is in order.
  void Flush();

  TtournamentResult& Result;
  const int32_t ShardIndex, ShardCount;
  std::unique_ptr<TspoolFile> Csv, Json;
  std::vector<TpairingResult> Batch;  // added, text not yet made
  std::map<int64_t, Ttext> Early;  // by ordinal: finished before an earlier one
  int64_t Next = 0;                // ordinal (place within the shard) spooled next
  int64_t Spooled = 0;
};

#endif  // VELDERAN_TOURNAMENT_UNIT_TPAIRINGOUTPUTS_VERSION_001_H_
