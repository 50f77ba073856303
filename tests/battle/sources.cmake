# Test sources of tests/battle, relative to this folder.
list(APPEND VELDERAN_DIR_SOURCES
  unit_TRandomWarriorPositionGenerator_version_002_test.cpp
  unit_TsimulatorRounds_version_001_test.cpp
  golden_battles_test.cpp
  cycle_loop_test.cpp
  scores_only_test.cpp
)
