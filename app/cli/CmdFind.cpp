// quorvel-cli find: the windows of a range of dates in which every condition holds.
#include <cmath>
#include <cstdio>
#include <iostream>

#include "CliArgs.h"
#include "CliCast.h"
#include "CliMoment.h"
#include "Commands.h"
#include "election/ConditionText.h"
#include "election/ElectionSearch.h"
#include "time/TimeText.h"

namespace quorvel::cli {

namespace {

// Printed whole by --help before any other option is read. The condition forms it lists are parsed
// by ReadElectionCondition, not here. The defaults it states are the ones RunFindCommand applies:
// the end is 30 days after the start, or a year with --limit, and a date alone means the end of
// that day.
const char* const kFindHelp =
    "usage: quorvel-cli find --when CONDITION [--when CONDITION ...] [--from D] [--to D] [--limit N]\n"
    "                        [place and zone] [--sunrise DEF] [--json]\n"
    "The windows in which all the conditions hold at a place, from --from to --to, each edge exact\n"
    "to the second, with the hour ruler, the Moon's sign and phase and the rising sign at its start.\n"
    "  --from D            start: a date, or a date and a local time (\"2024/6/21\", \"2024/6/21 14:30\");\n"
    "                      a date alone means its midnight (default: now)\n"
    "  --to D              end: a date alone means the end of that day (default: 30 days after\n"
    "                      --from, or a year with --limit)\n"
    "  --limit N           only the first N windows (\"the next N\")\n"
    "  --when CONDITION    a condition; give several and all must hold:\n"
    "      hour=PLANET            the planetary hour's ruler (hour=Venus)\n"
    "      day=PLANET             the planetary day's ruler; the day runs from sunrise to sunrise\n"
    "      hours=day|night        the hours of the day (sunrise to sunset) or of the night\n"
    "      moon=waxing|waning     from the new Moon to the full, or from the full to the new\n"
    "      moon=not-void|void     void of course: no complete Ptolemaic aspect (conjunction,\n"
    "                             sextile, square, trine, opposition) to the Sun, Mercury, Venus,\n"
    "                             Mars, Jupiter or Saturn before the Moon leaves its sign\n"
    "      moon=not-void:ORB      the same, an aspect the Moon comes within ORB degrees of before it\n"
    "                             leaves its sign counting too (moon=not-void:3)\n"
    "      moon-in=SIGN,...       the Moon in one of the signs (moon-in=Taurus,Cancer)\n"
    "      moon-applying=PLANET[:ASPECT,...][:ORB]\n"
    "                             the Moon applying to PLANET, or to a benefic (Venus or Jupiter)\n"
    "                             with PLANET \"benefic\", by one of the aspects (default all five),\n"
    "                             perfecting before it leaves its sign; with ORB, also within that\n"
    "                             many degrees (moon-applying=Jupiter:trine,sextile:6)\n"
    "      rising=SIGN,...        the Ascendant in one of the signs\n"
    "      asc=FROM-TO            the Ascendant from FROM forward to TO degrees of longitude (asc=350-10)\n"
    "      aspect=PLANET/PLANET[:ASPECT,...][:ORB]\n"
    "                             the two planets in one of the aspects (default all five) within ORB\n"
    "                             degrees of exact (default 6)   (aspect=Venus/Jupiter:conjunction:1)\n"
    "      applying=PLANET/PLANET[:ASPECT,...][:ORB]\n"
    "                             the same, and the distance from exact shrinking\n"
    "      PLANET=STATE,...       direct (not retrograde); not-combust (farther than 8 1/2 degrees from\n"
    "                             the Sun, or cazimi: within 17 minutes); not-under-beams (farther than\n"
    "                             17 degrees from the Sun); angular, succedent, cadent (houses 1 4 7 10,\n"
    "                             2 5 8 11, 3 6 9 12 by --house); domicile; exaltation; dignified\n"
    "                             (domicile or exaltation); score>=N (essential dignity score at\n"
    "                             least N: domicile 5, exaltation 4, each triplicity lord of Dorotheus 3,\n"
    "                             Egyptian bound 2, decan 1; no debilities subtracted)\n"
    "                             (Venus=direct,not-combust,angular)\n"
    "                      Names of planets, signs and aspects in any case; signs also by their first\n"
    "                      three letters. The zodiac is tropical, the positions geocentric.\n"
    "  --house LETTER      the houses of angular, succedent and cadent: P Placidus (default), K Koch,\n"
    "                      O Porphyry, R Regiomontanus, C Campanus, E Equal, V Vehlow, X axial rotation,\n"
    "                      H azimuthal, T Polich-Page, B Alcabitus, M Morinus, U Krusinski-Pisa, W whole signs\n"
    "  --lat TEXT          latitude such as \"44N3 7\" (default: the monitor's stored place, else\n"
    "                      Eugene, Oregon)\n"
    "  --lon TEXT          longitude such as \"123W5 12\"\n"
    "  --place NAME        a town of the atlas (\"Paris, France\"): its coordinates and zone\n"
    "  --zone HOURS        zone in hours, positive west of Greenwich\n"
    "  --tz NAME           an IANA zone such as Europe/Paris\n"
    "  --dst on|off        a local time the zone skips or repeats: daylight-saving (on) or standard (off)\n"
    "  --settings FILE     the monitor's settings file for the default place and zone\n"
    "  --date-order ORDER  european (d/m/y), american (m/d/y) or scientific (y/m/d, the default)\n"
    "  --sunrise DEF       limb (upper limb, refracted; the almanac's), center, center-norefraction\n"
    "  --json              machine-readable output\n"
    "A search that finds nothing says so and exits 0.\n";

// The arguments with "--NAME VALUE" (or "--NAME=VALUE") of `drop` removed and
// `moment` ("--from"/"--to") given to the moment options as --date and --time.
bool RewriteMoment(const std::vector<std::string>& argv, const std::string& moment, const std::string& drop,
                   std::vector<std::string>& out, std::string& momentText) {
    // Both outputs start empty, so the second call, with the names swapped, reuses nothing from
    // the first. Example: argv {--from, "2024/6/21 14:30", --to=2024/7/1} with moment --from and
    // drop --to gives out {--date, 2024/6/21, --time, 14:30} and momentText "2024/6/21 14:30". Any
    // other arguments keep their order ahead of the added pair.
    out.clear();
    momentText.clear();
    for (size_t i = 0; i < argv.size(); ++i) {
        const std::string& s = argv[i];
        bool taken = false;
        for (const std::string& name : {moment, drop}) {
            // Matches the bare option, or the option followed by '='. rfind(..., 0) is a prefix
            // test, so "--from=x" matches "--from" but "--fromage" does not.
            if (s != name && s.rfind(name + "=", 0) != 0) continue;
            std::string v;
            if (s == name) {
                // A bare option as the last argument has no value, so the whole rewrite fails and
                // the caller reports that --from and --to need a value.
                if (i + 1 >= argv.size()) return false;
                v = argv[++i];
            } else {
                v = s.substr(name.size() + 1);
            }
            // The dropped option's value is consumed as well, so it never reaches CliArgs as a
            // stray argument. Only the moment's value is kept, and if the option repeats, the last
            // value wins.
            if (name == moment) momentText = v;
            taken = true;
            break;
        }
        if (!taken) out.push_back(s);
    }
    // With no moment given, no --date or --time is added, so the moment options fall back to their
    // default.
    if (!momentText.empty()) {
        // Only the first space splits the date from the time: "2024/6/21 14:30" gives --date
        // 2024/6/21 and --time 14:30. A date alone gets 0:00:00, its midnight.
        const auto space = momentText.find(' ');
        out.push_back("--date");
        out.push_back(momentText.substr(0, space));
        out.push_back("--time");
        out.push_back(space == std::string::npos ? "0:00:00" : momentText.substr(space + 1));
    }
    return true;
}

// Rounds to whole seconds, then shows units from the largest nonzero one down. 3725.4 rounds to
// 3725 and gives "1 h 2 min 5 s"; 90061 gives "1 d 1 h 1 min 1 s"; 42 gives "42 s". Zero units are
// kept once a larger unit is shown, so 3605 gives "1 h 0 min 5 s".
std::string DurationText(double seconds) {
    long s = std::lround(seconds);
    const long d = s / 86400, h = s % 86400 / 3600, m = s % 3600 / 60;
    s %= 60;
    std::string out;
    if (d) out += std::to_string(d) + " d ";
    if (d || h) out += std::to_string(h) + " h ";
    if (d || h || m) out += std::to_string(m) + " min ";
    return out + std::to_string(s) + " s";
}

}  // namespace

// Reads the arguments twice. The first set has --to stripped and --from turned into --date/--time;
// it supplies the start moment and every other option. The second set is the reverse and is used
// only for the end moment. Returns 0 on success, including when no window is found, 2 when the
// moment options or leftovers fail, and Bad's code otherwise.
int RunFindCommand(const std::vector<std::string>& argv) {
    {
        // A throwaway parse, used only to answer --help and to refuse --date and --time, which
        // would clash with the pair RewriteMoment inserts.
        CliArgs probe(argv);
        if (probe.Help()) {
            std::cout << kFindHelp;
            return 0;
        }
        if (probe.Value("--date") || probe.Value("--time"))
            return Bad("find takes --from and --to, not --date or --time");
    }
    std::vector<std::string> fromArgs, toArgs;
    std::string fromText, toText;
    if (!RewriteMoment(argv, "--from", "--to", fromArgs, fromText) ||
        !RewriteMoment(argv, "--to", "--from", toArgs, toText))
        return Bad("options --from and --to need a value");

    // Every option except --to is read from this set. The toArgs set is opened only for the end
    // moment, so the leftover check below covers this set alone.
    CliArgs a(fromArgs);
    const bool json = a.Flag("--json");
    std::vector<ElectionCondition> conditions;
    for (const std::string& w : a.Values("--when")) {
        std::string error;
        if (!ReadElectionCondition(w, conditions, error)) return Bad(error);
    }
    long limit = 0;
    if (auto v = a.Value("--limit")) {
        // An unreadable or out-of-range value becomes 0, which the next line rejects.
        limit = static_cast<long>(ReadInteger(*v, 1, 100000).value_or(0));
        if (limit < 1) return Bad("--limit takes a number of windows from 1 to 100000");
    }
    TSunriseDefinition def = TSunriseDefinition::UpperLimb;
    if (auto v = a.Value("--sunrise")) {
        if (*v == "limb") def = TSunriseDefinition::UpperLimb;
        else if (*v == "center" || *v == "centre") def = TSunriseDefinition::DiscCentre;
        else if (*v == "center-norefraction" || *v == "centre-norefraction")
            def = TSunriseDefinition::DiscCentreNoRefraction;
        else return Bad("--sunrise takes limb, center or center-norefraction");
    }
    THouseSystem houses = THouseSystem::hsPlacidus;
    if (auto h = a.Value("--house"); h && !ReadHouse(*h, houses))
        return Bad("--house takes one of P K O R C E V X H T B M U W");
    TCMDateTime from;
    MomentOptions m;
    // Fills the start moment and m. The place, zone and observer values in m serve the whole
    // search, and the end moment contributes only its Julian date.
    if (!ReadMomentOptions(a, from, m)) return 2;
    if (ReportLeftovers(a, "find")) return 2;
    if (conditions.empty()) return Bad("say what must hold with --when (see --help)");

    // The default end is 30 days after the start, or 366 days when --limit asks for the next N
    // windows. For example, from JD 2460482.5 with --limit 3 the range ends at 2460848.5.
    double toJD = from.JulianDate() + (limit > 0 ? 366.0 : 30.0);
    if (!toText.empty()) {
        // The end is read from toArgs, where --from was stripped and --to became --date/--time.
        // Only its moment is used; mt is otherwise ignored.
        CliArgs b(toArgs);
        TCMDateTime to;
        MomentOptions mt;
        if (!ReadMomentOptions(b, to, mt)) return 2;
        toJD = to.JulianDate();
        // This check runs before the end-of-day shift. A date-only --to on the start's own date
        // therefore passes here (toJD equals fromJD) and then becomes a one-day range.
        if (toJD < from.JulianDate()) return Bad("--to comes before --from: the range runs backwards");
        // A date alone runs to the end of that day.
        if (toText.find(' ') == std::string::npos) toJD += 1.0;
    }

    ElectionRequest rq;
    rq.conditions = conditions;
    rq.place.latitude = from.DecimalLatitude();
    rq.place.longitude = from.DirectionalLong();
    rq.place.height = m.altitude;
    rq.place.pressure = m.pressure;
    rq.place.temperature = m.temperature;
    rq.place.definition = def;
    rq.houseSystem = houses;
    rq.fromJD = from.JulianDate();
    rq.toJD = toJD;
    rq.limit = static_cast<int>(limit);
    // With a fixed zone, every instant gets the same offset. Otherwise each instant asks the named
    // zone, or the system's, for its offset, so windows on either side of a daylight-saving change
    // print their own local times. An unknown zone falls back to the hours read with the start.
    std::function<double(double)> zoneAt = [z = m.zoneHours](double) { return z; };
    if (!m.zoneFixed) {
        const std::string zone = m.tzName.empty() ? SystemZoneId() : m.tzName;
        const double longitude = from.DirectionalLong(), fallback = m.zoneHours;
        zoneAt = [zone, longitude, fallback](double jd) {
            const ZoneReading r = ZoneAtInstant(zone, longitude, jd);
            return r.Status == ZoneReadingStatus::UnknownZone ? fallback : r.HoursWest;
        };
    }
    rq.zoneAt = zoneAt;

    TCMSwephInt sei;
    sei.SetEphemerisPath();
    // Guards the range as finally built, after the end-of-day shift or the default end. An equal
    // start and end is refused as empty.
    if (rq.toJD < rq.fromJD) return Bad("--to comes before --from: the range runs backwards");
    if (rq.toJD == rq.fromJD) return Bad("--from and --to are the same moment: the range is empty");
    // Only the end of the range is checked against the ephemeris range here.
    if (!sei.InSupportedRange(rq.toJD)) return Bad(sei.OutOfRangeMessage("the end of the range"));
    const ElectionResult r = FindElectionWindows(rq, sei);
    // valid false means the search could not run. An empty windows list with valid true is an
    // ordinary "nothing found".
    if (!r.valid) return Bad("cannot search: " + r.error);

    TCMDateTime local;
    local.SetDateOrder(m.dateOrder);
    // Reuses one TCMDateTime for every call. The zone for the instant is set before the date, so
    // each printed time uses the offset in force at that instant.
    auto localText = [&](double jd) {
        const double z = zoneAt(jd);
        local.SetTimeZone(z);
        local.SetJulianDate(jd);
        return local.LocalDate() + " " + ClockTextOfJulianDate(jd, z);
    };
    std::vector<std::string> described;
    for (const auto& c : conditions) described.push_back(DescribeCondition(c));

    if (json) {
        std::vector<std::string> conds, rows;
        for (const auto& d : described) conds.push_back(JsonString(d));
        for (const auto& w : r.windows) {
            JsonObject o;
            o.Str("start", localText(w.start)).Str("end", localText(w.end))
                .Num("start_jd_ut", w.start).Num("end_jd_ut", w.end)
                .Int("seconds", std::lround(w.Seconds()));
            // An empty hour ruler marks a start with no unequal hours. Both rulers then go out as
            // JSON null rather than as empty strings.
            if (w.atStart.hourRuler.empty()) o.Raw("hour_ruler", "null").Raw("day_ruler", "null");
            else o.Str("hour_ruler", w.atStart.hourRuler).Str("day_ruler", w.atStart.dayRuler);
            o.Str("moon_sign", ElectionSignName(w.atStart.moonSign))
                .Str("moon_phase", w.atStart.moonWaxing ? "waxing" : "waning")
                .Str("rising_sign", ElectionSignName(w.atStart.risingSign));
            rows.push_back(o.Text());
        }
        JsonObject o;
        // The range bounds are printed in the local time of their own instants. A date-only --to
        // of 2024/6/21 therefore shows as the next day at midnight.
        o.Str("place", m.place).Str("latitude", from.Latitude()).Str("longitude", from.Longitude())
            .Str("zone", m.zoneText).Str("from", localText(rq.fromJD)).Str("to", localText(rq.toJD))
            .Raw("conditions", JsonArray(conds)).Raw("windows", JsonArray(rows))
            .Bool("limit_reached", r.limitReached);
        std::cout << o.Text() << "\n";
        return 0;
    }
    std::cout << m.place << " (" << from.Latitude() << ", " << from.Longitude() << "), zone " << m.zoneText << "\n";
    std::cout << "From " << localText(rq.fromJD) << " to " << localText(rq.toJD) << "\n";
    std::cout << "When: ";
    for (size_t i = 0; i < described.size(); ++i) std::cout << (i ? "; " : "") << described[i];
    std::cout << "\n";
    // An empty result is not an error: the message goes to stdout and the exit code is 0, as the
    // help text says.
    if (r.windows.empty()) {
        std::cout << "No window in this range: the conditions never all hold together.\n";
        return 0;
    }
    // When the search stopped at the limit, "(the first N)" is added, where N is the --limit
    // value.
    std::cout << r.windows.size() << (r.windows.size() == 1 ? " window" : " windows")
              << (r.limitReached ? " (the first " + std::to_string(limit) + ")" : std::string()) << ":\n";
    for (const auto& w : r.windows) {
        std::cout << "  " << localText(w.start) << " to " << localText(w.end) << "  (" << DurationText(w.Seconds())
                  << ")\n     at the start: "
                  << (w.atStart.hourRuler.empty() ? std::string("no unequal hours")
                                                  : w.atStart.hourRuler + " hour of a " + w.atStart.dayRuler + " day")
                  << ", Moon in " << ElectionSignName(w.atStart.moonSign) << " "
                  << (w.atStart.moonWaxing ? "waxing" : "waning") << ", " << ElectionSignName(w.atStart.risingSign)
                  << " rising\n";
    }
    return 0;
}

}  // namespace quorvel::cli
