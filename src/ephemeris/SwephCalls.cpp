#include "ephemeris/SwephCalls.h"

#include <swephexp.h>

#include <cmath>

namespace quorvel {

double SweDeltaT(double jdUt)
{
    // The library's answer for a non-finite day is not defined.
    return std::isfinite(jdUt) ? swe_deltat(jdUt) : 0.0;
}

double SweEphemerisTime(double jdUt) { return jdUt + SweDeltaT(jdUt); }

double SweTrueObliquity(double jdEt)
{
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
    double in[3] = {longitude, latitude, 1.0};
    double out[3] = {};
    // A negative obliquity turns ecliptic into equatorial coordinates.
    swe_cotrans(in, out, -obliquity);
    return SweEquatorial{out[0], out[1]};
}

void SweSetSiderealMode(int sidMode) { swe_set_sid_mode(sidMode, 0.0, 0.0); }

double SweSiderealOffset(double jdEt, int sidMode)
{
    swe_set_sid_mode(sidMode, 0.0, 0.0);
    if (!std::isfinite(jdEt)) return 0.0;
    const double offset = swe_get_ayanamsa(jdEt);
    return std::isfinite(offset) ? offset : 0.0;
}

}  // namespace quorvel
