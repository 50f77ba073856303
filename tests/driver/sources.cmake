# Test sources of tests/driver, relative to this folder.
list(APPEND VELDERAN_DIR_SOURCES
  unit_StreamHelpers_version_001_test.cpp
  unit_TConsoleDriver_version_001_test.cpp
  unit_TResultsReport_version_001_test.cpp
  velderan_bad_input_test.cpp
  velderan_end_to_end_test.cpp
  wide_counters_test.cpp
)
