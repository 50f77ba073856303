# Sources of src/engine, relative to this folder.
list(APPEND VELDERAN_DIR_SOURCES
  unit_TsimulatorExecutor_version_001.cpp
)
