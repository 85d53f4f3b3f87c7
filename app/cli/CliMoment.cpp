#include "CliMoment.h"

#include <QByteArray>
#include <QDateTime>
#include <QTimeZone>
#include <cmath>
#include <iostream>

#include "time/TimeText.h"

namespace quorvel::cli {

const char* const kDateMessage =
    "Date must be in the form of x/y/z, x.y.z or x-y-z, where x, y, and z can be either days, months or years "
    "as numbers.  BC or BCE dates are shown by an optional (-) sign in front of the year or a single space with "
    "a \"BC\" after the date.  For example, June 10, 322 BCcould be shown as 10/6/-321 or 10/6/322 BC in "
    "European format.  Note the -321 (not -322) is needed because there is a zero year in thisprograms date "
    "format, but there was no zero year in history.  So if you are using a minus sign for BC, remember to add "
    "a year.";
const char* const kTimeMessage =
    "Time must be in the form of hh:mm:ss or hh.mm.ss, with an optional \"am\" or \"pm\" or in 24 hour clock "
    "format.  The minutes and seconds are optional. ";
const char* const kLatitudeMessage =
    "Latitude must be in the form of DD^MM_SS, where DD is a one or two digit degree, the carat (^) a \"N\" or "
    "\"S\" for direction, MM is one or two digit minutes, (_) is a mandatory space char between minutes and "
    "seconds and SS is one or two digit seconds";
const char* const kLongitudeMessage =
    "Longitude must be in the form of DDD^MM_SS, where DDD is a one - three digit degree, the carat (^) a \"E\" "
    "or \"W\" for direction, MM is one or two digit minutes, (_) is a mandatory space char between minutes and "
    "seconds and SS is one or two digit seconds";

namespace {

bool Fail(const std::string& message) {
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

bool ReadMomentOptions(CliArgs& args, TCMDateTime& dt, MomentOptions& out, const MomentRequest& req) {
    if (auto order = args.Value("--date-order")) {
        if (*order == "european") SetDateOrder(1);
        else if (*order == "american") SetDateOrder(0);
        else if (*order == "scientific") SetDateOrder(2);
        else return Fail("--date-order takes european, american or scientific");
    } else {
        SetDateOrder(2);
    }

    auto latGiven = args.Value("--lat");
    auto lonGiven = args.Value("--lon");
    std::string lat = latGiven.value_or(kDefaultLatitude);
    std::string lon = lonGiven.value_or(kDefaultLongitude);
    if (latGiven || lonGiven) out.place = "Unnamed place";
    if (auto p = args.Value("--place")) out.place = *p;
    // The entry form refuses texts longer than the parsers read.
    if (lat.size() >= 9) return Fail(kLatitudeMessage);
    if (lon.size() >= 10) return Fail(kLongitudeMessage);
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
