# The Python module `velderan`: pybind11 bindings (src/python/) over the
# library, the assembler, the settings description and the tournament
# folder; python/ holds its stubs, its pip build (pyproject.toml, setup.py)
# and its tests.
#
# An extension module is a shared object, so the library code it holds is
# compiled a second time as position-independent code into one static
# library of its own, velderan_python_code; the programs keep their
# position-dependent build. The interpreter is VELDERAN_PYTHON (by default
# Debian's /usr/bin/python3, which python3-pybind11 targets, rather than
# whatever python3 comes first on PATH).
#
# Left out, with one line saying so, in sanitizer builds (an extension under
# a sanitizer needs the sanitizer's runtime preloaded into the interpreter)
# and when pybind11 or nlohmann/json is missing.
if(NOT VELDERAN_BUILD_PYTHON)
  return()
endif()
if(VELDERAN_SANITIZE)
  message(STATUS "Python module skipped: not built with sanitizers")
  return()
endif()
if(NOT TARGET nlohmann_json::nlohmann_json)
  message(STATUS "Python module skipped: it needs nlohmann-json3-dev")
  return()
endif()

if(NOT VELDERAN_PYTHON AND EXISTS /usr/bin/python3)
  set(VELDERAN_PYTHON /usr/bin/python3)
endif()
set(VELDERAN_PYTHON "${VELDERAN_PYTHON}" CACHE FILEPATH "The Python interpreter the module is built for.")
if(VELDERAN_PYTHON)
  set(Python_EXECUTABLE "${VELDERAN_PYTHON}")
endif()
find_package(Python 3.8 QUIET COMPONENTS Interpreter Development.Module)
if(NOT Python_FOUND)
  message(STATUS "Python module skipped: no Python with its headers (apt-get install python3-dev)")
  return()
endif()
set(PYBIND11_FINDPYTHON ON)
find_package(pybind11 2.6 CONFIG QUIET)
if(NOT pybind11_FOUND)
  message(STATUS "Python module skipped: pybind11 not found (apt-get install python3-pybind11)")
  return()
endif()

set(VELDERAN_PYTHON_CODE)
foreach(dir IN LISTS VELDERAN_SUBSYSTEMS ITEMS asm options tournament)
  set(VELDERAN_DIR_SOURCES)
  include(${PROJECT_SOURCE_DIR}/src/${dir}/sources.cmake)
  foreach(f IN LISTS VELDERAN_DIR_SOURCES)
    list(APPEND VELDERAN_PYTHON_CODE ${PROJECT_SOURCE_DIR}/src/${dir}/${f})
  endforeach()
endforeach()
add_library(velderan_python_code STATIC ${VELDERAN_PYTHON_CODE}
  ${PROJECT_SOURCE_DIR}/src/python/unit_TpythonSettings_version_001.cpp
  ${PROJECT_SOURCE_DIR}/src/python/unit_TpythonFight_version_001.cpp
  ${PROJECT_SOURCE_DIR}/src/python/unit_TpythonTournament_version_001.cpp)
set_target_properties(velderan_python_code PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_include_directories(velderan_python_code PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/generated)
target_link_libraries(velderan_python_code PUBLIC Threads::Threads nlohmann_json::nlohmann_json
                      PRIVATE velderan_flags)

pybind11_add_module(velderan_python MODULE NO_EXTRAS ${PROJECT_SOURCE_DIR}/src/python/velderan_module.cpp)
set_target_properties(velderan_python PROPERTIES OUTPUT_NAME velderan LIBRARY_OUTPUT_DIRECTORY
                      ${PROJECT_BINARY_DIR}/python)
target_link_libraries(velderan_python PRIVATE velderan_python_code velderan_flags)
# The stubs beside the module, so that the build folder is importable as is.
add_custom_command(TARGET velderan_python POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/python/velderan.pyi
          ${PROJECT_BINARY_DIR}/python/velderan.pyi)

if(VELDERAN_BUILD_TESTS)
  # The README's install command in a fresh virtual environment: a second,
  # whole build of the module, so it runs in the normal build only.
  add_test(NAME Python.InstallInVirtualEnvironment
           COMMAND bash ${PROJECT_SOURCE_DIR}/python/tests/install_check.sh ${PROJECT_SOURCE_DIR} ${Python_EXECUTABLE})
  set_tests_properties(Python.InstallInVirtualEnvironment PROPERTIES TIMEOUT 1200 SKIP_RETURN_CODE 77)
endif()
if(VELDERAN_BUILD_TESTS AND TARGET velderan-tournament)
  add_test(NAME Python.pytest
           COMMAND ${Python_EXECUTABLE} -m pytest -q -p no:cacheprovider ${PROJECT_SOURCE_DIR}/python/tests)
  set_tests_properties(Python.pytest PROPERTIES TIMEOUT 300 ENVIRONMENT
    "PYTHONPATH=${PROJECT_BINARY_DIR}/python;VELDERAN_TOURNAMENT_TOOL=$<TARGET_FILE:velderan-tournament>;PYTHONDONTWRITEBYTECODE=1")
endif()
if(VELDERAN_BUILD_TESTS)
  # examples/python/dask_tournament.py on a LocalCluster of two worker
  # processes; skipped (77) without Dask's distributed.
  add_test(NAME Python.DaskTournament
           COMMAND ${Python_EXECUTABLE} ${PROJECT_SOURCE_DIR}/python/tests/dask_check.py)
  set_tests_properties(Python.DaskTournament PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77 ENVIRONMENT
    "PYTHONPATH=${PROJECT_BINARY_DIR}/python;PYTHONDONTWRITEBYTECODE=1")
endif()
