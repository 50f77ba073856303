# Sources of src/battle, relative to this folder.
list(APPEND VELDERAN_DIR_SOURCES
  unit_TRandomWarriorPositionGenerator_version_002.cpp
  unit_Tsimulator_version_001.cpp
  unit_TsimulatorRounds_version_001.cpp
)
