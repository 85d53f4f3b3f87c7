#pragma once
// Charts as JSON lines (export only): one object per line with the fields of
// the CSV form (name, date, time, zone, latitude, longitude, place, type,
// source, notes, zone_text; latitude and longitude as numbers) and
// "julian_day", the moment in UT. Text is UTF-8; lines end with LF.
#include <string>
#include <string_view>
#include <vector>

#include "chartfiles/ChartExchange.h"

namespace quorvel {

std::string FormatJsonLinesText(const TBirthChartCollection& charts, int dateOrder,
                                std::vector<ExchangeSkip>& notWritten);

// A JSON string literal of UTF-8 text, quotes included.
std::string JsonStringText(std::string_view text);

}  // namespace quorvel
