// quorvel-cli now | hours: the running planetary hour and the schedule of a day or night.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <thread>

#include "CliArgs.h"
#include "CliMoment.h"
#include "Commands.h"
#include "hours/HourSchedule.h"
#include "time/TimeText.h"

namespace quorvel::cli {

namespace {

// The shared tail of the now and hours help texts, describing the place, zone and output options
// both commands accept.
const char* const kPlaceHelp =
    "  --lat TEXT          latitude such as \"44N3 7\" (default: the monitor's stored place, else\n"
    "                      Eugene, Oregon)\n"
    "  --lon TEXT          longitude such as \"123W5 12\"\n"
    "  --place NAME        a town of the atlas (\"Porbandar, India\", \"Paris, Texas\"): its coordinates\n"
    "                      and the zone in force then, unless --zone/--tz; with --lat/--lon, the name shown\n"
    "  --zone HOURS        zone in hours, positive west of Greenwich (8 = Pacific Standard Time)\n"
    "  --tz NAME           an IANA zone such as America/Los_Angeles; its offset for that moment\n"
    "                      (without --zone or --tz: the monitor's zone with its place, else the system's)\n"
    "  --dst on|off        a local time the zone skips or repeats: read it as daylight-saving\n"
    "                      time (on) or standard time (off)\n"
    "  --settings FILE     the monitor's settings file for the default place and zone\n"
    "                      (default: the one the monitor writes)\n"
    "  --date-order ORDER  european (d/m/y), american (m/d/y) or scientific (y/m/d, the default)\n"
    "  --json              machine-readable output\n";

// Without --sunrise, the upper limb is used. An unknown value prints the accepted names and
// returns false with def unset, so the caller must stop.
bool ReadSunriseDefinition(CliArgs& a, TSunriseDefinition& def) {
    auto v = a.Value("--sunrise");
    if (!v || *v == "limb") def = TSunriseDefinition::UpperLimb;
    else if (*v == "center" || *v == "centre") def = TSunriseDefinition::DiscCentre;
    else if (*v == "center-norefraction" || *v == "centre-norefraction")
        def = TSunriseDefinition::DiscCentreNoRefraction;
    else {
        std::cerr << "--sunrise takes limb, center or center-norefraction\n";
        return false;
    }
    return true;
}

// Sidereal hours as "19 h 25 m 3 s", each part truncated.
std::string SiderealText(double hours) {
    // Each unit is floored, not rounded. 19.41752 h gives 19 h; 0.41752 × 60 = 25.05 gives 25 m;
    // 0.0512 × 60 = 3.07 gives 3 s.
    double h = std::floor(hours);
    double m = std::floor((hours - h) * 60.0);
    double s = std::floor(((hours - h) * 60.0 - m) * 60.0);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.0f h %.0f m %.0f s", h, m, s);
    return buf;
}

// Without unequal hours, the sect, hour ruler and hour go out as JSON null and a note is added,
// while the day ruler is always written. Sun() is reached through a const_cast because the clock
// arrives here as const.
std::string NowJson(const TPlanetaryHourClock& clock, const std::string& place) {
    const TCMDateTime& dt = clock.Moment();
    JsonObject o;
    o.Str("place", place).Num("jd_ut", dt.JulianDate())
        .Str("local_date", dt.LocalDate())
        .Str("local_time", dt.TimeLMT())
        .Str("weekday", dt.DayOfWeek())
        .Num("zone", dt.TimeZone());
    if (dt.HasUnequalHours()) {
        o.Str("sect", dt.Diurnal() ? "Diurnal" : "Nocturnal")
            .Str("day_ruler", dt.SectWatcher())
            .Str("hour_ruler", dt.PlanetaryHr())
            .Int("hour", dt.PlanetaryHourNumber())
            .Str("begins", dt.PHrBegins())
            .Str("ends", dt.PHrEnds())
            .Int("elapsed", dt.MinElapsed())
            .Int("remaining", dt.MinRemain())
            .Str("sunrise", dt.SunRiseTime())
            .Str("sunset", dt.SunSetTime())
            .Str("yesterday_set", dt.SunSetY())
            .Str("tomorrow_rise", dt.SunRiseT());
    } else {
        o.Raw("sect", "null")
            .Str("day_ruler", dt.SectWatcher())
            .Raw("hour_ruler", "null")
            .Raw("hour", "null")
            .Str("note", kNoUnequalHoursMessage);
    }
    o.Str("gmt", dt.TimeGMT())
        .Num("lst_hours", dt.TimeLST())
        .Str("sunrise_definition", const_cast<TPlanetaryHourClock&>(clock).Sun().Ephemeris().SunriseDefinitionText())
        .Str("tip", clock.TipText());
    return o.Text();
}

// Prints the place and clock times first. When the moment has no unequal hours, it stops after
// naming the ruler by the civil weekday.
void PrintNow(const TPlanetaryHourClock& clock, const MomentOptions& m) {
    const TCMDateTime& dt = clock.Moment();
    std::cout << m.place << " (" << dt.Latitude() << ", " << dt.Longitude() << "), zone " << dt.TimeZone() << " ["
              << m.zoneText << "]\n";
    std::cout << "Date and Time: " << dt.DayOfWeek() << ", " << dt.LocalDate() << ", " << dt.TimeLMT() << "\n";
    std::cout << "Greenwich Mean Time (UT): " << dt.TimeGMT() << "\n";
    std::cout << "Local Sidereal Time: " << SiderealText(dt.TimeLST()) << "\n";
    if (!dt.HasUnequalHours()) {
        std::cout << kNoUnequalHoursMessage << ".\nGoes About: " << dt.SectWatcher() << " (by the civil weekday)\n";
        return;
    }
    std::cout << "Sunrise: " << dt.SunRiseTime() << "   Sunset: " << dt.SunSetTime() << "\n";
    std::cout << "Yesterday Set: " << dt.SunSetY() << "   Tomorrow Rise: " << dt.SunRiseT() << "\n";
    std::cout << "Sect: " << (dt.Diurnal() ? "Diurnal" : "Nocturnal") << "\n";
    std::cout << "Goes About: " << dt.SectWatcher() << "\n";
    std::cout << "Executes: " << dt.PlanetaryHr() << " (hour " << dt.PlanetaryHourNumber() << " of the "
              << (dt.Diurnal() ? "day" : "night") << ")\n";
    std::cout << "Hour Begins: " << dt.PHrBegins() << "   Hour Ends: " << dt.PHrEnds() << "\n";
    std::cout << "Min Elapsed: " << dt.MinElapsed() << "   Min Remaining: " << dt.MinRemain() << "\n";
}

}  // namespace

// Gives one reading at the moment read from the options. With --watch, it instead loops on the
// present moment, either forever or until --count lines have been printed. Every error exits with
// 2.
int RunNowCommand(const std::vector<std::string>& argv) {
    CliArgs a(argv);
    if (a.Help()) {
        std::cout << "usage: quorvel-cli now [place and zone] [--date D] [--time T] [--sunrise DEF]\n"
                     "                       [--watch [--interval S] [--count N]] [--json]\n"
                     "The running planetary hour: the ruler of the day and of the hour, when the hour\n"
                     "began and ends, and the day's sun times. Without --date and --time, the present.\n"
                  << kPlaceHelp
                  << "  --date D, --time T  another moment (\"2024/6/21\", \"7:34:19 PM\" or \"19:34:19\")\n"
                     "  --sunrise DEF       limb (upper limb, refracted; the almanac's), center, center-norefraction\n"
                     "  --watch             keep running: a line when the hour changes and at each interval\n"
                     "  --interval S        seconds between lines with --watch (default 60)\n"
                     "  --count N           with --watch, stop after N lines\n";
        return 0;
    }
    const bool json = a.Flag("--json");
    const bool watch = a.Flag("--watch");
    double interval = 60;
    long count = -1;
    if (auto v = a.Value("--interval")) {
        // An unreadable value becomes -1 and fails the range check. Fractions are read, so 1.5
        // seconds is accepted, but 0.5 is below the minimum of 1.
        interval = ReadDecimal(*v, 1, 86400).value_or(-1);
        if (!(interval >= 1 && interval <= 86400)) {
            std::cerr << "--interval takes a number of seconds from 1 to 86400\n";
            return 2;
        }
    }
    if (auto v = a.Value("--count")) {
        // count stays -1, meaning no limit, unless given; a given count must be at least 1.
        count = static_cast<long>(ReadInteger(*v, 1, 1000000000).value_or(0));
        if (count < 1) {
            std::cerr << "--count takes a positive number\n";
            return 2;
        }
    }
    TSunriseDefinition def;
    if (!ReadSunriseDefinition(a, def)) return 2;
    TCMDateTime dt;
    MomentOptions m;
    if (!ReadMomentOptions(a, dt, m)) return 2;
    if (ReportLeftovers(a, "now")) return 2;
    // --watch follows the system clock, so a fixed --date or --time is refused.
    if (watch && !m.momentIsNow) {
        std::cerr << "--watch follows the present moment; leave out --date and --time\n";
        return 2;
    }

    // The place, zone and observer details are set before any tick. TickAt then fixes the moment
    // that Moment() and the printers read.
    TPlanetaryHourClock clock;
    clock.SetPlace(dt.Latitude(), dt.Longitude());
    clock.SetZoneHours(m.zoneHours);
    clock.SetObserverDetails(m.altitude, m.pressure, m.temperature, def);
    if (!watch) {
        clock.TickAt(dt.JulianDate());
        if (json) std::cout << NowJson(clock, m.place) << "\n";
        else PrintNow(clock, m);
        return 0;
    }

    std::cerr << "Following the planetary hour at " << m.place << " (" << dt.Latitude() << ", " << dt.Longitude()
              << "), zone " << m.zoneText
              << (m.placeFromSettings ? "; the monitor's place, from " + m.settingsFile : std::string()) << "\n";
    std::string lastRuler;
    int lastHour = -1;
    // Starts an hour in the past, so the first pass always prints.
    auto lastLine = std::chrono::steady_clock::now() - std::chrono::hours(1);
    for (long lines = 0; count < 0 || lines < count;) {
        double jd = SystemNowJulianDate();
        // A named or system zone follows its daylight-saving changes.
        if (!m.zoneFixed) {
            // If the zone lookup fails, the clock keeps the offset it already had.
            double h;
            std::string id;
            if (ZoneHoursAt(m.tzName, jd, h, id)) clock.SetZoneHours(h);
        }
        clock.TickAt(jd);
        const TCMDateTime& now = clock.Moment();
        auto t = std::chrono::steady_clock::now();
        // A line is printed when the ruler or the hour number changes, or when interval seconds
        // have passed on the steady clock since the last line. The steady clock does not jump when
        // the wall clock is reset.
        bool changed = now.PlanetaryHr() != lastRuler || now.PlanetaryHourNumber() != lastHour;
        if (changed || t - lastLine >= std::chrono::duration<double>(interval)) {
            // std::endl flushes, so each line appears at once when output is piped.
            if (json) std::cout << NowJson(clock, m.place) << std::endl;
            else std::cout << now.LocalDate() << " " << now.TimeLMT() << "  " << m.place << "  " << clock.TipText()
                           << std::endl;
            lastRuler = now.PlanetaryHr();
            lastHour = now.PlanetaryHourNumber();
            lastLine = t;
            ++lines;
            if (count >= 0 && lines >= count) break;
        }
        // Polls twice a second, so an hour change is printed within about half a second of the
        // tick that shows it.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    return 0;
}

// Reads only a date (needTime is false) and builds a schedule request from that local date, the
// place and the zone. It prints the hours, or the schedule's error when it is not valid, and exits
// 0 either way.
int RunHoursCommand(const std::vector<std::string>& argv) {
    CliArgs a(argv);
    if (a.Help()) {
        std::cout << "usage: quorvel-cli hours [--date D] [--night] [--sunrise DEF] [place and zone] [--json]\n"
                     "The twelve planetary hours of a day (sunrise to sunset) or, with --night, of the\n"
                     "night that follows it (sunset to the next sunrise). Without --date, today.\n"
                  << kPlaceHelp
                  << "  --date D            the day (\"2024/6/21\", \"2024-06-21\", \"-500/3/1\")\n"
                     "  --night             the night hours instead of the day hours\n"
                     "  --sunrise DEF       limb (upper limb, refracted; the almanac's), center, center-norefraction\n";
        return 0;
    }
    const bool json = a.Flag("--json");
    const bool night = a.Flag("--night");
    TSunriseDefinition def;
    if (!ReadSunriseDefinition(a, def)) return 2;
    // --time is refused explicitly, since a schedule covers a whole day or night.
    if (a.Value("--time")) {
        std::cerr << "hours takes a date, not a time\n";
        return 2;
    }
    TCMDateTime dt;
    MomentOptions m;
    MomentRequest req;
    req.needTime = false;
    if (!ReadMomentOptions(a, dt, m, req)) return 2;
    if (ReportLeftovers(a, "hours")) return 2;

    HourScheduleRequest rq;
    rq.latitude = dt.Latitude();
    rq.longitude = dt.Longitude();
    rq.zoneHours = m.zoneHours;
    rq.year = dt.LocalYear();
    rq.month = dt.LocalMonth();
    rq.day = dt.LocalDay();
    rq.night = night;
    rq.definition = def;
    rq.height = m.altitude;
    rq.pressure = m.pressure;
    rq.temperature = m.temperature;
    TCMSwephInt sei;
    sei.SetEphemerisPath();
    HourScheduleResult s = RequestHourSchedule(rq, sei);

    if (json) {
        std::vector<std::string> rows;
        for (const auto& h : s.hours)
            rows.push_back(JsonObject().Int("hour", h.hour).Str("ruler", h.ruler).Str("begins", h.begins).Text());
        JsonObject o;
        o.Str("date", s.dateText).Str("weekday", s.weekday).Str("kind", s.kind);
        // Empty sun times go out as JSON null rather than as empty strings.
        auto opt = [&o](const char* k, const std::string& v) {
            if (v.empty()) o.Raw(k, "null");
            else o.Str(k, v);
        };
        opt("sunrise", s.sunrise);
        opt("sunset", s.sunset);
        opt("sunrise_tomorrow", s.sunriseTomorrow);
        o.Str("sunrise_definition", s.definition)
            .Str("place", m.place)
            .Str("latitude", rq.latitude)
            .Str("longitude", rq.longitude)
            .Num("zone", rq.zoneHours)
            .Raw("hours", JsonArray(rows));
        // An invalid schedule still prints the whole JSON object, with its error as a note, and
        // exits 0.
        if (!s.valid) o.Str("note", s.error);
        std::cout << o.Text() << "\n";
        return 0;
    }
    std::cout << m.place << " (" << rq.latitude << ", " << rq.longitude << "), zone " << rq.zoneHours << " ["
              << m.zoneText << "]\n";
    std::cout << s.weekday << " " << s.dateText << "; sunrise and sunset by the " << s.definition << "\n";
    // In text output, an invalid schedule prints only its error after the heading lines and still
    // exits 0.
    if (!s.valid) {
        std::cout << s.error << ".\n";
        return 0;
    }
    std::cout << "Sunrise: " << s.sunrise << "   Sunset: " << s.sunset << "   Tomorrow Rise: " << s.sunriseTomorrow
              << "\n\n"
              << s.heading << "\n";
    for (const auto& line : s.lines) std::cout << "  " << line << "\n";
    return 0;
}

}  // namespace quorvel::cli
