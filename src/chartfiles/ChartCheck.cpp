/*
 * Checks one chart's values in a fixed order and returns only the first fault, naming the file and
 * line the value came from, or the chart's quoted name when it comes from no file. ChartMomentJD
 * turns a checked date, day fraction and zone into a Julian date, which the optional ephemeris
 * test compares with the range given.
 */
#include "chartfiles/ChartCheck.h"

#include "chartfiles/ChartTextPlace.h"
#include "time/CMDateTime.h"
#include "time/TimeText.h"

namespace quorvel {

// The zone is added as a fraction of a day, so 5 hours west adds 5/24, about 0.2083, to the day
// before conversion.
double ChartMomentJD(const TBirthChartItem& chart, const CalendarDate& date, double dayFraction) {
    // The local reading plus the zone (hours west) is universal time.
    return CalendarToJDOn(date.year, date.month, date.day + dayFraction + chart.TimeZone() / 24.0, date.day);
}

std::optional<ChartFileError> ChartValueFault(const TBirthChartItem& c, int fallbackOrder, const std::string& file,
                                              const ChartValueLines& lines, const ChartMomentRange* moments) {
    const int dateOrder = ChartDateOrder(c, fallbackOrder);
    // With an empty file name the line is dropped (0) and the fault names the chart, in quotes,
    // instead.
    auto fault = [&](int line, std::string message) {
        if (file.empty()) return ChartFileError{"\"" + c.ChartName() + "\"", 0, std::move(message)};
        return ChartFileError{file, line, std::move(message)};
    };
    // A name made only of spaces and tabs counts as blank, as does an empty one.
    if (c.ChartName().find_first_not_of(" \t") == std::string::npos) return fault(lines.name, "the chart has no name");

    const auto date = ParseDateText(c.Date(), dateOrder);
    // A text read from a file was written from its numbers: one that does not
    // read back to itself holds a year too long for a date text.
    if (!date || (lines.year > 0 && FormatDateText(*date, dateOrder) != c.Date())) {
        // A date text from a file (a year line is known) or one that parsed but did not read back
        // gets the year message; a text typed in, with no file, that does not parse at all gets
        // the style message.
        if (lines.year > 0 || date) return fault(lines.year, "This year does not exist in any calendar");
        return fault(0, "'" + c.Date() + "' is not a date in the " + DateStyleName(dateOrder) + " style");
    }
    if (auto problem = DateRangeProblem(*date)) {
        // The fault points at the month line when the month lies outside 1..12, at the year line
        // for a year before -4712, and otherwise at the day line.
        int line = lines.day;
        if (date->month < 1 || date->month > 12)
            line = lines.month;
        else if (date->year < -4712)
            line = lines.year;
        return fault(line, *problem);
    }
    if (auto dropped = DroppedDayProblem(*date))
        return fault(lines.day, "This day does not exist in October 1582: " + *dropped);

    const auto dayFraction = ParseTimeText(c.Time());
    if (!dayFraction) return fault(lines.time, "'" + c.Time() + "': " + std::string(kTimeFormatMessage));
    if (auto problem = ChartZoneProblem(c.TimeZone())) return fault(lines.zone, *problem);
    if (auto problem = LatitudeTextProblem(c.Latitude()))
        return fault(lines.latitude, "'" + c.Latitude() + "': " + *problem);
    if (auto problem = LongitudeTextProblem(c.Longitude()))
        return fault(lines.longitude, "'" + c.Longitude() + "': " + *problem);

    if (moments) {
        const double jd = ChartMomentJD(c, *date, *dayFraction);
        // The negated comparison also refuses a moment that is not a number, since every
        // comparison with NaN is false.
        if (!(jd >= moments->firstJD && jd <= moments->lastJD))
            return fault(lines.year, "the moment " + c.Date() + " " + c.Time() +
                                         " lies outside the ephemeris, which covers " + moments->text);
    }
    return std::nullopt;
}

}  // namespace quorvel
