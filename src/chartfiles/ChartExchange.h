#pragma once
// What the exchange formats (AAF, CSV, JSON lines) share: a chart taken apart
// into numbers (date, clock seconds, zone seconds, coordinates in degrees,
// minutes and seconds, the moment in UT), a chart put together from such
// numbers with the checks chart entry makes, the calendars an outside file
// may name, and the result of reading one: the charts that read whole, the
// line each came from, and the records skipped with the reason.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chartfiles/CMBirthCharts.h"

namespace quorvel {

// A record of an outside file that was not taken, or a chart that could not
// be written: the line it starts on (for export, the chart's position in its
// file, 1-based) and why.
struct ExchangeSkip {
    int line = 0;
    std::string reason;
};

struct ExchangeImport {
    TBirthChartCollection charts;      // every record that read whole
    std::vector<int> lines;            // the line each chart starts on
    std::vector<ExchangeSkip> skipped; // the records that did not read
};

// One coordinate: whole degrees, minutes and seconds, and whether it lies
// south (latitude) or west (longitude).
struct ExchangeCoordinate {
    int degrees = 0;
    int minutes = 0;
    int seconds = 0;
    bool negative = false;  // south or west

    double Decimal() const { return (negative ? -1.0 : 1.0) * (degrees + minutes / 60.0 + seconds / 3600.0); }
    int TotalSeconds() const { return degrees * 3600 + minutes * 60 + seconds; }
};

// A chart in numbers. Dates are those of the program's calendar: Julian
// before 5 October 1582, Gregorian from then on; years are astronomical
// (1 BC is 0).
struct ExchangeFields {
    std::string name;
    CalendarDate date;
    int clockSeconds = 0;     // local clock time, 0..86399
    int zoneSecondsWest = 0;  // zone to the second, west of Greenwich positive
    std::string zoneText;
    ExchangeCoordinate latitude;
    ExchangeCoordinate longitude;
    std::string place;
    int chartType = kChartTypeNatal;
    std::string source;
    std::string notes;

    // The moment in UT as a Julian day.
    double JulianDayUT() const;
};

// The numbers of a stored chart, or why it has none (a date that does not
// read in dateOrder, a time or a coordinate that does not read, a zone
// beyond 24 hours).
std::optional<std::string> TakeChartApart(const TBirthChartItem& chart, int dateOrder, ExchangeFields& out);

// A chart as chart entry would add it, from the numbers, after the checks
// chart entry makes (a name of 1 to 255 bytes without line breaks, a date
// some calendar has, zone within 24 hours, coordinates in range); Date in
// dateOrder, Time in the long time format, saved. The zone text defaults to
// "Zone +5:00" (hours west, as the program shows offsets).
std::optional<std::string> PutChartTogether(const ExchangeFields& in, int dateOrder, TBirthChartItem& out);

// "Zone +5:00", "Zone -5:30", "Zone 0:00", "Zone -0:09:21".
std::string ExchangeZoneText(int zoneSecondsWest);

// ---- Calendars --------------------------------------------------------------

// Day numbers (the Julian day at noon) of a date in the proleptic Gregorian
// or Julian calendar, and of a date in the program's calendar.
long long GregorianDayNumber(const CalendarDate& d);
long long JulianCalendarDayNumber(const CalendarDate& d);
long long ProgramDayNumber(const CalendarDate& d);
// The date of the program's calendar on a day number.
CalendarDate ProgramDateOfDayNumber(long long dayNumber);
// Whether a date of the program's calendar is a Julian-calendar date.
bool IsJulianCalendarDate(const CalendarDate& d);

// ---- Small texts ------------------------------------------------------------

// A coordinate as decimal degrees ("48.8566", "-0.1276", north and east
// positive; rounded to the whole second) or as the program writes it
// ("48N51 24", "2E21"); nothing for anything else or out of range.
std::optional<ExchangeCoordinate> ReadCoordinateText(std::string_view text, bool latitude);
// Decimal degrees with six places, north and east positive.
std::string DecimalDegreesText(const ExchangeCoordinate& c);
// "natal", "event", ... "return" as the exchange formats write chart types
// (6, the second kind of return, as its number); nothing for an unknown word.
std::string ChartTypeWord(int chartType);
std::optional<int> ChartTypeFromWord(std::string_view word);

// Clock seconds as "14:05" or "14:05:09" (seconds only when not zero), or
// always with seconds.
std::string ClockText24(int clockSeconds, bool alwaysSeconds);
// Reads "14:05", "14:05:09", "9:5" (hours 0..23); nothing else.
std::optional<int> ReadClock24(std::string_view text);
// Zone seconds as an ISO offset east of Greenwich: "+01:00", "-05:30",
// "+00:09:21".
std::string IsoOffsetText(int zoneSecondsWest);

// Lines of an outside text file are read whole: larger files are refused.
inline constexpr size_t kMaxExchangeFileBytes = size_t{256} << 20;

}  // namespace quorvel
