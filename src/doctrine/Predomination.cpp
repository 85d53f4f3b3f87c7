// Chart-level judgements of TCMChartData: the predominator and its masters,
// the helmsman, the lord of Fortune, the triplicity lords of the sect light,
// spear-bearers and the planets that look upon the Moon.
//
// The rules read the houses and rulers of the points they name; these are
// computed here from the current longitudes rather than taken from whatever
// an earlier getter call left in the points, so the order in which a caller
// reads the points does not matter.
#include <array>
#include <initializer_list>

#include "doctrine/CMChartData.h"
#include "doctrine/DoctrineTables.h"

namespace quorvel {

namespace {

// Whole-sign houses that see the Ascendant (conjunction, sextile, square,
// trine, opposition); 2, 6, 8 and 12 are averse.
bool RegardsAscendant(int house) {
    switch (house) {
    case 1: case 3: case 4: case 5: case 7: case 9: case 10: case 11: return true;
    default: return false;
    }
}

bool OneOf(int v, std::initializer_list<int> set) {
    for (int x : set)
        if (x == v) return true;
    return false;
}

// Triplicity lords of the sect light, by element (fire, earth, air, water):
// day order and night order.
struct TrigonOrder {
    std::array<std::string_view, 3> day;
    std::array<std::string_view, 3> night;
};
constexpr std::array<TrigonOrder, 4> kSectLightTrigons = {{
    {{"Sun", "Jupiter", "Saturn"}, {"Jupiter", "Sun", "Saturn"}},
    {{"Venus", "Moon", "Mars"}, {"Moon", "Venus", "Mars"}},
    {{"Saturn", "Mercury", "Jupiter"}, {"Mercury", "Saturn", "Jupiter"}},
    {{"Venus", "Mars", "Moon"}, {"Mars", "Venus", "Moon"}},
}};
constexpr std::array<std::string_view, 3> kWaterPtolemy = {"Mars", "Venus", "Moon"};

}  // namespace

void TCMChartData::FindPredominator() {
    const bool sunBusy = InChremaHouse(Sun().TopicalHouse());
    const bool moonBusy = InChremaHouse(Moon().TopicalHouse());
    if (IsDiurnal())
        fPredominator = sunBusy ? "Sun" : moonBusy ? "Moon" : "Asc";
    else
        fPredominator = moonBusy ? "Moon" : sunBusy ? "Sun" : "Asc";
}

void TCMChartData::FindStrictPredominator() {
    const int s = Sun().TopicalHouse();
    const int m = Moon().TopicalHouse();
    if (IsDiurnal()) {
        if (OneOf(s, {1, 7, 10, 11}))
            fPredominator = "Sun";
        else if (s != 8 && OneOf(m, {1, 2, 4, 7, 10}))
            fPredominator = "Moon";
        else if (s != 8 && OneOf(m, {3, 6, 9, 12}))
            fPredominator = "Asc";
        else
            fPredominator = "Uncertain";
    } else {
        if (OneOf(m, {1, 4, 7, 10, 11}))
            fPredominator = "Moon";
        else if (OneOf(m, {3, 6, 9, 12}) && OneOf(s, {1, 4, 7}))
            fPredominator = "Sun";
        else if (OneOf(m, {3, 6, 9, 12}) && OneOf(s, {3, 6}))
            fPredominator = "Asc";
        else
            fPredominator = "Uncertain";
    }
}

const TPosition& TCMChartData::PredominatorPoint() const {
    if (fPredominator == "Sun") return Sun();
    if (fPredominator == "Moon") return Moon();
    return Ascendant();
}

std::string TCMChartData::DomicileMaster() const { return std::string(PredominatorPoint().DomicileName()); }

std::string TCMChartData::JointDomMaster() const { return PredominatorPoint().ConfineName(); }

std::string TCMChartData::Helmsman() const { return std::string(Ascendant().DomicileName()); }

bool TCMChartData::HelmsmanAtHelm() const {
    const TPlanet* lord = PlanetOrNull(Ascendant().DomicileName());
    return lord && RegardsAscendant(lord->TopicalHouse());
}

bool TCMChartData::WWConfigured() const {
    // Meaningful only when Fortune's lord is a planet, as the other two.
    if (!PlanetOrNull(Fortune().DomicileName())) return false;
    return RegardsAscendant(Fortune().TopicalHouse());
}

bool TCMChartData::WWProviderConfigured() const {
    const TPlanet* lord = PlanetOrNull(Fortune().DomicileName());
    return lord && RegardsAscendant(lord->TopicalHouse());
}

bool TCMChartData::WWLordSeeFortune() const {
    const TPlanet* lord = PlanetOrNull(Fortune().DomicileName());
    return lord && RegardsAscendant(lord->FortuneHouse());
}

void TCMChartData::FindTrigonLords() {
    const TPlanet& light = IsDiurnal() ? Sun() : Moon();
    const int t = TriplicityOfSign(light.Sign());
    if (t < 0) return;
    std::array<std::string_view, 3> lords = IsDiurnal() ? kSectLightTrigons[t].day : kSectLightTrigons[t].night;
    if (t == 3 && IsDiurnal() && TrigonType() != 0) lords = kWaterPtolemy;
    for (int k = 0; k < 3; ++k) fTrigonLordName[k] = std::string(lords[k]);
}

void TCMChartData::FindTriplicityLords(double longitude) {
    const int t = TriplicityOfSign(SignOfLongitude(NormalizeDegrees(longitude)));
    if (t < 0) return;
    // The order of the place's lords does not depend on the sect.
    std::array<std::string_view, 3> lords = kSectLightTrigons[t].day;
    if (t == 3 && TrigonType() != 0) lords = kWaterPtolemy;
    for (int k = 0; k < 3; ++k) fTriplicityLord[k] = std::string(lords[k]);
}

const TPlanet& TCMChartData::TrigonLordPlanet(int k) const {
    const TPlanet* p = PlanetOrNull(fTrigonLordName[k]);
    return p ? *p : Moon();  // any other name stands for the Moon
}

std::string TCMChartData::TrigonConnect(int k) const {
    return RegardsAscendant(TrigonLordPlanet(k).TopicalHouse()) ? "Connected" : "Disconnected";
}

std::string TCMChartData::TrigonCS(int k) const { return TrigonLordPlanet(k).CosmicState(); }

void TCMChartData::FindSpearBearers() {
    const double sun = Sun().EcLongitude();
    const double moon = Moon().EcLongitude();
    for (int i = 2; i < kPlanetCount; ++i) {
        TPlanet& p = *fPlanets[i];
        p.fSpearBearingSun = NormalizeDegrees(p.EcLongitude() - sun) >= 240.0;
        p.fSpearBearingMoon = NormalizeDegrees(p.EcLongitude() - moon) <= 8.0;
    }
}

void TCMChartData::FindPlanetsLookingUponMoon() {
    static constexpr std::array<double, 7> kAspects = {60, 90, 120, 180, 240, 270, 300};
    const double moon = Moon().EcLongitude();
    for (int i = 0; i < kPlanetCount; ++i) {
        TPlanet& p = *fPlanets[i];
        if (i == 1) {
            p.fLookUponMoon = false;
            continue;
        }
        const double orb = i == 0 ? 13.0 : 3.0;
        const double d = NormalizeDegrees(p.EcLongitude() - moon);
        bool looks = false;
        for (double a : kAspects) {
            const double v = NormalizeDegrees(d + a);
            if (v <= orb || v >= 360.0 - orb) looks = true;
        }
        p.fLookUponMoon = looks;
    }
}

}  // namespace quorvel
