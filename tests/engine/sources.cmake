# Test sources of tests/engine, relative to this folder.
list(APPEND VELDERAN_DIR_SOURCES
)
