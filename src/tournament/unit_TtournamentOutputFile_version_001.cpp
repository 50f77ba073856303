/*
 * Hands both forms of write to TfileStore and keeps no state here.
 */
#include "tournament/unit_TtournamentOutputFile_version_001.h"

#include "system/unit_TfileStore_version_001.h"

void TtournamentOutputFile::Write(const std::string& path, const std::string& content) {
  TfileStore::WriteAtomically(path, content);
}

void TtournamentOutputFile::Write(const std::string& path, const TfileStore::Tproducer& produce) {
  TfileStore::WriteAtomically(path, produce);
}

// Adds no lock or allocation, which a signal handler could not tolerate.
const char* TtournamentOutputFile::PendingTemporary() { return TfileStore::PendingTemporary(); }
