#pragma once
// Oblique ascensions at the chart's latitude: the ascensional times of the
// signs, and primary directions of one point through the bounds and through
// the aspect rays of the seven planets, at one year per degree of ascension.
#include <array>
#include <limits>
#include <string>
#include <vector>

namespace quorvel {

struct TBoundStarts;

// Zodiac of the sign boundaries: the library's sidereal modes 0..20 in this
// order, then the tropical zodiac.
enum class TSidMode {
    smFaganBradley,
    smLahiri,
    smDeluce,
    smRaman,
    smUshashashi,
    smKrishnamurti,
    smDjwhalKhul,
    smYukteshwar,
    smJnBhasin,
    smBabylonKugler1,
    smBabylonKugler2,
    smBabylonKugler3,
    smBabylonHuber,
    smBabylonEtpsc,
    smAldebaran15Tau,
    smHipparchos,
    smSassanian,
    smGalcentOsag,
    smJ2000,
    smJ1900,
    smB1950,
    smNone,
};

// The directed point.
enum class TPredominator {
    prSun,
    prMoon,
    prAsc,
    prMc,
    prFortune,
    prSpirit,
    prMercury,
    prVenus,
    prMars,
    prJupiter,
    prSaturn,
    prPreLuna,
    prUser,
};

enum class TBoundType { btEgyptian, btPtolemy, btValens };

class TCMAscensions {
public:
    static constexpr int kRayCount = 56;
    // One degree of oblique ascension is one year.
    static constexpr double kDaysPerDegree = 365.2425;

    TCMAscensions();

    TSidMode SiderealMode() const { return FSiderealMode; }
    // Stores only; the library's sidereal mode is set when a calculation
    // needs the sidereal offset.
    void SetSiderealMode(TSidMode value) { FSiderealMode = value; }
    TPredominator Predominator() const { return FPredominator; }
    void SetPredominator(TPredominator value) { FPredominator = value; }
    bool IsDiurnal() const { return FIsDiurnal; }
    void SetIsDiurnal(bool value) { FIsDiurnal = value; }
    bool UseEclipticLat() const { return FUseEclipticLat; }
    void SetUseEclipticLat(bool value) { FUseEclipticLat = value; }
    TBoundType BoundType() const { return FBoundType; }
    void SetBoundType(TBoundType value) { FBoundType = value; }
    double GeoLatitude() const { return FGeoLatitude; }
    void SetGeoLatitude(double value) { FGeoLatitude = value; }
    // Julian day of the chart in universal time.
    double StartJD() const { return FStartJD; }
    void SetStartJD(double value) { FStartJD = value; }
    const std::string& StartBound() const { return FStartBound; }
    void SetStartBound(const std::string& value) { FStartBound = value; }
    bool UseGlyphs() const { return FUseGlyphs; }
    void SetUseGlyphs(bool value) { FUseGlyphs = value; }
    bool AllEntered() const { return FAllEntered; }
    // Writing true runs the whole calculation.
    void SetAllEntered(bool value);

    double SunLong() const { return FSunLong; }
    void SetSunLong(double v) { FSunLong = v; }
    double SunLat() const { return FSunLat; }
    void SetSunLat(double v) { FSunLat = v; }
    double MoonLong() const { return FMoonLong; }
    void SetMoonLong(double v) { FMoonLong = v; }
    double MoonLat() const { return FMoonLat; }
    void SetMoonLat(double v) { FMoonLat = v; }
    double MercuryLong() const { return FMercuryLong; }
    void SetMercuryLong(double v) { FMercuryLong = v; }
    double MercuryLat() const { return FMercuryLat; }
    void SetMercuryLat(double v) { FMercuryLat = v; }
    double VenusLong() const { return FVenusLong; }
    void SetVenusLong(double v) { FVenusLong = v; }
    double VenusLat() const { return FVenusLat; }
    void SetVenusLat(double v) { FVenusLat = v; }
    double MarsLong() const { return FMarsLong; }
    void SetMarsLong(double v) { FMarsLong = v; }
    double MarsLat() const { return FMarsLat; }
    void SetMarsLat(double v) { FMarsLat = v; }
    double JupiterLong() const { return FJupiterLong; }
    void SetJupiterLong(double v) { FJupiterLong = v; }
    double JupiterLat() const { return FJupiterLat; }
    void SetJupiterLat(double v) { FJupiterLat = v; }
    double SaturnLong() const { return FSaturnLong; }
    void SetSaturnLong(double v) { FSaturnLong = v; }
    double SaturnLat() const { return FSaturnLat; }
    void SetSaturnLat(double v) { FSaturnLat = v; }
    double FortuneLong() const { return FFortuneLong; }
    void SetFortuneLong(double v) { FFortuneLong = v; }
    double SpiritLong() const { return FSpiritLong; }
    void SetSpiritLong(double v) { FSpiritLong = v; }
    double AscLong() const { return FAscLong; }
    void SetAscLong(double v) { FAscLong = v; }
    double McLong() const { return FMcLong; }
    void SetMcLong(double v) { FMcLong = v; }
    double PrenatalLunationLong() const { return FPrenatalLunationLong; }
    void SetPrenatalLunationLong(double v) { FPrenatalLunationLong = v; }
    double UserLat() const { return FUserLat; }
    void SetUserLat(double v) { FUserLat = v; }
    double UserLong() const { return FUserLong; }
    void SetUserLong(double v) { FUserLong = v; }

    // Ascension text of sign i, 0 (Aries) .. 11; "" before the first run.
    // Throws std::out_of_range for any other index.
    std::string GetSignAscension(int i) const;
    // The same ascension as an unrounded number of degrees.
    double GetSignAscensionDegrees(int i) const;

    // Bound directions, 60 entries (84 for Valens) after a run, none before.
    // Entry 0 is the start (StartJD, StartBound). Throws std::out_of_range
    // beyond the arrays.
    int BoundCount() const { return static_cast<int>(FBoundDate.size()); }
    double GetBoundDate(int i) const;
    std::string GetBoundName(int i) const;

    // Ray directions 0..55 in order of date. Throws std::out_of_range beyond.
    double GetRayDate(int i) const;
    std::string GetRayName(int i) const;

    // The true obliquity at jdUt when the caller has already asked the
    // library for it; a run for that moment then takes it instead of asking again.
    void SetKnownObliquity(double jdUt, double obliquity) {
        FKnownObliquityJD = jdUt;
        FKnownObliquity = obliquity;
    }

    // The obliquity and sidereal offset of the last run, in degrees.
    double Obliquity() const { return FObliquity; }
    double SiderealOffset() const { return FAyanamsa; }

    // Oblique ascension in degrees of an ecliptic point at GeoLatitude with
    // the obliquity of the last run.
    double ObliqueAscension(double longitude, double latitude) const;

private:
    void CalcSignDegrees();
    void CalcSignAscensions();
    void CalcBoundTable();
    void CalcRays();
    void CalcDirections();
    void DirectedPoint(double& longitude, double& latitude) const;

    TSidMode FSiderealMode = TSidMode::smNone;
    TPredominator FPredominator = TPredominator::prSun;
    bool FIsDiurnal = false;
    bool FUseEclipticLat = false;
    TBoundType FBoundType = TBoundType::btEgyptian;
    double FGeoLatitude = 0;
    double FStartJD = 0;
    std::string FStartBound;
    bool FUseGlyphs = false;
    bool FAllEntered = false;

    double FSunLong = 0, FSunLat = 0, FMoonLong = 0, FMoonLat = 0;
    double FMercuryLong = 0, FMercuryLat = 0, FVenusLong = 0, FVenusLat = 0;
    double FMarsLong = 0, FMarsLat = 0, FJupiterLong = 0, FJupiterLat = 0;
    double FSaturnLong = 0, FSaturnLat = 0;
    double FFortuneLong = 0, FSpiritLong = 0, FAscLong = 0, FMcLong = 0, FPrenatalLunationLong = 0;
    double FUserLat = 0, FUserLong = 0;

    double FObliquity = 23.44;
    double FAyanamsa = 0;
    std::array<double, 12> FSignDegree{};     // sign starts, then their oblique ascensions
    std::array<double, 12> FSignAscDegrees{};  // ascension of each sign
    std::array<std::string, 12> FSignAscension;
    double FKnownObliquityJD = std::numeric_limits<double>::quiet_NaN();
    double FKnownObliquity = 0;
    // The bound starts of the run's bound system and sect (a table shared by
    // every run); entry j > 0 of the directions is bound FBoundOf[j] of it.
    const TBoundStarts* FBounds = nullptr;
    std::vector<double> FBoundDate;
    std::vector<int> FBoundOf;
    std::array<double, kRayCount> FRayLat{};
    std::array<double, kRayCount> FRayLong{};
    std::array<int, kRayCount> FRayAspect{};  // 0..7: conj, sup sextile ... inf sextile
    std::array<double, kRayCount> FRayDate{};
    std::array<int, kRayCount> FRayOf{};  // ray i in order of date is ray FRayOf[i] by planet and aspect
    bool FRayGlyphs = false;               // the names of the run's rays are glyphs
    bool FRaysRun = false;
};

}  // namespace quorvel
