# Sources of src/tournament, relative to this folder.
list(APPEND VELDERAN_DIR_SOURCES
  unit_Base64_version_001.cpp
  unit_TpairingOutputs_version_001.cpp
  unit_TtournamentCoreMaps_version_001.cpp
  unit_TtournamentPartParser_version_001.cpp
  unit_TtournamentPartReader_version_001.cpp
  unit_TtournamentPlan_version_001.cpp
  unit_TtournamentReplay_version_001.cpp
  unit_TtournamentReport_version_001.cpp
  unit_TtournamentResult_version_001.cpp
  unit_TroundSpread_version_001.cpp
  unit_TtournamentRunner_version_001.cpp
  unit_TtournamentSchema_version_001.cpp
  unit_TtournamentWarriorLoader_version_001.cpp
)
