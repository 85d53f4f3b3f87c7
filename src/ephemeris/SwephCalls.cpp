/*
 * Thin wrappers around the Swiss Ephemeris for time scales, obliquity, ecliptic-to-equatorial
 * conversion, sidereal offsets, body positions and house cusps. Sidereal mode, observer and file
 * closing go through sweph_state, which passes a value to the library only when this thread's last
 * one differs. Non-finite dates return fixed fallbacks without calling the library.
 */
#include "ephemeris/SwephCalls.h"
#include "ephemeris/SwephState.h"

#include <swephexp.h>

#include <cmath>
#include <string>

namespace quorvel {

double SweDeltaT(double jdUt)
{
    // The library's answer for a non-finite day is not defined.
    return std::isfinite(jdUt) ? swe_deltat(jdUt) : 0.0;
}

double SweEphemerisTime(double jdUt) { return jdUt + SweDeltaT(jdUt); }

double SweTrueObliquity(double jdEt)
{
    // A non-finite date gets the same 23.44 fallback as a library error.
    if (!std::isfinite(jdEt)) return 23.44;
    double x[6] = {};
    char serr[AS_MAXCH] = {};
    // Body -1 yields obliquity and nutation; this needs no data files.
    const int32 rc = swe_calc(jdEt, SE_ECL_NUT, 0, x, serr);
    if (rc < 0 || !std::isfinite(x[0])) return 23.44;
    return x[0];
}

SweEquatorial SweEclipticToEquatorial(double longitude, double latitude, double obliquity)
{
    // The radius is 1 because only the two angles of the result are used.
    double in[3] = {longitude, latitude, 1.0};
    double out[3] = {};
    // A negative obliquity turns ecliptic into equatorial coordinates.
    swe_cotrans(in, out, -obliquity);
    return SweEquatorial{out[0], out[1]};
}

SweEquatorialOf::SweEquatorialOf(double obliquity)
{
    // For obliquity 23.44 this gives e ≈ -0.409 rad, so fSin is negative and fCos positive.
    const double e = -obliquity * DEGTORAD;
    fSin = std::sin(e);
    fCos = std::cos(e);
}

SweEquatorial SweEquatorialOf::operator()(double longitude, double latitude) const
{
    // Polar to rectangular on the unit sphere, a turn about the x axis, and
    // back to polar, as the library's conversion does them.
    const double lon = longitude * DEGTORAD, lat = latitude * DEGTORAD;
    const double cosLat = std::cos(lat);
    const double x = 1.0 * cosLat * std::cos(lon);
    const double y0 = 1.0 * cosLat * std::sin(lon);
    const double z0 = 1.0 * std::sin(lat);
    // This is a turn about the x axis by e. For longitude 90 and latitude 0, y0 is 1 and z0 is 0,
    // so z becomes sin(obliquity), giving declination = obliquity and right ascension 90.
    const double y = y0 * fCos + z0 * fSin;
    const double z = -y0 * fSin + z0 * fCos;
    // A zero vector returns the default 0/0 result, as the library does.
    if (x == 0 && y == 0 && z == 0) return SweEquatorial{};
    const double rxy = std::sqrt(x * x + y * y);
    double ra = std::atan2(y, x);
    // atan2 yields (-π, π], and the shift puts right ascension in [0, 360).
    if (ra < 0.0) ra += 2.0 * M_PI;
    double dec = 0;
    // At a pole rxy is 0, so the declination is ±90 by the sign of z.
    if (rxy == 0)
        dec = z >= 0 ? M_PI / 2 : -(M_PI / 2);
    else
        dec = std::atan(z / rxy);
    return SweEquatorial{ra * RADTODEG, dec * RADTODEG};
}

void SweSetSiderealMode(int sidMode) { sweph_state::SetSiderealMode(sidMode); }

double SweSiderealOffset(double jdEt, int sidMode)
{
    // The mode is set before the date check, so it is left set even when the date is invalid.
    sweph_state::SetSiderealMode(sidMode);
    if (!std::isfinite(jdEt)) return 0.0;
    const double offset = swe_get_ayanamsa(jdEt);
    return std::isfinite(offset) ? offset : 0.0;
}


SweBodyResult SweBodyAt(double jdEt, int body, int flags)
{
    SweBodyResult r;
    if (!std::isfinite(jdEt)) {
        r.message = "Position of body " + std::to_string(body) + " asked for an invalid date";
        return r;
    }
    double x[6] = {};
    char serr[AS_MAXCH] = {};
    // The six values are copied even on failure, when they keep what the library wrote or their
    // zero start.
    r.returnedFlags = swe_calc(jdEt, body, flags, x, serr);
    r.longitude = x[0];
    r.latitude = x[1];
    r.distance = x[2];
    r.speedLongitude = x[3];
    r.speedLatitude = x[4];
    r.speedDistance = x[5];
    std::string msg(serr);
    while (!msg.empty() && (msg.back() == ' ' || msg.back() == '\n' || msg.back() == '\r')) msg.pop_back();
    r.message = msg;
    if (r.returnedFlags < 0 && r.message.empty())
        r.message = "Position of body " + std::to_string(body) + " not available";
    return r;
}

void SweSetObserver(double longitude, double latitude, double height)
{
    sweph_state::SetObserver(longitude, latitude, height);
}

SweHouseResult SweHousesAt(double jdUt, int flags, double latitude, double longitude, char letter)
{
    SweHouseResult r;
    double cusps[13] = {}, ascmc[10] = {};
    // ok reflects only the return code. All 13 slots are copied, and index 0 is not a cusp.
    r.ok = swe_houses_ex(jdUt, flags, latitude, longitude, letter, cusps, ascmc) >= 0;
    for (int i = 0; i < 13; ++i) r.cusps[i] = cusps[i];
    r.ascendant = ascmc[0];
    r.midheaven = ascmc[1];
    return r;
}

SweHouseResult SweHousesFromArmc(double armc, double latitude, double obliquity, char letter)
{
    SweHouseResult r;
    double cusps[13] = {}, ascmc[10] = {};
    r.ok = swe_houses_armc(armc, latitude, obliquity, letter, cusps, ascmc) >= 0;
    for (int i = 0; i < 13; ++i) r.cusps[i] = cusps[i];
    r.ascendant = ascmc[0];
    r.midheaven = ascmc[1];
    return r;
}

// The thread's mirror is reset as well, so the next mode or observer request reaches the library.
void SweCloseFiles() { sweph_state::Close(); }

}  // namespace quorvel
