# Sources of src/hill, relative to this folder.
list(APPEND VELDERAN_DIR_SOURCES
  unit_ThillReport_version_001.cpp
  unit_ThillSchema_version_001.cpp
  unit_Thill_version_001.cpp
  unit_TsqliteDatabase_version_001.cpp
)
