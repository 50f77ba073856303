# Test sources of tests/core, relative to this folder.
list(APPEND VELDERAN_DIR_SOURCES
  unit_NumberText_version_001_test.cpp
  unit_TBitSet_version_001_test.cpp
  unit_Tinstruction_version_001_test.cpp
  unit_TroundClaims_version_001_test.cpp
  unit_TSimulatorProcessQueue_version_001_test.cpp
  unit_TSimulatorWarrior_version_001_test.cpp
  unit_TsimulatorBattle_version_001_test.cpp
  unit_TsimulatorWarriorStatistics_version_001_test.cpp
  unit_Utf8Text_version_001_test.cpp
)
