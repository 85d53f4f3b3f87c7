/*
 * Turns a stored zone text into hours west of Greenwich at a given Julian date (UT). It tries the
 * computer's zone first, then an IANA name in the first word, then the fixed offset stored beside
 * the text. Each Julian date becomes a UTC instant, so Qt applies the rule in force at that
 * moment.
 */
#include "atlas/ZoneText.h"

#include <QDateTime>
#include <QTimeZone>
#include <cmath>

namespace quorvel {

namespace {
QDateTime InstantOfJD(double jdUT) {
    // 2440587.5 is the Julian date of the Unix epoch, and a day has 86 400 000 ms. For example,
    // 2440588.5 gives 86 400 000 ms, one day after 1970 began.
    const double ms = (jdUT - 2440587.5) * 86400000.0;
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::llround(ms)), QTimeZone::utc());
}
}  // namespace

// 15° per hour times 3600″ per degree gives 54 000. For example, 75° W is 270 000″, which gives 5
// hours.
double LmtZoneHours(int secondsLongitude) { return secondsLongitude / 54000.0; }

std::optional<double> IanaZoneHoursAt(const QString& ianaId, double jdUT) {
    QTimeZone tz(ianaId.toUtf8());
    if (!tz.isValid()) return std::nullopt;
    // Qt reports seconds east, so the sign flips: Paris in winter gives +3600, which becomes -1
    // hour.
    return -tz.offsetFromUtc(InstantOfJD(jdUT)) / 3600.0;
}

QString SystemZoneText() {
    return QStringLiteral("%1 (%2)").arg(QLatin1String(kSystemZonePrefix),
                                         QString::fromUtf8(QTimeZone::systemTimeZoneId()));
}

bool ZoneTextFollowsZone(const QString& zoneText) {
    const QString t = zoneText.trimmed();
    if (t.startsWith(QLatin1String(kSystemZonePrefix))) return true;
    const QString first = t.section(QLatin1Char(' '), 0, 0);
    // The first word counts as a zone only when it contains a slash and Qt knows the name.
    return first.contains(QLatin1Char('/')) && QTimeZone(first.toUtf8()).isValid();
}

double ZoneHoursAt(const QString& zoneText, double fixedHoursWest, double jdUT) {
    const QString t = zoneText.trimmed();
    if (t.startsWith(QLatin1String(kSystemZonePrefix)))
        return -QTimeZone::systemTimeZone().offsetFromUtc(InstantOfJD(jdUT)) / 3600.0;
    const QString first = t.section(QLatin1Char(' '), 0, 0);
    if (first.contains(QLatin1Char('/'))) {
        if (auto h = IanaZoneHoursAt(first, jdUT)) return *h;
    }
    // Reached when the first word has no slash or names no zone Qt knows.
    return fixedHoursWest;
}

}  // namespace quorvel
