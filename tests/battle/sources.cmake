# Test sources of tests/battle, relative to this folder.
list(APPEND VELDERAN_DIR_SOURCES
)
