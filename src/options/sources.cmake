# Sources of src/options, relative to this folder: the description of the
# battle settings, free of any command-line library.
list(APPEND VELDERAN_DIR_SOURCES
  unit_TbattleSettingsDescription_version_001.cpp
)
# The settings as CLI11 options, a library of its own that only programs link.
set(VELDERAN_OPTIONS_CLI_SOURCES
  unit_TbattleSettingsOptions_version_001.cpp
)
