#pragma once
// Charts as comma-separated values (RFC 4180): a header row naming the
// columns, then one chart per row; a field holding a comma, a quote or a line
// break is quoted, a quote inside doubled. Lines end with CR LF when written;
// LF alone reads too. The text is UTF-8 (Windows-1252 is read as well).
//
// Columns (the header decides their order; names in any case; others are
// passed over): name, date, time, zone, latitude, longitude are needed;
// place, type, source, notes, zone_text are optional.
//   date       year-month-day, the year astronomical ("-0043-03-15" is 44 BC),
//              the program's calendar: Julian before 5 October 1582
//   time       the local clock, 24 hours: "14:05" or "14:05:09"
//   zone       the offset from Greenwich, east positive: "+01:00", "-05:30",
//              "+5.5", "Z"; or a zone name such as "Europe/Paris" (read with
//              the resolver the caller gives). The west-positive sign the
//              program uses elsewhere is an option.
//   latitude   decimal degrees, north positive ("48.856600"), or "48N51 24"
//   longitude  decimal degrees, east positive ("-0.127500"), or "0W7 39"
//   type       natal, event, horary, transit, progressed, return (or 0..6)
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chartfiles/ChartExchange.h"

namespace quorvel {

struct CsvExchangeOptions {
    // Zone offsets in hours west of Greenwich (the program's sign) instead of east.
    bool zoneWestPositive = false;
    // The zone of a name at a local moment, in seconds west; nothing when the
    // name is no zone. Without a resolver, named zones are not read.
    std::function<std::optional<int>(std::string_view name, const CalendarDate& date, int clockSeconds)> zoneByName;
};

// The header row as written.
inline constexpr std::string_view kCsvExchangeHeader =
    "name,date,time,zone,latitude,longitude,place,type,source,notes,zone_text";

// Every row that reads whole, and every one that does not by its line. A
// missing header or a quote left open stops the reading there (reported).
ExchangeImport ParseCsvText(std::string_view bytes, int dateOrder, const CsvExchangeOptions& options = {});

// The CSV text of the charts; a chart that cannot be taken apart is left out
// and listed in notWritten.
std::string FormatCsvText(const TBirthChartCollection& charts, int dateOrder, std::vector<ExchangeSkip>& notWritten,
                          const CsvExchangeOptions& options = {});

// One field as written: quoted when it holds a comma, a quote, a line break
// or spaces at either end; a quote inside doubled, a line break as CR LF.
std::string CsvField(std::string_view text);
// The records of a CSV text, each a list of fields, as the chart reader
// splits them. False, with `why` and the line, at a quote left open or text
// after a closing quote; the records before it are kept.
bool ReadCsvRecords(std::string_view text, std::vector<std::vector<std::string>>& records, std::string& why,
                    int* line = nullptr);

// "2024-06-21", "-0043-03-15"; and back.
std::string IsoDateText(const CalendarDate& d);
std::optional<CalendarDate> ReadIsoDate(std::string_view text);
// A zone offset text ("+01:00", "-5.5", "Z") in seconds east of Greenwich.
std::optional<int> ReadOffsetSecondsEast(std::string_view text);

}  // namespace quorvel
