#pragma once
// Import of old single-chart ".cht" files. Line 1 is the chart name; a second
// line holding "/" or "." is a year-first date and the file has the
// eight-line layout, otherwise it has the sixteen-line layout with a zone
// index and the coordinates in parts.
#include <optional>
#include <string>

#include "chartfiles/CMBirthCharts.h"

namespace quorvel {

// The old zone indexes run from 0 to kOldZoneCount - 1.
inline constexpr int kOldZoneCount = 29;
// Zone offset in hours (west positive) of an old zone index; 11 for any index
// the table lacks (the reader refuses such an index).
double OldZoneHours(int index);
// "Zone +5", "Zone -5.5".
std::string OldZoneText(double hours);

// An old chart file is some twenty short lines; anything past this is not one.
inline constexpr size_t kMaxOldChartFileBytes = size_t{1} << 20;

// Appends the file's chart to `into` as chart entry adds it: the name without
// a trailing ".cht", the Date text and DateStyle in dateOrder, type Natal,
// saved, no source, notes, chart file, lord of the year or Moon degree. The
// chart gets the check of every chart read (ChartValueFault, with the
// moment when `moments` is given), and a zone index outside the table is
// refused; a fault names the file and line and appends nothing. A file
// larger than kMaxOldChartFileBytes or not a regular file is refused unread.
std::optional<ChartFileError> ImportOldChartFile(const std::string& path, int dateOrder,
                                                 TBirthChartCollection& into,
                                                 const ChartMomentRange* moments = nullptr);
std::optional<ChartFileError> ParseOldChartText(std::string_view bytes, const std::string& fileLabel,
                                                int dateOrder, TBirthChartCollection& into,
                                                const ChartMomentRange* moments = nullptr);

}  // namespace quorvel
