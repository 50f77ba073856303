# Test sources of tests/support, relative to this folder.
list(APPEND VELDERAN_DIR_SOURCES
)
