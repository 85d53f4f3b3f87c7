/*
 * Names a body's phase from the Sun's elongation ahead of it. The elongation is looked up in one
 * of three tables: the Moon's, Mercury and Venus's, or the one every other name uses.
 * TCMHeliacal::SetPhase writes the four current texts from the row it finds. THeliacalCollection
 * keeps phase items built from separate strings.
 */
#include "calculation/CMHeliacal.h"

#include <cmath>
#include <stdexcept>

namespace quorvel {

namespace {

// One row: the Sun's distance ahead of the planet in (from, to], the first
// row of each table also taking its lower bound 0.
struct PhaseRow {
    // Each row's test is e > from, so a first row starting at -1 also takes e = 0.
    double from, to;
    const char* phase;
    const char* cycle;
    const char* direction;
    const char* speed;  // nullptr: "Slow" when retrograde, else "Fast"
};

constexpr PhaseRow kSuperior[] = {
    {-1, 15, "Heliacal Set", "Under Beams", "Oriental", "Fast"},
    {15, 90, "Heliacal Rise", "Masculine", "Oriental", "Fast"},
    {90, 120, "Heliacal Rise", "Masculine", "Oriental", "Slow"},
    {120, 172.5, "Heliacal Rise", "Neuter", "Oriental", "Slow"},
    {172.5, 187.5, "Acronical Set", "Curtailed Passage", "Curtailed Passage", "Slow"},
    {187.5, 240, "Acronical Rise", "Neuter", "Occidental", "Slow"},
    {240, 270, "Acronical Rise", "Feminine", "Occidental", "Slow"},
    {270, 345, "Acronical Rise", "Feminine", "Occidental", "Fast"},
    {345, 360, "Heliacal Set", "Under Beams", "Occidental", "Fast"},
};

// This table has no row for (90, 270], so an elongation there finds no row and SetPhase leaves the
// previous texts as they were.
constexpr PhaseRow kInferior[] = {
    {-1, 15, "Heliacal Set", "Under Beams", "Oriental", "Fast"},
    {15, 90, "Heliacal Rise", "Masculine", "Oriental", "Fast"},
    {270, 345, "Heliacal Rise", "Feminine", "Occidental", nullptr},
    {345, 360, "Heliacal Set", "Under Beams", "Occidental", nullptr},
};

constexpr PhaseRow kMoon[] = {
    {-1, 15, "Heliacal Set", "Under Beams", "Oriental", "-"},
    {15, 120, "Heliacal Rise", "Masculine", "Oriental", "-"},
    {120, 172.5, "Heliacal Rise", "Neuter", "Oriental", "-"},
    {172.5, 187.5, "Heliacal Rise", "Curtailed Passage", "-", "-"},
    {187.5, 240, "Heliacal Rise", "Neuter", "Occidental", "-"},
    {240, 345, "Heliacal Rise", "Feminine", "Occidental", "-"},
    {345, 360, "Heliacal Set", "Under Beams", "Occidental", "-"},
};

template <size_t N>
const PhaseRow* Find(const PhaseRow (&table)[N], double e) {
    // The first row whose (from, to] holds e is returned. Each table's rows run in ascending order
    // without overlap.
    for (const auto& row : table)
        if (e > row.from && e <= row.to) return &row;
    return nullptr;
}

}  // namespace

THeliacalPhaseItem& THeliacalCollection::AddHeliacalPhaseItem(std::string_view Phase, std::string_view Cycle,
                                                              std::string_view Direction, std::string_view Speed,
                                                              std::string_view Planet, double JulianDate) {
    THeliacalPhaseItem item;
    item.SetPhase(std::string(Phase));
    item.SetCycle(std::string(Cycle));
    item.SetDirection(std::string(Direction));
    item.SetSpeed(std::string(Speed));
    item.SetPlanet(std::string(Planet));
    item.SetJulianDate(JulianDate);
    fItems.push_back(std::move(item));
    // The reference stays valid only until the next add, because vector growth can move the items.
    return fItems.back();
}

const THeliacalPhaseItem& THeliacalCollection::GetHeliacalPhaseItem(int Index) const {
    if (Index < 0 || Index >= Count()) throw std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")");
    return fItems[static_cast<size_t>(Index)];
}

void TCMHeliacal::SetPhase(std::string_view Planet, double SunDeg, double PlanetDeg, bool Retro) {
    if (!std::isfinite(SunDeg) || !std::isfinite(PlanetDeg)) return;
    // Example: Sun 10°, planet 350° gives fmod(-340, 360) = -340, then 20 after the next line. A
    // planet other than the Moon, Mercury or Venus lands in row (15, 90], "Heliacal Rise".
    double e = std::fmod(SunDeg - PlanetDeg, 360.0);
    if (e < 0) e += 360.0;
    // A tiny negative remainder plus 360 can round to exactly 360.0, which the tables' ranges (up
    // to 360) would still cover but the normalised range [0, 360) must not hold.
    if (e >= 360.0) e = 0.0;
    const PhaseRow* row = nullptr;
    if (Planet == "Moon") row = Find(kMoon, e);
    else if (Planet == "Mercury" || Planet == "Venus") row = Find(kInferior, e);
    else row = Find(kSuperior, e);
    // An uncovered elongation, like a non-finite longitude, keeps the texts of the last call.
    if (!row) return;
    FPhaseInf = row->phase;
    FCycleInf = row->cycle;
    FDirInf = row->direction;
    // A table speed of nullptr defers to the retrograde flag.
    FSpeedInf = row->speed ? row->speed : (Retro ? "Slow" : "Fast");
}

}  // namespace quorvel
