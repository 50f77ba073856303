# Test sources of tests/asm, relative to this folder.
list(APPEND VELDERAN_DIR_SOURCES
  unit_TloadFileWriter_version_001_test.cpp
  unit_TredcodeAssemblerCommandLine_version_001_test.cpp
  unit_TredcodeAssembler_version_001_reference_test.cpp
  unit_TredcodeAssembler_version_001_test.cpp
  unit_TredcodeExpression_version_001_test.cpp
  unit_TredcodeLexer_version_001_test.cpp
  velderan_asm_bad_input_test.cpp
)
