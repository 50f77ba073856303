# Test sources of tests/system, relative to this folder.
list(APPEND VELDERAN_DIR_SOURCES
  unit_TFileAccess_version_001_test.cpp
  unit_TfileStore_version_001_test.cpp
  unit_ToutputFile_version_001_test.cpp
  unit_TprocessHeap_version_001_test.cpp
  output_files_tool_test.cpp
  unit_TspoolFile_version_001_test.cpp
  unit_TSimulatorBattleSystem_version_001_test.cpp
  unit_TsimulatorBattleQueue_version_001_test.cpp
  unit_Tsemaphore_version_001_test.cpp
)
