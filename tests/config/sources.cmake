# Test sources of tests/config, relative to this folder.
list(APPEND VELDERAN_DIR_SOURCES
)
