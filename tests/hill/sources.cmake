# Test sources of tests/hill, relative to this folder.
list(APPEND VELDERAN_DIR_SOURCES
  unit_ThillReport_version_001_test.cpp
  unit_Thill_version_001_test.cpp
  unit_TsqliteDatabase_version_001_test.cpp
  velderan_hill_tool_test.cpp
)
