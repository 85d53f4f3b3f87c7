/*
 * Builds the chart's fixed set of points and answers indexed and named lookups into them. It then
 * derives angle placements, whole-sign house numbers, horizon flags and planet-condition flags
 * from longitudes already stored on the points. The constructor creates each point once, bound to
 * the chart's shared context, and lists it in fAllPoints. Setters that write the context change
 * what every point of this chart reports. The searches only read longitudes and flags, so the
 * caller must set those first.
 */
#include "doctrine/CMChartData.h"

#include <cmath>
#include <stdexcept>

#include "doctrine/DoctrineTables.h"
#include "doctrine/ExtendedLots.h"

namespace quorvel {

namespace {

// Order matters: the header's Uranus() … Zeus() accessors read fOuter by fixed index 0..16, and
// the constructor creates the bodies in this order.
constexpr std::array<std::string_view, 17> kOuterBodyNames = {
    "Uranus", "Neptune", "Pluto", "Admetos", "Apollon", "Ceres", "Chiron", "Cupido", "Hades",
    "Juno", "Kronos", "Pallas", "Poseidon", "Transpluto", "Vesta", "Vulcanus", "Zeus"};

void CheckIndex(int i, const char* what) {
    if (i < 1 || i > 12) throw std::out_of_range(std::string(what) + ": index out of range");
}

// Subtracts 12 once, so 13..24 maps onto 1..12 and 1..12 is left as is; callers add at most 9 to a
// sign of 1..12.
int Wrap12(int n) { return n > 12 ? n - 12 : n; }

}  // namespace

template <class T>
T* TCMChartData::Own(std::string name) {
    auto p = std::make_unique<T>(fContext);
    p->SetName(std::move(name));
    // The raw pointer stays valid as fOwned grows, because only the unique_ptr moves, not the
    // object; fOwned holds unique_ptr<TPosition>, so T must derive from TPosition.
    T* raw = p.get();
    fAllPoints.push_back(raw);
    fOwned.push_back(std::move(p));
    return raw;
}

TCMChartData::TCMChartData() : fContext(std::make_shared<ChartContext>()) {
    fAscendant = Own<TPosition>("");
    fDescendant = Own<TPosition>("");
    fPeak = Own<TPosition>("");
    fValley = Own<TPosition>("");
    fImumCoeli = Own<TPosition>("");
    fMidheaven = Own<TPosition>("");
    // Creation order here fixes the order of fAllPoints and so of ForEachPoint: angles, cusps,
    // sign middles, planets, nodes, lunation, lots, outer bodies.
    for (auto& h : fHouses) h = Own<TPosition>("");
    for (int s = 1; s <= 12; ++s) {
        fSignMiddles[s - 1] = Own<TPosition>("");
        // Sign s gets 30(s−1)+15, e.g. sign 10 at 285°; these are the only points the constructor
        // places.
        fSignMiddles[s - 1]->SetEcLongitude(30.0 * (s - 1) + 15.0);
    }
    for (int i = 0; i < kPlanetCount; ++i) fPlanets[i] = Own<TPlanet>(std::string(kPlanetNames[i]));
    fNorthNode = Own<TNode>("");
    fSouthNode = Own<TNode>("");
    fPrenatalLunation = Own<TPosition>("");

    // Answers the lot the name finds (the first one made under that name).
    auto addLot = [this](std::string_view name) {
        auto lot = std::make_unique<TLot>(fContext);
        lot->SetName(std::string(name));
        // emplace leaves an existing entry untouched, so a repeated name still adds its own lot to
        // fLots and fAllPoints, while lookups by that name resolve to the earlier lot.
        const auto found = fLotsByName.emplace(std::string(name), lot.get()).first;
        fAllPoints.push_back(lot.get());
        fLots.push_back(std::move(lot));
        return found->second;
    };
    for (std::string_view n : kHermeticLotNames) addLot(n);
    fExtendedLotOfRow.reserve(ExtendedLotCatalogue().size());
    for (const ExtendedLotRow& row : ExtendedLotCatalogue()) fExtendedLotOfRow.push_back(addLot(row.name));

    for (std::string_view n : kOuterBodyNames) {
        auto body = std::make_unique<TOuterPlanet>(fContext);
        body->SetName(std::string(n));
        fAllPoints.push_back(body.get());
        fOuter.push_back(std::move(body));
    }
}

TCMChartData::~TCMChartData() = default;

TPosition& TCMChartData::House(int i) {
    CheckIndex(i, "House");
    return *fHouses[i - 1];
}
const TPosition& TCMChartData::House(int i) const {
    CheckIndex(i, "House");
    return *fHouses[i - 1];
}

TPosition& TCMChartData::SignMiddle(int sign) {
    CheckIndex(sign, "SignMiddle");
    return *fSignMiddles[sign - 1];
}
const TPosition& TCMChartData::SignMiddle(int sign) const {
    CheckIndex(sign, "SignMiddle");
    return *fSignMiddles[sign - 1];
}

TPlanet& TCMChartData::Planet(int index) {
    if (index < 0 || index >= kPlanetCount) throw std::out_of_range("Planet: index out of range");
    return *fPlanets[index];
}
const TPlanet& TCMChartData::Planet(int index) const {
    if (index < 0 || index >= kPlanetCount) throw std::out_of_range("Planet: index out of range");
    return *fPlanets[index];
}

TPlanet* TCMChartData::PlanetByName(std::string_view name) {
    // A negative index from PlanetIndex marks an unknown name.
    const int i = PlanetIndex(name);
    return i < 0 ? nullptr : fPlanets[i];
}

const TPlanet* TCMChartData::PlanetOrNull(std::string_view name) const {
    const int i = PlanetIndex(name);
    return i < 0 ? nullptr : fPlanets[i];
}

TOuterPlanet* TCMChartData::OuterPlanet(std::string_view name) {
    for (auto& b : fOuter)
        if (b->Name() == name) return b.get();
    return nullptr;
}

TLot* TCMChartData::Lot(std::string_view name) {
    auto it = fLotsByName.find(name);
    return it == fLotsByName.end() ? nullptr : it->second;
}
const TLot* TCMChartData::Lot(std::string_view name) const {
    auto it = fLotsByName.find(name);
    return it == fLotsByName.end() ? nullptr : it->second;
}

const std::string& TCMChartData::SignAsc(int sign) const {
    static const std::string empty;
    return sign >= 1 && sign <= 12 ? fSignAsc[sign - 1] : empty;
}

void TCMChartData::SetSignAsc(int sign, std::string text) {
    if (sign >= 1 && sign <= 12) fSignAsc[sign - 1] = std::move(text);
}

void TCMChartData::SetEuroGlyph(bool v) {
    fEuroGlyph = v;
    fContext->CapricornGlyph = std::string(v ? glyph::CapricornEuro : glyph::Capricorn);
}

// ---- Angles and houses ----

void TCMChartData::SetAscendantDeg(double x) {
    // The raw degree is stored unnormalized and only the sign uses NormalizeDegrees; the Ascendant
    // point itself is not moved here.
    fAscendantDeg = x;
    fContext->AscSign = SignOfLongitude(NormalizeDegrees(x));
    // Through the setters, so the texts of the derived angles are never stale.
    fDescendant->SetEcLongitude(x - 180);
    // E.g. x = 100 gives Descendant −80, Peak 10 and Valley 190; values outside 0..360 are passed
    // as is to SetEcLongitude.
    fPeak->SetEcLongitude(x - 90);
    fValley->SetEcLongitude(x + 90);
}

void TCMChartData::SetMidheavenDeg(double x) {
    fMidheavenDeg = x;
    fContext->MCSign = SignOfLongitude(NormalizeDegrees(x));
    fImumCoeli->SetEcLongitude(x - 180);
}

int TCMChartData::TenthFromAsc() const { return Wrap12(AscSign() + 9); }
int TCMChartData::FourthFromAsc() const { return Wrap12(AscSign() + 3); }
int TCMChartData::DescSign() const { return Wrap12(AscSign() + 6); }
int TCMChartData::ICSign() const { return Wrap12(MCSign() + 6); }

int TCMChartData::HouseOfSign(int sign) const {
    // C++ % keeps the sign of a negative left side, hence the +12 before the second %. With the
    // Asc in sign 5, sign 3 gives (−2 + 12) % 12 = 10, so house 11.
    const int d = ((sign - AscSign()) % 12 + 12) % 12;
    return d + 1;
}

void TCMChartData::SetAboveHorizonFromAscendant() {
    // Reads the Ascendant point's longitude, not fAscendantDeg, so that point must be placed
    // first.
    const double asc = fAscendant->EcLongitude();
    for (TPosition* p : fAllPoints) {
        // NormalizeDegrees(x) >= 180, its usual case (x within a turn either
        // way) without the call: every point of the chart, twice a cast.
        const double x = p->EcLongitude() - asc;
        bool above;
        if (x >= 0.0 && x < 360.0) {
            // With the Ascendant at 100°, a point at 290° gives x = 190 and is above, one at 200°
            // gives 100 and is below, and the Ascendant itself gives 0 and is below.
            above = x >= 180.0;
        } else if (x < 0.0 && x > -360.0) {
            // E.g. a point at 50° gives x = −50, r = 310, above.
            const double r = x + 360.0;
            above = r < 360.0 && r >= 180.0;
        } else {
            above = NormalizeDegrees(x) >= 180.0;
        }
        p->SetAboveHorizon(above);
    }
}

double TCMChartData::GetDynamicHouse(int i) const {
    CheckIndex(i, "GetDynamicHouse");
    return fDynamicHouse[i];
}

void TCMChartData::SetDynamicHouse(int i, double v) {
    CheckIndex(i, "SetDynamicHouse");
    fDynamicHouse[i] = v;
    fContext->DynamicHouse[i] = v;
}

bool TCMChartData::GetBusyPlace(int i) const {
    CheckIndex(i, "GetBusyPlace");
    return fBusyPlace[i];
}

void TCMChartData::SetBusyPlace(int i, bool v) {
    CheckIndex(i, "SetBusyPlace");
    fBusyPlace[i] = v;
    // Sweeps all 12 houses and only ever sets chrema flags, never clears one.
    for (int h = 1; h <= 12; ++h)
        if (fBusyPlace[h]) fChremaHouse[h] = true;
}

bool TCMChartData::InChremaHouse(int house) const { return house >= 1 && house <= 12 && fChremaHouse[house]; }

std::vector<int> TCMChartData::ChremaHouse() const {
    std::vector<int> out;
    for (int h = 1; h <= 12; ++h)
        if (fChremaHouse[h]) out.push_back(h);
    return out;
}

// Qualified so the call reaches the namespace function; unqualified, name lookup would find this
// static member and recurse.
int TCMChartData::SignOfLongitude(double x) { return quorvel::SignOfLongitude(x); }

double TCMChartData::SignStartLongitude(int n, bool middle) {
    if (n > 12) n -= 12;
    const double start = (n >= 1 && n <= 11) ? 30.0 * (n - 1) : 330.0;
    return middle ? start + 15.0 : start;
}

std::string TCMChartData::RulerOfSignFrom(int a, int b) {
    int n = a + b - 1;
    while (n > 12) n -= 12;
    return std::string(DomicileOfSign(n));
}

// ---- Planet condition searches ----

void TCMChartData::FindHeliacalState() {
    const double sun = Sun().EcLongitude();
    // Starts at 1 to skip the Sun; the threshold is a fixed 15°, inclusive.
    for (int i = 1; i < kPlanetCount; ++i) {
        // Along the shorter arc: a planet just across 0° Aries is near the Sun.
        double d = std::fabs(sun - fPlanets[i]->EcLongitude());
        // E.g. Sun 355°, planet 5°: 350 folds to 10, so under the beams.
        if (d > 180.0) d = 360.0 - d;
        fPlanets[i]->fUnderBeams = d <= 15.0;
    }
}

void TCMChartData::FindRiseWithSect() {
    const double sun = Sun().EcLongitude();
    for (TPlanet* p : {&Moon(), &Venus(), &Mars()})
        p->fRiseWithSect = NormalizeDegrees(p->EcLongitude() - sun) < 180.0;
    for (TPlanet* p : {&Jupiter(), &Saturn()})
        p->fRiseWithSect = NormalizeDegrees(p->EcLongitude() - sun) > 180.0;
}

void TCMChartData::FindLunarApplication() {
    const double moon = Moon().EcLongitude();
    for (int i = 0; i < kPlanetCount; ++i) {
        TPlanet& p = *fPlanets[i];
        p.fLunarApplication =
            i == 1 ? "n/a" : LunarApplicationText(NormalizeDegrees(moon - p.EcLongitude()));
    }
}

void TCMChartData::FindMercurySectStatus() {
    TPlanet& merc = Mercury();
    double a = Sun().EcLongitude() - merc.EcLongitude();
    // Folds the difference across 0° Aries: Sun 5°, Mercury 350° gives −345 + 360 = 15, so
    // morning.
    if (a > 35) a -= 360;
    if (a < -35) a += 360;
    const bool morning = a >= 0;
    // Reads the horizon flag and IsDiurnal, so SetAboveHorizonFromAscendant and SetIsDiurnal must
    // run first.
    const bool above = merc.AboveHorizon();
    const bool odd = merc.Sign() % 2 == 1;
    if (IsDiurnal()) {
        if (morning) {
            merc.fOfTheSect = true;
            merc.fSectStatus = "In Favor";
            merc.fMedievalSect = above && odd ? "Hayz" : "Mixed";
        } else {
            merc.fOfTheSect = false;
            merc.fSectStatus = "Contrary";
            merc.fMedievalSect = !above && !odd ? "Ex Conditione" : "Mixed";
        }
    } else {
        if (!morning) {
            merc.fOfTheSect = true;
            merc.fSectStatus = "In Favor";
            merc.fMedievalSect = above && !odd ? "Hayz" : "Mixed";
        } else {
            merc.fOfTheSect = false;
            merc.fSectStatus = "Contrary";
            merc.fMedievalSect = above && odd ? "Ex Conditione" : "Mixed";
        }
    }
    if (fModifyMercurySect) {
        // A planet of the chart's sect just ahead of Mercury in its sign draws it in.
        auto drawsIn = [&](const TPlanet& p) {
            const double d = p.EcLongitude() - merc.EcLongitude();
            // d is not wrapped, and the same-sign test keeps it meaningful: Mercury at 10° and
            // Saturn at 12.5° in that sign give d = 2.5, drawn in.
            return d > 0 && d <= 3 && p.Sign() == merc.Sign();
        };
        const TPlanet& first = IsDiurnal() ? Saturn() : Mars();
        const TPlanet& second = IsDiurnal() ? Jupiter() : Venus();
        // Either planet can set In Favor; fMedievalSect keeps the value chosen above.
        for (const TPlanet* p : {&first, &second}) {
            if (drawsIn(*p)) {
                merc.fOfTheSect = true;
                merc.fSectStatus = "In Favor";
            }
        }
    }
}

}  // namespace quorvel
