# Sources of src/driver, relative to this folder.
list(APPEND VELDERAN_DIR_SOURCES
)
