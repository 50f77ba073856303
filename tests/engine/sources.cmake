# Test sources of tests/engine, relative to this folder.
list(APPEND VELDERAN_DIR_SOURCES
  unit_TleanEngine_version_001_test.cpp
  unit_TroundRecorder_version_001_test.cpp
  unit_TsimulatorActivity_version_001_test.cpp
  unit_TsimulatorExecutor_version_001_pspace_test.cpp
  unit_TsimulatorExecutor_version_001_test.cpp
)
