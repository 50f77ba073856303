# Sources of src/system, relative to this folder.
list(APPEND VELDERAN_DIR_SOURCES
  unit_TBlockingQueue_version_001.cpp
  unit_TFileAccess_version_001.cpp
  unit_TRandomSource_version_001.cpp
  unit_TSimulatorBattleSystem_version_001.cpp
  unit_TThread_version_001.cpp
  unit_TfileStore_version_001.cpp
  unit_TprocessHeap_version_001.cpp
  unit_ToutputFile_version_001.cpp
  unit_TspoolFile_version_001.cpp
  unit_Tsemaphore_version_001.cpp
  unit_TsimulatorBattleQueue_version_001.cpp
)
