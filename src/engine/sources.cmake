# Sources of src/engine, relative to this folder.
list(APPEND VELDERAN_DIR_SOURCES
  unit_TleanEngine_version_001.cpp
  unit_TleanEngineStandard_version_001.cpp
  unit_TroundRecorder_version_001.cpp
  unit_TsimulatorExecutor_version_001.cpp
)
# The executor keeps every 16-bit narrowing explicit, in its wrap helpers.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/unit_TsimulatorExecutor_version_001.cpp
  PROPERTIES COMPILE_OPTIONS "-Wconversion;-Wsign-conversion")
