/*
 * Converts Julian days to local calendar moments and back, with the Julian calendar before 15
 * October 1582 and the Gregorian from then on. It also gathers from a cast chart the facts the
 * techniques read, and maps point names to longitudes. YearStartJD uses both calendar directions
 * to add whole years to the local birth date. With a Sun function given, it finds the solar return
 * instead by iteration. The names handed out by CanonicalPointName live in a static list, so
 * periods may keep them as string_views.
 */
#include "timelords/TimeLordPeriod.h"

#include <cmath>

#include "doctrine/CMChartData.h"

namespace quorvel {

namespace {

// The first day of the Gregorian calendar, 15 October 1582, as a Julian day number.
constexpr double kFirstGregorianDay = 2299161;

struct CalendarDay {
    int year = 0, month = 0;
    double day = 0;  // with the fraction of the day
};

// Meeus' conversion of a Julian day into the calendar then in force.
CalendarDay CalendarOf(double jd) {
    // Julian days begin at noon, so adding 0.5 puts the day boundary at midnight: z is the day
    // number and f the part of the day since midnight.
    const double z = std::floor(jd + 0.5);
    const double f = jd + 0.5 - z;
    double a = z;
    // Only days from the Gregorian start get the century leap-year correction; earlier days keep a
    // = z, the Julian rule.
    if (z >= kFirstGregorianDay) {
        const double alpha = std::floor((z - 1867216.25) / 36524.25);
        a = z + 1 + alpha - std::floor(alpha / 4);
    }
    const double b = a + 1524;
    const double c = std::floor((b - 122.1) / 365.25);
    const double d = std::floor(365.25 * c);
    const double e = std::floor((b - d) / 30.6001);
    CalendarDay out;
    out.day = b - d - std::floor(30.6001 * e) + f;
    // Here e of 14 or 15 stands for January or February, which this March-based count places in
    // the following year, hence c - 4715 for those two months.
    out.month = static_cast<int>(e < 14 ? e - 1 : e - 13);
    out.year = static_cast<int>(out.month > 2 ? c - 4716 : c - 4715);
    return out;
}

// Brings an angle into [-180, 180): 350 becomes -10 and -190 becomes 170. Two corrections are
// needed because fmod keeps the sign of x.
double WrapSigned180(double x) {
    double r = std::fmod(x, 360.0);
    if (r < -180) r += 360;
    if (r >= 180) r -= 360;
    return r;
}

}  // namespace

// A value outside the enum gives an empty name.
std::string_view TechniqueName(TTimeLordTechnique t) {
    switch (t) {
        case TTimeLordTechnique::Profections: return "profections";
        case TTimeLordTechnique::Firdaria: return "firdaria";
        case TTimeLordTechnique::Releasing: return "releasing";
        case TTimeLordTechnique::Bounds: return "bounds";
    }
    return "";
}

TLocalMoment LocalMomentOf(double jdUT, double zoneHoursWest) {
    // Rounded to the minute first, so 23:59:59.9 reads as midnight of the next day.
    const double local = std::round((jdUT - zoneHoursWest / 24.0) * 1440.0) / 1440.0;
    const CalendarDay c = CalendarOf(local);
    TLocalMoment m;
    m.year = c.year;
    m.month = c.month;
    m.day = static_cast<int>(std::floor(c.day));
    // The day was already rounded to a whole minute, so lround here only recovers that minute from
    // the fraction.
    const int minutes = static_cast<int>(std::lround((c.day - m.day) * 1440.0));
    m.hour = minutes / 60;
    m.minute = minutes % 60;
    return m;
}

double JulianDayOfLocal(int year, int month, double dayWithFraction, double zoneHoursWest) {
    // The Gregorian rule is chosen by date at the same cutover that CalendarOf uses, so the two
    // conversions stay inverse.
    const bool gregorian =
        year > 1582 || (year == 1582 && (month > 10 || (month == 10 && std::floor(dayWithFraction) >= 15)));
    double y = year, m = month;
    // January and February are counted as months 13 and 14 of the previous year, so a leap day
    // falls at the end of the counted year.
    if (m <= 2) {
        y -= 1;
        m += 12;
    }
    double b = 0;
    if (gregorian) {
        const double a = std::floor(y / 100);
        b = 2 - a + std::floor(a / 4);
    }
    const double jdLocal =
        std::floor(365.25 * (y + 4716)) + std::floor(30.6001 * (m + 1)) + dayWithFraction + b - 1524.5;
    // Adding the hours west turns local time back into UT, undoing the subtraction in
    // LocalMomentOf.
    return jdLocal + zoneHoursWest / 24.0;
}

TTimeLordChart TimeLordChartOf(const TCMChartData& chart, double zoneHoursWest, double latitude,
                               double siderealOffset) {
    TTimeLordChart c;
    c.jdUT = chart.JulianDate();
    c.zoneHoursWest = zoneHoursWest;
    c.latitude = latitude;
    c.diurnal = chart.IsDiurnal();
    c.ascendant = chart.Ascendant().EcLongitude();
    c.midheaven = chart.Midheaven().EcLongitude();
    c.fortune = chart.Fortune().EcLongitude();
    c.spirit = chart.Spirit().EcLongitude();
    for (int i = 0; i < 7; ++i) {
        c.planet[i] = chart.Planet(i).EcLongitude();
        c.planetLatitude[i] = chart.Planet(i).EcLatitude();
    }
    c.boundSystem = chart.ConfineType();
    c.siderealOffset = siderealOffset;
    return c;
}

// The list is static, so views into it last the whole program. PointLongitude relies on the order:
// indexes 4..10 must be the planets in the order of chart.planet.
const std::vector<std::string_view>& ProfectablePoints() {
    static const std::vector<std::string_view> kNames = {"Ascendant", "Midheaven", "Fortune", "Spirit",
                                                         "Sun",       "Moon",      "Mercury", "Venus",
                                                         "Mars",      "Jupiter",   "Saturn"};
    return kNames;
}

// Returns the list's own view, not the argument, so the name outlives the caller's text.
std::string_view CanonicalPointName(std::string_view name) {
    for (std::string_view n : ProfectablePoints())
        if (n == name) return n;
    return {};
}

// On false, longitude is left as it was.
bool PointLongitude(const TTimeLordChart& chart, std::string_view name, double& longitude) {
    if (name == "Ascendant") longitude = chart.ascendant;
    else if (name == "Midheaven") longitude = chart.midheaven;
    else if (name == "Fortune") longitude = chart.fortune;
    else if (name == "Spirit") longitude = chart.spirit;
    else {
        const auto& names = ProfectablePoints();
        for (int i = 0; i < 7; ++i)
            if (names[4 + static_cast<std::size_t>(i)] == name) {
                longitude = chart.planet[i];
                return true;
            }
        return false;
    }
    return true;
}

double YearStartJD(const TTimeLordChart& chart, const TTimeLordOptions& options, int age) {
    if (age == 0) return chart.jdUT;
    // Without a Sun function, a solar-return request falls back to birthdays.
    if (options.yearStart == TYearStart::SolarReturn && options.sunLongitude) {
        // From the mean solar year to the Sun's exact return by Newton's
        // steps at its mean daily motion; a few steps reach a millisecond.
        const double target = options.sunLongitude(chart.jdUT);
        // The first guess is age mean years after birth. Each step divides the miss by the Sun's
        // mean daily motion, so a 1 degree miss moves t about 1.01 days. The loop stops once the
        // miss is under 1e-7 degrees, or after twelve steps.
        double t = chart.jdUT + age * 365.2422;
        for (int i = 0; i < 12; ++i) {
            const double d = WrapSigned180(target - options.sunLongitude(t));
            t += d / 0.98564736;
            if (std::fabs(d) < 1e-7) break;
        }
        return t;
    }
    // The birth date is read on the local clock and the same month, day and time are kept in the
    // later year. A 29 February birth therefore rolls to 1 March in common years.
    const CalendarDay birth = CalendarOf(chart.jdUT - chart.zoneHoursWest / 24.0);
    return JulianDayOfLocal(birth.year + age, birth.month, birth.day, chart.zoneHoursWest);
}

// Periods are half-open, so at a boundary only the period that begins at jd counts as running, not
// the one that ends there.
TTimeLordPeriods RunningPeriods(const TTimeLordPeriods& list, double jd) {
    TTimeLordPeriods out;
    for (const auto& p : list)
        if (p.startJD <= jd && jd < p.endJD) out.push_back(p);
    return out;
}

}  // namespace quorvel
