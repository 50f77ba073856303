# Shared test helpers, relative to this folder.
list(APPEND VELDERAN_DIR_SOURCES
  TTempDirectory.cpp
)
