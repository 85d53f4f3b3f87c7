#pragma once
// The retained-charts file "Charts.ret": the charts the chart window reopens
// at the next start. Line 1 the number of charts, then 14 lines per chart.
#include <optional>
#include <string>

#include "chartfiles/CMBirthCharts.h"

namespace quorvel {

// Appends the retained charts to `into`. A missing file is no fault and adds
// nothing. Each chart comes back as chart entry makes it: its Date text and
// DateStyle in dateOrder, Moon degree 0, no lord of the year, no chart file,
// ChartIndex 0; the saved mark is the file's own. Faults and charts with
// impossible values are as ReadChartFile has them (CMBirthCharts.h).
std::optional<ChartFileError> ReadRetainedCharts(const std::string& path, int dateOrder,
                                                 TBirthChartCollection& into,
                                                 std::vector<ChartRecordProblem>* problems = nullptr,
                                                 const ChartMomentRange* moments = nullptr);
std::optional<ChartFileError> ParseRetainedChartsText(std::string_view bytes, const std::string& fileLabel,
                                                      int dateOrder, TBirthChartCollection& into,
                                                      std::vector<ChartRecordProblem>* problems = nullptr,
                                                      const ChartMomentRange* moments = nullptr);

// Rewrites the file whole, atomically, with the given charts in order, under
// the file's lock. An existing file that does not read completely is kept
// (the fault says so), as is a read-only one.
std::optional<ChartFileError> WriteRetainedCharts(const std::string& path, const TBirthChartCollection& charts,
                                                  int dateOrder);
std::optional<ChartFileError> FormatRetainedChartsText(const TBirthChartCollection& charts, int dateOrder,
                                                       const std::string& fileLabel, std::string& bytes);

// "&Clear Retained": an existing file becomes the single line "0" (whatever
// it held: the user chose to discard it); a missing one stays missing.
std::optional<ChartFileError> ClearRetainedCharts(const std::string& path);

// The chart name as restoring and importing enter it: without a trailing ".cht".
std::string ChartNameWithoutCht(std::string_view name);

}  // namespace quorvel
