# Companion programs.
add_executable(velderan-settings tools/velderan_settings.cpp)
target_link_libraries(velderan-settings PRIVATE velderan_options velderan_warnings)

add_executable(velderan-tournament tools/velderan_tournament.cpp)
target_link_libraries(velderan-tournament PRIVATE velderan_tournament velderan_warnings)

if(TARGET velderan_asm AND EXISTS ${PROJECT_SOURCE_DIR}/tools/velderan_asm.cpp)
  add_executable(velderan-asm tools/velderan_asm.cpp)
  target_link_libraries(velderan-asm PRIVATE velderan_asm velderan_warnings)
endif()
