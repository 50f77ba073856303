# Test sources of tests/system, relative to this folder.
list(APPEND VELDERAN_DIR_SOURCES
)
