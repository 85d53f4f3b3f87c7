#include "doctrine/CMAscensions.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numeric>
#include <stdexcept>

#include "doctrine/DoctrineTables.h"
#include "doctrine/GlyphTable.h"
#include "ephemeris/SwephCalls.h"

namespace quorvel {

namespace {

constexpr double kRad = 3.14159265358979323846 / 180.0;

// fmod rather than repeated subtraction, so a huge value cannot hang; a value
// without a finite value lands on 0.
double Normalize(double x)
{
    if (!std::isfinite(x)) return 0.0;
    double r = std::fmod(x, 360.0);
    if (r < 0) r += 360.0;
    if (r >= 360.0) r = 0.0;
    return r;
}

constexpr double kRayOffset[8] = {0, 60, 90, 120, 180, 240, 270, 300};
constexpr const char* kRayWord[8] = {"conj",         "superior sextile", "superior square",
                                     "superior trine", "opposition",     "inferior trine",
                                     "inferior square", "inferior sextile"};

std::string RayGlyphWord(int aspect)
{
    switch (aspect) {
    case 0: return std::string(glyph::Conjunction);
    case 1: return "sup " + std::string(glyph::Sextile);
    case 2: return "sup " + std::string(glyph::Square);
    case 3: return "sup " + std::string(glyph::Trine);
    case 4: return std::string(glyph::Opposition);
    case 5: return "inf " + std::string(glyph::Trine);
    case 6: return "inf " + std::string(glyph::Square);
    default: return "inf " + std::string(glyph::Sextile);
    }
}

void CheckIndex(int i, std::size_t size)
{
    if (i < 0 || static_cast<std::size_t>(i) >= size) throw std::out_of_range("index out of range");
}

constexpr const char* kRayPlanets[7] = {"Sun", "Moon", "Mercury", "Venus", "Mars", "Jupiter", "Saturn"};

// The names of the 56 rays ("Mars - superior trine", or with glyphs), by
// planet and aspect; the same for every chart, so made once.
const std::array<std::string, TCMAscensions::kRayCount>& RayNames(bool glyphs)
{
    static const std::array<std::array<std::string, TCMAscensions::kRayCount>, 2> names = [] {
        std::array<std::array<std::string, TCMAscensions::kRayCount>, 2> n;
        for (int planet = 0; planet < 7; ++planet)
            for (int aspect = 0; aspect < 8; ++aspect) {
                const int i = 8 * planet + aspect;
                n[0][i] = std::string(kRayPlanets[planet]) + " - " + kRayWord[aspect];
                n[1][i] = PlanetGlyph(kRayPlanets[planet]) + " - " + RayGlyphWord(aspect);
            }
        return n;
    }();
    return names[glyphs ? 1 : 0];
}

}  // namespace

// The bound starts of the zodiac and their lords, the first of each sign
// labelled with the sign: by bound system and sect, made once.
struct TBoundStarts {
    std::vector<double> degree;
    std::vector<std::string> lord;
};

namespace {

const TBoundStarts& BoundTableOf(TBoundType type, bool diurnal)
{
    static const std::array<TBoundStarts, 6> tables = [] {
        std::array<TBoundStarts, 6> t;
        for (int k = 0; k < 3; ++k) {
            const BoundSystem system = k == 1 ? BoundSystem::Ptolemy : k == 2 ? BoundSystem::Valens : BoundSystem::Egyptian;
            for (int day = 0; day < 2; ++day) {
                TBoundStarts& table = t[2 * k + day];
                for (int sign = 1; sign <= 12; ++sign) {
                    int start = 0;
                    bool first = true;
                    for (const Bound& b : BoundsOfSign(system, sign, day == 1)) {
                        table.degree.push_back(30.0 * (sign - 1) + start);
                        // Capricorn is always drawn with the U+00F3 character here.
                        std::string label = first ? "(" + SignGlyph(sign, false) + ") " : std::string();
                        table.lord.push_back(label + PlanetGlyph(b.lord));
                        start = b.end;
                        first = false;
                    }
                }
            }
        }
        return t;
    }();
    const int k = type == TBoundType::btPtolemy ? 1 : type == TBoundType::btValens ? 2 : 0;
    return tables[2 * k + (diurnal ? 1 : 0)];
}

// Oblique ascension with the conversion to the equator and the tangent of the
// geographic latitude given: the same for every point of one run.
double Oblique(double longitude, double latitude, const SweEquatorialOf& equatorial, double tanLatitude)
{
    const SweEquatorial q = equatorial(longitude, latitude);
    double x = std::tan(q.declination * kRad) * tanLatitude;
    // Inside the polar circles some points never rise or set; the ascensional
    // difference is then taken at its limit of 90 degrees.
    if (std::isnan(x)) x = 0.0;
    x = std::clamp(x, -1.0, 1.0);
    return q.rightAscension - std::asin(x) / kRad;
}

}  // namespace

TCMAscensions::TCMAscensions() = default;

void TCMAscensions::SetAllEntered(bool value)
{
    FAllEntered = value;
    if (!value) return;
    FBoundDate.clear();
    FBoundOf.clear();
    const bool known = FKnownObliquityJD == FStartJD;
    const bool sidereal = FSiderealMode != TSidMode::smNone;
    // The library expects ephemeris time for obliquity and sidereal offset.
    const double jdEt = known && !sidereal ? FStartJD : SweEphemerisTime(FStartJD);
    FObliquity = known ? FKnownObliquity : SweTrueObliquity(jdEt);
    FAyanamsa = sidereal ? SweSiderealOffset(jdEt, static_cast<int>(FSiderealMode)) : 0.0;
    CalcSignDegrees();
    CalcSignAscensions();
    CalcBoundTable();
    CalcRays();
    CalcDirections();
}

double TCMAscensions::ObliqueAscension(double longitude, double latitude) const
{
    return Oblique(longitude, latitude, SweEquatorialOf(FObliquity), std::tan(FGeoLatitude * kRad));
}

void TCMAscensions::CalcSignDegrees()
{
    for (int k = 0; k < 12; ++k)
        FSignDegree[k] = FSiderealMode == TSidMode::smNone ? 30.0 * k : Normalize(30.0 * k - FAyanamsa);
}

void TCMAscensions::CalcSignAscensions()
{
    const double tanLatitude = std::tan(FGeoLatitude * kRad);
    const SweEquatorialOf equatorial(FObliquity);
    for (int k = 0; k < 12; ++k) FSignDegree[k] = Oblique(FSignDegree[k], 0.0, equatorial, tanLatitude);
    for (int k = 0; k < 12; ++k) {
        const double next = FSignDegree[(k + 1) % 12];
        FSignAscDegrees[k] = Normalize(next - FSignDegree[k]);
        // Two decimals, as "%2.2f" writes them (the value is 0..360, so never narrower than the width).
        char buf[32];
        const auto r = std::to_chars(buf, buf + sizeof buf, FSignAscDegrees[k], std::chars_format::fixed, 2);
        FSignAscension[k].assign(buf, r.ptr);
    }
}

void TCMAscensions::CalcBoundTable() { FBounds = &BoundTableOf(FBoundType, FIsDiurnal); }

void TCMAscensions::CalcRays()
{
    const double longs[7] = {FSunLong, FMoonLong, FMercuryLong, FVenusLong, FMarsLong, FJupiterLong, FSaturnLong};
    const double lats[7] = {FSunLat, FMoonLat, FMercuryLat, FVenusLat, FMarsLat, FJupiterLat, FSaturnLat};
    for (int p = 0; p < 7; ++p) {
        for (int a = 0; a < 8; ++a) {
            const int i = 8 * p + a;
            FRayLong[i] = Normalize(longs[p] + kRayOffset[a]);
            FRayLat[i] = (a == 0 && FUseEclipticLat) ? lats[p] : 0.0;
            FRayAspect[i] = a;
        }
    }
}

void TCMAscensions::DirectedPoint(double& longitude, double& latitude) const
{
    latitude = 0.0;
    switch (FPredominator) {
    case TPredominator::prSun: longitude = FSunLong; latitude = FSunLat; break;
    case TPredominator::prMoon: longitude = FMoonLong; latitude = FMoonLat; break;
    case TPredominator::prMercury: longitude = FMercuryLong; latitude = FMercuryLat; break;
    case TPredominator::prVenus: longitude = FVenusLong; latitude = FVenusLat; break;
    case TPredominator::prMars: longitude = FMarsLong; latitude = FMarsLat; break;
    case TPredominator::prJupiter: longitude = FJupiterLong; latitude = FJupiterLat; break;
    case TPredominator::prSaturn: longitude = FSaturnLong; latitude = FSaturnLat; break;
    case TPredominator::prUser: longitude = FUserLong; latitude = FUserLat; break;
    case TPredominator::prAsc: longitude = FAscLong; break;
    case TPredominator::prMc: longitude = FMcLong; break;
    case TPredominator::prFortune: longitude = FFortuneLong; break;
    case TPredominator::prSpirit: longitude = FSpiritLong; break;
    case TPredominator::prPreLuna: longitude = FPrenatalLunationLong; break;
    }
    longitude = Normalize(longitude);
    if (!FUseEclipticLat) latitude = 0.0;
}

void TCMAscensions::CalcDirections()
{
    double lon = 0, lat = 0;
    DirectedPoint(lon, lat);
    const double tanLatitude = std::tan(FGeoLatitude * kRad);
    const SweEquatorialOf equatorial(FObliquity);
    const double oaP = Oblique(lon, lat, equatorial, tanLatitude);

    // Bounds: arc from the point to each bound start, in zodiacal order. In
    // the tropical zodiac a sign's first bound starts where the sign does,
    // whose ascension the run already has.
    const std::vector<double>& degree = FBounds->degree;
    const std::size_t n = degree.size();
    std::vector<double> t(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double d = degree[i];
        const int sign = static_cast<int>(d / 30.0);
        const double oa = FSiderealMode == TSidMode::smNone && d == 30.0 * sign && sign < 12
                              ? FSignDegree[static_cast<std::size_t>(sign)]
                              : Oblique(d, 0.0, equatorial, tanLatitude);
        t[i] = FStartJD + Normalize(oa - oaP) * kDaysPerDegree;
    }
    // The first bound that begins after the point is where the arcs wrap.
    std::size_t p = 0;
    for (std::size_t i = 1; i < n; ++i) {
        if (t[i] < t[i - 1]) {
            p = i;
            break;
        }
    }
    FBoundDate.assign(n, 0.0);
    FBoundOf.assign(n, -1);
    if (n > 0) FBoundDate[0] = FStartJD;
    // The bound holding the point is the start, so it is not repeated at the end.
    for (std::size_t j = 1; j < n; ++j) {
        const std::size_t m = (j + p - 1) % n;
        FBoundDate[j] = t[m];
        FBoundOf[j] = static_cast<int>(m);
    }

    // Rays, by arc; equal arcs keep the planet and aspect order.
    std::array<double, kRayCount> arc{};
    for (int i = 0; i < kRayCount; ++i)
        arc[i] = Normalize(Oblique(FRayLong[i], FRayLat[i], equatorial, tanLatitude) - oaP);
    std::array<int, kRayCount> order{};
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return arc[a] < arc[b]; });
    FRayGlyphs = FUseGlyphs;
    FRaysRun = true;
    for (int i = 0; i < kRayCount; ++i) {
        const int r = order[i];
        FRayDate[i] = FStartJD + arc[r] * kDaysPerDegree;
        FRayOf[i] = 8 * (r / 8) + FRayAspect[r];
    }
}

std::string TCMAscensions::GetSignAscension(int i) const
{
    CheckIndex(i, 12);
    return FSignAscension[i];
}

double TCMAscensions::GetSignAscensionDegrees(int i) const
{
    CheckIndex(i, 12);
    return FSignAscDegrees[i];
}

double TCMAscensions::GetBoundDate(int i) const
{
    CheckIndex(i, FBoundDate.size());
    return FBoundDate[i];
}

std::string TCMAscensions::GetBoundName(int i) const
{
    CheckIndex(i, FBoundOf.size());
    return i == 0 ? FStartBound : FBounds->lord[static_cast<std::size_t>(FBoundOf[i])];
}

double TCMAscensions::GetRayDate(int i) const
{
    CheckIndex(i, kRayCount);
    return FRayDate[i];
}

std::string TCMAscensions::GetRayName(int i) const
{
    CheckIndex(i, kRayCount);
    return FRaysRun ? RayNames(FRayGlyphs)[static_cast<std::size_t>(FRayOf[i])] : std::string();
}

}  // namespace quorvel
