# Test sources of tests/report, relative to this folder.
list(APPEND VELDERAN_DIR_SOURCES
  TsyntheticTournament.cpp
  unit_HtmlHelpers_version_001_test.cpp
  unit_TpageTemplate_version_001_test.cpp
  unit_TreplayPage_version_001_test.cpp
  unit_TtournamentHtmlReport_version_001_test.cpp
  unit_TtournamentView_version_001_test.cpp
)
