# Sources of src/options, relative to this folder.
list(APPEND VELDERAN_DIR_SOURCES
  unit_TbattleSettingsOptions_version_001.cpp
)
