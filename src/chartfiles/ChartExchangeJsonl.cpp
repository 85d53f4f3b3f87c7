/*
 * Writes charts as JSON lines. Each chart is taken apart into exchange fields by TakeChartApart
 * and becomes one object on one line. Its texts are quoted by JsonStringText, and its date, clock
 * and zone are formatted by the same helpers the CSV form uses.
 */
#include "chartfiles/ChartExchangeJsonl.h"

#include <cstdio>

#include "chartfiles/ChartExchangeCsv.h"

namespace quorvel {

std::string JsonStringText(std::string_view text) {
    std::string out = "\"";
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += ch;
                }
        }
    }
    return out + "\"";
}

// index is the one-based position in the collection. A chart that TakeChartApart refuses is
// appended to notWritten with its quoted name and the reason, and it leaves no line. notWritten is
// only appended to, never cleared. An empty collection gives an empty string.
std::string FormatJsonLinesText(const TBirthChartCollection& charts, int dateOrder,
                                std::vector<ExchangeSkip>& notWritten) {
    std::string out;
    int index = 0;
    for (const auto& c : charts) {
        ++index;
        ExchangeFields f;
        if (auto why = TakeChartApart(c, dateOrder, f)) {
            notWritten.push_back({index, "\"" + c.ChartName() + "\": " + *why});
            continue;
        }
        char jd[64];
        // Six decimals of a day: one millionth of a day is 0.0864 seconds.
        std::snprintf(jd, sizeof jd, "%.6f", f.JulianDayUT());
        out += "{\"name\":" + JsonStringText(f.name) + ",\"date\":" + JsonStringText(IsoDateText(f.date)) +
               ",\"time\":" + JsonStringText(ClockText24(f.clockSeconds, true)) +
               ",\"zone\":" + JsonStringText(IsoOffsetText(f.zoneSecondsWest)) +
               ",\"latitude\":" + DecimalDegreesText(f.latitude) + ",\"longitude\":" + DecimalDegreesText(f.longitude) +
               ",\"place\":" + JsonStringText(f.place) + ",\"type\":" + JsonStringText(ChartTypeWord(f.chartType)) +
               ",\"source\":" + JsonStringText(f.source) + ",\"notes\":" + JsonStringText(f.notes) +
               ",\"zone_text\":" + JsonStringText(f.zoneText) + ",\"julian_day\":" + jd + "}\n";
    }
    return out;
}

}  // namespace quorvel
