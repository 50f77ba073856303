# Sources of src/asm, relative to this folder.
list(APPEND VELDERAN_DIR_SOURCES
  unit_TloadFileWriter_version_001.cpp
  unit_TredcodeAssemblerCommandLine_version_001.cpp
  unit_TredcodeAssembler_version_001.cpp
  unit_TredcodeExpression_version_001.cpp
  unit_TredcodeLexer_version_001.cpp
  unit_TredcodeSourceFile_version_001.cpp
)
