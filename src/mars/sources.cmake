# Sources of src/mars, relative to this folder.
list(APPEND VELDERAN_DIR_SOURCES
  unit_TmarsBattle_version_001.cpp
  unit_TmarsCommandLine_version_001.cpp
  unit_TmarsLean_version_001.cpp
  unit_TmarsLeanStandard_version_001.cpp
  unit_TmarsOptions_version_001.cpp
  unit_TmarsPlacement_version_001.cpp
  unit_TmarsReport_version_001.cpp
  unit_TmarsScoreFormula_version_001.cpp
)
