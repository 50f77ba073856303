# Sources of src/loader, relative to this folder.
list(APPEND VELDERAN_DIR_SOURCES
)
