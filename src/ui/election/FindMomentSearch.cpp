/*
 * Splits a long election search into pieces of kFindMomentPieceDays, joins windows cut at a
 * piece's end, reports progress through the proceed callback and stops when it returns false. The
 * other functions turn found windows into text and charts: local date and clock, durations, the
 * Moon's sign and phase, a chart item and CSV rows. Each takes its offset for a moment from the
 * zone's hoursAt callback and uses zero hours when that callback is empty.
 */
#include "ui/election/FindMomentSearch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "atlas/PlaceZone.h"
#include "chartfiles/ChartExchangeCsv.h"
#include "chartfiles/ChartTextDate.h"
#include "time/CMDateTime.h"
#include "time/DateText.h"
#include "time/TimeText.h"

namespace quorvel {

namespace {

// Two windows meet at a piece's end when they touch within this (days).
constexpr double kTouch = 1e-9;

// Formats one number with a printf format into a 48-byte buffer; used for the raw Julian dates of
// the CSV.
std::string Number(double v, const char* format) {
    char buf[48];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

}  // namespace

FindMomentOutcome FindWindowsInPieces(const ElectionRequest& rq, TCMSwephInt& sei,
                                      const std::function<bool(double)>& proceed) {
    FindMomentOutcome out;
    ElectionResult& r = out.result;
    r.error = ElectionRequestProblem(rq, sei);
    if (!r.error.empty()) return out;
    // A range that fits in one piece is searched whole; proceed hears 1.0 once and its answer is
    // not read.
    if (rq.toJD - rq.fromJD <= kFindMomentPieceDays) {
        r = FindElectionWindows(rq, sei);
        if (proceed) proceed(1.0);
        return out;
    }
    ElectionRequest piece = rq;
    // Pieces run without a limit, so that the limit is applied to the joined windows, not per
    // piece.
    piece.limit = 0;
    std::vector<ElectionWindow>& found = r.windows;
    // Counts windows ending before a time; only those are finished, since a window ending at the
    // piece's end may still grow in the next piece.
    auto whole = [&found](double before) {
        size_t n = 0;
        for (const ElectionWindow& w : found)
            if (w.end < before) ++n;
        return n;
    };
    double cursor = rq.fromJD;
    while (cursor < rq.toJD) {
        const double end = std::min(rq.toJD, cursor + kFindMomentPieceDays);
        piece.fromJD = cursor;
        piece.toJD = end;
        ElectionResult part = FindElectionWindows(piece, sei);
        if (!part.valid) {
            r.error = part.error;
            r.windows.clear();
            return out;
        }
        for (ElectionWindow& w : part.windows) {
            // A window cut by the piece's end goes on in the next piece: one window.
            if (!found.empty() && std::fabs(found.back().end - cursor) < kTouch && std::fabs(w.start - cursor) < kTouch)
                found.back().end = w.end;
            else
                found.push_back(std::move(w));
        }
        cursor = end;
        r.searchedTo = end;
        // Stops once enough finished windows exist; searchedTo stays at this piece's end.
        if (rq.limit > 0 && whole(end) >= static_cast<size_t>(rq.limit)) break;
        // proceed gets the fraction done, e.g. 30 of 90 days gives 0.333; a false answer marks
        // cancellation only while range remains.
        if (proceed && !proceed((cursor - rq.fromJD) / (rq.toJD - rq.fromJD)) && cursor < rq.toJD) {
            out.cancelled = true;
            break;
        }
    }
    // With limit 3 and 4 windows found, or 3 found before the range's end, limitReached is set and
    // the list cut to 3.
    if (rq.limit > 0 && found.size() >= static_cast<size_t>(rq.limit)) {
        if (found.size() > static_cast<size_t>(rq.limit) || r.searchedTo < rq.toJD) r.limitReached = true;
        found.resize(static_cast<size_t>(rq.limit));
    }
    r.valid = true;
    return out;
}

std::string FindMomentLocalText(double jdUT, const FindMomentZone& zone, int dateOrder) {
    const double z = zone.hoursAt ? zone.hoursAt(jdUT) : 0.0;
    TCMDateTime local;
    local.SetDateOrder(dateOrder);
    local.SetTimeZone(z);
    local.SetJulianDate(jdUT);
    return FormatDateText({local.LocalYear(), local.LocalMonth(), local.LocalDay()}, dateOrder) + " " +
           ClockTextOfJulianDate(jdUT, z);
}

// Shows each unit from the largest nonzero one down: 3605 s gives "1 h 0 min 5 s", 90061 s gives
// "1 d 1 h 1 min 1 s".
std::string FindMomentDurationText(double seconds) {
    long s = std::lround(seconds);
    const long d = s / 86400, h = s % 86400 / 3600, m = s % 3600 / 60;
    s %= 60;
    std::string out;
    if (d) out += std::to_string(d) + " d ";
    if (d || h) out += std::to_string(h) + " h ";
    if (d || h || m) out += std::to_string(m) + " min ";
    return out + std::to_string(s) + " s";
}

std::string FindMomentMoonText(const ElectionMoment& m) {
    return std::string(ElectionSignName(m.moonSign)) + (m.moonWaxing ? ", waxing" : ", waning");
}

double FindMomentChartJD(const ElectionWindow& w) {
    // Rounds the start up to the next whole second; the 1e-4 s allowance keeps a start already on
    // a second where it is. If that reaches the end, the start itself is used.
    const double next = std::ceil(w.start * 86400.0 - 1e-4) / 86400.0;
    return next < w.end ? next : w.start;
}

TBirthChartItem FindMomentChart(const ElectionWindow& w, const FindMomentPlace& place, const FindMomentZone& zone,
                                int dateOrder) {
    const double jd = FindMomentChartJD(w);
    const double z = zone.hoursAt ? zone.hoursAt(jd) : 0.0;
    TCMDateTime local;
    local.SetDateOrder(dateOrder);
    local.SetTimeZone(z);
    local.SetJulianDate(jd);
    const std::string date = FormatDateText({local.LocalYear(), local.LocalMonth(), local.LocalDay()}, dateOrder);
    // The clock of the name: hours and minutes, 24 hours.
    const double localDays = jd + 0.5 - z / 24.0;
    const int minutes = static_cast<int>(std::floor((localDays - std::floor(localDays)) * 1440.0 + 1e-6)) % 1440;
    char clock[8];
    std::snprintf(clock, sizeof clock, "%02d:%02d", minutes / 60, minutes % 60);
    // The name opens with the hour ruler at the window's start, or "Moment" when that is empty.
    const std::string what = w.atStart.hourRuler.empty() ? std::string("Moment") : w.atStart.hourRuler + " hour";

    TBirthChartItem c;
    c.SetChartName(what + " " + date + " " + clock);
    c.SetChartType(kChartTypeEvent);
    c.SetDateStyle(DateStyleName(dateOrder));
    c.SetSaved(false);
    c.SetLatitude(place.latitude);
    c.SetLongitude(place.longitude);
    c.SetTimeZone(z);
    // The zone's own text is used when it has one, otherwise the offset written as text.
    c.SetZoneInfo(zone.textAt ? zone.textAt(jd) : ZoneOffsetText(z));
    c.SetDate(date);
    c.SetTime(local.TimeLMT());
    c.SetPlaceName(place.name);
    c.SetChartIndex(0);
    return c;
}

std::string FindMomentCsv(const std::vector<ElectionWindow>& windows, const FindMomentZone& zone, int dateOrder) {
    std::string out = std::string(kFindMomentCsvHeader) + "\r\n";
    for (const ElectionWindow& w : windows) {
        const ElectionMoment& m = w.atStart;
        const std::vector<std::string> fields = {FindMomentLocalText(w.start, zone, dateOrder),
                                                 FindMomentLocalText(w.end, zone, dateOrder),
                                                 FindMomentDurationText(w.Seconds()),
                                                 std::to_string(std::lround(w.Seconds())),
                                                 m.hourRuler,
                                                 m.dayRuler,
                                                 std::string(ElectionSignName(m.moonSign)),
                                                 m.moonWaxing ? "waxing" : "waning",
                                                 std::string(ElectionSignName(m.risingSign)),
                                                 Number(w.start, "%.6f"),
                                                 Number(w.end, "%.6f")};
        // Fields are joined with commas after CsvField escapes each; rows end in CRLF, as the
        // header does.
        for (size_t i = 0; i < fields.size(); ++i) out += (i ? "," : "") + CsvField(fields[i]);
        out += "\r\n";
    }
    return out;
}

}  // namespace quorvel
