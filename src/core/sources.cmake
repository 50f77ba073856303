# Sources of src/core, relative to this folder.
list(APPEND VELDERAN_DIR_SOURCES
  unit_Tinstruction_version_001.cpp
  unit_TroundClaims_version_001.cpp
  unit_TsimulatorBattle_version_001.cpp
  unit_TsimulatorWarriorStatistics_version_001.cpp
)
