// The files a report page inlines, embedded into the library at build time
// (src/report/CMakeLists.txt generates their definitions), so that writing a
// page reads no file and opening it fetches nothing.
#ifndef VELDERAN_REPORT_UNIT_REPORTASSETS_VERSION_001_H_
#define VELDERAN_REPORT_UNIT_REPORTASSETS_VERSION_001_H_

#include <string_view>

// third_party/chartjs/chart.umd.min.js: the charting library.
std::string_view ReportChartLibrary();
// src/report/report_page.css: the page's style sheet.
std::string_view ReportPageStyle();
// src/report/report_guard.js: collects the page's script errors, first thing in <head>.
std::string_view ReportPageGuard();
// src/report/report_page.js: sorting, charts and core maps.
std::string_view ReportPageScript();
// src/report/report_page.html: the page's markup, with the slots that
// TpageTemplate fills.
std::string_view ReportPageTemplate();
// src/report/replay_page.css and replay_page.js: the replay page's style and
// its player.
std::string_view ReplayPageStyle();
std::string_view ReplayPageScript();

// The release of the charting library, as its README under third_party/ names it.
constexpr std::string_view kReportChartLibraryName = "Chart.js 4.6.3";

#endif  // VELDERAN_REPORT_UNIT_REPORTASSETS_VERSION_001_H_
