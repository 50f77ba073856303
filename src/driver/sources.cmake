# Sources of src/driver, relative to this folder.
list(APPEND VELDERAN_DIR_SOURCES
  unit_StreamHelpers_version_001.cpp
  unit_TConsoleDriver_version_001.cpp
  unit_TResultsReport_version_001.cpp
)
