# The HTML tournament report, a library of its own. The page's style sheet and
# scripts and the charting library under third_party/ are turned into C++
# sources at build time (embed_asset.cmake), so the library writes complete
# pages without reading any file.
set(VELDERAN_REPORT_GENERATED)
foreach(asset IN ITEMS
    "ReportChartLibrary|${PROJECT_SOURCE_DIR}/third_party/chartjs/chart.umd.min.js"
    "ReportPageStyle|${PROJECT_SOURCE_DIR}/src/report/report_page.css"
    "ReportPageGuard|${PROJECT_SOURCE_DIR}/src/report/report_guard.js"
    "ReportPageScript|${PROJECT_SOURCE_DIR}/src/report/report_page.js")
  string(REPLACE "|" ";" asset "${asset}")
  list(GET asset 0 function)
  list(GET asset 1 input)
  set(output ${PROJECT_BINARY_DIR}/generated/report/${function}.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -DFUNCTION=${function}
            -P ${PROJECT_SOURCE_DIR}/src/report/embed_asset.cmake
    DEPENDS ${input} ${PROJECT_SOURCE_DIR}/src/report/embed_asset.cmake
    COMMENT "Embedding ${function}"
    VERBATIM)
  list(APPEND VELDERAN_REPORT_GENERATED ${output})
endforeach()

set(VELDERAN_DIR_SOURCES)
include(${PROJECT_SOURCE_DIR}/src/report/sources.cmake)
list(TRANSFORM VELDERAN_DIR_SOURCES PREPEND src/report/)
add_library(velderan_report STATIC ${VELDERAN_DIR_SOURCES} ${VELDERAN_REPORT_GENERATED})
target_include_directories(velderan_report PUBLIC src)
target_link_libraries(velderan_report PUBLIC velderan_tournament nlohmann_json::nlohmann_json PRIVATE velderan_warnings)
