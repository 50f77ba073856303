# Test sources of tests/options, relative to this folder.
list(APPEND VELDERAN_DIR_SOURCES
  unit_TbattleSettingsDescription_version_001_test.cpp
  unit_TbattleSettingsOptions_version_001_test.cpp
  velderan_settings_redcode_test.cpp
  velderan_settings_write_test.cpp
)
