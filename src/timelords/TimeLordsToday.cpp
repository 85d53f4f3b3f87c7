/*
 * Builds the monitor's line for one moment. It asks the combined periods for Ascendant
 * profections, the firdaria and Spirit releasing over a one-instant range at two levels, keeps
 * those running, and copies their signs and lords. TodayLordsText formats the result,
 * PeriodsDiffer compares two results for alerts, and changesAt tells a caller when the line must
 * be worked out again.
 */
#include "timelords/TimeLordsToday.h"

#include <algorithm>
#include <array>

#include "timelords/TimeLords.h"

namespace quorvel {

namespace {

constexpr std::array<std::string_view, 12> kSigns = {"Aries", "Taurus",  "Gemini",      "Cancer",
                                                     "Leo",   "Virgo",   "Libra",       "Scorpio",
                                                     "Sagittarius", "Capricorn", "Aquarius", "Pisces"};

// A sign outside 1..12, as when no such period was found, shows as "-". An empty lord adds no
// brackets.
std::string SignAndLord(int sign, std::string_view lord) {
    if (sign < 1 || sign > 12) return "-";
    std::string s(kSigns[static_cast<size_t>(sign - 1)]);
    if (!lord.empty()) s += " (" + std::string(lord) + ")";
    return s;
}

}  // namespace

TTodayLords TodayLords(const TTimeLordChart& chart, double jdUT, TTimeLordOptions options) {
    TTodayLords out;
    // A NaN jdUT also fails this test, leaving the result invalid.
    if (!(jdUT >= chart.jdUT)) return out;
    // The options arrive by copy, so the caller's options stay as they were. The conventions not
    // set here (year start, Sun function, nodes, releasing year) carry through.
    options.fromJD = options.toJD = jdUT;
    options.levels = 2;
    options.profectionPoints = {"Ascendant"};
    options.releasingLots = {"Spirit"};
    const TTimeLordPeriods running = RunningPeriods(
        TimeLordPeriods(chart, options,
                        {TTimeLordTechnique::Profections, TTimeLordTechnique::Firdaria, TTimeLordTechnique::Releasing}),
        jdUT);
    // This starts a century ahead, so the min below settles on the earliest end of the shown
    // periods.
    out.changesAt = jdUT + 36525.0;
    for (const TTimeLordPeriod& p : running) {
        bool shown = true;
        // Only the five kinds listed here are shown and move changesAt; the profection month is
        // not shown and is ignored.
        if (p.technique == TTimeLordTechnique::Profections && p.level == 1) {
            out.yearSign = p.sign;
            out.yearLord = p.lord;
        } else if (p.technique == TTimeLordTechnique::Firdaria && p.level == 1) {
            out.firdariaLord = p.lord;
        } else if (p.technique == TTimeLordTechnique::Firdaria && p.level == 2) {
            out.firdariaSubLord = p.lord;
        } else if (p.technique == TTimeLordTechnique::Releasing && p.level == 1) {
            out.releasing1 = p.sign;
            out.releasing1Lord = p.lord;
        } else if (p.technique == TTimeLordTechnique::Releasing && p.level == 2) {
            out.releasing2 = p.sign;
            out.releasing2Lord = p.lord;
        } else {
            shown = false;
        }
        if (shown) out.changesAt = std::min(out.changesAt, p.endJD);
    }
    out.valid = true;
    return out;
}

std::string TodayLordsText(const TTodayLords& l) {
    if (!l.valid) return "Before the birth";
    std::string firdaria = l.firdariaLord.empty() ? std::string("-") : std::string(l.firdariaLord);
    if (!l.firdariaSubLord.empty()) firdaria += "/" + std::string(l.firdariaSubLord);
    return "Year: " + SignAndLord(l.yearSign, l.yearLord) + " \u00B7 Firdaria: " + firdaria +
           " \u00B7 Spirit: " + SignAndLord(l.releasing1, l.releasing1Lord) + " / " +
           SignAndLord(l.releasing2, l.releasing2Lord);
}

// The year and releasing lords are domiciles of their signs, so comparing the signs covers them.
// changesAt is not compared.
bool PeriodsDiffer(const TTodayLords& a, const TTodayLords& b) {
    return a.valid != b.valid || a.yearSign != b.yearSign || a.firdariaLord != b.firdariaLord ||
           a.firdariaSubLord != b.firdariaSubLord || a.releasing1 != b.releasing1 || a.releasing2 != b.releasing2;
}

}  // namespace quorvel
