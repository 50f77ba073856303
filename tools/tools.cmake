# Companion programs.
#
# Their libraries come from Debian packages: CLI11 (libcli11-dev) for command
# lines, nlohmann/json (nlohmann-json3-dev) for JSON and SQLite
# (libsqlite3-dev) for velderan-hill's database. velderan itself needs
# neither, so a machine without them still builds and runs it: a companion
# program whose library is missing is left out, with one line saying so.

# velderan_add_program(<name> <source>... [LINK <library>...])
# Adds the companion program <name>, linked with the LINK libraries and the
# warning flags, unless one of its imported libraries (CLI11::CLI11,
# nlohmann_json::nlohmann_json) was not found. A program left out is appended
# to the global property VELDERAN_SKIPPED_PROGRAMS.
function(velderan_add_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LINK")
  set(missing)
  foreach(library IN LISTS arg_LINK)
    if(library MATCHES "::" AND NOT TARGET ${library})
      if(library STREQUAL "CLI11::CLI11")
        list(APPEND missing libcli11-dev)
      elseif(library STREQUAL "nlohmann_json::nlohmann_json")
        list(APPEND missing nlohmann-json3-dev)
      elseif(library STREQUAL "SQLite::SQLite3")
        list(APPEND missing libsqlite3-dev)
      else()
        list(APPEND missing ${library})
      endif()
    endif()
  endforeach()
  if(missing)
    list(JOIN missing " " missing)
    message(STATUS "${name} skipped: it needs ${missing} (apt-get install ${missing})")
    set_property(GLOBAL APPEND PROPERTY VELDERAN_SKIPPED_PROGRAMS ${name})
    return()
  endif()
  add_executable(${name} ${arg_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${arg_LINK} velderan_warnings)
endfunction()

# The programs' command-line glue, which only programs (and their tests)
# link: the pieces every program's command line is made of and the
# tournament and hill programs' wiring (tools/cli/, included as "cli/..."),
# over the battle settings as CLI11 options (src/options/).
if(TARGET velderan_options_cli AND TARGET velderan_report)
  add_library(velderan_cli_parts STATIC tools/cli/unit_CommandLineParts_version_001.cpp)
  target_include_directories(velderan_cli_parts PUBLIC tools)
  target_link_libraries(velderan_cli_parts PUBLIC velderan_tournament velderan_report velderan_options_cli
                        PRIVATE velderan_warnings)
  add_library(velderan_tournament_cli STATIC tools/cli/unit_TtournamentCommandLine_version_001.cpp
              tools/cli/unit_TreplayCommandLine_version_001.cpp)
  target_link_libraries(velderan_tournament_cli PUBLIC velderan_cli_parts PRIVATE velderan_warnings)
  if(TARGET velderan_hill)
    add_library(velderan_hill_cli STATIC tools/cli/unit_ThillCommandLine_version_001.cpp)
    target_link_libraries(velderan_hill_cli PUBLIC velderan_hill velderan_cli_parts PRIVATE velderan_warnings)
  endif()
endif()

velderan_add_program(velderan-settings tools/velderan_settings.cpp LINK velderan_options_cli CLI11::CLI11)
velderan_add_program(velderan-tournament tools/velderan_tournament.cpp
                     LINK velderan_tournament_cli CLI11::CLI11 nlohmann_json::nlohmann_json)

velderan_add_program(velderan-hill tools/velderan_hill.cpp
                     LINK velderan_hill_cli CLI11::CLI11 nlohmann_json::nlohmann_json SQLite::SQLite3)

velderan_add_program(velderan-mars tools/velderan_mars.cpp LINK velderan_mars)

if(TARGET velderan_asm AND EXISTS ${PROJECT_SOURCE_DIR}/tools/velderan_asm.cpp)
  velderan_add_program(velderan-asm tools/velderan_asm.cpp LINK velderan_asm)
endif()
