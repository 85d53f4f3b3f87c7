#pragma once
// Aspects by sign between the seven planets of a chart: the aspect's name,
// whether it applies, whether it perfects before either planet leaves its
// sign (found by stepping an ephemeris through time), and the 3-degree orb.
#include <array>
#include <string>
#include <unordered_map>

namespace quorvel {

class TCMSwephInt;

// What the perfection search needs from an ephemeris: the moment, and for
// planets 0 Sun .. 6 Saturn the longitude and the speed at that moment.
class TAspectEphemeris {
public:
    virtual ~TAspectEphemeris() = default;
    virtual void SetJulianDateUT(double jd) = 0;
    virtual double Longitude(int planet) = 0;
    virtual double Speed(int planet) = 0;
};

// The program's ephemeris component as an aspect ephemeris. The positions of
// each moment read are kept: the searches of one ring start at the same
// moment and walk the same grids of steps, and a redraw of the same chart
// reads the same moments again. They are forgotten when a setting of the
// component that moves the planets (zodiac, observer, ephemeris) changes.
class TSwephAspectEphemeris : public TAspectEphemeris {
public:
    explicit TSwephAspectEphemeris(TCMSwephInt& se) : fSe(se) {}
    void SetJulianDateUT(double jd) override;
    double Longitude(int planet) override;
    double Speed(int planet) override;
    // Moments kept now (tests).
    size_t KeptMoments() const { return fMoments.size(); }

private:
    static constexpr int kCachedBodies = 7;
    static constexpr size_t kMaxMoments = 20000;
    struct Moment {
        std::array<double, kCachedBodies> Longitude{}, Speed{};
        std::array<bool, kCachedBodies> Known{};
    };
    struct Settings {
        std::string Path;
        int Zodiac = -1;
        bool Helio = false, Topo = false, Equatorial = false;
        double Latitude = 0, Longitude = 0;
        int Height = 0;
        bool operator==(const Settings&) const = default;
    };
    Settings CurrentSettings() const;
    void Fetch(int planet);
    std::array<double, 2> Uncached(int planet);

    TCMSwephInt& fSe;
    Settings fSettings;
    std::unordered_map<double, Moment> fMoments;
    Moment* fMoment = nullptr;
    double fJd = 0;
};

struct TAspectTestimony {
    std::string AspectName;
    std::string AspectChar = "\t";
    double Orb = 0;
    double Interval = 0;
    bool Converging = false;
    std::string FormationType;
    std::string Elongation;
    bool AspectExists = false;
    bool Perfects = false;
    std::string SuperiorPl;
    std::string InAspect;
};

// The names of an aspect by sign distance d = (sign B - sign A) mod 12.
struct AspectNames {
    std::string Aspect;       // "Superior Tr"; empty for averse signs
    std::string ShortAspect;  // "Trine"
    std::string AspectGly;    // glyph font character (UTF-8); empty for averse signs
};
AspectNames AspectNamesOfDistance(int d);
bool IsHardAspect(const std::string& aspect);

// One planet as the chart gives it.
struct AspectPlanet {
    int planet = 0;  // 0 Sun .. 6 Saturn
    double longitude = 0;
    double speed = 0;
    int sign = 1;  // the chart's sign 1..12
};

// Whether B applies to A (or A to B) for a named aspect, from the degrees in
// sign and the speeds.
bool AspectConverging(const std::string& aspect, double dA, double dB, double vA, double vB);

// Steps the ephemeris from the chart's moment until the aspect perfects or a
// planet changes sign. Runs of steps whose outcome is plain from the planets'
// speeds are not read from the ephemeris; the answer and the step count are
// those of reading every step. `steps`, when given, receives the number of
// steps, `evaluations` the number of moments read from the ephemeris.
bool AspectPerfects(TAspectEphemeris& eph, double julianDate, const AspectPlanet& a, const AspectPlanet& b,
                    bool converging, int* steps = nullptr, int* evaluations = nullptr);

// The whole testimony of one pair; without an ephemeris Perfects stays false.
TAspectTestimony EvaluateAspectPair(const AspectPlanet& a, const AspectPlanet& b, TAspectEphemeris* eph,
                                    double julianDate, AspectNames* names = nullptr);

// The 21 pairs (A, B) as planet numbers, Saturn-Jupiter first, Mercury-Moon last.
const std::array<std::array<int, 2>, 21>& AspectPairs();

}  // namespace quorvel
