/*
 * Reads and writes the comma-separated exchange format. CsvCursor walks the text one record at a
 * time, handling quotes and counting lines. ParseCsvText takes the first non-blank record as the
 * header and maps its names to column positions. It then turns each later record into a chart
 * through ReadRow and PutChartTogether. FormatCsvText writes the header and one row per chart from
 * TakeChartApart. CsvExchangeOptions sets the sign of zone offsets both ways and may resolve zone
 * names.
 */
#include "chartfiles/ChartExchangeCsv.h"

#include <array>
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

std::string Lower(std::string_view s) {
    std::string out;
    for (char c : Trim(s)) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Reads the fields of one record from text at pos; line counts the lines
// passed. False with `why` set when a quote is left open or stray text
// follows a closing quote.
struct CsvCursor {
    // Points into the caller's text, which must outlive the cursor. pos is a byte offset, and line
    // is the line pos stands on, counting from 1.
    std::string_view text;
    size_t pos = 0;
    int line = 1;

    bool AtEnd() const { return pos >= text.size(); }

    // A field is quoted only when '"' is its first character, so a"b reads as written. Inside
    // quotes, "" gives one quote and CR LF gives LF, while a lone CR is kept. A record ends at LF,
    // CR or CR LF, so a blank line gives one empty field. "a," at the end of the text gives "a"
    // and an empty field.
    bool Record(std::vector<std::string>& fields, std::string& why) {
        fields.clear();
        std::string field;
        for (;;) {
            field.clear();
            if (pos < text.size() && text[pos] == '"') {
                ++pos;
                for (;;) {
                    if (pos >= text.size()) {
                        why = "a quoted field is not closed";
                        return false;
                    }
                    const char c = text[pos++];
                    if (c == '"') {
                        if (pos < text.size() && text[pos] == '"') {
                            field += '"';
                            ++pos;
                            continue;
                        }
                        break;
                    }
                    if (c == '\r' && pos < text.size() && text[pos] == '\n') continue;  // CR LF inside: LF
                    if (c == '\n') ++line;
                    field += c;
                }
                // After a closing quote only a comma, a line end or the end of the text may
                // follow; even a space is refused.
                if (pos < text.size() && text[pos] != ',' && text[pos] != '\n' && text[pos] != '\r') {
                    why = "text follows a closing quote";
                    // Resynchronise at the end of the line.
                    while (pos < text.size() && text[pos] != '\n') ++pos;
                    if (pos < text.size()) ++pos, ++line;
                    return false;
                }
            } else {
                while (pos < text.size() && text[pos] != ',' && text[pos] != '\n' && text[pos] != '\r')
                    field += text[pos++];
            }
            fields.push_back(field);
            if (pos >= text.size()) return true;
            if (text[pos] == ',') {
                ++pos;
                continue;
            }
            if (text[pos] == '\r') ++pos;
            if (pos < text.size() && text[pos] == '\n') ++pos;
            ++line;
            return true;
        }
    }
};

// kColumns, 11, sizes kColumnNames, whose names follow the enumerators' order. ParseCsvText
// requires kName through kLongitude.
enum Column { kName, kDate, kTime, kZone, kLatitude, kLongitude, kPlace, kType, kSource, kNotes, kZoneText, kColumns };
constexpr std::array<std::string_view, kColumns> kColumnNames = {
    "name", "date", "time", "zone", "latitude", "longitude", "place", "type", "source", "notes", "zone_text"};

std::optional<std::string> ReadRow(const std::vector<std::string>& row, const std::array<int, kColumns>& at,
                                   int dateOrder, const CsvExchangeOptions& options, TBirthChartItem& chart) {
    // A column the header lacks, or a row too short to reach it, gives empty text, which each
    // reader below accepts or refuses.
    auto value = [&](Column c) -> std::string_view {
        const int i = at[c];
        return i >= 0 && static_cast<size_t>(i) < row.size() ? std::string_view(row[static_cast<size_t>(i)])
                                                             : std::string_view();
    };
    ExchangeFields f;
    f.name = std::string(value(kName));
    auto date = ReadIsoDate(value(kDate));
    if (!date) return "'" + std::string(value(kDate)) + "' is not a date year-month-day";
    f.date = *date;
    if (auto why = DateRangeProblem(f.date)) return "'" + std::string(value(kDate)) + "': " + *why;
    auto clock = ReadClock24(Trim(value(kTime)));
    if (!clock) return "'" + std::string(value(kTime)) + "' is not a time hh:mm or hh:mm:ss";
    f.clockSeconds = *clock;
    const std::string_view zone = Trim(value(kZone));
    if (zone.empty()) return "the zone is missing";
    // An offset is tried first, so "UTC+1" reads as an offset even though it starts with a letter.
    // Offsets are read east positive and negated into seconds west: "+01:00" gives -3600. With
    // zoneWestPositive the value is taken as seconds west as it stands. Only text starting with a
    // letter goes to zoneByName, which also gets the date and clock time. Without that callback, a
    // name is refused.
    if (auto east = ReadOffsetSecondsEast(zone)) {
        f.zoneSecondsWest = options.zoneWestPositive ? *east : -*east;
    } else if (std::isalpha(static_cast<unsigned char>(zone.front())) && options.zoneByName) {
        auto west = options.zoneByName(zone, f.date, f.clockSeconds);
        if (!west) return "'" + std::string(zone) + "' is no time zone";
        f.zoneSecondsWest = *west;
    } else {
        return "'" + std::string(zone) + "' is not a zone offset such as +01:00 or a zone name";
    }
    auto lat = ReadCoordinateText(value(kLatitude), true);
    if (!lat) return "'" + std::string(value(kLatitude)) + "' is not a latitude (degrees, north positive)";
    auto lon = ReadCoordinateText(value(kLongitude), false);
    if (!lon) return "'" + std::string(value(kLongitude)) + "' is not a longitude (degrees, east positive)";
    f.latitude = *lat;
    f.longitude = *lon;
    f.place = std::string(value(kPlace));
    auto type = ChartTypeFromWord(value(kType));
    if (!type) return "'" + std::string(value(kType)) + "' is not a chart type";
    f.chartType = *type;
    f.source = std::string(value(kSource));
    f.notes = std::string(value(kNotes));
    f.zoneText = std::string(value(kZoneText));
    return PutChartTogether(f, dateOrder, chart);
}

std::string Quoted(std::string_view s) {
    // A value stays bare only if it has no comma, quote or line break and no space at either end;
    // an empty value is written as nothing. The value say "hi" becomes "say ""hi""".
    const bool plain = s.find_first_of(",\"\r\n") == std::string_view::npos &&
                       (s.empty() || (!std::isspace(static_cast<unsigned char>(s.front())) &&
                                      !std::isspace(static_cast<unsigned char>(s.back()))));
    if (plain) return std::string(s);
    std::string out = "\"";
    for (char c : s) {
        if (c == '"') out += '"';
        // A line break inside is written CR LF, which the reader turns back
        // into LF: a CR of the text just before it then survives the trip.
        if (c == '\n') out += '\r';
        out += c;
    }
    return out + "\"";
}

}  // namespace

std::string CsvField(std::string_view text) { return Quoted(text); }

// records is cleared first. The first record that does not read stops everything, with why set.
// When line is given, it receives the line the cursor had reached, which for an unclosed quote is
// the last line.
bool ReadCsvRecords(std::string_view text, std::vector<std::vector<std::string>>& records, std::string& why,
                    int* line) {
    records.clear();
    CsvCursor cursor{text};
    std::vector<std::string> fields;
    while (!cursor.AtEnd()) {
        if (!cursor.Record(fields, why)) {
            if (line) *line = cursor.line;
            return false;
        }
        records.push_back(fields);
    }
    return true;
}

std::string IsoDateText(const CalendarDate& d) {
    char buf[48];
    // The year takes at least four digits, with a minus for negative astronomical years: -43 gives
    // "-0043-03-15".
    std::snprintf(buf, sizeof buf, "%s%04d-%02d-%02d", d.year < 0 ? "-" : "", std::abs(d.year), d.month, d.day);
    return buf;
}

std::optional<CalendarDate> ReadIsoDate(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    // A leading sign belongs to the year, and the date splits at the first two hyphens after it.
    // Month and day are not range-checked here.
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const size_t d1 = text.find('-');
    const size_t d2 = d1 == std::string_view::npos ? d1 : text.find('-', d1 + 1);
    if (d2 == std::string_view::npos) return std::nullopt;
    auto y = ReadDecimalField(text.substr(0, d1), false);
    auto m = ReadDecimalField(text.substr(d1 + 1, d2 - d1 - 1), false);
    auto d = ReadDecimalField(text.substr(d2 + 1), false);
    if (!y || !m || !d) return std::nullopt;
    return CalendarDate{negative ? -*y : *y, *m, *d};
}

std::optional<int> ReadOffsetSecondsEast(std::string_view text) {
    text = Trim(text);
    std::string lower = Lower(text);
    // Z, UTC and GMT alone, in any case, mean 0. As a prefix they are cut off, so "UTC+5:30" reads
    // as "+5:30", which is 19800 seconds east.
    if (lower == "z" || lower == "utc" || lower == "gmt") return 0;
    if (lower.rfind("utc", 0) == 0 || lower.rfind("gmt", 0) == 0) text.remove_prefix(3);
    if (text.empty()) return std::nullopt;
    int sign = 1;
    if (text.front() == '+' || text.front() == '-') {
        sign = text.front() == '-' ? -1 : 1;
        text.remove_prefix(1);
    }
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front()))) return std::nullopt;
    int seconds = 0;
    // With a colon, the offset reads as a clock time, so hours run 0..23 and "-05:30" gives
    // -19800. Without a colon it is decimal hours up to 24, and "-5.5" also gives -19800.
    if (text.find(':') != std::string_view::npos) {
        auto clock = ReadClock24(text);
        if (!clock) return std::nullopt;
        seconds = *clock;
    } else {
        if (text.find_first_not_of("0123456789.") != std::string_view::npos) return std::nullopt;
        auto hours = ParseRealText(text);
        if (!hours || !std::isfinite(*hours) || *hours > 24) return std::nullopt;
        seconds = static_cast<int>(std::lround(*hours * 3600.0));
    }
    if (seconds > 24 * 3600) return std::nullopt;
    return sign * seconds;
}

ExchangeImport ParseCsvText(std::string_view bytes, int dateOrder, const CsvExchangeOptions& options) {
    ExchangeImport result;
    const std::string text = DecodeText(bytes);
    CsvCursor cursor{text};
    std::vector<std::string> row;
    std::string why;

    // The header: the first row that is not blank.
    std::array<int, kColumns> at;
    at.fill(-1);
    for (;;) {
        if (cursor.AtEnd()) {
            result.skipped.push_back({1, "no header row (name,date,time,zone,latitude,longitude,...)"});
            return result;
        }
        // Taken before Record moves the cursor, so each skip reports the line where its record
        // starts.
        const int line = cursor.line;
        if (!cursor.Record(row, why)) {
            result.skipped.push_back({line, "the header row does not read: " + why});
            return result;
        }
        if (row.size() == 1 && Trim(row[0]).empty()) continue;
        // Names match after trimming, in any case; the first column carrying a name wins, and
        // unknown names are ignored. Only name through longitude must be present.
        for (size_t i = 0; i < row.size(); ++i)
            for (int c = 0; c < kColumns; ++c)
                if (at[static_cast<size_t>(c)] < 0 && Lower(row[i]) == kColumnNames[static_cast<size_t>(c)])
                    at[static_cast<size_t>(c)] = static_cast<int>(i);
        std::string missing;
        for (int c = kName; c <= kLongitude; ++c)
            if (at[static_cast<size_t>(c)] < 0) missing += (missing.empty() ? "" : ", ") + std::string(kColumnNames[static_cast<size_t>(c)]);
        if (!missing.empty()) {
            result.skipped.push_back({line, "the header row lacks the column(s) " + missing});
            return result;
        }
        break;
    }

    while (!cursor.AtEnd()) {
        const int line = cursor.line;
        if (!cursor.Record(row, why)) {
            result.skipped.push_back({line, why});
            // Other errors have resynchronised at the next line, so reading goes on.
            if (why == "a quoted field is not closed") break;  // the rest is inside the quote
            continue;
        }
        if (row.size() == 1 && Trim(row[0]).empty()) continue;
        TBirthChartItem chart;
        if (auto problem = ReadRow(row, at, dateOrder, options, chart)) {
            result.skipped.push_back({line, *problem});
            continue;
        }
        result.charts.Add(std::move(chart));
        result.lines.push_back(line);
    }
    return result;
}

std::string FormatCsvText(const TBirthChartCollection& charts, int dateOrder, std::vector<ExchangeSkip>& notWritten,
                          const CsvExchangeOptions& options) {
    // The values below follow the order of kColumnNames. The reader places values by the header's
    // names, so this header must list them in that order.
    std::string out(kCsvExchangeHeader);
    out += "\r\n";
    int index = 0;
    for (const auto& c : charts) {
        ++index;
        ExchangeFields f;
        if (auto why = TakeChartApart(c, dateOrder, f)) {
            notWritten.push_back({index, "\"" + c.ChartName() + "\": " + *why});
            continue;
        }
        // The zone uses the reader's sign rule: by default the offset is written east of
        // Greenwich, so -3600 seconds west gives "+01:00". zoneWestPositive flips the sign so the
        // file holds west positive. The time always carries seconds, and only text fields can need
        // quotes.
        const std::string zone = IsoOffsetText(options.zoneWestPositive ? -f.zoneSecondsWest : f.zoneSecondsWest);
        out += Quoted(f.name) + "," + IsoDateText(f.date) + "," + ClockText24(f.clockSeconds, true) + "," + zone + "," +
               DecimalDegreesText(f.latitude) + "," + DecimalDegreesText(f.longitude) + "," + Quoted(f.place) + "," +
               ChartTypeWord(f.chartType) + "," + Quoted(f.source) + "," + Quoted(f.notes) + "," + Quoted(f.zoneText) +
               "\r\n";
    }
    return out;
}

}  // namespace quorvel
