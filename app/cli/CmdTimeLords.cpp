// quorvel-cli timelords: the periods of profections, firdaria, zodiacal
// releasing and the bound directions of a chart - those running on a day, or
// every period in a range of dates.
#include <cstdio>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "CliArgs.h"
#include "CliCast.h"
#include "CliMoment.h"
#include "Commands.h"
#include "calculation/SwEphF.h"
#include "chartfiles/CMBirthCharts.h"
#include "ephemeris/CMSwephInt.h"
#include "time/TimeText.h"
#include "timelords/TimeLords.h"

namespace quorvel::cli {

namespace {

// Runs the 'timelords' command: it reads the options into chart options and time-lord options,
// builds or loads one chart, casts it, and turns the dates asked into Julian days (UT) no earlier
// than the chart's moment. TimeLordPeriods then yields the periods of the chosen techniques; for
// --at, RunningPeriods keeps only those running at that instant. The periods are printed either as
// one JSON object or as indented text grouped under headings. The helpers in the anonymous
// namespace only format a period or read a list of names. kHelp is the text printed for help,
// where the command stops and returns 0.
const char* const kHelp =
    "usage: quorvel-cli timelords [moment and place | --file F.hcx (--chart NAME | --index N)]\n"
    "                             [--technique profections|firdaria|releasing|bounds] [--levels N]\n"
    "                             [--at DATE [--at-time T] | --from DATE [--to DATE]] [options] [--json]\n"
    "The periods by which a life is timed, from the chart's moment on: those running on a day\n"
    "(--at, default now), or every period that reaches into a range of dates (--from/--to, --to\n"
    "defaulting to a year after --from). Dates before the chart's moment are refused.\n"
    "  --name N --date D --time T --lat L --lon L --place P --zone H | --tz NAME --date-order ...\n"
    "                    the chart, as for 'chart'; a date without --time is cast for noon, and said so\n"
    "  --file F.hcx --chart NAME | --index N        a chart of a chart file (--name N also names it)\n"
    "  --house --zodiac --bounds --trigons --topocentric --mean-node --schmidt --valens-fortune ...\n"
    "                    the chart's options, as for 'chart' (--bounds also picks the bounds directed through)\n"
    "  --technique T     one technique (repeat the option for more); all four when none is given\n"
    "  --levels N        1 to 4 (default 2): profections have 3 (year, month, day), firdaria 2 (period,\n"
    "                    sub-period), releasing 4, the bound directions 2 (bound, the planet met)\n"
    "  --at DATE --at-time T   the periods running then (noon unless told, in the chart's zone)\n"
    "  --from DATE --to DATE   every period reaching into the range (from the first day's start to the\n"
    "                    last day's end)\n"
    "  --json            the periods as JSON; every date also as a Julian day (UT)\n"
    "Conventions (and the options for the other choice):\n"
    "  Profections: the point moves one sign a year from the birthday; months are twelfths of the year\n"
    "    from the birthday, days twelfths of the month (about 2 1/2 days); the lord is the sign's\n"
    "    domicile lord.   --points P,P...   points profected: Ascendant (default), Midheaven, Fortune,\n"
    "    Spirit, Sun ... Saturn.   --year-start birthday|solar-return   the years (of profections and\n"
    "    firdaria) begin on the anniversary of the birth on the local calendar at the birth's clock time\n"
    "    (default; the Julian calendar before 15 October 1582), or at the Sun's return to its place.\n"
    "  Firdaria: by day Sun 10, Venus 8, Mercury 13, Moon 9, Saturn 11, Jupiter 12, Mars 7, North Node 3,\n"
    "    South Node 2 years; by night Moon, Saturn, Jupiter, Mars, Sun, Venus, Mercury, the nodes; 75 years,\n"
    "    then again. Seven equal sub-periods, the first the lord's own, then in Chaldean order; none for\n"
    "    the nodes. Sect is the chart's.   --nodes-after-mars   the nodes right after Mars by night.\n"
    "  Releasing: from Spirit and Fortune (--lots spirit|fortune|spirit,fortune); sign periods Aries 15,\n"
    "    Taurus 8, Gemini 20, Cancer 25, Leo 19, Virgo 20, Libra 8, Scorpio 15, Sagittarius 12, Capricorn\n"
    "    27, Aquarius 30, Pisces 12; years, months (1/12 year), 1/12 month (2 1/2 days), 1/12 of that\n"
    "    (5 hours). The loosing of the bond: a level that has run through all twelve signs leaps to the\n"
    "    sign opposite the one it started from. Peaks: the signs angular to Fortune (1st, 4th, 7th, 10th;\n"
    "    the 10th strongest).   --releasing-year 360|365.2422   days of its year (default 360).\n"
    "  Bounds: the point (--direct P,P..., default Ascendant) directed by oblique ascension at the\n"
    "    chart's latitude, a year of 365.2425 days per degree; the bound's lord distributes, the planet\n"
    "    whose body or ray was last met participates. Point and rays on the ecliptic.\n";

// The sign's name, 1 Aries .. 12 Pisces.
std::string_view SignName(int sign) {
    static const char* const kSigns[] = {"Aries", "Taurus", "Gemini", "Cancer", "Leo", "Virgo",
                                         "Libra", "Scorpio", "Sagittarius", "Capricorn", "Aquarius", "Pisces"};
    // Any sign outside 1..12 gives an empty name rather than indexing outside the table, so a
    // period without a sign prints no name.
    return sign >= 1 && sign <= 12 ? kSigns[sign - 1] : "";
}

// Fixed-point text with the given number of decimals, e.g. Fixed(2451545.0, 6) gives
// "2451545.000000".
std::string Fixed(double v, int decimals) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(decimals) << v;
    return s.str();
}

// A local moment in the date order the chart is read in, the clock to the minute.
std::string MomentText(const TLocalMoment& m, int dateOrder) {
    char buf[64];
    // Order 0 puts the month first, order 1 the day first, and any other value the year first. For
    // 5 March 2024 at 09:07 these print "3/5/2024 09:07", "5/3/2024 09:07" and "2024/3/5 09:07".
    if (dateOrder == 0)
        std::snprintf(buf, sizeof buf, "%d/%d/%d %02d:%02d", m.month, m.day, m.year, m.hour, m.minute);
    else if (dateOrder == 1)
        std::snprintf(buf, sizeof buf, "%d/%d/%d %02d:%02d", m.day, m.month, m.year, m.hour, m.minute);
    else
        std::snprintf(buf, sizeof buf, "%d/%d/%d %02d:%02d", m.year, m.month, m.day, m.hour, m.minute);
    return buf;
}

std::string Ordinal(int n) {
    // Only 1, 2 and 3 get their own suffixes. Here it is fed the house counted from Fortune, so an
    // angle reads "1st", "4th" or "7th".
    const char* suffix = n == 1 ? "st" : n == 2 ? "nd" : n == 3 ? "rd" : "th";
    return std::to_string(n) + suffix;
}

// The heading groups periods of one technique and source, so the text output starts a new group
// whenever it changes. Firdaria has no source, so its heading is always the same.
std::string Heading(const TTimeLordPeriod& p) {
    switch (p.technique) {
        case TTimeLordTechnique::Profections: return "Profections of the " + std::string(p.source);
        case TTimeLordTechnique::Firdaria: return "Firdaria";
        case TTimeLordTechnique::Releasing: return "Zodiacal releasing from " + std::string(p.source);
        case TTimeLordTechnique::Bounds: return "Bound directions of the " + std::string(p.source);
    }
    // Reached only for a technique value outside the four cases.
    return "";
}

std::string Describe(const TTimeLordPeriod& p) {
    std::string s;
    // Each technique reads only the period fields it fills: profections use sign, lord and age;
    // firdaria use lord and partner; releasing uses sign, lord, loosing, peak and fromFortune;
    // bounds use lord, sign, partner and aspect.
    switch (p.technique) {
        case TTimeLordTechnique::Profections:
            s = std::string(SignName(p.sign)) + " (" + std::string(p.lord) + ")";
            // Only the year level carries the age, e.g. "Leo (Sun), year 5".
            if (p.level == 1) s += ", year " + std::to_string(p.age);
            break;
        case TTimeLordTechnique::Firdaria:
            s = std::string(p.lord);
            // A sub-period names the great period's lord as its partner, e.g. "Mars (in the period
            // of Saturn)".
            if (p.level == 2) s += " (in the period of " + std::string(p.partner) + ")";
            break;
        case TTimeLordTechnique::Releasing:
            s = std::string(SignName(p.sign)) + " (" + std::string(p.lord) + ")";
            if (p.loosing) s += ", loosing of the bond";
            // A peak in the 10th from Fortune is marked as the peak; other peaks are called
            // angular, e.g. ", angular: 4th from Fortune".
            if (p.peak) s += p.fromFortune == 10 ? ", peak: 10th from Fortune" : ", angular: " + Ordinal(p.fromFortune) + " from Fortune";
            break;
        case TTimeLordTechnique::Bounds:
            s = "bound of " + std::string(p.lord) + " in " + std::string(SignName(p.sign)) + "; with " +
                std::string(p.partner) + " (" + std::string(p.aspect) + ")";
            break;
    }
    return s;
}

std::string PeriodJson(const TTimeLordPeriod& p, int dateOrder) {
    // The JSON builder's setters chain, so each optional field is added only when its condition
    // holds, and keys appear in the order written here.
    JsonObject o;
    o.Str("technique", TechniqueName(p.technique));
    if (!p.source.empty()) o.Str("source", p.source);
    o.Int("level", p.level)
        .Str("start", MomentText(p.start, dateOrder))
        .Num("start_jd", p.startJD)
        .Str("end", MomentText(p.end, dateOrder))
        .Num("end_jd", p.endJD);
    // A sign of 0 means the period has no sign, so the key is left out rather than written empty.
    if (p.sign) o.Str("sign", SignName(p.sign));
    o.Str("lord", p.lord);
    // Only sub-periods have a great-period lord to report; at level 1 partner is not written.
    if (p.technique == TTimeLordTechnique::Firdaria && p.level == 2) o.Str("period_lord", p.partner);
    // For bound directions, partner is the participating planet and aspect tells how that planet
    // was met.
    if (p.technique == TTimeLordTechnique::Bounds) o.Str("participating", p.partner).Str("met_by", p.aspect);
    // The year of life a profection belongs to, the age a great period of the firdaria begins at.
    if (p.technique == TTimeLordTechnique::Profections ||
        (p.technique == TTimeLordTechnique::Firdaria && p.level == 1))
        o.Int("age", p.age);
    // strongest_peak is true whenever fromFortune is 10, whether or not peak is set.
    if (p.technique == TTimeLordTechnique::Releasing)
        o.Bool("loosing_of_the_bond", p.loosing).Int("from_fortune", p.fromFortune).Bool("peak", p.peak)
            .Bool("strongest_peak", p.fromFortune == 10);
    return o.Text();
}

// "a,b" into its parts, each checked against `names` (compared squeezed);
// the matching names. False with a message on an unknown one.
bool ReadNames(const std::string& text, const std::vector<std::string_view>& names, std::vector<std::string_view>& out,
               const char* option, std::string& error) {
    // Each comma-separated part must match at least one allowed name. A part that squeezes equal
    // to several names adds all of them, and a name given twice is added twice.
    out.clear();
    std::stringstream ss(text);
    std::string part;
    while (std::getline(ss, part, ',')) {
        bool found = false;
        for (std::string_view n : names)
            if (Squeezed(std::string(n)) == Squeezed(part)) {
                out.push_back(n);
                found = true;
            }
        if (!found) {
            // The first unknown part stops the read, and the message lists every allowed name.
            error = std::string(option) + ": unknown point '" + part + "'; give one or more of";
            for (std::string_view n : names) error += " " + std::string(n);
            return false;
        }
    }
    // An empty text yields no parts at all, so it fails here rather than as an unknown name.
    if (out.empty()) {
        error = std::string(option) + " needs at least one name";
        return false;
    }
    return true;
}

}  // namespace

// Returns 0 on success. Bad(...) is used where this function writes the message itself; 2 is
// returned directly where a called reader or check has already reported the problem.
int RunTimeLordsCommand(const std::vector<std::string>& argv) {
    CliArgs a(argv);
    if (a.Help()) {
        std::cout << kHelp;
        return 0;
    }
    const bool json = a.Flag("--json");
    TChartOptions opt;
    std::string error;
    // The cast options (house, zodiac, bounds and so on) are read first, so the later chart
    // calculation uses them.
    if (!ReadCastOptions(a, opt, error)) return Bad(error);

    TTimeLordOptions tl;
    std::vector<TTimeLordTechnique> techniques;
    // Each --technique value is compared squeezed against every technique's name. A technique
    // repeated on the command line is pushed again.
    for (const auto& t : a.Values("--technique")) {
        bool found = false;
        for (auto k : {TTimeLordTechnique::Profections, TTimeLordTechnique::Firdaria, TTimeLordTechnique::Releasing,
                       TTimeLordTechnique::Bounds})
            if (Squeezed(t) == TechniqueName(k)) {
                techniques.push_back(k);
                found = true;
            }
        if (!found) return Bad("--technique takes profections, firdaria, releasing or bounds");
    }
    if (techniques.empty())
        techniques = {TTimeLordTechnique::Profections, TTimeLordTechnique::Firdaria, TTimeLordTechnique::Releasing,
                      TTimeLordTechnique::Bounds};
    if (auto l = a.Value("--levels")) {
        const auto n = ReadInteger(*l, 1, 4);
        if (!n) return Bad("--levels takes 1, 2, 3 or 4");
        // ReadInteger has already limited the value to 1..4.
        tl.levels = static_cast<int>(*n);
    }
    if (auto p = a.Value("--points"))
        if (!ReadNames(*p, ProfectablePoints(), tl.profectionPoints, "--points", error)) return Bad(error);
    if (auto p = a.Value("--direct"))
        if (!ReadNames(*p, ProfectablePoints(), tl.directedPoints, "--direct", error)) return Bad(error);
    if (auto p = a.Value("--lots"))
        if (!ReadNames(*p, {"Spirit", "Fortune"}, tl.releasingLots, "--lots", error)) return Bad(error);
    int yearStart = 0;
    // The choice is returned as its index in the list, so 1 means the solar return and anything
    // else the birthday.
    if (!ReadChoice(a, "--year-start", {"birthday", "solarreturn"}, yearStart, error)) return Bad(error);
    tl.yearStart = yearStart == 1 ? TYearStart::SolarReturn : TYearStart::Birthday;
    tl.nodesAfterMars = a.Flag("--nodes-after-mars");
    if (auto y = a.Value("--releasing-year")) {
        // The text must be exactly one of the two spellings; a value such as "360.0" is refused.
        if (*y == "360") tl.releasingYearDays = 360.0;
        else if (*y == "365.2422") tl.releasingYearDays = 365.2422;
        else return Bad("--releasing-year takes 360 or 365.2422");
    }
    auto at = a.Value("--at");
    auto atTime = a.Value("--at-time");
    auto from = a.Value("--from");
    auto to = a.Value("--to");
    // The date options are checked against each other before the chart is built, so a bad
    // combination is refused without casting anything.
    if (at && (from || to)) return Bad("give either --at or --from/--to, not both");
    if (atTime && !at) return Bad("--at-time belongs to --at");
    if (to && !from) return Bad("--to needs --from");

    // The chart: from a file or entered.
    TBirthChartCollection charts;
    // The chart's place in the collection, which stays 0 for an entered chart because that chart
    // is the only one added.
    int index = 0;
    int dateOrder = kDateOrderScientific;
    int dst = -1;
    std::vector<std::string> notes;
    // From a file, the chart is named by --chart or --name, or chosen by --index, and exactly one
    // of these must be given.
    if (auto file = a.Value("--file")) {
        if (!ReadDateOrderOption(a, dateOrder)) return Bad("--date-order takes european, american or scientific");
        auto name = a.Value("--chart");
        if (auto n = a.Value("--name")) {
            if (name) return Bad("give the chart's name once (--chart or --name)");
            name = n;
        }
        auto idx = a.Value("--index");
        if (name.has_value() == idx.has_value()) return Bad("with --file give one of --chart NAME or --index N");
        if (!ReadDstOption(a, dst)) return 2;
        if (!a.MissingValue().empty()) return Bad("option " + a.MissingValue() + " needs a value");
        // Leftover or valueless options are refused before the file is read.
        if (ReportLeftovers(a, "timelords")) return 2;
        std::vector<ChartRecordProblem> problems;
        // ReadCastableCharts collects per-chart problems instead of failing on them; only a
        // problem with the chosen chart stops the command.
        if (!ReadCastableCharts(*file, dateOrder, charts, problems)) return 2;
        if (name) {
            index = charts.IndexOfName(*name);
            if (index < 0) return Bad("No chart named '" + *name + "' in " + *file);
        } else {
            const auto n = ReadInteger(*idx, 0, 1000000000);
            // The index must be below the chart count; for example, with 3 charts, only 0, 1 or 2
            // pass.
            if (!n || *n >= charts.Count())
                return Bad("--index must lie between 0 and " + std::to_string(charts.Count() - 1));
            index = static_cast<int>(*n);
        }
        for (const auto& p : problems)
            if (p.index == index) return Bad(p.error.ErrorText());
    } else {
        std::string chartName = a.Value("--name").value_or("Chart");
        TCMDateTime dt;
        MomentOptions m;
        MomentRequest req;
        // The time is optional here, so a date alone is accepted and cast for noon, with the note
        // below recording that.
        req.needTime = false;
        if (!ReadMomentOptions(a, dt, m, req)) return 2;
        dst = m.dst;
        dateOrder = m.dateOrder;
        if (!a.MissingValue().empty()) return Bad("option " + a.MissingValue() + " needs a value");
        if (ReportLeftovers(a, "timelords")) return 2;
        if (m.dateGiven && !m.timeGiven)
            notes.push_back("no birth time given: the chart is cast for noon; the Ascendant and the lots, and so "
                            "the releasing and the bound directions (and the sect near sunrise or sunset), rest on "
                            "that guess");
        // The entered chart is added as the collection's only item, so index 0 refers to it.
        charts.AddBirthChartItem(chartName, kChartTypeNatal, DateStyleName(m.dateOrder), "", false, dt.Longitude(),
                                 dt.Latitude(), m.zoneText, dt.TimeZone(), m.localTime, dt.LocalDate(), m.place, 0,
                                 "", "", "", 0);
    }

    TFormSwissEph hub;
    hub.SetOptions(opt);
    hub.SetOpenCollection(&charts);
    // The chart at index is computed into the hub's first slot. Its date, ephemeris and chart data
    // are then read back through DateTime1, SEIChart1 and BirthChart1.
    hub.GetBirthChartPositions(hub.DateTime1(), hub.SEIChart1(), hub.BirthChart1(), index, 1, false);
    const TCMDateTime& natal = hub.DateTime1();
    const TBirthChartItem& item = charts.GetBirthChartItem(index);
    // The date, time and coordinate errors are known only after the calculation, so they are
    // checked here, in that order.
    if (natal.DateException()) return Bad(std::string(kDateMessage));
    if (natal.TimeException()) return Bad(std::string(kTimeMessage));
    if (natal.LatException()) return Bad(std::string(kLatitudeMessage));
    if (natal.LongException()) return Bad(std::string(kLongitudeMessage));
    if (!MomentInEphemeris(natal.JulianDate(), item.ChartName() + " (" + item.Date() + " " + item.Time() + ")"))
        return 2;
    TCMChartData& chart = hub.BirthChart1();
    const bool sidereal = opt.Zodiac != TZodiacMode::zmTropical;
    // A sidereal zodiac passes the ayanamsa of the chart's moment; a tropical one passes 0.
    const TTimeLordChart lc = TimeLordChartOf(chart, natal.TimeZone(), natal.DecimalLatitude(),
                                              sidereal ? hub.SEIChart1().GetAyanamsa() : 0.0);

    // The dates asked, on the clock in force at the chart's place then.
    const ChartZone cz{item.ZoneInfo(), item.TimeZone(), natal.JulianDate(), natal.DecimalLatitude(),
                       natal.DirectionalLong()};
    double atZone = lc.zoneHoursWest;  // the zone in force at --at, for its echo
    // The lambda turns a typed date at a fraction of a day into a UT Julian day on the chart's
    // clock. It prints its own message and returns false, and the caller then returns 2. Every
    // call overwrites atZone, which is echoed only in --at mode.
    auto moment = [&](const std::string& date, double dayFraction, const char* option, double& jd) {
        int y = 0, mo = 0, d = 0;
        if (!ReadTypedDate(date, dateOrder, y, mo, d)) return false;
        double& zone = atZone;
        if (!TargetMoment(cz, y, mo, d, dayFraction, dst, date, jd, zone)) return false;
        // Periods run from birth on, so a date before the chart's moment is refused.
        if (jd < lc.jdUT) {
            std::cerr << option << " " << date << " lies before the chart's moment (" << item.Date() << " "
                      << item.Time() << "); the periods run from birth on\n";
            return false;
        }
        return true;
    };
    double atJD = 0;
    const bool range = from.has_value();
    if (range) {
        if (!moment(*from, 0.0, "--from", tl.fromJD)) return 2;
        if (to) {
            if (!moment(*to, 0.0, "--to", tl.toJD)) return 2;
            // Each date is read at the start of its day, so adding one day makes --to inclusive:
            // --from and --to on the same day give a range one day long.
            tl.toJD += 1.0;  // to the end of that day
            // Because of the added day, this fails only when --to names a day before --from.
            if (tl.toJD <= tl.fromJD) return Bad("--to must not precede --from");
        } else {
            // Without --to the range is one Julian year of 365.25 days.
            tl.toJD = tl.fromJD + 365.25;
        }
        // 366 × 300 = 109,800 days is the widest range allowed.
        if (tl.toJD - tl.fromJD > 366.0 * 300) return Bad("give a range of at most 300 years");
    } else {
        if (at) {
            // 0.5 of a day is noon, used unless --at-time gives a time.
            double fraction = 0.5;
            if (atTime) {
                const auto t = ParseTimeText(*atTime);
                if (!t) return Bad("cannot read the time '" + *atTime + "'\n" + std::string(kTimeMessage));
                fraction = *t;
            }
            if (!moment(*at, fraction, "--at", atJD)) return 2;
        } else {
            atJD = SystemNowJulianDate();
            // With neither --at nor --from the moment is now, which must not precede the chart.
            if (atJD < lc.jdUT) return Bad("the chart's moment lies in the future: give --at or --from a date after it");
        }
        // A single instant: the periods reaching it are computed first and then narrowed by
        // RunningPeriods below.
        tl.fromJD = tl.toJD = atJD;
    }
    // The solar returns need the Sun up to a year past the last date asked.
    if (tl.yearStart == TYearStart::SolarReturn && !MomentInEphemeris(tl.toJD + 366.0, "the solar return after it"))
        return 2;
    // A separate ephemeris object, declared by value, so that moving it to other dates leaves the
    // hub's chart ephemeris at the natal moment.
    TCMSwephInt sky = hub.SEIChart1();
    sky.SetForceCalculation(true);
    if (tl.yearStart == TYearStart::SolarReturn)
        tl.sunLongitude = [&sky](double jd) {
            sky.SetJulianDateUT(jd);
            return sky.GetPlanetEcLong(Body::Sun);
        };

    TTimeLordPeriods periods = TimeLordPeriods(lc, tl, techniques);
    if (!range) periods = RunningPeriods(periods, atJD);
    // ChartDateOrder decides the date order used for every date printed, in both JSON and text.
    const int outOrder = ChartDateOrder(item, dateOrder);

    static const char* kBounds[] = {"Egyptian", "Ptolemy", "Valens", "Chaldean"};
    // The conventions line records the choices in force. Nodes after Mars is reported only for
    // night charts, since the option changes only the night order.
    const std::string conventions =
        std::string("years from ") + (tl.yearStart == TYearStart::SolarReturn ? "the solar returns" : "the birthdays") +
        "; releasing year " + (tl.releasingYearDays == 360.0 ? "360" : "365.2422") + " days; firdaria nodes " +
        (tl.nodesAfterMars && !lc.diurnal ? "after Mars" : "at the end") + "; " + kBounds[std::clamp(lc.boundSystem, 0, 3)] +
        " bounds";
    // JSON mode prints one object and returns, skipping the text output below.
    if (json) {
        std::vector<std::string> rows, noteRows;
        for (const auto& p : periods) rows.push_back(PeriodJson(p, outOrder));
        for (const auto& n : notes) noteRows.push_back(JsonString(n));
        JsonObject o;
        o.Str("chart", item.ChartName())
            .Str("date", item.Date())
            .Str("time", item.Time())
            .Num("jd_ut", lc.jdUT)
            .Num("zone", lc.zoneHoursWest)
            .Str("sect", lc.diurnal ? "day" : "night");
        if (range) {
            o.Num("from_jd", tl.fromJD).Num("to_jd", tl.toJD);
        } else {
            // The --at echo converts the UT instant back to local time with the zone the lambda
            // found for that date.
            o.Str("at", MomentText(LocalMomentOf(atJD, atZone), outOrder)).Num("at_jd", atJD);
        }
        // Notes and periods are added as raw, already formatted JSON arrays.
        o.Int("levels", tl.levels).Str("conventions", conventions).Raw("notes", JsonArray(noteRows)).Raw("periods", JsonArray(rows));
        std::cout << o.Text() << "\n";
        return 0;
    }
    std::cout << item.ChartName() << ": " << item.Date() << " " << item.Time() << ", " << item.PlaceName() << "; "
              << (lc.diurnal ? "day" : "night") << " chart; JD " << Fixed(lc.jdUT, 6) << " UT\n";
    for (const auto& n : notes) std::cout << "Note: " << n << "\n";
    std::cout << "Conventions: " << conventions << "; dates on the chart's clock (zone " << Fixed(lc.zoneHoursWest, 2)
              << " hours west)\n";
    // With no --to, the range text says "a year later", matching the 365.25 days set above.
    if (range)
        std::cout << "Periods from " << *from << " to the end of " << to.value_or("a year later") << " (JD "
                  << Fixed(tl.fromJD, 6) << " - " << Fixed(tl.toJD, 6) << ")\n";
    else
        std::cout << "Running on " << MomentText(LocalMomentOf(atJD, atZone), outOrder) << " (JD "
                  << Fixed(atJD, 6) << ")\n";
    std::string heading;
    for (const auto& p : periods) {
        const std::string h = Heading(p);
        // A heading is printed only when it differs from the previous period's, so each run of
        // consecutive periods with one heading shares a single heading.
        if (h != heading) {
            std::cout << "\n" << h << "\n";
            heading = h;
        }
        std::cout << std::string(static_cast<std::size_t>(2 * p.level), ' ') << "L" << p.level << "  "
                  << MomentText(p.start, outOrder) << " - " << MomentText(p.end, outOrder) << "  " << Describe(p)
                  << "  [JD " << Fixed(p.startJD, 4) << " - " << Fixed(p.endJD, 4) << "]\n";
    }
    return 0;
}

}  // namespace quorvel::cli
