// Pocket-calculator spherical astronomy of the moment-and-place component:
// coordinate conversions of one stored object, obliquity, precession,
// nutation, a low-precision Sun, rising and setting, and the chart angles.
//
// Where a formula has no finite value (at a pole, at the zenith, arguments of
// arcsin/arccos pushed past +-1 by rounding) the result is a defined value
// instead: arguments are clipped, and an undefined azimuth or hour angle is 0.
#include <algorithm>
#include <cmath>

#include "time/CMDateTime.h"
#include "time/CMDateTimeMath.h"
#include "time/TimeText.h"

namespace quorvel {

namespace {

// Below this the divisor cos(latitude) * cos(altitude or declination) is
// taken as zero: the azimuth or hour angle has no meaning there.
constexpr double kTinyDivisor = 1e-12;

double SinD(double deg) { return std::sin(deg * kDegToRad); }
double CosD(double deg) { return std::cos(deg * kDegToRad); }
double TanD(double deg) { return std::tan(deg * kDegToRad); }
double Clip1(double v) { return std::isnan(v) ? 0.0 : std::clamp(v, -1.0, 1.0); }
double AsinD(double v) { return std::asin(Clip1(v)) * kRadToDeg; }
double AcosD(double v) { return std::acos(Clip1(v)) * kRadToDeg; }
double R(double x) { return kRadToDeg * x; }

void CheckRange(double v, double lo, double hi, const char* message) {
    if (!(v >= lo && v <= hi)) throw ELocationOutOfRange(message);
}

constexpr const char* kNinetyMessage = "Value must be between +90 and -90 deg";
constexpr const char* kHoursMessage = "Value must be between 0 and 24 hrs";
constexpr const char* kAzimuthMessage = "Value must be between 0 and 360 deg";

// The chart-angle function: longitude on the ecliptic where the circle
// through the meridian point theta, tilted by phi, meets it.
long double AngleFunction(long double eps, long double phi, long double theta) {
    constexpr long double d2r = 0.017453292519943295769L;
    constexpr long double r2d = 57.295779513082320877L;
    // tan(90) has no value; a hair's breadth off the pole does.
    if (phi == 90) phi = 89.99L;
    if (phi == -90) phi = -89.99L;
    const long double x = -(std::sin(theta * d2r) * std::cos(eps * d2r) +
                            std::sin(eps * d2r) * std::tan(phi * d2r));
    const long double y = std::cos(theta * d2r);
    long double a;
    if (x == 0) {
        // The limit of arctan(y/x): straight up or down the sign of y.
        a = y > 0 ? 90.0L : (y < 0 ? 270.0L : 0.0L);
    } else {
        a = std::atan(y / x) * r2d;
        if (x < 0) a += 180;
    }
    if (!std::isfinite(static_cast<double>(a))) return 0;
    a = std::fmod(a, 360.0L);
    if (a < 0) a += 360;
    if (a >= 360) a = 0;
    return a;
}

}  // namespace

// ---- Stored object ---------------------------------------------------------

void TCMDateTime::SetEquRAsc(double v) {
    CheckRange(v, 0, 24, kHoursMessage);
    fRA = v;
}

void TCMDateTime::SetEquDecl(double v) {
    CheckRange(v, -90, 90, kNinetyMessage);
    fDecl = v;
}

void TCMDateTime::SetEclLat(double v) {
    CheckRange(v, -90, 90, kNinetyMessage);
    fEclLat = v;
}

void TCMDateTime::SetHorAltitude(double v) {
    CheckRange(v, -90, 90, kNinetyMessage);
    fAlt = v;
}

void TCMDateTime::SetHorAzimuth(double v) {
    CheckRange(v, 0, 360, kAzimuthMessage);
    fAzi = v;
}

void TCMDateTime::SetHourAngle(double v) {
    CheckRange(v, 0, 24, kHoursMessage);
    fHrAng = v;
}

void TCMDateTime::SetEclLong(double v) {
    // Any finite longitude is brought into range; a value that is not a
    // number cannot be.
    if (!std::isfinite(v)) throw ELocationOutOfRange(kAzimuthMessage);
    fEclLong = WrapTo(v, 360);
}

double TCMDateTime::EclLong() const { return WrapTo(fEclLong, 360); }

std::string TCMDateTime::StarRise() const { return FormatLongTime(fStarRise); }
std::string TCMDateTime::StarSet() const { return FormatLongTime(fStarSet); }

void TCMDateTime::SetConvertHorizon(bool b) {
    fConvertHorizon = b;
    EquToHor(b);
    fConvertHorizon = false;
}

// ---- Conversions -------------------------------------------------------------

void TCMDateTime::HrAngFromRA() {
    fHrAng = fLST - fRA;
    if (fHrAng < 0) fHrAng += 24;
}

void TCMDateTime::RAFromHrAng() {
    fRA = fLST - fHrAng;
    if (fRA < 0) fRA += 24;
}

void TCMDateTime::EquToHor(bool HrAngleFromRA) {
    double H = HrAngleFromRA ? fLST - fRA : fHrAng;
    if (H < 0) H += 24;
    H *= 15;
    const double phi = DecimalLatitude();
    const double sinA = SinD(fDecl) * SinD(phi) + CosD(fDecl) * CosD(phi) * CosD(H);
    fAlt = AsinD(sinA);
    const double div = CosD(phi) * CosD(fAlt);
    if (std::fabs(div) < kTinyDivisor) {
        fAzi = 0;  // at a pole or the zenith every direction is the same
        return;
    }
    double A = AcosD((SinD(fDecl) - SinD(phi) * SinD(fAlt)) / div);
    if (SinD(H) > 0) A = 360 - A;
    fAzi = A;
}

void TCMDateTime::HorToEqu() {
    const double phi = DecimalLatitude();
    fDecl = AsinD(SinD(fAlt) * SinD(phi) + CosD(fAlt) * CosD(phi) * CosD(fAzi));
    const double div = CosD(phi) * CosD(fDecl);
    double H = 0;
    if (std::fabs(div) >= kTinyDivisor) {
        H = AcosD((SinD(fAlt) - SinD(phi) * SinD(fDecl)) / div);
        if (SinD(fAzi) > 0) H = 360 - H;
    }
    fHrAng = H / 15;
    fRA = fLST - fHrAng;
    if (fRA < 0) fRA += 24;
}

double TCMDateTime::ObliquityOfEcliptic(int Epoch) const {
    // 0 January of the epoch year, 0h.
    const double J = CalendarToJD(Epoch, 1, 0);
    const double T = (J - 2415020) / 36525;
    return 23.452294 - (46.845 * T + 0.0059 * T * T - 0.00181 * T * T * T) / 3600;
}

void TCMDateTime::EquToEcl() {
    const double eps = ObliquityOfEcliptic(fEpoch);
    const double alpha = 15 * fRA;
    fEclLat = AsinD(SinD(fDecl) * CosD(eps) - CosD(fDecl) * SinD(eps) * SinD(alpha));
    double lon = std::atan2(SinD(alpha) * CosD(eps) + TanD(fDecl) * SinD(eps), CosD(alpha)) *
                 kRadToDeg;
    if (lon < 0) lon += 360;
    if (lon >= 360) lon -= 360;
    fEclLong = lon;
}

void TCMDateTime::EclToEqu() {
    const double eps = ObliquityOfEcliptic(fEpoch);
    const double beta = fEclLat, lambda = fEclLong;
    fDecl = AsinD(SinD(beta) * CosD(eps) + CosD(beta) * SinD(eps) * SinD(lambda));
    double ra = std::atan2(SinD(lambda) * CosD(eps) - TanD(beta) * SinD(eps), CosD(lambda)) *
                kRadToDeg / 15;
    if (ra < 0) ra += 24;
    fRA = ra;
}

void TCMDateTime::PrecessionCorr(int NewEpoch) {
    const double N = static_cast<double>(NewEpoch) - fEpoch;
    const double T = (NewEpoch - 1900) / 100.0;
    const double alpha = 15 * fRA;
    const double m = 3.07234 + 0.00186 * T;  // seconds of time per year
    const double n = 20.0468 - 0.0085 * T;   // seconds of arc per year
    // At a celestial pole the right ascension has no meaning; only m moves it.
    const double tanDelta = std::fabs(fDecl) >= 90 ? 0.0 : TanD(fDecl);
    const double ra = fRA + (m + (n / 15) * SinD(alpha) * tanDelta) * N / 3600;
    const double decl = fDecl + n * CosD(alpha) * N / 3600;
    // Keep the stored object inside the ranges its own setters demand.
    fRA = WrapTo(ra, 24);
    fDecl = std::clamp(decl, -90.0, 90.0);
    fEpoch = NewEpoch;
}

// ---- Low-precision Sun ---------------------------------------------------------

double TCMDateTime::FindSunPositionLow(double JulianDate) const {
    const double D = JulianDate - 2444238.5;  // days from 0 January 1980
    const double N = WrapTo(360 * D / 365.2422, 360);
    double M = N + 278.83354 - 282.596403;  // mean anomaly
    if (M < 0) M += 360;
    double lambda = N + 1.9157416837994204808 * SinD(M) + 278.83354;
    if (lambda >= 360) lambda -= 360;
    return lambda;
}

double TCMDateTime::FindSunPositionLow(int Yr, int Mth, double Dy) const {
    return FindSunPositionLow(CalendarToJD(Yr, Mth, Dy));
}

void TCMDateTime::FindSunPositionLow() { fSunPos = FindSunPositionLow(fJDTime); }

// ---- Rising and setting ---------------------------------------------------------

void TCMDateTime::RiseAndSet() {
    const double phi = DecimalLatitude();
    const double cosPhi = CosD(phi);
    const double r1 = SinD(fDecl) / cosPhi;
    const double r2 = TanD(fDecl) * TanD(phi);
    // At a pole every object keeps its altitude all day: nothing rises or sets
    // (an object on the celestial equator would otherwise "rise" 6 hours long).
    if (std::fabs(cosPhi) < kTinyDivisor || !(r1 >= -1 && r1 <= 1) || !(r2 >= -1 && r2 <= 1)) {
        FNoRiseSet = true;
        return;
    }
    const double H = AcosD(-r2) / 15;
    fLSTr = fRA + 24 - H;
    if (fLSTr > 24) fLSTr -= 24;
    fLSTs = fRA + H;
    if (fLSTs > 24) fLSTs -= 24;
    fStarRise = GMTtoLMT(GSTtoGMT(LSTtoGST(fLSTr)));
    fStarSet = GMTtoLMT(GSTtoGMT(LSTtoGST(fLSTs)));
}

// ---- Meridian, obliquity, nutation ------------------------------------------------

void TCMDateTime::FindMeanRascMeridian() { fMeanRasc = 15 * fLST; }

void TCMDateTime::FindMeanOblEcliptic() {
    const double T = (fJDTime - 2451545) / 36525;
    fMeanObl = 23.4378694 + 0.85142 * R(SinD(0.095 - 0.8751 * T));
}

void TCMDateTime::Nutation() {
    const double d = fJDTime - 2451545;
    const double T = d / 36525;
    const double T2 = T * T, T3 = T2 * T;
    const double Om = 125.0445222222 - 0.052953764841433 * d + 0.002070833333333 * T2 +
                      0.000002222222222 * T3;
    const double L = 280.4664568589 + 0.985647360102874 * d + 0.000303203535605 * T2 +
                     0.000000020053523 * T3;
    const double Lm = 218.3164325 + 13.17639647754579 * d - 0.001611666666667 * T2 +
                      0.0000052777778 * T3;
    const double M = 357.5277233 + 0.985600283093772 * d - 0.000160277777778 * T2 -
                     0.0000033333333 * T3;
    fNutObl = (9.2025 * R(CosD(Om)) - 0.0895 * R(CosD(2 * Om)) + 0.5736 * R(CosD(2 * L)) +
               0.0977 * R(CosD(2 * Lm)) + 0.0054 * R(CosD(M)) + 0.0224 * R(CosD(2 * L + M)) -
               0.0095 * R(CosD(2 * L - M)) - 0.007 * R(CosD(2 * L - Om)) +
               0.02 * R(CosD(2 * Lm - Om))) /
              216000;
    fNutLong = ((-17.1996 - 0.01742 * T) * R(SinD(Om)) + 0.2062 * R(SinD(2 * Om)) -
                1.3187 * R(SinD(2 * L)) - 0.2274 * R(SinD(2 * Lm)) + 0.1426 * R(SinD(M)) -
                0.0517 * R(SinD(2 * L + M)) + 0.0217 * R(SinD(2 * L - M)) +
                0.0129 * R(SinD(2 * L - Om)) - 0.0386 * R(SinD(2 * Lm - Om))) /
               216000;
}

void TCMDateTime::FindTrueRascMeridian() { fTrueRasc = fMeanRasc + R(CosD(fMeanObl)) * fNutLong; }

void TCMDateTime::FindTrueOblEcliptic() { fTrueObl = fMeanObl + fNutObl; }

// ---- Chart angles -------------------------------------------------------------------

void TCMDateTime::FindChartAngles() {
    const long double eps = fTrueObl, theta = fTrueRasc, phi = DecimalLatitude();
    fMC = AngleFunction(eps, 0, theta - 90);
    fASC = AngleFunction(eps, phi, theta);
    fVX = AngleFunction(eps, 90 - phi, theta + 180);
}

}  // namespace quorvel
