# Sources of src/loader, relative to this folder.
list(APPEND VELDERAN_DIR_SOURCES
  unit_TsimpleRedcodeParser_version_001.cpp
)
