/*
 * Passes whole-file writes and the name of the pending temporary straight through to TfileStore,
 * keeping no state.
 */
#include "tournament/unit_TtournamentOutputFile_version_001.h"

#include "system/unit_TfileStore_version_001.h"

void TtournamentOutputFile::Write(const std::string& path, const std::string& content) {
  TfileStore::WriteAtomically(path, content);
}

const char* TtournamentOutputFile::PendingTemporary() { return TfileStore::PendingTemporary(); }
