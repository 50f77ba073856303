# Test sources of tests/asm, relative to this folder.
list(APPEND VELDERAN_DIR_SOURCES
)
