#pragma once
// Shared set-up of the calculation tests: a hub with the test data folder and
// chart records written as chart entry writes them.
#include <cstdlib>
#include <string>

#include "calculation/SwEphF.h"
#include "chartfiles/CMBirthCharts.h"
#include "time/CMDateTime.h"

namespace quorvel::test {

inline std::string EpheFolder() {
    const char* env = std::getenv("QUORVEL_EPHE_PATH");
    return env && *env ? env : "/usr/share/libswe/ephe";
}

inline TChartOptions TestOptions() {
    TChartOptions o;
    o.EphemerisPath = EpheFolder();
    return o;
}

// A stored chart; date "month/day/year" (the date order in force), time as
// "h:mm:ss AM", zone in hours west.
inline TBirthChartItem& AddChart(TBirthChartCollection& set, const std::string& name, const std::string& date,
                                 const std::string& time, double zone, const std::string& lat,
                                 const std::string& lon, int type = kChartTypeNatal, double moonDeg = 0,
                                 const std::string& lord = "") {
    return set.AddBirthChartItem(name, type, "American", "", true, lon, lat, "Zone", zone, time, date, "Test place",
                                 moonDeg, lord, "", "AA", 0);
}

// Julian date (UT) of a Gregorian calendar moment.
inline double JD(int y, int m, double d) { return CalendarToJD(y, m, d); }

}  // namespace quorvel::test
