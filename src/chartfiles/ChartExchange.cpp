/*
 * Converts between stored chart records and ExchangeFields of plain numbers. TakeChartApart reads
 * a record's date, time, zone and coordinate texts into numbers; PutChartTogether checks numbers
 * and writes them back as texts in a chosen date order, touching its output only once every check
 * has passed. Day numbers follow the Julian calendar up to 4 October 1582 and the Gregorian one
 * from 5 October on. Small helpers format and read clock times, coordinates, zone texts, ISO
 * offsets and chart-type words.
 */
#include "chartfiles/ChartExchange.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "chartfiles/ChartTextDate.h"
#include "chartfiles/ChartTextPlace.h"
#include "time/TimeText.h"

namespace quorvel {

namespace {

// Division rounded toward minus infinity, where C++ rounds toward zero: FloorDiv(-7, 2) first
// gives -3 with remainder -1, and the signs differ, so it becomes -4. `b` must not be zero.
long long FloorDiv(long long a, long long b) {
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Degrees, letter, minutes and optional seconds of a text the place check
// has accepted ("44N3 7").
ExchangeCoordinate CoordinateParts(std::string_view text, char negativeLetter) {
    ExchangeCoordinate c;
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    auto number = [&] {
        int v = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) v = v * 10 + (text[i++] - '0');
        return v;
    };
    c.degrees = number();
    // The letter after the degrees sets `negative` only when it is the given letter in either
    // case: "44N3 7" gives 44 degrees, not negative, 3 minutes and, after the single space, 7
    // seconds.
    if (i < text.size()) c.negative = std::toupper(static_cast<unsigned char>(text[i++])) == negativeLetter;
    c.minutes = number();
    if (i < text.size() && text[i] == ' ') {
        ++i;
        c.seconds = number();
    }
    return c;
}

std::optional<std::string> CoordinateProblem(const ExchangeCoordinate& c, bool latitude) {
    const int most = latitude ? 90 : 180;
    // The limit is compared in seconds, most * 3600 (324000 for latitude), so exactly 90 or 180
    // degrees passes and anything beyond does not.
    if (c.degrees < 0 || c.minutes < 0 || c.minutes > 59 || c.seconds < 0 || c.seconds > 59 ||
        c.TotalSeconds() > most * 3600)
        return std::string(latitude ? "the latitude" : "the longitude") + " lies outside 0.." +
               std::to_string(most) + " degrees";
    return std::nullopt;
}

}  // namespace

double ExchangeFields::JulianDayUT() const {
    // The day number belongs to noon, so 0.5 is taken off to reach midnight before the clock time
    // and the zone, both in seconds, are added as a fraction of a day.
    return static_cast<double>(ProgramDayNumber(date)) - 0.5 + (clockSeconds + zoneSecondsWest) / 86400.0;
}

// ---- Calendars --------------------------------------------------------------

long long GregorianDayNumber(const CalendarDate& d) {
    // `a` is 1 for January and February and 0 otherwise, so the year is counted from March and a
    // leap day falls at its end. Tracing 1 January 2000: a=1, y=6799, m=10, and the sum is
    // 2451545.
    const long long a = FloorDiv(14 - d.month, 12);
    const long long y = static_cast<long long>(d.year) + 4800 - a;
    const long long m = d.month + 12 * a - 3;
    return d.day + FloorDiv(153 * m + 2, 5) + 365 * y + FloorDiv(y, 4) - FloorDiv(y, 100) + FloorDiv(y, 400) - 32045;
}

long long JulianCalendarDayNumber(const CalendarDate& d) {
    const long long a = FloorDiv(14 - d.month, 12);
    const long long y = static_cast<long long>(d.year) + 4800 - a;
    const long long m = d.month + 12 * a - 3;
    // The Julian calendar keeps only the every-fourth-year rule, so the century terms are gone and
    // the constant is -32083.
    return d.day + FloorDiv(153 * m + 2, 5) + 365 * y + FloorDiv(y, 4) - 32083;
}

// The Gregorian formula serves 5 to 14 October 1582 as well, so those dropped days still get day
// numbers here.
bool IsJulianCalendarDate(const CalendarDate& d) {
    // The switch of the moment component: Gregorian from 5 October 1582.
    return d.year < 1582 || (d.year == 1582 && (d.month < 10 || (d.month == 10 && d.day < 5)));
}

long long ProgramDayNumber(const CalendarDate& d) {
    return IsJulianCalendarDate(d) ? JulianCalendarDayNumber(d) : GregorianDayNumber(d);
}

CalendarDate ProgramDateOfDayNumber(long long j) {
    long long f = j + 1401;
    // From 2299161, the day number of 15 October 1582, the Gregorian correction is added; earlier
    // numbers are read back as Julian calendar dates.
    if (j >= 2299161) f += FloorDiv(FloorDiv(4 * j + 274277, 146097) * 3, 4) - 38;
    const long long e = 4 * f + 3;
    const long long g = FloorDiv(e - FloorDiv(e, 1461) * 1461, 4);
    const long long h = 5 * g + 2;
    CalendarDate d;
    d.day = static_cast<int>(FloorDiv(h - FloorDiv(h, 153) * 153, 5) + 1);
    d.month = static_cast<int>((FloorDiv(h, 153) + 2) % 12 + 1);
    // The last term adds one year for January and February, undoing the March-based count.
    d.year = static_cast<int>(FloorDiv(e, 1461) - 4716 + FloorDiv(12 + 2 - d.month, 12));
    return d;
}

// ---- Charts apart and together ------------------------------------------------

std::optional<std::string> TakeChartApart(const TBirthChartItem& chart, int dateOrder, ExchangeFields& out) {
    // The output is reset first; on a fault it keeps only the fields filled before that fault.
    out = ExchangeFields{};
    out.name = chart.ChartName();
    if (auto why = SplitChartDate(chart, dateOrder, out.date)) return why;
    auto fraction = ParseTimeText(chart.Time());
    if (!fraction) return "'" + chart.Time() + "' is not a time";
    out.clockSeconds = DayFractionToSeconds(*fraction);
    if (auto why = ChartZoneProblem(chart.TimeZone())) return why;
    // Hours west are rounded to whole seconds: -5.5 gives -19800.
    out.zoneSecondsWest = static_cast<int>(std::llround(chart.TimeZone() * 3600.0));
    out.zoneText = chart.ZoneInfo();
    // Both texts are checked before CoordinateParts, which reads digits and letters without
    // checking them.
    if (LatitudeTextProblem(chart.Latitude())) return "the latitude '" + chart.Latitude() + "' does not read";
    if (LongitudeTextProblem(chart.Longitude())) return "the longitude '" + chart.Longitude() + "' does not read";
    out.latitude = CoordinateParts(chart.Latitude(), 'S');
    out.longitude = CoordinateParts(chart.Longitude(), 'W');
    out.place = chart.PlaceName();
    out.chartType = chart.ChartType();
    out.source = chart.RoddenRating();
    out.notes = chart.Notes();
    return std::nullopt;
}

std::optional<std::string> PutChartTogether(const ExchangeFields& in, int dateOrder, TBirthChartItem& out) {
    std::string_view name = in.name;
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.front()))) name.remove_prefix(1);
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.remove_suffix(1);
    if (name.empty()) return "the chart has no name";
    // The limit counts bytes of the trimmed name.
    if (name.size() > 255) return "a chart name has at most 255 characters";
    if (auto why = DateRangeProblem(in.date)) return why;
    if (in.date.year == 1582 && in.date.month == 10 && in.date.day >= 5 && in.date.day <= 14)
        return "5 to 14 October 1582 are no dates: the Gregorian reform dropped them";
    // The clock range is half-open: 86400 itself is the next day and is refused.
    if (in.clockSeconds < 0 || in.clockSeconds >= 86400) return "the time lies outside the day";
    if (in.zoneSecondsWest < -24 * 3600 || in.zoneSecondsWest > 24 * 3600)
        return "the time zone lies beyond 24 hours either way";
    if (auto why = CoordinateProblem(in.latitude, true)) return why;
    if (auto why = CoordinateProblem(in.longitude, false)) return why;
    // Type 6 is taken too; ChartTypeText calls it "Return".
    if (in.chartType < 0 || in.chartType > 6) return "unknown chart type " + std::to_string(in.chartType);
    const std::string lat =
        CoordinateText(in.latitude.degrees, in.latitude.negative ? "S" : "N", in.latitude.minutes, in.latitude.seconds);
    const std::string lon = CoordinateText(in.longitude.degrees, in.longitude.negative ? "W" : "E",
                                           in.longitude.minutes, in.longitude.seconds);
    // The built texts must pass the same checks TakeChartApart applies before the record is
    // filled.
    if (auto why = LatitudeTextProblem(lat)) return "the latitude " + lat + " does not read";
    if (auto why = LongitudeTextProblem(lon)) return "the longitude " + lon + " does not read";

    out = TBirthChartItem{};
    out.SetChartName(std::string(name));
    out.SetChartType(in.chartType);
    out.SetDate(FormatDateText(in.date, dateOrder));
    out.SetDateStyle(DateStyleName(dateOrder));
    // The seconds are given to FormatLongTime as a fraction of a day.
    out.SetTime(FormatLongTime(in.clockSeconds / 86400.0));
    out.SetTimeZone(in.zoneSecondsWest / 3600.0);
    // An empty zone text is made from the offset, e.g. 18000 seconds west gives "Zone +5:00".
    out.SetZoneInfo(in.zoneText.empty() ? ExchangeZoneText(in.zoneSecondsWest) : in.zoneText);
    out.SetLatitude(lat);
    out.SetLongitude(lon);
    out.SetPlaceName(in.place);
    out.SetRoddenRating(in.source);
    out.SetNotes(in.notes);
    out.SetSaved(true);
    return std::nullopt;
}

std::string ExchangeZoneText(int zoneSecondsWest) {
    const int s = std::abs(zoneSecondsWest);
    // West is "+", east "-", zero unsigned: -19800 gives "Zone -5:30", and 0 gives "Zone 0:00".
    const char* sign = s == 0 ? "" : (zoneSecondsWest > 0 ? "+" : "-");
    char buf[48];
    if (s % 60 != 0)
        std::snprintf(buf, sizeof buf, "Zone %s%d:%02d:%02d", sign, s / 3600, s / 60 % 60, s % 60);
    else
        std::snprintf(buf, sizeof buf, "Zone %s%d:%02d", sign, s / 3600, s / 60 % 60);
    return buf;
}

// ---- Small texts ------------------------------------------------------------

std::string ClockText24(int clockSeconds, bool alwaysSeconds) {
    char buf[32];
    const int h = clockSeconds / 3600, m = clockSeconds / 60 % 60, s = clockSeconds % 60;
    // Seconds are shown only when nonzero or asked for: 3725 gives "01:02:05", 3720 gives "01:02".
    if (s != 0 || alwaysSeconds)
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", h, m, s);
    else
        std::snprintf(buf, sizeof buf, "%02d:%02d", h, m);
    return buf;
}

std::optional<int> ReadClock24(std::string_view text) {
    int parts[3] = {0, 0, 0};
    int count = 0;
    size_t i = 0;
    // The text must be two or three parts of one or two digits joined by colons: "9:05" gives
    // 32700, "7" and "123" are refused, as is a trailing colon.
    while (count < 3) {
        int digits = 0, v = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && digits < 2) {
            v = v * 10 + (text[i++] - '0');
            ++digits;
        }
        if (digits == 0) return std::nullopt;
        parts[count++] = v;
        if (i == text.size()) break;
        if (text[i] != ':') return std::nullopt;
        ++i;
    }
    if (i != text.size() || count < 2) return std::nullopt;
    if (parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return std::nullopt;
    return parts[0] * 3600 + parts[1] * 60 + parts[2];
}

std::optional<ExchangeCoordinate> ReadCoordinateText(std::string_view text, bool latitude) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    ExchangeCoordinate c;
    // Only signs, digits and a dot mean decimal degrees: "-44.5" rounds to 160200 seconds, i.e. 44
    // degrees 30 minutes, negative.
    const bool plain = text.find_first_not_of("+-.0123456789") == std::string_view::npos;
    if (plain) {
        auto v = ParseRealText(text);
        if (!v || !std::isfinite(*v) || std::fabs(*v) > (latitude ? 90.0 : 180.0)) return std::nullopt;
        const long long total = std::llround(std::fabs(*v) * 3600.0);
        c.degrees = static_cast<int>(total / 3600);
        c.minutes = static_cast<int>(total / 60 % 60);
        c.seconds = static_cast<int>(total % 60);
        // A value that rounds to zero seconds, such as "-0", is not negative.
        c.negative = *v < 0 && total != 0;
    } else {
        if (latitude ? LatitudeTextProblem(text) : LongitudeTextProblem(text)) return std::nullopt;
        c = CoordinateParts(text, latitude ? 'S' : 'W');
    }
    if (CoordinateProblem(c, latitude)) return std::nullopt;
    return c;
}

std::string DecimalDegreesText(const ExchangeCoordinate& c) {
    char buf[32];
    // A zero coordinate prints as 0.000000, whatever its sign.
    std::snprintf(buf, sizeof buf, "%.6f", c.TotalSeconds() == 0 ? 0.0 : c.Decimal());
    return buf;
}

std::string ChartTypeWord(int chartType) {
    switch (chartType) {
        case kChartTypeEvent: return "event";
        case kChartTypeNatal: return "natal";
        case kChartTypeHorary: return "horary";
        case kChartTypeTransit: return "transit";
        case kChartTypeProgressed: return "progressed";
        case kChartTypeReturn: return "return";
        // Any other type is written as its number, so 6 gives "6".
        default: return std::to_string(chartType);
    }
}

std::optional<int> ChartTypeFromWord(std::string_view word) {
    std::string w;
    // Whitespace is dropped everywhere and case ignored, so "Na tal" reads as natal.
    for (char c : word)
        if (!std::isspace(static_cast<unsigned char>(c))) w += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A blank word means natal; a digit from 0 to 6 is taken as the type itself.
    if (w.empty()) return kChartTypeNatal;
    for (int t = 0; t <= 6; ++t)
        if (w == ChartTypeWord(t) || w == std::to_string(t)) return t;
    return std::nullopt;
}

std::string IsoOffsetText(int zoneSecondsWest) {
    // ISO offsets count east, so 18000 seconds west gives "-05:00", and zero gives "+00:00".
    const int east = -zoneSecondsWest;
    const int s = std::abs(east);
    char buf[32];
    if (s % 60 != 0)
        std::snprintf(buf, sizeof buf, "%c%02d:%02d:%02d", east < 0 ? '-' : '+', s / 3600, s / 60 % 60, s % 60);
    else
        std::snprintf(buf, sizeof buf, "%c%02d:%02d", east < 0 ? '-' : '+', s / 3600, s / 60 % 60);
    return buf;
}

}  // namespace quorvel
