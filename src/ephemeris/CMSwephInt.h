#pragma once
// TCMSwephInt: one set of ephemeris settings (zodiac, houses, place,
// atmosphere, moment) and the results of the last requests made with them.
//
// The Swiss Ephemeris keeps its folder, sidereal mode and observer in state of
// its own, one copy per thread in the Debian build. An instance therefore
// belongs to one thread. The folder is handed over only by SetEphemerisPath()
// and stays for every later request on that thread; the sidereal mode and the
// observer are handed over again before each request that needs them, so one
// instance's settings never leak into another instance's results (and
// CloseSweph(), which makes the library forget them, does no harm).
#include <array>
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace quorvel {

// Order matters: the library's sidereal-mode number is the ordinal minus one.
enum class TZodiacMode {
    zmTropical,
    zmFaganBradley,
    zmLahiri,
    zmDeluce,
    zmRaman,
    zmUshashashi,
    zmKrishnamurti,
    zmDjwhalKhul,
    zmYukteshwar,
    zmJnBhasin,
    zmBabylonKugler1,
    zmBabylonKugler2,
    zmBabylonKugler3,
    zmBabylonHuber,
    zmBabylonEtpsc,
    zmAldebaran15Tau,
    zmHipparchos,
    zmSassanian,
    zmGalcentOsag,
    zmJ2000,
    zmJ1900,
    zmB1950,
};

enum class THouseSystem {
    hsPlacidus,
    hsKoch,
    hsPorphyry,
    hsRegiomontanus,
    hsCampanus,
    hsEqual,
    hsVehlowEqual,
    hsAxialRotation,
    hsAzimuth,
    hsPolichPage,
    hsAlcabitus,
    hsMorinus,
    hsKrusinskiPisa,
    hsWholeSign,
};

// Which point of the Sun's disc marks rising and setting.
enum class TSunriseDefinition {
    UpperLimb,               // upper limb on the refracted horizon (the library's default)
    DiscCentre,              // centre of the disc, refracted
    DiscCentreNoRefraction,  // centre of the disc, geometric horizon
};

enum class RiseSetStatus { Found, NeverRisesOrSets, Error };

struct RiseSetResult {
    double jd = 0.0;  // Julian date (UT); meaningful only when status is Found
    RiseSetStatus status = RiseSetStatus::Error;
    std::string message;  // the library's text, empty when all went well
};

// Body numbers of the library, as the program uses them.
namespace Body {
inline constexpr int EclipticNutation = -1;
inline constexpr int Sun = 0;
inline constexpr int Moon = 1;
inline constexpr int Mercury = 2;
inline constexpr int Venus = 3;
inline constexpr int Mars = 4;
inline constexpr int Jupiter = 5;
inline constexpr int Saturn = 6;
inline constexpr int Uranus = 7;
inline constexpr int Neptune = 8;
inline constexpr int Pluto = 9;
inline constexpr int MeanNode = 10;
inline constexpr int TrueNode = 11;
inline constexpr int Chiron = 15;
inline constexpr int Ceres = 17;
inline constexpr int Pallas = 18;
inline constexpr int Juno = 19;
inline constexpr int Vesta = 20;
}  // namespace Body

// Flag bits of position requests (the library's values).
inline constexpr int kFlagHeliocentric = 8;
inline constexpr int kFlagSpeed = 256;
inline constexpr int kFlagEquatorial = 2048;
inline constexpr int kFlagTopocentric = 32768;
inline constexpr int kFlagSidereal = 65536;

// Rising and setting event numbers.
inline constexpr int kEventRise = 1;
inline constexpr int kEventSet = 2;

// "Tropical", "Fagan Bradley", ... "B1950".
std::string ZodiacModeText(TZodiacMode mode);
// The library's sidereal-mode number, or -1 for the tropical zodiac.
int SiderealModeNumber(TZodiacMode mode);
// House letter handed to the library ('O' for whole signs, built from Porphyry).
char HouseSystemLetter(THouseSystem system);
// "Placidus", ... "Whole Sign".
std::string HouseSystemText(THouseSystem system);

// Longitude as "15 Le 23 45.07": degree in the sign, sign, minutes, seconds
// and hundredths; with useGlyph the sign is its glyph of the astrological font.
std::string FormatZodiacPosition(double longitude, bool useGlyph);
// Right ascension in degrees as whole "h h m m s s" of time, each truncated.
std::string FormatRightAscension(double degrees);

// The dates the ephemeris can answer for the Sun to Saturn and the Moon: the
// span of the data files found in the folder, joined with the span of the
// library's built-in (Moshier) ephemeris where the two meet, less a margin of
// kEphemerisMarginDays at each end so that the searches around a moment (the
// next sunrise, the lunation before a birth) stay inside.
struct EphemerisRange {
    double firstJD = 0.0;     // Julian dates, universal time
    double lastJD = 0.0;
    bool dataFiles = false;   // false: the built-in ephemeris alone
    std::string folder;       // the data folder searched
    bool Contains(double jdUT) const { return jdUT >= firstJD && jdUT <= lastJD; }
    // "-4712/1/1 to 5399/11/25 (the data files in /usr/share/libswe/ephe)":
    // years first, astronomical numbering (1 BC is 0); the start is never
    // before -4712/1/1, where the calendar of typed dates begins.
    std::string Text() const;
};
inline constexpr double kEphemerisMarginDays = 40.0;

class TCMSwephInt {
public:
    static constexpr std::size_t kMaxErrorLines = 1000;

    TCMSwephInt();

    // Settings -----------------------------------------------------------

    // Stored as given; an empty or Windows-style folder (drive letter,
    // backslashes) means the default data folder. Takes effect at
    // SetEphemerisPath().
    const std::string& EphemerisPath() const { return FEphemerisPath; }
    void SetEphemerisPath(const std::string& path) { FEphemerisPath = path; }
    // The folder the last SetEphemerisPath() handed to the library.
    const std::string& EphemerisFolder() const { return EphDir; }

    TZodiacMode ZodiacMode() const { return FZodiacMode; }
    void SetZodiacMode(TZodiacMode mode);
    bool Heliocentric() const { return FHeliocentric; }
    void SetHeliocentric(bool value);
    bool Topocentric() const { return FTopocentric; }
    void SetTopocentric(bool value);
    bool Equatorial() const { return FEquatorial; }
    void SetEquatorial(bool value) { FEquatorial = value; }
    THouseSystem HouseSystem() const { return FHouseSystem; }
    void SetHouseSystem(THouseSystem system);
    char HSystem() const { return FHSystem; }
    bool WholeSignBypass() const { return FWholeSignBypass; }

    double Latitude() const { return FLatitude; }
    void SetLatitude(double value) { FLatitude = value; }
    double Longitude() const { return FLongitude; }  // east positive
    void SetLongitude(double value) { FLongitude = value; }
    int Height() const { return FHeight; }
    void SetHeight(int metres) { FHeight = metres; }
    double AtmTemp() const { return FAtmTemp; }
    void SetAtmTemp(double celsius) { FAtmTemp = celsius; }
    double AtmPress() const { return FAtmPress; }
    void SetAtmPress(double millibars) { FAtmPress = millibars; }

    TSunriseDefinition SunriseDefinition() const { return FSunriseDefinition; }
    void SetSunriseDefinition(TSunriseDefinition value) { FSunriseDefinition = value; }
    // "upper limb, refracted", "disc centre, refracted", "disc centre, geometric".
    std::string SunriseDefinitionText() const;

    bool UseGlyph() const { return FUseGlyph; }
    void SetUseGlyph(bool value) { FUseGlyph = value; }
    bool ForceCalculation() const { return FForceCalculation; }
    void SetForceCalculation(bool value) { FForceCalculation = value; }

    // Moment -------------------------------------------------------------

    double JulianDateUT() const { return FJulianDateUT; }
    void SetJulianDateUT(double jd);  // also sets the ephemeris time
    double JulianDateET() const { return FJulianDateET; }
    void SetJulianDateET(double jd) { FJulianDateET = jd; }
    bool UseJDEntered() const { return FUseJDEntered; }
    void SetUseJDEntered(bool value) { FUseJDEntered = value; }
    bool AlwaysGregorian() const { return FAlwaysGregorian; }
    void SetAlwaysGregorian(bool value) { FAlwaysGregorian = value; }

    // Universal time of day in the long time format ("12:00:00 PM").
    std::string GMT() const;
    // Throws EConvertError for a text that is not a time.
    void SetGMT(const std::string& text);
    int UTYear() const { return FUTYear; }
    void SetUTYear(int year);
    int UTMonth() const { return FUTMonth; }
    void SetUTMonth(int month);
    int UTDay() const { return FUTDay; }
    void SetUTDay(int day);

    double LST() const { return FLST; }  // hours
    void SetLST(double hours) { FLST = hours; }

    // Julian date from a universal calendar date and time text; an illegal
    // date changes nothing. Throws EConvertError for a text that is not a time.
    void DateTimeToJulianDate(int Y, int M, int D, const std::string& T);
    // Julian date from the stored universal date and time.
    void DateTimeToJulianDate();

    // Positions ----------------------------------------------------------

    // Empties the one-body cache: the next request asks the library again.
    void InitializePlanets() { FLastBody = -2; }
    double GetPlanetEcLong(int index);
    double GetPlanetEcLat(int index);
    double GetPlanetDist(int index);
    double GetPlanetSpeed(int index);
    double GetPlanetRAsc(int index);  // with Equatorial set
    double GetPlanetDecl(int index);  // with Equatorial set
    std::string GetPlanetRAStr(int index);
    std::string GetZodiacPosition(int index);  // always asks the library
    // Flag word of the last request.
    int IFlag() const { return iflag; }
    // Flag word the library returned for the last position request: it names
    // the ephemeris actually used (2 data files, 4 the analytical fallback).
    int ReturnedFlags() const { return FReturnedFlags; }

    // Houses -------------------------------------------------------------

    void ComputeHouses(bool UseArmc);
    // 0..37; throws std::out_of_range outside.
    double GetHouseCusp(int index) const;
    double Ascendant() const { return ascmc[0]; }
    double Midheaven() const { return ascmc[1]; }

    // Rising and setting -------------------------------------------------

    double JulianMidnight() const { return FJulianMidnight; }
    void SetJulianMidnight(double jd) { FJulianMidnight = jd; }
    double JulianNoon() const { return FJulianNoon; }
    void SetJulianNoon(double jd) { FJulianNoon = jd; }

    // First rising (event 1) or setting (event 2) of `body` after startJdUT
    // at this instance's place, atmosphere and sunrise definition.
    RiseSetResult FindRiseSet(double startJdUT, int body, int event);

    // Today's sunrise and sunset, tomorrow's sunrise and yesterday's sunset.
    // A time keeps its last value when its status is not Found.
    void GetSunriseSunset();
    double Sunrise() const { return FSunrise; }
    void SetSunrise(double jd) { FSunrise = jd; }
    double Sunset() const { return FSunset; }
    void SetSunset(double jd) { FSunset = jd; }
    double SunriseT() const { return FSunriseT; }
    void SetSunriseT(double jd) { FSunriseT = jd; }
    double SunsetY() const { return FSunsetY; }
    void SetSunsetY(double jd) { FSunsetY = jd; }
    RiseSetStatus SunriseStatus() const { return FSunriseStatus; }
    RiseSetStatus SunsetStatus() const { return FSunsetStatus; }
    RiseSetStatus SunriseTStatus() const { return FSunriseTStatus; }
    RiseSetStatus SunsetYStatus() const { return FSunsetYStatus; }

    int Planet() const { return FPlanet; }
    void SetPlanet(int body) { FPlanet = body; }
    int WhichTrans() const { return FWhichTrans; }
    void SetWhichTrans(int event) { FWhichTrans = event; }
    const std::string& Star() const { return FStar; }
    void SetStar(const std::string& name);
    // Rising (WhichTrans 1, searched from JulianMidnight) or setting (2, from
    // JulianNoon) of Planet, or of Star when one is set. 0 when not Found.
    double RiseSetTrans();
    RiseSetStatus RiseSetTransStatus() const { return FRiseSetTransStatus; }
    // True when the moment lies strictly between the day's sunrise and
    // sunset; on days without one of them, when the Sun is up.
    bool IsDiurnal();

    // Obliquity, coordinates, offsets, nodes -----------------------------

    double ObliquityEcliptic();  // true obliquity, degrees
    void FindRascDecl(double EclLong, double EclLat);
    double RightAsc() const { return FRightAsc; }
    double Declination() const { return FDeclination; }
    // Offset of the sidereal zodiac in use; 0 for the tropical zodiac.
    double GetAyanamsa();
    void GetNodeApsides(int PlanetNum, int Method);
    double AscNode() const { return FAscNode; }
    double DescNode() const { return FDescNode; }
    double Perihelion() const { return FPerihelion; }
    double Aphelion() const { return FAphelion; }

    // Library ------------------------------------------------------------

    // Hands the folder to the library (this thread's requests).
    void SetEphemerisPath();
    // The dates this instance's folder supports (SetEphemerisPath first, or
    // it is called here). Found once per folder by opening the data files
    // around J2000 and following them while they join; kept in the instance.
    const EphemerisRange& SupportedRange();
    bool InSupportedRange(double jdUT) { return SupportedRange().Contains(jdUT); }
    // The message for a moment outside: "... lies outside the ephemeris: it
    // covers -4712/1/1 to 5399/11/25 (the data files in ...)".
    std::string OutOfRangeMessage(const std::string& momentText);
    void CloseSweph();
    static std::string LibraryVersion();

    // Labels -------------------------------------------------------------

    const std::string& ChartName() const { return FChartName; }
    void SetChartName(const std::string& v) { FChartName = v; }
    const std::string& ChartDate() const { return FChartDate; }
    void SetChartDate(const std::string& v) { FChartDate = v; }
    const std::string& ChartTime() const { return FChartTime; }
    void SetChartTime(const std::string& v) { FChartTime = v; }
    const std::string& ChartPlace() const { return FChartPlace; }
    void SetChartPlace(const std::string& v) { FChartPlace = v; }
    const std::string& ChartLat() const { return FChartLat; }
    void SetChartLat(const std::string& v) { FChartLat = v; }
    const std::string& ChartLong() const { return FChartLong; }
    void SetChartLong(const std::string& v) { FChartLong = v; }
    const std::string& ChartZone() const { return FChartZone; }
    void SetChartZone(const std::string& v) { FChartZone = v; }
    std::string ChartZodiac() const { return ZodiacModeText(FZodiacMode); }
    std::string HouseType() const;
    std::string CoordType() const;

    // Messages -----------------------------------------------------------

    // The most recent kMaxErrorLines messages since the last clear.
    const std::deque<std::string>& ErrorStrings() const { return FErrorStrings; }
    void SetErrorStrings(const std::vector<std::string>& lines);
    void ClearErrorStrings();
    // Messages pushed out by the bound since the last clear.
    std::size_t DroppedErrorLines() const { return FDroppedErrorLines; }

private:
    int ComposeFlags() const;
    // Hands this instance's sidereal mode and observer to the library when
    // the flag word asks for them.
    void PushLibraryState(int flags) const;
    const std::array<double, 6>& Position(int index, bool force);
    void RebuildJulianDate();
    void RecomputeET();
    RiseSetResult RiseSet(double startJdUT, int body, const std::string& star, int event);
    bool SunIsUp();
    void AddError(const std::string& text);

    std::string EphDir;
    char FHSystem = 'O';
    std::array<char, 257> serr{};
    int iflag = 0;
    int FReturnedFlags = 0;
    std::array<double, 38> hcusps{};
    std::array<double, 10> ascmc{};
    std::array<double, 6> xx{};
    std::array<double, 3> xpin{}, xpout{};
    std::array<double, 3> geopos{};
    std::array<double, 10> tret{};
    std::array<double, 6> xnasc{}, xndsc{}, xperi{}, xaphe{};

    double FJulianDateET = 0.0;
    double FJulianDateUT = 0.0;
    TZodiacMode FZodiacMode = TZodiacMode::zmTropical;
    std::string FEphemerisPath = "c:\\sweph\\ephe\\";
    bool FTopocentric = false;
    double FLongitude = 0.0;
    double FLatitude = 0.0;
    int FHeight = 0;
    std::string FGMTStr;
    double FGMT = 0.0;
    std::string FChartLat, FChartTime, FChartLong, FChartZone, FChartPlace, FChartName, FChartDate;
    THouseSystem FHouseSystem = THouseSystem::hsPorphyry;
    int FUTYear = 2001, FUTMonth = 1, FUTDay = 1;
    bool FAlwaysGregorian = false;
    bool FUseJDEntered = false;
    double FAtmPress = 1013.25;
    double FAtmTemp = 25.0;
    std::deque<std::string> FErrorStrings;
    std::size_t FDroppedErrorLines = 0;
    bool FEquatorial = false;
    int FLastBody = -2;
    bool FForceCalculation = false;
    int FPlanet = 0;
    std::string FStar;
    int FWhichTrans = 1;
    RiseSetStatus FRiseSetTransStatus = RiseSetStatus::Error;
    double FDeclination = 0.0, FRightAsc = 0.0;
    double FPerihelion = 0.0, FAphelion = 0.0, FDescNode = 0.0, FAscNode = 0.0;
    double FLST = 0.0;
    double FArmc = 0.0;
    double FJulianNoon = 0.0, FJulianMidnight = 0.0;
    bool FHeliocentric = false;
    double FSunrise = 0.0, FSunset = 0.0, FSunsetY = 0.0, FSunriseT = 0.0;
    RiseSetStatus FSunriseStatus = RiseSetStatus::Error, FSunsetStatus = RiseSetStatus::Error,
                  FSunriseTStatus = RiseSetStatus::Error, FSunsetYStatus = RiseSetStatus::Error;
    TSunriseDefinition FSunriseDefinition = TSunriseDefinition::UpperLimb;
    bool FWholeSignBypass = false;
    bool FUseGlyph = false;
    EphemerisRange FRange;
    bool FRangeKnown = false;
};

}  // namespace quorvel
