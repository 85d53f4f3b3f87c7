#include "CliMoment.h"

#include <QByteArray>
#include <QDateTime>
#include <QTimeZone>
#include <cmath>
#include <iostream>

#include "chartfiles/ChartTextDate.h"
#include "chartfiles/ChartTextPlace.h"
#include "time/TimeText.h"

namespace quorvel::cli {

const std::string_view kDateMessage = kDateFormatMessage;
const std::string_view kTimeMessage = kTimeFormatMessage;
const std::string_view kLatitudeMessage = kLatitudeFormatMessage;
const std::string_view kLongitudeMessage = kLongitudeFormatMessage;

namespace {

bool Fail(std::string_view message) {
    std::cerr << message << "\n";
    return false;
}

// Local calendar moment -> QDateTime in the zone (proleptic Gregorian, as Qt counts).
QDateTime LocalInZone(double jdLocalAsUT, const QTimeZone& tz) {
    double day = std::floor(jdLocalAsUT + 0.5);
    int secs = DayFractionToSeconds(jdLocalAsUT + 0.5);
    QDate date = QDate::fromJulianDay(static_cast<qint64>(day));
    return QDateTime(date, QTime(0, 0).addSecs(secs), tz);
}

QDateTime UtcInstant(double jdUT) {
    double day = std::floor(jdUT + 0.5);
    int secs = DayFractionToSeconds(jdUT + 0.5);
    return QDateTime(QDate::fromJulianDay(static_cast<qint64>(day)), QTime(0, 0).addSecs(secs), QTimeZone::utc());
}

QTimeZone ZoneByName(const std::string& name) {
    if (name.empty()) return QTimeZone::systemTimeZone();
    return QTimeZone(QByteArray::fromStdString(name));
}

bool ReadZoneHours(const std::string& text, double& hours) {
    try {
        size_t used = 0;
        double v = std::stod(text, &used);
        if (used != text.size() || !std::isfinite(v) || v < -14.0 || v > 14.0) return false;
        hours = v;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

bool ZoneHoursAt(const std::string& name, double jdUT, double& hoursWest, std::string& resolvedName) {
    QTimeZone tz = ZoneByName(name);
    if (!tz.isValid()) return false;
    hoursWest = -tz.offsetFromUtc(UtcInstant(jdUT)) / 3600.0;
    resolvedName = tz.id().toStdString();
    return true;
}

bool ReadDateOrderOption(CliArgs& args) {
    if (auto order = args.Value("--date-order")) {
        if (*order == "european") SetDateOrder(1);
        else if (*order == "american") SetDateOrder(0);
        else if (*order == "scientific") SetDateOrder(2);
        else return false;
    } else {
        SetDateOrder(2);
    }
    return true;
}

bool ReadMomentOptions(CliArgs& args, TCMDateTime& dt, MomentOptions& out, const MomentRequest& req) {
    if (!ReadDateOrderOption(args)) return Fail("--date-order takes european, american or scientific");

    auto latGiven = args.Value("--lat");
    auto lonGiven = args.Value("--lon");
    std::string lat = latGiven.value_or(kDefaultLatitude);
    std::string lon = lonGiven.value_or(kDefaultLongitude);
    if (latGiven || lonGiven) out.place = "Unnamed place";
    if (auto p = args.Value("--place")) out.place = *p;
    // As chart entry: too long, unreadable or out of range is refused.
    if (auto problem = LatitudeTextProblem(lat)) return Fail(*problem);
    if (auto problem = LongitudeTextProblem(lon)) return Fail(*problem);
    dt.SetLatitude(lat);
    if (dt.LatException()) return Fail(kLatitudeMessage);
    dt.SetLongitude(lon);
    if (dt.LongException()) return Fail(kLongitudeMessage);

    auto dateText = args.Value("--date");
    auto timeText = args.Value("--time");
    auto zoneText = args.Value("--zone");
    auto tzName = args.Value("--tz");
    if (zoneText && tzName) return Fail("give either --zone or --tz, not both");
    out.zoneFixed = zoneText.has_value();
    out.tzName = tzName.value_or("");
    out.dateGiven = dateText.has_value();
    out.timeGiven = timeText.has_value();
    out.momentIsNow = !out.dateGiven && !out.timeGiven;

    double fixedZone = 0.0;
    if (zoneText && !ReadZoneHours(*zoneText, fixedZone))
        return Fail("Time zone must be a number of hours between -14 and 14, positive west of Greenwich");
    if (tzName && !QTimeZone(QByteArray::fromStdString(*tzName)).isValid())
        return Fail("Unknown time zone: " + *tzName);

    const double nowJD = req.now();
    // The local date and time as given, read at zone 0 first.
    TCMDateTime probe([nowJD] { return nowJD; });
    double dayFraction = 0.5;
    if (timeText) {
        auto t = ParseTimeText(*timeText);
        if (!t) return Fail(kTimeMessage);
        dayFraction = *t;
    }
    int y = 0, m = 0, d = 0;
    if (dateText) {
        probe.SetLocalDate(*dateText);
        if (probe.DateException()) return Fail(kDateMessage);
        y = probe.LocalYear();
        m = probe.LocalMonth();
        d = probe.LocalDay();
    }

    auto zoneFor = [&](double jdUT) {
        if (zoneText) {
            out.zoneText = *zoneText;
            return fixedZone;
        }
        double h = 0;
        std::string id;
        ZoneHoursAt(tzName.value_or(""), jdUT, h, id);
        out.zoneText = tzName ? id : "system (" + id + ")";
        return h;
    };

    if (out.momentIsNow) {
        out.zoneHours = zoneFor(nowJD);
        dt.SetTimeZone(out.zoneHours);
        dt.SetJulianDate(nowJD);
        return true;
    }
    if (!dateText) {
        // A time alone: today's local date at the place.
        double z = zoneFor(nowJD);
        TCMDateTime today([nowJD] { return nowJD; });
        today.SetTimeZone(z);
        today.SetJulianDate(nowJD);
        y = today.LocalYear();
        m = today.LocalMonth();
        d = today.LocalDay();
    }
    // The zone in force at that local moment (a named zone's offset depends on it).
    const double jdLocal = CalendarToJD(y, m, d + dayFraction);
    if (zoneText) {
        out.zoneHours = zoneFor(jdLocal);
    } else {
        QTimeZone tz = ZoneByName(tzName.value_or(""));
        QDateTime local = LocalInZone(jdLocal, tz);
        out.zoneHours = -local.offsetFromUtc() / 3600.0;
        out.zoneText = tzName ? tz.id().toStdString() : "system (" + tz.id().toStdString() + ")";
    }
    dt.SetTimeZone(out.zoneHours);
    dt.SetLDateTime(y, m, d, FormatLongTime(dayFraction));
    if (!req.needTime && !timeText) dt.SetLDateTime(y, m, d, "12:00:00 PM");
    return true;
}

bool ReportLeftovers(const CliArgs& args, const char* command) {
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
