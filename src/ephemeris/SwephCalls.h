#pragma once
// Thin wrappers over the few ephemeris-library calls that the doctrine needs
// outside the ephemeris interface. Only this folder sees the library header.
// Julian days are named by their time scale: jdUt (universal time) or jdEt
// (ephemeris time); passing the wrong one shifts results by delta T.

#include <string>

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

// The same conversion for many points of one obliquity, whose sine and cosine
// are taken once. It makes the library's own steps in the library's order,
// so each answer equals SweEclipticToEquatorial's to the last digit.
class SweEquatorialOf {
public:
    explicit SweEquatorialOf(double obliquity);
    SweEquatorial operator()(double longitude, double latitude) const;

private:
    double fSin = 0, fCos = 1;  // of the negative obliquity, as the library turns
};

// Sets the library's sidereal mode (0..20; reference epoch and initial offset
// 0). The mode is library-wide: it also governs later sidereal requests.
void SweSetSiderealMode(int sidMode);

// The sidereal offset (ayanamsa, without nutation) in degrees of sidereal mode
// 0..20 at an ET Julian day. Sets that mode in the library first, so the answer
// never depends on what another caller set before.
double SweSiderealOffset(double jdEt, int sidMode);


// ---- Direct position and house requests of the calculation hub ----------

struct SweBodyResult {
    double longitude = 0, latitude = 0, distance = 0;
    double speedLongitude = 0, speedLatitude = 0, speedDistance = 0;
    int returnedFlags = -1;  // negative: the request failed
    std::string message;     // the library's text, empty when all went well
};

// Position of `body` at an ephemeris-time Julian day with the library's flag
// word (speed, topocentric, sidereal bits). The sidereal mode and the
// observer are whatever SweSetSiderealMode / SweSetObserver set last on this
// thread. A non-finite day gives a failed result, never a library call.
SweBodyResult SweBodyAt(double jdEt, int body, int flags);

// Observer for topocentric requests (east longitude, latitude, metres).
void SweSetObserver(double longitude, double latitude, double height);

struct SweHouseResult {
    double cusps[13] = {};  // 1..12
    double ascendant = 0, midheaven = 0;
    bool ok = false;  // false: the library gave Porphyry cusps instead
};

// Houses from a universal-time Julian day, with flags (0 or the sidereal bit).
SweHouseResult SweHousesAt(double jdUt, int flags, double latitude, double longitude, char letter);
// Houses from the sidereal angle of the meridian (ARMC) and an obliquity.
SweHouseResult SweHousesFromArmc(double armc, double latitude, double obliquity, char letter);

// Makes the library release its files on this thread.
void SweCloseFiles();

}  // namespace quorvel
