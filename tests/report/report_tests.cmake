# The HTML report's tests: unit tests of the renderer (velderan_report_tests)
# and a test that opens a rendered page in headless Chromium
# (browser_test.py, skipped with a message when Chromium is missing).
find_package(CLI11 CONFIG REQUIRED)

set(VELDERAN_DIR_SOURCES)
include(${CMAKE_CURRENT_SOURCE_DIR}/report/sources.cmake)
list(TRANSFORM VELDERAN_DIR_SOURCES PREPEND report/)
add_executable(velderan_report_tests ${VELDERAN_DIR_SOURCES})
target_include_directories(velderan_report_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/report)
target_link_libraries(velderan_report_tests PRIVATE velderan_report velderan_test_support velderan_warnings GTest::gtest
                      GTest::gtest_main)
target_compile_definitions(velderan_report_tests PRIVATE
  VELDERAN_REPORT_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/report/fixtures")
gtest_discover_tests(velderan_report_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)

add_executable(report_fixture_tool report/report_fixture_tool.cpp report/TsyntheticTournament.cpp)
target_include_directories(report_fixture_tool PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/report)
target_link_libraries(report_fixture_tool PRIVATE velderan_report velderan_warnings CLI11::CLI11)

find_program(VELDERAN_PYTHON3 python3)
if(VELDERAN_PYTHON3)
  # A hill's page as well, of the same warriors, when velderan-hill is built.
  set(hill_page)
  if(TARGET velderan-hill)
    set(hill_page --hill $<TARGET_FILE:velderan-hill>)
  endif()
  add_test(NAME ReportBrowser.PageDrawsWithoutErrors
    COMMAND ${VELDERAN_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/report/browser_test.py
            --tool $<TARGET_FILE:report_fixture_tool>
            --fixture ${CMAKE_CURRENT_SOURCE_DIR}/report/fixtures/round_robin_3.json
            --work ${CMAKE_CURRENT_BINARY_DIR}/report_browser
            --tournament $<TARGET_FILE:velderan-tournament>
            ${hill_page}
            --warriors ${PROJECT_SOURCE_DIR}/examples/duel/imp.load ${PROJECT_SOURCE_DIR}/examples/duel/dwarf.load
                       ${PROJECT_SOURCE_DIR}/examples/duel/replicator.load)
  # 77: Chromium is not installed or cannot start here.
  set_tests_properties(ReportBrowser.PageDrawsWithoutErrors PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
else()
  message(STATUS "python3 not found: the report's browser test is not registered")
endif()

# The replay page in headless Chromium: sought at several cycles it shows
# what the trace gives, at the last the tournament's core map; with our own
# warriors always, with two published ones when ../shared is there (77:
# skipped, Chromium or the warriors missing).
if(VELDERAN_PYTHON3)
  add_test(NAME ReplayBrowser.OwnWarriors
    COMMAND ${VELDERAN_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/report/replay_browser_test.py
            --tournament $<TARGET_FILE:velderan-tournament> --work ${CMAKE_CURRENT_BINARY_DIR}/replay_browser_own
            --warriors ${PROJECT_SOURCE_DIR}/examples/duel/imp.load ${PROJECT_SOURCE_DIR}/examples/duel/dwarf.load
                       ${PROJECT_SOURCE_DIR}/examples/duel/replicator.load)
  add_test(NAME ReplayBrowser.PublishedWarriors
    COMMAND ${VELDERAN_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/report/replay_browser_test.py
            --tournament $<TARGET_FILE:velderan-tournament> --work ${CMAKE_CURRENT_BINARY_DIR}/replay_browser_shared
            --shared ${PROJECT_SOURCE_DIR}/../shared)
  set_tests_properties(ReplayBrowser.OwnWarriors ReplayBrowser.PublishedWarriors
                       PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)
endif()
