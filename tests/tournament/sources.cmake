# Test sources of tests/tournament, relative to this folder.
list(APPEND VELDERAN_DIR_SOURCES
  unit_Base64_version_001_test.cpp
  unit_Fnv1a_version_001_test.cpp
  unit_TpairingOutputs_version_001_test.cpp
  unit_TreplayCommandLine_version_001_test.cpp
  unit_TroundSpread_version_001_test.cpp
  unit_TtournamentReplay_version_001_test.cpp
  unit_TtournamentCommandLine_version_001_test.cpp
  unit_TtournamentCoreMaps_version_001_test.cpp
  unit_TtournamentPartParser_version_001_test.cpp
  unit_TtournamentPartReader_version_001_test.cpp
  unit_TtournamentPlan_version_001_test.cpp
  unit_TtournamentReport_version_001_test.cpp
  unit_TtournamentRunner_version_001_test.cpp
  unit_TtournamentWarriorLoader_version_001_test.cpp
  golden_seeded_tournament_test.cpp
  merge_memory_test.cpp
  velderan_tournament_tool_test.cpp
)
