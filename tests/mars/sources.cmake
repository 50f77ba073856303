# Test sources of tests/mars, relative to this folder.
list(APPEND VELDERAN_DIR_SOURCES
  unit_TmarsBattle_version_001_test.cpp
  unit_TmarsCommandLine_version_001_test.cpp
  unit_TmarsOptions_version_001_test.cpp
  unit_TmarsPlacement_version_001_test.cpp
  unit_TmarsScoreFormula_version_001_test.cpp
)
