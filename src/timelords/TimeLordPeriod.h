#pragma once
// The periods by which a life is timed (profections, firdaria, zodiacal
// releasing, the bound directions): what every technique takes - the few
// places and facts of a cast chart it needs, and the options - and what it
// gives back, a list of periods in tree order (each period followed by its
// sub-periods). Pure arithmetic on the chart: nothing here steps an ephemeris
// except through the Sun function a caller may hand in for solar returns.
#include <functional>
#include <string_view>
#include <vector>

namespace quorvel {

class TCMChartData;

enum class TTimeLordTechnique { Profections, Firdaria, Releasing, Bounds };

// The names of the techniques as the command line and the files write them
// ("profections", "firdaria", "releasing", "bounds").
std::string_view TechniqueName(TTimeLordTechnique t);

// A local calendar moment: Gregorian from 15 October 1582, Julian before.
struct TLocalMoment {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0;
};

// The local calendar moment of a Julian day (UT) in a zone of hours west of
// Greenwich, to the minute (rounded).
TLocalMoment LocalMomentOf(double jdUT, double zoneHoursWest);
// The Julian day (UT) of a local calendar moment; a day past the month's end
// rolls over into the next month (29 February in a common year is 1 March).
double JulianDayOfLocal(int year, int month, double dayWithFraction, double zoneHoursWest);

struct TTimeLordPeriod {
    TTimeLordTechnique technique = TTimeLordTechnique::Profections;
    // What the period is counted from: "Ascendant", "Sun", "Spirit",
    // "Fortune"...; empty for the firdaria.
    std::string_view source;
    int level = 1;                  // 1 the year (or great period) ... 4
    double startJD = 0, endJD = 0;  // UT; the period is [startJD, endJD)
    TLocalMoment start, end;        // the same, on the chart's local clock
    int sign = 0;                   // 1 Aries .. 12 Pisces; 0 for a period of a planet
    // The ruler: the domicile lord of the sign, the firdaria's planet or node
    // ("North Node", "South Node"), the bound's lord (the distributor).
    std::string_view lord;
    // Bound directions: the planet whose body or ray the directed point has
    // met (the participating lord) and how ("conjunction", "superior trine").
    std::string_view partner;
    std::string_view aspect;
    int age = -1;                   // profections: the year of life counted from 0
    // Zodiacal releasing: the period came by the loosing of the bond; the
    // house of its sign counted from Fortune's sign; angular to Fortune.
    bool loosing = false;
    int fromFortune = 0;
    bool peak = false;
};
using TTimeLordPeriods = std::vector<TTimeLordPeriod>;

// The places and facts of a chart the techniques read.
struct TTimeLordChart {
    double jdUT = 0;               // the moment of birth
    double zoneHoursWest = 0;      // the chart's zone, for the local dates
    double latitude = 0;           // north positive, for the oblique ascensions
    bool diurnal = true;
    // Longitudes in the chart's zodiac; latitudes of the seven planets.
    double ascendant = 0, midheaven = 0, fortune = 0, spirit = 0;
    double planet[7] = {};         // Sun .. Saturn
    double planetLatitude[7] = {};
    int boundSystem = 0;           // the chart's bounds: 0 Egyptian, 1 Ptolemy, 2 Valens, 3 Chaldean
    double siderealOffset = 0;     // degrees to add for tropical longitudes (0 in the tropical zodiac)
};

// The facts of a cast chart. `zoneHoursWest` and `latitude` come from its
// moment (the chart keeps them as texts).
TTimeLordChart TimeLordChartOf(const TCMChartData& chart, double zoneHoursWest, double latitude,
                               double siderealOffset = 0);

// The longitude of a named point of the chart ("Ascendant", "Midheaven",
// "Fortune", "Spirit", "Sun" ... "Saturn"); false for any other name.
bool PointLongitude(const TTimeLordChart& chart, std::string_view name, double& longitude);
// The names PointLongitude knows, in the order the help lists them.
const std::vector<std::string_view>& ProfectablePoints();
// The same name as one of ProfectablePoints() (texts that live as long as the
// program, so a period may keep it); empty when unknown.
std::string_view CanonicalPointName(std::string_view name);

// Where the years of profections and firdaria begin.
enum class TYearStart {
    Birthday,     // the anniversary of the birth on the local calendar, at the birth's clock time
    SolarReturn,  // the Sun's return to its place at birth (needs sunLongitude)
};

struct TTimeLordOptions {
    // The periods wanted: those that overlap [fromJD, toJD] (UT).
    double fromJD = 0, toJD = 0;
    int levels = 2;  // 1 .. 4; a technique with fewer levels stops at its last
    TYearStart yearStart = TYearStart::Birthday;
    // The Sun's longitude in the chart's zodiac at a Julian day (UT), for
    // TYearStart::SolarReturn.
    std::function<double(double)> sunLongitude;
    // Profections: the points profected.
    std::vector<std::string_view> profectionPoints = {"Ascendant"};
    // Firdaria: the nodes' years right after Mars in a night chart (the
    // default puts them after Mercury, at the end, as by day).
    bool nodesAfterMars = false;
    // Zodiacal releasing: the lots released and the days of its year (360:
    // twelve months of 30 days; 365.2422 the solar year).
    std::vector<std::string_view> releasingLots = {"Spirit", "Fortune"};
    double releasingYearDays = 360.0;
    // Bound directions: the points directed (any of ProfectablePoints()).
    std::vector<std::string_view> directedPoints = {"Ascendant"};
};

// The Julian day (UT) on which year `age` of life begins (0: the birth).
double YearStartJD(const TTimeLordChart& chart, const TTimeLordOptions& options, int age);

// The periods of `list` running at `jd`, one per technique, source and level.
TTimeLordPeriods RunningPeriods(const TTimeLordPeriods& list, double jd);

}  // namespace quorvel
