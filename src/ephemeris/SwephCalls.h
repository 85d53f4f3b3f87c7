#pragma once
// Thin wrappers over the few ephemeris-library calls that the doctrine needs
// outside the ephemeris interface. Only this folder sees the library header.
// Julian days are named by their time scale: jdUt (universal time) or jdEt
// (ephemeris time); passing the wrong one shifts results by delta T.

namespace quorvel {

// Delta T (ephemeris time minus universal time), in days, at a UT Julian day.
double SweDeltaT(double jdUt);

// The ephemeris-time Julian day of a universal-time one.
double SweEphemerisTime(double jdUt);

// True obliquity of the ecliptic in degrees (nutation included). Falls back to
// 23.44 if the library reports an error.
double SweTrueObliquity(double jdEt);

struct SweEquatorial {
    double rightAscension = 0;  // degrees, [0, 360)
    double declination = 0;     // degrees
};

// Ecliptic (longitude, latitude) to equatorial coordinates with the given
// obliquity, all in degrees.
SweEquatorial SweEclipticToEquatorial(double longitude, double latitude, double obliquity);

// Sets the library's sidereal mode (0..20; reference epoch and initial offset
// 0). The mode is library-wide: it also governs later sidereal requests.
void SweSetSiderealMode(int sidMode);

// The sidereal offset (ayanamsa, without nutation) in degrees of sidereal mode
// 0..20 at an ET Julian day. Sets that mode in the library first, so the answer
// never depends on what another caller set before.
double SweSiderealOffset(double jdEt, int sidMode);

}  // namespace quorvel
