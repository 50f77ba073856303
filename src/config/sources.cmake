# Sources of src/config, relative to this folder.
list(APPEND VELDERAN_DIR_SOURCES
  unit_TredcodeInstructionSet_version_001.cpp
  unit_TsimulatorSettingsLimits_version_001.cpp
  unit_TsimulatorSettings_version_001.cpp
)
