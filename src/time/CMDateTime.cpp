/*
 * Implements TCMDateTime's calendar, zone and sidereal-time arithmetic around one master value,
 * the universal Julian date fJDTime. Every assignment of the moment ends in SetMoment, which
 * checks the value, stores it and rebuilds the local calendar fields (from JD + 0.5 − zone) and
 * then the universal ones (from JD + 0.5) through CivilFromShiftedJD. The day, month and year
 * setters validate their field and then re-enter through SetLDateTime or SetGDateTime with the
 * current time text, so calendar-to-JD conversion always goes through CalendarToJDOn. The sidereal
 * conversions read the stored universal date fields, so they reflect whichever moment was last
 * set.
 */
#include "time/CMDateTime.h"

#include <chrono>
#include <cmath>

#include "time/CMDateTimeMath.h"
#include "time/TimeText.h"

namespace quorvel {

namespace {

constexpr const char* kMonthNames[12] = {"January", "February", "March",     "April",
                                         "May",     "June",     "July",      "August",
                                         "September", "October", "November", "December"};

constexpr const char* kDayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};

// Beyond this the calendar fields no longer fit their integers; no chart
// needs more than a few thousand years either side.
constexpr double kMaxAbsJulianDate = 1.0e9;

// Applies the Gregorian leap rule even to Julian-calendar years, so February 1500 gets 28 days
// here.
int DaysInMonth(int year, int month) {
    switch (month) {
        case 4: case 6: case 9: case 11: return 30;
        case 2: return IsLeapYear(year) ? 29 : 28;
        default: return 31;
    }
}

// Expects a month in 1..12, because the message indexes kMonthNames with month − 1.
void CheckDay(int year, int month, int day) {
    if (day < 1 || day > DaysInMonth(year, month))
        throw EDateOutOfRange(std::string("This day does not exist in ") + kMonthNames[month - 1]);
}

void CheckMonth(int month) {
    if (month < 1 || month > 12) throw EDateOutOfRange("This month number is not recognized");
}

// Only a lower bound: years below −4712, the year of Julian day 0, are rejected, while large years
// are left to SetMoment's range check.
void CheckYear(int year) {
    if (year < -4712) throw EDateOutOfRange("This year does not exist in any calendar");
}

// Calendar fields of the day that contains x = JD + 0.5 (minus a zone).
struct CivilDay {
    int year, month, day;
    double timeOfDay;
};

// Worked example: x = 2451545.0 (JD 2451544.5 + 0.5) gives Z = 2451545, alpha = 15, A = 2451558, B
// = 2453082, C = 6715, D = 2452653, E = 14, hence day 1, month 1 and year 2000 with timeOfDay 0.
// Days above 2299160 take the Gregorian correction through alpha.
CivilDay CivilFromShiftedJD(double x) {
    DaySplit s = SplitDay(x);
    const double Z = s.day;
    double A = Z;
    if (Z > 2299160) {
        double alpha = std::floor((Z - 1867216.25) / 36524.25);
        A = Z + 1 + alpha - std::floor(alpha / 4);
    }
    // floor instead of truncation: identical for the usual dates, and it keeps
    // the conversion right below Julian day 0 (years before -4712).
    double B = A + 1524;
    double C = std::floor((B - 122.1) / 365.25);
    double D = std::floor(365.25 * C);
    double E = std::floor((B - D) / 30.6001);
    CivilDay out;
    out.day = static_cast<int>(B - D - std::floor(30.6001 * E));
    out.month = static_cast<int>(E <= 13 ? E - 1 : E - 13);
    out.year = static_cast<int>(out.month >= 3 ? C - 4716 : C - 4715);
    out.timeOfDay = s.fraction;
    return out;
}

}  // namespace

// ---- Free helpers -----------------------------------------------------------

void TCMDateTime::SetDateOrder(int order) {
    fDateOrder = order >= 0 && order <= 2 ? order : 0;
    // The local date text follows at once.
    JulianToLocal();
}

double SystemNowJulianDate() {
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    // 2440587.5 is the Julian date of 1970-01-01 0h UT, the system clock's epoch, and a day has
    // 86400000 ms.
    return 2440587.5 + static_cast<double>(ms) / 86400000.0;
}

// For example, 1900 is not a leap year and 2000 is.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

double CalendarToJD(int Y, int M, double X) { return CalendarToJDOn(Y, M, X, X); }

double CalendarToJDOn(int Y, int M, double X, double calendarDay) {
    // In October 1582 the calendar day decides: the 5th and later count as Gregorian.
    const bool gregorian =
        Y > 1582 || (Y == 1582 && (M > 10 || (M == 10 && calendarDay >= 5)));
    double y = Y, m = M;
    // January and February are treated as months 13 and 14 of the previous year. For example, 1
    // January 2000 with X = 1 gives 2452653 + 428 + 1 − 13 − 1524.5 = 2451544.5.
    if (M <= 2) {
        y = Y - 1.0;
        m = M + 12.0;
    }
    double B = 0;
    if (gregorian) {
        double A = std::trunc(y / 100);
        B = 2 - A + std::trunc(A / 4);
    }
    return std::floor(365.25 * (y + 4716)) + std::floor(30.6001 * (m + 1)) + X + B - 1524.5;
}

// ---- Creation ---------------------------------------------------------------

TCMDateTime::TCMDateTime(std::function<double()> nowJulianDateUT) {
    // An empty clock function, or one that returns NaN or infinity, falls back to the system
    // clock.
    double now = nowJulianDateUT ? nowJulianDateUT() : SystemNowJulianDate();
    if (!std::isfinite(now)) now = SystemNowJulianDate();
    // 2415018.5 is the Julian date of 30 December 1899 0h, so fDate counts days from that
    // midnight.
    fDate = now - 2415018.5;
    // The zone is still 0, so the clock reading counts as universal time.
    SetMoment(fDate + 2415018.5 + fTimeZone);
    fRA = fDecl = fAlt = fAzi = fEclLat = fEclLong = fHrAng = 0;
    fEpoch = 2000;
    // The default place is 43N27 19 by 76W30 39. Its seconds of longitude are stored west
    // positive: 275439.
    fLatDeg = 43; fLatMin = 27; fLatSec = 19; fLatDir = "N";
    FLatitude = "43N27 19";
    fLongDeg = 76; fLongMin = 30; fLongSec = 39; fLongDir = "W";
    FLongitude = "76W30 39";
    fSecondsLongitude = 76 * 3600 + 30 * 60 + 39;
}

void TCMDateTime::DoChange() {
    if (fOnChange) fOnChange(*this);
}

void TCMDateTime::DoHandOver() {
    if (fOnHandOver) fOnHandOver(*this);
}

// ---- The moment -------------------------------------------------------------

void TCMDateTime::SetMoment(double jd) {
    // The value is checked before it is stored, so a rejected moment leaves fJDTime and every
    // calendar field as they were.
    if (!std::isfinite(jd) || std::fabs(jd) > kMaxAbsJulianDate)
        throw EDateOutOfRange("This year does not exist in any calendar");
    fJDTime = jd;
    JulianToLocal();
    JulianToUniversal();
}

void TCMDateTime::JulianToLocal() {
    // The zone is stored in days, west positive, so subtracting it gives local time. For example,
    // with zone 5 h, JD 2451545.0 (12h UT) gives a fraction of 0.29167 of the day, which is 7:00
    // local.
    CivilDay c = CivilFromShiftedJD(fJDTime + 0.5 - fTimeZone);
    fDay = c.day;
    fMonth = c.month;
    fYear = c.year;
    fLMT = c.timeOfDay;
    int order = DateOrder();
    std::string d = std::to_string(fDay), m = std::to_string(fMonth), y = std::to_string(fYear);
    // The parts are not zero-padded: order 0 writes "1/1/2000".
    if (order == 1)
        FLocalDate = d + "/" + m + "/" + y;
    else if (order == 2)
        FLocalDate = y + "/" + m + "/" + d;
    else
        FLocalDate = m + "/" + d + "/" + y;
}

void TCMDateTime::JulianToUniversal() {
    CivilDay c = CivilFromShiftedJD(fJDTime + 0.5);
    fUTDay = c.day;
    fUTMonth = c.month;
    fUTYear = c.year;
    fGMT = c.timeOfDay;
}

void TCMDateTime::SetLDateTime(int y, int m, int d, std::string_view t) {
    // The day number carries the time fraction and the zone, because UT equals local time plus the
    // zone. CalendarToJDOn lets a day past the month's end roll over.
    double x = d + TimeTextToFraction(t) + fTimeZone;
    // The calendar is that of the local date, not of the zone-shifted day.
    SetMoment(CalendarToJDOn(y, m, x, d));
}

void TCMDateTime::SetGDateTime(int y, int m, int d, std::string_view t) {
    double x = d + TimeTextToFraction(t);
    SetMoment(CalendarToJDOn(y, m, x, d));
}

std::string TCMDateTime::TimeLMT() const { return FormatLongTime(fLMT); }
std::string TCMDateTime::TimeGMT() const { return FormatLongTime(fGMT); }

void TCMDateTime::SetTimeLMT(std::string_view text) {
    // A bad time text sets only the flag and leaves the moment unchanged. The flag is never
    // cleared here on success.
    try {
        SetLDateTime(fYear, fMonth, fDay, text);
    } catch (const std::exception&) {
        FTimeException = true;
    }
}

void TCMDateTime::SetTimeGMT(std::string_view text) {
    // Unlike SetTimeLMT, this catches nothing, so a conversion error reaches the caller.
    SetGDateTime(fUTYear, fUTMonth, fUTDay, text);
}

void TCMDateTime::SetTimeGST(double hours) {
    // The negated test also rejects NaN.
    if (!(hours >= 0 && hours <= 24)) throw ESiderealTOutOfRange("Only 24 sidereal hours in a day");
    fGST = hours;
}

void TCMDateTime::SetTimeLST(double hours) {
    if (!(hours >= 0 && hours <= 24)) throw ESiderealTOutOfRange("Only 24 sidereal hours in a day");
    fLST = hours;
}

void TCMDateTime::SetLocalDay(int day) {
    CheckDay(fYear, fMonth, day);
    // Re-enters with the current time as text, so any part of the time finer than the text's
    // seconds is dropped.
    SetLDateTime(fYear, fMonth, day, TimeLMT());
}

void TCMDateTime::SetLocalMonth(int month) {
    CheckMonth(month);
    SetLDateTime(fYear, month, fDay, TimeLMT());
}

void TCMDateTime::SetLocalYear(int year) {
    CheckYear(year);
    SetLDateTime(year, fMonth, fDay, TimeLMT());
}

void TCMDateTime::SetUTDay(int day) {
    CheckDay(fUTYear, fUTMonth, day);
    SetGDateTime(fUTYear, fUTMonth, day, TimeGMT());
}

void TCMDateTime::SetUTMonth(int month) {
    CheckMonth(month);
    SetGDateTime(fUTYear, month, fUTDay, TimeGMT());
}

void TCMDateTime::SetUTYear(int year) {
    CheckYear(year);
    SetGDateTime(year, fUTMonth, fUTDay, TimeGMT());
}

void TCMDateTime::SetJulianDate(double jd) { SetMoment(jd); }
void TCMDateTime::IncJulianDate(double Amount) { SetMoment(fJDTime + Amount); }
void TCMDateTime::DecJulianDate(double Amount) { SetMoment(fJDTime - Amount); }

void TCMDateTime::SetTimeZone(double hours) {
    // A zone that is not a number would turn every later date into garbage.
    if (!std::isfinite(hours) || std::fabs(hours) > 48)
        throw std::invalid_argument("Time zone out of range");
    // The zone is stored without touching the fields; they follow at the next assignment of the
    // moment.
    fTimeZone = hours / 24.0;
}

void TCMDateTime::SetStdEpoch(int epoch) { PrecessionCorr(epoch); }

void TCMDateTime::SetAllEntered(bool all) {
    if (all) CalculateAll();
}

double TCMDateTime::LMTDateToJD(int Y, int M, double D) const {
    // The whole local day chooses the calendar, so the zone shift cannot carry 4 October 1582
    // across the switch.
    return CalendarToJDOn(Y, M, D + fTimeZone, std::floor(D));
}

double TCMDateTime::LocalMidnightJD() const { return LMTDateToJD(fYear, fMonth, fDay); }
double TCMDateTime::LocalNoonJD() const { return LMTDateToJD(fYear, fMonth, fDay + 0.5); }

int TCMDateTime::FindDayNumber(int Yr, int Mth, int Dy) const {
    const long long K = IsLeapYear(Yr) ? 1 : 2, M = Mth;
    // The day of the year is floor(275M/9) − K·floor((M+9)/12) + D − 30, with K = 1 in leap years.
    // For example, 1 March 2001 gives 91 − 2 + 1 − 30 = 60.
    return static_cast<int>(275 * M / 9 - K * ((M + 9) / 12) + Dy - 30);
}

// ---- Weekday ----------------------------------------------------------------

std::string TCMDateTime::DayOfWeek() const {
    // The weekday of the local civil date: it changes at local midnight.
    double day = SplitDay(fJDTime + 0.5 - fTimeZone).day;
    // Day number + 1 modulo 7 maps 0 to Sunday. For example, JD 2451544.5 at zone 0 gives 2451546
    // mod 7 = 6, which is Saturday, 1 January 2000.
    int n = static_cast<int>(WrapTo(day + 1, 7));
    return kDayNames[n % 7];
}

void TCMDateTime::FindDayOfWeek() { fDayOfWeek = DayOfWeek(); }

// ---- Zone, universal and sidereal time --------------------------------------

double TCMDateTime::LMTtoGMT(double LMT) const { return Wrap01(LMT + fTimeZone); }
double TCMDateTime::GMTtoLMT(double GMT) const { return Wrap01(GMT - fTimeZone); }
void TCMDateTime::LMTtoGMT() { fGMT = LMTtoGMT(fLMT); }
void TCMDateTime::GMTtoLMT() { fLMT = GMTtoLMT(fGMT); }

double TCMDateTime::SiderealT0() const {
    // Returns the sidereal time in hours at 0h UT of the stored universal date, built from the
    // start of its year (T in Julian centuries from JD 2415020) plus 0.0657098 h for each day
    // since 1 January. The result is not wrapped, so callers reduce it modulo 24.
    const double J0 = CalendarToJD(fUTYear, fUTMonth, fUTDay);
    const double e = std::floor(J0);
    const double J1 = CalendarToJD(fUTYear, 1, 1);
    const double T = (J1 - 2415020) / 36525;
    const double R = 6.6460656 + 2400.051262 * T + 0.00002581 * T * T;
    const double B = 24 - R + 24.0 * (fUTYear - 1900);
    return 0.0657098 * (e + 0.5 - J1) - B;
}

double TCMDateTime::GMTtoGST(double GMT) const {
    // GMT is in hours. Each solar hour adds 1.002738 sidereal hours.
    return WrapTo(SiderealT0() + 1.002738 * GMT, 24);
}

double TCMDateTime::GSTtoGMT(double GST) const {
    double g = GST - WrapTo(SiderealT0(), 24);
    if (g < 0) g += 24;
    // Converts sidereal hours to solar ones and divides by 24, so the result is a fraction of a
    // day.
    return g * 0.99727 / 24;
}

double TCMDateTime::GSTtoLST(double GST) const {
    double L = DecimalLongitude() / 15;
    // A west longitude, taken in hours as degrees / 15, is subtracted.
    return WrapTo(fLongDir == "W" ? GST - L : GST + L, 24);
}

double TCMDateTime::LSTtoGST(double LST) const {
    double L = DecimalLongitude() / 15;
    return WrapTo(fLongDir == "W" ? LST + L : LST - L, 24);
}

// fGMT is a fraction of a day, while GMTtoGST takes hours.
void TCMDateTime::GMTtoGST() { fGST = GMTtoGST(24 * fGMT); }
void TCMDateTime::GSTtoGMT() { fGMT = GSTtoGMT(fGST); }
void TCMDateTime::GSTtoLST() { fLST = GSTtoLST(fGST); }
void TCMDateTime::LSTtoGST() { fGST = LSTtoGST(fLST); }

void TCMDateTime::LMTtoLST() {
    // Each step reads the field that the step before it has just written.
    LMTtoGMT();
    GMTtoGST();
    GSTtoLST();
}

void TCMDateTime::FindGSTMeeus() {
    const double T = (std::trunc(fJDTime) - 2451545) / 36525;
    // Gives the angle in degrees from J2000.0 (JD 2451545); dividing by 15 turns it into hours.
    double theta = 280.46061837 + 360.98564736629 * (fJDTime - 2451545) + 0.000387933 * T * T -
                   T * T * T / 38710000;
    fGSTMeeus = WrapTo(theta, 360) / 15;
}

// ---- Place ------------------------------------------------------------------

double TCMDateTime::DMStoDecimalDeg(int D, int M, int S) { return D + M / 60.0 + S / 3600.0; }

double TCMDateTime::DecimalLatitude() const {
    double v = fLatDeg + fLatMin / 60.0 + (fLatSec / 60.0) / 60.0;
    return fLatDir == "S" ? -v : v;
}

double TCMDateTime::DecimalLongitude() const {
    // Only the magnitude; the direction comes from fLongDir alone.
    return std::fabs(fLongDeg + fLongMin / 60.0 + (fLongSec / 60.0) / 60.0);
}

double TCMDateTime::DirectionalLong() const {
    double v = DecimalLongitude();
    return fLongDir == "W" ? -v : v;
}

void TCMDateTime::SetLatDeg(int v) {
    if (v > 90 || v < 0) throw ELocationOutOfRange("Latitude degree not recognized");
    fLatDeg = v;
}

void TCMDateTime::SetLongDeg(int v) {
    if (v > 180 || v < 0) throw ELocationOutOfRange("Longitude degree not recognized");
    fLongDeg = v;
}

namespace {
int CheckedMinutes(int v) {
    if (v < 0 || v >= 60) throw ELocationOutOfRange("Only 60 minutes are in a degree");
    return v;
}
int CheckedSeconds(int v) {
    if (v < 0 || v >= 60) throw ELocationOutOfRange("Only 60 Seconds in a minute");
    return v;
}
}  // namespace

void TCMDateTime::SetLatMin(int v) { fLatMin = CheckedMinutes(v); }
void TCMDateTime::SetLongMin(int v) { fLongMin = CheckedMinutes(v); }
void TCMDateTime::SetLatSec(int v) { fLatSec = CheckedSeconds(v); }
void TCMDateTime::SetLongSec(int v) { fLongSec = CheckedSeconds(v); }

// Any text other than exactly "S" or "E" becomes the default direction.
void TCMDateTime::SetLatDir(std::string_view dir) { fLatDir = dir == "S" ? "S" : "N"; }
void TCMDateTime::SetLongDir(std::string_view dir) { fLongDir = dir == "E" ? "E" : "W"; }

// ---- Full recalculation -----------------------------------------------------

void TCMDateTime::CalculateAll() {
    // The mean right ascension and obliquity are found before Nutation and the true ones after it.
    // The weekday and planetary hour come last.
    LMTtoLST();
    FindGSTMeeus();
    FindSunPositionLow();
    FindMeanRascMeridian();
    FindMeanOblEcliptic();
    Nutation();
    FindTrueRascMeridian();
    FindTrueOblEcliptic();
    FindChartAngles();
    FindDayOfWeek();
    FindPlanetaryHour();
}

}  // namespace quorvel
