#pragma once
// Import of old single-chart ".cht" files. Line 1 is the chart name; a second
// line holding "/" or "." is a year-first date and the file has the
// eight-line layout, otherwise it has the sixteen-line layout with a zone
// index and the coordinates in parts.
#include <optional>
#include <string>

#include "chartfiles/CMBirthCharts.h"

namespace quorvel {

// Zone offset in hours (west positive) of an old zone index; 11 for any index
// the table lacks.
double OldZoneHours(int index);
// "Zone +5", "Zone -5.5".
std::string OldZoneText(double hours);

// Appends the file's chart to `into` as chart entry adds it: the name without
// a trailing ".cht", the Date text and DateStyle in dateOrder, type Natal,
// saved, no source, notes, chart file, lord of the year or Moon degree. The
// date, time and coordinates are checked as chart entry checks them; a fault
// names the file and line and appends nothing.
std::optional<ChartFileError> ImportOldChartFile(const std::string& path, int dateOrder,
                                                 TBirthChartCollection& into);
std::optional<ChartFileError> ParseOldChartText(std::string_view bytes, const std::string& fileLabel,
                                                int dateOrder, TBirthChartCollection& into);

}  // namespace quorvel
