/*
 * Reads the place, date, time and zone options into a TCMDateTime and a MomentOptions, choosing
 * the zone from --zone, --tz, an atlas place, the monitor's settings or the system, in that order
 * of precedence. Zones go through Qt's QTimeZone, and named zones are checked first so that free
 * text is not taken as a POSIX rule. Local clock readings are turned into universal time by adding
 * hours west, and gaps and overlaps at clock changes are refused unless --dst picks a reading.
 * Failures are printed to stderr and reported as false; helpers here also read chart files and
 * report leftover arguments.
 */
#include "CliMoment.h"

#include <QByteArray>
#include <QDateTime>
#include <QFileInfo>
#include <QTimeZone>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <iostream>
#include <optional>
#include <vector>

#include "chartfiles/ChartTextDate.h"
#include "atlas/Atlas.h"
#include "atlas/PlaceZone.h"
#include "chartfiles/ChartTextPlace.h"
#include "calculation/EphemerisMoments.h"
#include "ephemeris/CMSwephInt.h"
#include "time/TimeText.h"
#ifdef QUORVEL_CLI_SETTINGS
#include "settings/MonitorSettings.h"
#include "settings/SettingsStore.h"
#endif

namespace quorvel::cli {

const std::string_view kDateMessage = kDateFormatMessage;
const std::string_view kTimeMessage = kTimeFormatMessage;
const std::string_view kLatitudeMessage = kLatitudeFormatMessage;
const std::string_view kLongitudeMessage = kLongitudeFormatMessage;

namespace {

// Returning false lets callers write "return Fail(...)" in one step.
bool Fail(std::string_view message) {
    std::cerr << message << "\n";
    return false;
}

// The Julian date of 1970-01-01 00:00 UT, the epoch that Qt's millisecond times count from.
constexpr double kUnixEpochJD = 2440587.5;

// Rounded to the nearest millisecond: jd 2440588.5 gives 86400000.
qint64 MsecsOfJD(double jd) { return static_cast<qint64>(std::llround((jd - kUnixEpochJD) * 86400000.0)); }

QDateTime UtcInstant(double jdUT) { return QDateTime::fromMSecsSinceEpoch(MsecsOfJD(jdUT), QTimeZone::utc()); }

QTimeZone ZoneByName(const std::string& name) {
    // An empty name stands for the computer's own zone.
    if (name.empty()) return QTimeZone::systemTimeZone();
    return QTimeZone(QByteArray::fromStdString(name));
}

// An IANA zone name. QTimeZone also takes any text as a POSIX rule ("Paris",
// "PST" become UTC under their own name), so a name counts only when Qt lists
// it or the zone database has a file of that name ("EST", "Etc/GMT+8").
bool IsZoneName(const std::string& name) {
    if (name.empty()) return false;
    const QByteArray id = QByteArray::fromStdString(name);
    if (QTimeZone::isTimeZoneIdAvailable(id)) return true;
    // A name starting with "/" or holding ".." is refused so the file looked up stays under the
    // zone directory, which is TZDIR or else /usr/share/zoneinfo.
    if (name.front() == '/' || name.find("..") != std::string::npos) return false;
    const QByteArray dir = qEnvironmentVariableIsEmpty("TZDIR") ? QByteArray("/usr/share/zoneinfo") : qgetenv("TZDIR");
    const QFileInfo file(QString::fromUtf8(dir + "/" + id));
    return file.isFile() && QTimeZone(id).isValid();
}

bool ReadZoneHours(const std::string& text, double& hours) {
    // Accepts only -14 to 14 hours; hours is left untouched on failure.
    const auto v = ReadDecimal(text, -14.0, 14.0);
    if (!v) return false;
    hours = *v;
    return true;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}


// zones holds one or more zone names separated by single spaces.
struct ZoneAbbreviation {
    const char* abbreviation;
    const char* zones;
};

// The common abbreviations people type for a zone, with the zones they usually mean.
constexpr ZoneAbbreviation kAbbreviations[] = {
    {"PST", "America/Los_Angeles"}, {"PDT", "America/Los_Angeles"}, {"MST", "America/Denver America/Phoenix"},
    {"MDT", "America/Denver"},      {"CST", "America/Chicago"},     {"CDT", "America/Chicago"},
    {"EST", "America/New_York"},    {"EDT", "America/New_York"},    {"AKST", "America/Anchorage"},
    {"AKDT", "America/Anchorage"},  {"HST", "Pacific/Honolulu"},    {"GMT", "Europe/London"},
    {"BST", "Europe/London"},       {"IST", "Europe/Dublin Asia/Kolkata"}, {"WET", "Europe/Lisbon"},
    {"WEST", "Europe/Lisbon"},      {"CET", "Europe/Paris Europe/Berlin"}, {"CEST", "Europe/Paris Europe/Berlin"},
    {"EET", "Europe/Athens"},       {"EEST", "Europe/Athens"},      {"MSK", "Europe/Moscow"},
    {"JST", "Asia/Tokyo"},          {"KST", "Asia/Seoul"},          {"AEST", "Australia/Sydney"},
    {"AEDT", "Australia/Sydney"},   {"NZST", "Pacific/Auckland"},   {"NZDT", "Pacific/Auckland"},
};

// Keeps only letters and digits, lower-cased, so "New York" and "new_york" compare equal.
std::string Squeeze(const std::string& s) {
    std::string out;
    for (char c : s)
        if (std::isalnum(static_cast<unsigned char>(c))) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

#ifdef QUORVEL_CLI_SETTINGS
// The monitor's zone text: "System ..." follows the computer's zone, an IANA
// name as its first word follows that zone, anything else is the fixed offset.
void MonitorZone(const MonitorSettings& s, MomentOptions& out) {
    // "Europe/Paris (CET)" takes "Europe/Paris" as its first word. A fixed zone keeps the stored
    // hours and the text as written.
    const std::string t = s.ZoneInfo;
    if (t.rfind("System", 0) == 0) {
        out.zoneFixed = false;
        out.tzName.clear();
        return;
    }
    const std::string first = t.substr(0, t.find(' '));
    if (first.find('/') != std::string::npos && IsZoneName(first)) {
        out.zoneFixed = false;
        out.tzName = first;
        return;
    }
    out.zoneFixed = true;
    out.zoneHours = s.TimeZone;
    out.zoneText = t;
}
#endif

}  // namespace

// An empty name uses the system zone; any other name must pass IsZoneName. Hours west are the
// negated offset at the given instant: an offset of 3600 seconds gives -1.0.
bool ZoneHoursAt(const std::string& name, double jdUT, double& hoursWest, std::string& resolvedName) {
    if (!name.empty() && !IsZoneName(name)) return false;
    QTimeZone tz = ZoneByName(name);
    if (!tz.isValid()) return false;
    hoursWest = -tz.offsetFromUtc(UtcInstant(jdUT)) / 3600.0;
    resolvedName = tz.id().toStdString();
    return true;
}

// Unknown zones, gaps and overlaps give a problem text and leave the hours unset; only an empty
// problem means hoursWest and zoneText hold the reading.
MomentZone ReadMomentZone(const std::string& ianaZone, double longitudeEast, long long civilDay, double secondsOfDay,
                          const std::string& momentText, DstChoice choice) {
    MomentZone out;
    const ZoneReading r = ZoneForLocalTime(ianaZone, longitudeEast, civilDay, secondsOfDay, choice);
    if (r.Status == ZoneReadingStatus::UnknownZone) {
        out.problem = r.Message;
    } else if (r.Status == ZoneReadingStatus::Gap || r.Status == ZoneReadingStatus::Overlap) {
        // Choices[1] is taken as the larger-offset reading and Choices[0] as the smaller, matching
        // what the messages tell the user to pick with --dst.
        const std::string larger = r.Choices[1].ZoneText, smaller = r.Choices[0].ZoneText;
        if (r.Status == ZoneReadingStatus::Gap)
            out.problem = momentText + " does not exist in " + ianaZone +
                          ": the clocks skip it; give --dst on to read it with the larger offset, as daylight-saving "
                          "time (" + larger + "), or --dst off with the smaller, as standard time (" + smaller + ")";
        else
            out.problem = momentText + " happens twice in " + ianaZone + ": first at " + larger + ", then at " +
                          smaller + " when the clocks go back; give --dst on for the first (the larger offset) "
                          "or --dst off for the second";
    } else {
        out.hoursWest = r.HoursWest;
        out.zoneText = r.ZoneText;
    }
    return out;
}

// Gathers at most six distinct suggestions in this order: the abbreviation table, zones whose
// whole name or city matches, zones using the text as their abbreviation (only while fewer than
// three are found), then names containing the text (only when none are found). Three suggestions
// a, b, c are joined as "a, b or c".
std::string UnknownZoneMessage(const std::string& name) {
    if (name.empty())
        return "--tz needs a zone name, such as Europe/Paris or America/Los_Angeles (or give --zone HOURS)";
    std::vector<std::string> found;
    auto add = [&found](const std::string& id) {
        if (found.size() < 6 && std::find(found.begin(), found.end(), id) == found.end()) found.push_back(id);
    };
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const auto& a : kAbbreviations) {
        if (upper != a.abbreviation) continue;
        std::string zones = a.zones;
        // "Europe/Dublin Asia/Kolkata" splits into two names; b moves past each space.
        for (size_t b = 0; b < zones.size();) {
            size_t e = zones.find(' ', b);
            if (e == std::string::npos) e = zones.size();
            add(zones.substr(b, e - b));
            b = e + 1;
        }
    }
    const std::string key = Squeeze(name);
    const QList<QByteArray> ids = QTimeZone::availableTimeZoneIds();
    // The whole name in another case, or the city of a zone ("Paris", "new york").
    for (const QByteArray& id : ids) {
        const std::string s = id.toStdString();
        // When the name has no slash, rfind gives npos and npos + 1 wraps to 0, so the whole name
        // is the city.
        const std::string city = s.substr(s.rfind('/') + 1);
        // An empty key (text with no letters or digits) would match any city that squeezes to
        // nothing, so it is not used.
        if (Lower(s) == Lower(name) || (!key.empty() && Squeeze(city) == key)) add(s);
    }
    // Zones that use the text as their abbreviation in winter or summer.
    if (found.size() < 3 && upper.size() >= 2 && upper.size() <= 5) {
        const int year = QDate::currentDate().year();
        // Mid-January and mid-July at noon catch both the standard and the daylight abbreviations
        // in either hemisphere.
        const QDateTime winter(QDate(year, 1, 15), QTime(12, 0), QTimeZone::utc());
        const QDateTime summer(QDate(year, 7, 15), QTime(12, 0), QTimeZone::utc());
        for (const QByteArray& id : ids) {
            // Names without a slash, such as "UTC", are left out of the abbreviation search.
            if (!id.contains('/')) continue;
            QTimeZone tz(id);
            if (tz.abbreviation(winter).toUpper().toStdString() == upper ||
                tz.abbreviation(summer).toUpper().toStdString() == upper)
                add(id.toStdString());
        }
    }
    // Names that contain the text.
    if (found.empty() && key.size() >= 3)
        for (const QByteArray& id : ids)
            if (Squeeze(id.toStdString()).find(key) != std::string::npos) add(id.toStdString());
    std::string m = "unknown time zone '" + name + "'";
    if (!found.empty()) {
        m += "; did you mean ";
        for (size_t i = 0; i < found.size(); ++i) m += (i ? (i + 1 == found.size() ? " or " : ", ") : "") + found[i];
        m += "?";
    }
    return m + "\n--tz takes an IANA zone name such as Europe/Paris; --zone takes hours west of Greenwich";
}

bool ReadDstOption(CliArgs& args, int& dst) {
    // -1 means not given, 1 on and 0 off; any other text prints the message and gives false.
    dst = -1;
    auto text = args.Value("--dst");
    if (!text) return true;
    if (*text == "on") dst = 1;
    else if (*text == "off") dst = 0;
    else return Fail("--dst takes on (the daylight-saving reading) or off (standard time)");
    return true;
}

namespace {

// The IANA zone a chart's zone text names, or empty.
std::string ZoneNamed(const std::string& zoneInfo) {
    // Words are split at spaces and parentheses; the first that names a zone (holding "/" or equal
    // to "UTC") is taken, so "CET (Europe/Paris)" gives "Europe/Paris".
    std::string word;
    auto take = [&word]() -> std::string {
        std::string w;
        // The swap returns the word and leaves it empty for the next one.
        w.swap(word);
        if ((w.find('/') != std::string::npos || w == "UTC") && IsZoneName(w)) return w;
        return {};
    };
    // The added space ends the last word so it is tested too.
    for (char c : zoneInfo + " ") {
        if (c == ' ' || c == '(' || c == ')') {
            if (std::string z = take(); !z.empty()) return z;
        } else {
            word += c;
        }
    }
    return {};
}

}  // namespace

// A chart without a named zone borrows the nearest atlas place's zone only when, at the chart's
// own moment, that zone's offset is within 30 seconds (1/120 hour) of the chart's; otherwise the
// chart's fixed offset is used for the target date.
bool TargetMoment(const ChartZone& chart, int y, int m, int d, double dayFraction, int dst, const std::string& what,
                  double& jdUT, double& zoneHours) {
    std::string zone = ZoneNamed(chart.zoneInfo);
    if (zone.empty()) {
        // A zone text without a name ("CEST -2:00", as chart entry writes it):
        // the place's zone when it agrees with the chart's own offset.
        const TAtlas atlas = OpenAtlas(UserAtlasPath());
        if (auto near = atlas.Nearest(chart.latitude, chart.longitude)) {
            const ZoneReading then = ZoneAtInstant(near->Zone, chart.longitude, chart.chartJD);
            if (then.Status != ZoneReadingStatus::UnknownZone && std::fabs(then.HoursWest - chart.hoursWest) < 1.0 / 120)
                zone = near->Zone;
        }
    }
    const double jdLocal = CalendarToJDOn(y, m, d + dayFraction, d);
    if (zone.empty()) {
        zoneHours = chart.hoursWest;
    } else {
        // floor(jdLocal + 0.5) gives the whole day number of the local date, since Julian dates
        // change at noon; the seconds of the day are passed apart.
        const MomentZone z = ReadMomentZone(zone, chart.longitude, static_cast<long long>(std::floor(jdLocal + 0.5)),
                                            dayFraction * 86400.0, what,
                                            dst < 0 ? DstChoice::Ask : dst == 1 ? DstChoice::On : DstChoice::Off);
        if (!z.problem.empty()) return Fail(z.problem);
        zoneHours = z.hoursWest;
    }
    // Hours west are added to the local clock to give universal time: noon local at -1 hours west
    // is 11:00 UT.
    jdUT = CalendarToJDOn(y, m, d + dayFraction + zoneHours / 24.0, d);
    return true;
}

bool MomentInEphemeris(double jdUT, const std::string& what) {
    TCMSwephInt sei;
    sei.SetEphemerisPath();
    // The ephemeris path is set first so the supported range reflects the files in use.
    if (sei.InSupportedRange(jdUT)) return true;
    return Fail(sei.OutOfRangeMessage(what));
}

ChartMomentRange CastableMoments() {
    TCMSwephInt sei;
    sei.SetEphemerisPath();
    return EphemerisMoments(sei);
}

bool ReadCastableCharts(const std::string& file, int dateOrder, TBirthChartCollection& charts,
                        std::vector<ChartRecordProblem>& problems) {
    const ChartMomentRange moments = CastableMoments();
    // The error is printed, but the charts read before a fault can still be cast; false only when
    // the file is missing or nothing was read.
    if (auto e = ReadChartFile(file, dateOrder, charts, &problems, &moments)) {
        // The charts read before a fault can still be cast.
        std::cerr << e->ErrorText() << "\n";
        if (e->kind == ChartFileError::Kind::NotFound || charts.Empty()) return false;
    }
    return true;
}

bool ReadTypedDate(const std::string& text, int dateOrder, int& y, int& m, int& d) {
    CalendarDate date;
    if (auto problem = TypedDateProblem(text, dateOrder, date)) return Fail(*problem);
    y = date.year;
    m = date.month;
    d = date.day;
    return true;
}

bool ReadDateOrderOption(CliArgs& args, int& order) {
    // The order is set to scientific before the text is checked, so it holds that value even when
    // false is returned.
    order = kDateOrderScientific;
    if (auto text = args.Value("--date-order")) {
        if (*text == "european") order = kDateOrderEuropean;
        else if (*text == "american") order = kDateOrderAmerican;
        else if (*text == "scientific") order = kDateOrderScientific;
        else return false;
    }
    return true;
}

bool ReadMomentOptions(CliArgs& args, TCMDateTime& dt, MomentOptions& out, const MomentRequest& req) {
    // The date order is read first and given to dt, so dates read later follow it.
    if (!ReadDateOrderOption(args, out.dateOrder)) return Fail("--date-order takes european, american or scientific");
    dt.SetDateOrder(out.dateOrder);

    auto latGiven = args.Value("--lat");
    auto lonGiven = args.Value("--lon");
    auto settingsFile = args.Value("--settings");
    std::string lat = latGiven.value_or(kDefaultLatitude);
    std::string lon = lonGiven.value_or(kDefaultLongitude);
    // Coordinates given by hand get a generic place name unless --place names one.
    if (latGiven || lonGiven) out.place = "Unnamed place";

    // Without a place, the monitor's: its stored place, zone and observer.
    bool monitorZone = false;
#ifdef QUORVEL_CLI_SETTINGS
    {
        const std::string file = settingsFile.value_or(SettingsStore::DefaultFileName());
        const QFileInfo info(QString::fromStdString(file));
        // An explicit --settings file must be readable; the default file is used only when it
        // exists, and only when no --lat or --lon is given.
        if (settingsFile && !(info.isFile() && info.isReadable()))
            return Fail("cannot read the settings file " + file + (info.exists() ? "" : ": no such file"));
        if (!latGiven && !lonGiven && info.isFile()) {
            const SettingsStore store(file);
            if (!store.LoadNote().empty()) std::cerr << store.LoadNote() << "\n";
            const MonitorSettings s = LoadMonitorSettings(store);
            out.placeFromSettings = true;
            out.settingsFile = file;
            out.place = s.Place;
            lat = s.Latitude;
            lon = s.Longitude;
            out.altitude = s.Alt;
            out.pressure = s.Press;
            out.temperature = s.Temp;
            MonitorZone(s, out);
            monitorZone = true;
        }
    }
#else
    if (settingsFile) return Fail("--settings: this build of quorvel-cli reads no settings");
#endif
    // A place by name: its coordinates from the atlas, and its zone unless one is given.
    std::optional<AtlasPlace> atlasPlace;
    if (auto p = args.Value("--place")) {
        out.place = *p;
        // With --lat or --lon given, --place only names the place; otherwise the atlas supplies
        // the coordinates and zone and replaces the monitor's place.
        if (!latGiven && !lonGiven) {
            const TAtlas atlas = OpenAtlas(UserAtlasPath());
            const AtlasLookup found = atlas.Resolve(*p);
            for (const auto& note : atlas.Notes()) std::cerr << "quorvel-cli: " << note << "\n";
            if (found.Status != AtlasLookupStatus::Found) return Fail(found.Message);
            atlasPlace = found.Place;
            out.place = found.Place.Label();
            out.placeFromSettings = false;
            lat = found.Place.LatitudeText();
            lon = found.Place.LongitudeText();
            monitorZone = false;
        }
    }
    // As chart entry: too long, not read whole or out of range is refused.
    if (auto problem = LatitudeTextProblem(lat)) return Fail("cannot read the latitude '" + lat + "'\n" + *problem);
    if (auto problem = LongitudeTextProblem(lon))
        return Fail("cannot read the longitude '" + lon + "'\n" + *problem);
    dt.SetLatitude(lat);
    if (dt.LatException()) return Fail(kLatitudeMessage);
    dt.SetLongitude(lon);
    if (dt.LongException()) return Fail(kLongitudeMessage);

    auto dateText = args.Value("--date");
    auto timeText = args.Value("--time");
    auto zoneText = args.Value("--zone");
    auto tzName = args.Value("--tz");
    auto dstText = args.Value("--dst");
    if (zoneText && tzName) return Fail("give either --zone or --tz, not both");
    int dst = -1;  // -1 not given, 0 standard time, 1 daylight-saving time
    if (dstText) {
        if (*dstText == "on") dst = 1;
        else if (*dstText == "off") dst = 0;
        else return Fail("--dst takes on (the daylight-saving reading) or off (standard time)");
    }
    out.dst = dst;
    // Zone precedence: --zone or --tz, then the atlas place's zone, then the monitor's zone, and
    // otherwise the system zone (an empty tzName).
    if (zoneText || tzName) {
        monitorZone = false;
        out.zoneFixed = zoneText.has_value();
        out.tzName = tzName.value_or("");
    } else if (atlasPlace) {
        out.zoneFixed = false;
        out.tzName = atlasPlace->Zone;
    } else if (!monitorZone) {
        out.zoneFixed = false;
        out.tzName.clear();
    }
    // Checked only after every option has been read, so a value-less option anywhere is caught.
    if (!args.MissingValue().empty()) return Fail("option " + args.MissingValue() + " needs a value");
    out.dateGiven = dateText.has_value();
    out.timeGiven = timeText.has_value();
    out.momentIsNow = !out.dateGiven && !out.timeGiven;
    // A fixed offset has a single reading, so --dst is refused with --zone or a fixed monitor
    // zone.
    if (dst >= 0 && out.zoneFixed)
        return Fail("--dst chooses between the readings of a named zone; a fixed zone has one");

    // The starting value is the monitor's fixed offset when that zone applies; --zone replaces it.
    double fixedZone = out.zoneHours;
    if (zoneText && !ReadZoneHours(*zoneText, fixedZone))
        return Fail("cannot read the zone '" + *zoneText +
                    "': give a number of hours between -14 and 14, positive west of Greenwich");
    if (tzName && !IsZoneName(*tzName))
        return Fail(UnknownZoneMessage(*tzName));
    // An empty tzName gives the system zone here.
    const QTimeZone tz = ZoneByName(out.tzName);
    if (zoneText) out.zoneText = *zoneText;
    else if (out.zoneFixed) out.zoneText = out.zoneText + " (the monitor's zone)";
    else if (!out.tzName.empty()) out.zoneText = tz.id().toStdString();
    else out.zoneText = "system (" + tz.id().toStdString() + ")";

    const double nowJD = req.now();
    // Noon is the default time of day.
    double dayFraction = 0.5;
    if (timeText) {
        auto t = ParseTimeText(*timeText);
        if (!t) return Fail("cannot read the time '" + *timeText + "'\n" + std::string(kTimeMessage));
        dayFraction = *t;
    }
    int y = 0, m = 0, d = 0;
    if (dateText && !ReadTypedDate(*dateText, out.dateOrder, y, m, d)) return false;

    // A named zone is read at the given instant, so "now" gets the offset then in force.
    auto zoneAtInstant = [&](double jdUT) {
        if (out.zoneFixed) return fixedZone;
        return -tz.offsetFromUtc(UtcInstant(jdUT)) / 3600.0;
    };

    // Neither date nor time: the present moment, with no gap or overlap to resolve.
    if (out.momentIsNow) {
        out.zoneHours = zoneAtInstant(nowJD);
        dt.SetTimeZone(out.zoneHours);
        dt.SetJulianDate(nowJD);
        out.localTime = dt.TimeLMT();
        if (req.checkEphemeris && !MomentInEphemeris(nowJD, "the present moment")) return false;
        return true;
    }
    if (!dateText) {
        // A time alone: today's local date at the place.
        TCMDateTime today([nowJD] { return nowJD; });
        today.SetTimeZone(zoneAtInstant(nowJD));
        today.SetJulianDate(nowJD);
        y = today.LocalYear();
        m = today.LocalMonth();
        d = today.LocalDay();
    }
    if (!req.needTime && !timeText) dayFraction = 0.5;
    // The local clock reading as a Julian date, fractions of a second kept.
    const double jdLocal = CalendarToJDOn(y, m, d + dayFraction, d);
    const std::string momentText =
        std::to_string(y) + "/" + std::to_string(m) + "/" + std::to_string(d) + " " + FormatLongTimePrecise(dayFraction);
    if (out.zoneFixed) {
        out.zoneHours = fixedZone;
    } else {
        // The atlas zone is shown next to the reading only when the zone came from the atlas
        // place, not from --zone or --tz.
        const bool atlasZone = atlasPlace && !zoneText && !tzName;
        const long long civilDay = static_cast<long long>(std::floor(jdLocal + 0.5));
        const MomentZone z = ReadMomentZone(tz.id().toStdString(), dt.DirectionalLong(), civilDay,
                                            dayFraction * 86400.0, momentText,
                                            dst < 0 ? DstChoice::Ask : dst == 1 ? DstChoice::On : DstChoice::Off);
        if (!z.problem.empty()) return Fail(z.problem);
        out.zoneHours = z.hoursWest;
        if (atlasZone) out.zoneText = z.zoneText + " (" + atlasPlace->Zone + ")";
    }
    dt.SetTimeZone(out.zoneHours);
    // Universal time is the local reading plus hours west, as in TargetMoment.
    dt.SetJulianDate(CalendarToJDOn(y, m, d + dayFraction + out.zoneHours / 24.0, d));
    out.localTime = FormatLongTimePrecise(dayFraction);
    if (req.checkEphemeris && !MomentInEphemeris(dt.JulianDate(), momentText)) return false;
    return true;
}

// Reports one leftover at most, in this order: an option missing its value, an unknown option, a
// stray argument. True means something was printed and the command should stop; it must run after
// the command has read all its options.
bool ReportLeftovers(const CliArgs& args, const char* command) {
    if (!args.MissingValue().empty()) {
        std::cerr << "quorvel-cli " << command << ": option " << args.MissingValue() << " needs a value (see --help)\n";
        return true;
    }
    std::string unknown = args.FirstUnknownOption();
    if (!unknown.empty()) {
        std::cerr << "quorvel-cli " << command << ": unknown option " << unknown << " (see --help)\n";
        return true;
    }
    auto rest = args.Positionals();
    if (!rest.empty()) {
        std::cerr << "quorvel-cli " << command << ": unexpected argument '" << rest.front() << "' (see --help)\n";
        return true;
    }
    return false;
}

}  // namespace quorvel::cli
