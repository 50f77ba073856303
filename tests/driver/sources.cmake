# Test sources of tests/driver, relative to this folder.
list(APPEND VELDERAN_DIR_SOURCES
)
