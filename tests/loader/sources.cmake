# Test sources of tests/loader, relative to this folder.
list(APPEND VELDERAN_DIR_SOURCES
  unit_TsimpleRedcodeParser_version_001_test.cpp
)
