#pragma once
// The one check of a chart's values, whichever reader returned the chart
// (chart file, retained charts, old chart import) and whichever window or
// command holds it: the values chart entry would refuse, and a moment the
// ephemeris cannot answer. A chart with a fault is kept and listed with it,
// never cast, until it is mended.
#include <optional>
#include <string>

#include "chartfiles/CMBirthCharts.h"

namespace quorvel {

// The lines of a chart's values in the file it was read from; 0 for a chart
// that comes from no file.
struct ChartValueLines {
    int name = 0;
    int year = 0;
    int month = 0;
    int day = 0;
    int time = 0;
    int zone = 0;
    int latitude = 0;
    int longitude = 0;
};

// The moments a chart can be cast at (Julian dates, universal time) and
// what covers them ("-5400/6/3 to 5399/11/25 (the built-in ephemeris; ...)").
struct ChartMomentRange {
    double firstJD = 0;
    double lastJD = 0;
    std::string text;
};

// Nothing when the chart may be cast. Else its first fault, in the order of
// the values: a blank name, a date no calendar has (month 13, day 0,
// 2023/2/29, a day the Gregorian reform dropped, a year too long to write
// back), a time that does not read (25:00, 12:60), a zone beyond 24 hours,
// a latitude or longitude chart entry refuses ("44N3 7 9", "44.05", 91
// degrees), and, when `moments` is given, a moment outside them. The fault
// names `file` and the line of the value; for a chart from no file (`file`
// empty) it names the chart. The date reads in the chart's own style;
// `fallbackOrder` serves a chart whose style names none.
std::optional<ChartFileError> ChartValueFault(const TBirthChartItem& chart, int fallbackOrder, const std::string& file,
                                              const ChartValueLines& lines,
                                              const ChartMomentRange* moments = nullptr);

// The Julian date (universal time) of a chart whose values have no fault.
double ChartMomentJD(const TBirthChartItem& chart, const CalendarDate& date, double dayFraction);

}  // namespace quorvel
