# Benchmark sources, relative to this folder.
list(APPEND VELDERAN_DIR_SOURCES
  executor_bench.cpp
)
