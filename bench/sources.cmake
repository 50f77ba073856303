# Benchmark sources, relative to this folder.
list(APPEND VELDERAN_DIR_SOURCES
)
