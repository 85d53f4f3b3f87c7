/*
 * Reads and writes two-line AAF records. ParseAafText keeps the latest #A93 line pending until a
 * #B93 line comes. ReadRecord then splits both lines at commas, fills ExchangeFields, checks any
 * Julian day against them and leaves the last checks to PutChartTogether. FormatAafText runs the
 * other way, starting from TakeChartApart. It splits name and place at commas and writes each
 * value with Field, CoordinateField and ZoneField, in the forms the reader takes back.
 */
#include "chartfiles/ChartExchangeAaf.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "chartfiles/ChartText.h"

namespace quorvel {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// There is no quoting: every comma splits. The result always holds at least one trimmed field, so
// empty text gives one empty field and "a,,b" gives three.
std::vector<std::string_view> SplitFields(std::string_view text) {
    std::vector<std::string_view> out;
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        out.push_back(Trim(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start)));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return out;
}

bool Unknown(std::string_view field) { return field.empty() || field == "*"; }

// Up to `most` digits, at least one.
bool Digits(std::string_view s, size_t& i, size_t most, int& value) {
    // Leaves i after the last digit read. With most 2, "123" gives 12 and stops before the "3",
    // which the caller then refuses as stray text. When no digit is read, value is 0 and i is
    // unchanged.
    size_t n = 0;
    value = 0;
    while (i < s.size() && n < most && std::isdigit(static_cast<unsigned char>(s[i]))) {
        value = value * 10 + (s[i++] - '0');
        ++n;
    }
    return n > 0;
}

// "48n51", "48N51:24": degrees, the letter, minutes, optional seconds.
std::optional<ExchangeCoordinate> ReadCoordinate(std::string_view s, size_t degreeDigits, char plus, char minus) {
    ExchangeCoordinate c;
    size_t i = 0;
    // Latitude allows two degree digits and longitude three, and the letter must follow them at
    // once; value ranges are left to PutChartTogether. "0w07:39" gives 0 degrees, 7 minutes, 39
    // seconds, negative.
    if (!Digits(s, i, degreeDigits, c.degrees) || i >= s.size()) return std::nullopt;
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(s[i++])));
    if (letter != plus && letter != minus) return std::nullopt;
    c.negative = letter == minus;
    if (!Digits(s, i, 2, c.minutes)) return std::nullopt;
    if (i < s.size() && s[i] == ':') {
        ++i;
        if (!Digits(s, i, 2, c.seconds)) return std::nullopt;
    }
    if (i != s.size()) return std::nullopt;
    return c;
}

// "1hE00", "5hw30", "0hE09:21": seconds west of Greenwich.
std::optional<int> ReadZone(std::string_view s) {
    size_t i = 0;
    int hours = 0, minutes = 0, seconds = 0;
    if (!Digits(s, i, 2, hours) || i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != 'h')
        return std::nullopt;
    ++i;
    if (i >= s.size()) return std::nullopt;
    const char side = static_cast<char>(std::tolower(static_cast<unsigned char>(s[i++])));
    if (side != 'e' && side != 'w') return std::nullopt;
    if (!Digits(s, i, 2, minutes)) return std::nullopt;
    if (i < s.size() && s[i] == ':') {
        ++i;
        if (!Digits(s, i, 2, seconds)) return std::nullopt;
    }
    if (i != s.size() || hours > 24 || minutes > 59 || seconds > 59) return std::nullopt;
    const int total = hours * 3600 + minutes * 60 + seconds;
    // "5hW30" gives 19800 seconds west; "1hE00" gives -3600.
    return side == 'w' ? total : -total;
}

int DaysInCalendarMonth(int year, int month, bool gregorian) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // month is 1..12, which ReadDate checks before calling. Julian years divisible by 4 are leap,
    // negative ones too (-4 is, -43 is not). Gregorian years also drop centuries not divisible by
    // 400, so 1900 is not leap and 2000 is.
    if (month != 2) return kDays[month - 1];
    const bool leap = gregorian ? ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0) : year % 4 == 0;
    return leap ? 29 : 28;
}

// "10.12.1815", "15.3.-43", "20.10.1582g", "1.1.1600j": the date of the
// program's calendar, or why not.
std::optional<std::string> ReadDate(std::string_view s, CalendarDate& out) {
    // The mark is cut off and the rest trimmed, so "20.10.1582 g" reads too.
    char calendar = 0;
    if (!s.empty() && (std::tolower(static_cast<unsigned char>(s.back())) == 'g' ||
                       std::tolower(static_cast<unsigned char>(s.back())) == 'j')) {
        calendar = static_cast<char>(std::tolower(static_cast<unsigned char>(s.back())));
        s.remove_suffix(1);
        s = Trim(s);
    }
    const size_t dot1 = s.find('.');
    const size_t dot2 = dot1 == std::string_view::npos ? dot1 : s.find('.', dot1 + 1);
    if (dot2 == std::string_view::npos) return "the date is not day.month.year";
    auto day = ReadDecimalField(s.substr(0, dot1), false);
    auto month = ReadDecimalField(s.substr(dot1 + 1, dot2 - dot1 - 1), false);
    auto year = ReadDecimalField(s.substr(dot2 + 1), true);
    if (!day || !month || !year) return "the date is not day.month.year";
    CalendarDate d{*year, *month, *day};
    if (d.month < 1 || d.month > 12) return "This month number is not recognized";
    if (d.year < -4712 || d.year > 99999) return "the year lies outside the ephemeris calendars";
    // An unmarked date is taken in the program's calendar, and its day is checked later by
    // PutChartTogether. A marked date is checked in its own calendar and then moved through its
    // day number: "1.1.1600j" becomes 11.1.1600, the Gregorian date ten days on.
    if (calendar != 0) {
        if (d.day < 1 || d.day > DaysInCalendarMonth(d.year, d.month, calendar == 'g'))
            return "the day does not exist in that month";
        d = ProgramDateOfDayNumber(calendar == 'g' ? GregorianDayNumber(d) : JulianCalendarDayNumber(d));
    }
    out = d;
    return std::nullopt;
}

std::optional<int> ReadClock(std::string_view s) {
    std::string t(s);
    // "13h05" and "13.05" both read as 13:05.
    for (char& c : t)
        if (c == 'h' || c == 'H' || c == '.') c = ':';
    return ReadClock24(t);
}

std::optional<int> DaylightHours(std::string_view s) {
    if (s.empty() || s == "0" || s == "*" || s == "m" || s == "L") return 0;
    if (s == "1") return 1;
    if (s == "2") return 2;
    return std::nullopt;
}

// One record from its two lines; the reason when it does not read.
std::optional<std::string> ReadRecord(std::string_view a, std::string_view b, int dateOrder, TBirthChartItem& chart) {
    auto af = SplitFields(a);
    auto bf = SplitFields(b);
    if (af.size() < 7) return "#A93 needs 7 fields (name, first name, sex, date, time, place, country)";
    if (bf.size() < 4) return "#B93 needs at least 4 fields (Julian day, latitude, longitude, zone)";
    ExchangeFields f;
    f.name = std::string(Unknown(af[0]) ? std::string_view() : af[0]);
    if (!Unknown(af[1])) f.name += (f.name.empty() ? "" : ", ") + std::string(af[1]);
    if (auto why = ReadDate(af[3], f.date)) return "'" + std::string(af[3]) + "': " + *why;
    auto clock = ReadClock(af[4]);
    if (!clock) return "'" + std::string(af[4]) + "' is not a time hh:mm or hh:mm:ss";
    f.clockSeconds = *clock;
    // More than 7 fields: the place held commas.
    std::string place;
    // Fields from af[5] through the last one join, with unknown ones dropped:
    // "London,Westminster,England" gives "London, Westminster, England".
    for (size_t i = 5; i + 1 < af.size(); ++i)
        if (!Unknown(af[i])) place += (place.empty() ? "" : ", ") + std::string(af[i]);
    if (!Unknown(af.back())) place += (place.empty() ? "" : ", ") + std::string(af.back());
    f.place = place;

    auto lat = ReadCoordinate(bf[1], 2, 'n', 's');
    if (!lat) return "'" + std::string(bf[1]) + "' is not a latitude such as 48n51";
    auto lon = ReadCoordinate(bf[2], 3, 'e', 'w');
    if (!lon) return "'" + std::string(bf[2]) + "' is not a longitude such as 2e21";
    f.latitude = *lat;
    f.longitude = *lon;
    auto zone = ReadZone(bf[3]);
    if (!zone) return "'" + std::string(bf[3]) + "' is not a zone such as 1hE00 or 5hW00";
    f.zoneSecondsWest = *zone;
    auto dst = DaylightHours(bf.size() > 4 ? bf[4] : std::string_view());
    // bf[4] is touched only when it exists; a missing mark arrives as empty text and so counts as
    // 0.
    if (!dst) return "'" + std::string(bf[4]) + "' is not a daylight-saving mark (0, 1 or 2)";

    // Without a Julian day the zone is taken as written and the daylight-saving mark has no
    // effect.
    if (!Unknown(bf[0])) {
        auto jd = ParseRealText(bf[0]);
        if (!jd || !std::isfinite(*jd)) return "'" + std::string(bf[0]) + "' is not a Julian day";
        const double asWritten = f.JulianDayUT();
        // Agreement means within one minute. If the written zone misses and the mark is 1 or 2,
        // the zone moves that many hours east: "0hE00" with mark 1 is retried as 3600 seconds
        // east. Whichever zone agrees is kept.
        bool agreed = std::fabs(*jd - asWritten) <= 60.0 / 86400.0;
        if (!agreed && *dst != 0) {
            ExchangeFields g = f;
            g.zoneSecondsWest -= *dst * 3600;
            if (std::fabs(*jd - g.JulianDayUT()) <= 60.0 / 86400.0) {
                f = g;
                agreed = true;
            }
        }
        if (!agreed) {
            char buf[128];
            std::snprintf(buf, sizeof buf, "the Julian day %s is %.2f hours from the date, time and zone",
                          std::string(bf[0]).c_str(), (*jd - asWritten) * 24.0);
            return std::string(buf);
        }
    }
    return PutChartTogether(f, dateOrder, chart);
}

// A field written where commas separate fields and lines end records.
std::string Field(std::string_view s, bool unknownIfEmpty = true) {
    // Commas become ';' and line breaks become spaces, so the value stays one field on one line.
    // An empty result becomes "*" unless unknownIfEmpty is false.
    std::string out;
    for (char c : s) out += (c == ',') ? ';' : (c == '\r' || c == '\n') ? ' ' : c;
    std::string_view t = Trim(out);
    if (t.empty() && unknownIfEmpty) return "*";
    return std::string(t);
}

std::string CoordinateField(const ExchangeCoordinate& c, char plus, char minus) {
    char buf[32];
    if (c.seconds != 0)
        std::snprintf(buf, sizeof buf, "%d%c%02d:%02d", c.degrees, c.negative ? minus : plus, c.minutes, c.seconds);
    else
        std::snprintf(buf, sizeof buf, "%d%c%02d", c.degrees, c.negative ? minus : plus, c.minutes);
    return buf;
}

std::string ZoneField(int secondsWest) {
    const int s = std::abs(secondsWest);
    char buf[32];
    // Zero is written as east, "0hE00". Seconds appear only off whole minutes: -561 gives
    // "0hE09:21", and 19800 gives "5hW30".
    const char side = secondsWest > 0 ? 'W' : 'E';
    if (s % 60 != 0)
        std::snprintf(buf, sizeof buf, "%dh%c%02d:%02d", s / 3600, side, s / 60 % 60, s % 60);
    else
        std::snprintf(buf, sizeof buf, "%dh%c%02d", s / 3600, side, s / 60 % 60);
    return buf;
}

}  // namespace

ExchangeImport ParseAafText(std::string_view bytes, int dateOrder) {
    ExchangeImport result;
    const std::string text = DecodeText(bytes);
    const auto lines = SplitLines(text);
    std::optional<std::string_view> pendingA;
    int pendingLine = 0;
    auto skip = [&](int line, std::string reason) { result.skipped.push_back({line, std::move(reason)}); };
    // Line numbers are 1-based. A failed record is reported at its #A93 line, and a lone #B93 line
    // at its own.
    for (size_t n = 0; n < lines.size(); ++n) {
        std::string_view line = Trim(lines[n]);
        const int number = static_cast<int>(n) + 1;
        // Lines with neither prefix, "#:" comments and blank lines included, are passed over. A
        // second #A93 line drops the first as incomplete.
        if (line.rfind("#A93:", 0) == 0) {
            if (pendingA) skip(pendingLine, "no #B93 line follows the #A93 line");
            pendingA = line.substr(5);
            pendingLine = number;
        } else if (line.rfind("#B93:", 0) == 0) {
            if (!pendingA) {
                skip(number, "a #B93 line without its #A93 line");
                continue;
            }
            TBirthChartItem chart;
            if (auto why = ReadRecord(*pendingA, line.substr(5), dateOrder, chart)) {
                skip(pendingLine, *why);
            } else {
                result.charts.Add(std::move(chart));
                result.lines.push_back(pendingLine);
            }
            // Cleared whether or not the record read, so a #B93 line never pairs with an older
            // #A93 line.
            pendingA.reset();
        }
    }
    if (pendingA) skip(pendingLine, "no #B93 line follows the #A93 line");
    return result;
}

std::string FormatAafText(const TBirthChartCollection& charts, int dateOrder, std::vector<ExchangeSkip>& notWritten) {
    std::string out;
    int index = 0;
    for (const auto& c : charts) {
        ++index;
        ExchangeFields f;
        if (auto why = TakeChartApart(c, dateOrder, f)) {
            notWritten.push_back({index, "\"" + c.ChartName() + "\": " + *why});
            continue;
        }
        std::string surname = f.name, first;
        // The name splits at its first comma and the place at its last. "London, Westminster,
        // England" writes "London; Westminster" and "England", which read back as "London;
        // Westminster, England".
        if (size_t comma = f.name.find(','); comma != std::string::npos) {
            surname = f.name.substr(0, comma);
            first = f.name.substr(comma + 1);
        }
        std::string place = f.place, country;
        if (size_t comma = f.place.rfind(','); comma != std::string::npos) {
            place = f.place.substr(0, comma);
            country = f.place.substr(comma + 1);
        }
        std::string date = std::to_string(f.date.day) + "." + std::to_string(f.date.month) + "." +
                           std::to_string(f.date.year);
        // Readers take a date without a mark in 1582 and 1583 as Julian.
        if (!IsJulianCalendarDate(f.date) && f.date.year < 1584) date += "g";
        char jd[64];
        std::snprintf(jd, sizeof jd, "%.6f", f.JulianDayUT());
        // Sex is written as "*" and the daylight-saving mark as 0, since the zone already holds
        // the whole offset. The Julian day has six places, about a tenth of a second.
        out += "#A93:" + Field(surname) + "," + Field(first) + ",*," + date + "," + ClockText24(f.clockSeconds, false) +
               "," + Field(place) + "," + Field(country) + "\r\n";
        out += std::string("#B93:") + jd + "," + CoordinateField(f.latitude, 'n', 's') + "," +
               CoordinateField(f.longitude, 'e', 'w') + "," + ZoneField(f.zoneSecondsWest) + ",0\r\n";
    }
    return out;
}

}  // namespace quorvel
