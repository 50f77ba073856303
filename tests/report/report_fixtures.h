// Reading the report's JSON fixtures (tests/report/fixtures/) and rendering
// pages into strings for the report's tests.
#ifndef VELDERAN_TESTS_REPORT_REPORT_FIXTURES_H_
#define VELDERAN_TESTS_REPORT_REPORT_FIXTURES_H_

#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "report/unit_TtournamentHtmlReport_version_001.h"

inline nlohmann::json LoadReportFixture(const std::string& name) {
  std::ifstream in(std::string(VELDERAN_REPORT_FIXTURES) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << "missing fixture " << name;
  return nlohmann::json::parse(in, nullptr, false);
}

inline std::string RenderReport(const nlohmann::json& document) {
  std::ostringstream out;
  WriteTournamentHtmlReport(document, out);
  return out.str();
}

#endif  // VELDERAN_TESTS_REPORT_REPORT_FIXTURES_H_
