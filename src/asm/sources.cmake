# Sources of src/asm, relative to this folder.
list(APPEND VELDERAN_DIR_SOURCES
)
