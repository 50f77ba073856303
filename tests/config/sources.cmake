# Test sources of tests/config, relative to this folder.
list(APPEND VELDERAN_DIR_SOURCES
  unit_TredcodeInstructionSet_version_001_test.cpp
  unit_TsimulatorSettings_version_001_test.cpp
)
