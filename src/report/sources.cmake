# Sources of src/report, relative to this folder (report.cmake adds the
# generated asset sources).
list(APPEND VELDERAN_DIR_SOURCES
  unit_HtmlHelpers_version_001.cpp
  unit_TpageTemplate_version_001.cpp
  unit_TreplayPage_version_001.cpp
  unit_TtournamentHtmlReport_version_001.cpp
  unit_TtournamentView_version_001.cpp
)
