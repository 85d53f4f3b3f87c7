#pragma once
// Where a planet stands in its synodic cycle with the Sun, in the vocabulary
// of Hellenistic phasis, from the two ecliptic longitudes alone.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

class THeliacalPhaseItem {
public:
    double JulianDate() const { return FJulianDate; }
    void SetJulianDate(double v) { FJulianDate = v; }
    const std::string& Planet() const { return FPlanet; }
    void SetPlanet(std::string v) { FPlanet = std::move(v); }
    const std::string& Phase() const { return FPhase; }
    void SetPhase(std::string v) { FPhase = std::move(v); }
    const std::string& Direction() const { return FDirection; }
    void SetDirection(std::string v) { FDirection = std::move(v); }
    const std::string& Speed() const { return FSpeed; }
    void SetSpeed(std::string v) { FSpeed = std::move(v); }
    const std::string& Cycle() const { return FCycle; }
    void SetCycle(std::string v) { FCycle = std::move(v); }

private:
    double FJulianDate = 0.0;
    std::string FPlanet, FPhase, FDirection, FSpeed, FCycle;
};

class THeliacalCollection {
public:
    THeliacalPhaseItem& AddHeliacalPhaseItem(std::string_view Phase, std::string_view Cycle,
                                             std::string_view Direction, std::string_view Speed,
                                             std::string_view Planet, double JulianDate);
    // Throws std::out_of_range for an index outside the list.
    const THeliacalPhaseItem& GetHeliacalPhaseItem(int Index) const;
    int Count() const { return static_cast<int>(fItems.size()); }
    void Clear() { fItems.clear(); }
    void Reserve(std::size_t n) { fItems.reserve(n); }

private:
    std::vector<THeliacalPhaseItem> fItems;
};

class TCMHeliacal {
public:
    // Fills the four texts for a planet from the Sun's distance ahead of it;
    // a distance no row of the planet's table covers keeps the last answer.
    void SetPhase(std::string_view Planet, double SunDeg, double PlanetDeg, bool Retro);

    THeliacalCollection& HeliacalPhaseSet() { return FHeliacalPhaseSet; }
    const THeliacalCollection& HeliacalPhaseSet() const { return FHeliacalPhaseSet; }
    const std::string& PhaseInf() const { return FPhaseInf; }
    void SetPhaseInf(std::string v) { FPhaseInf = std::move(v); }
    const std::string& CycleInf() const { return FCycleInf; }
    void SetCycleInf(std::string v) { FCycleInf = std::move(v); }
    const std::string& DirInf() const { return FDirInf; }
    void SetDirInf(std::string v) { FDirInf = std::move(v); }
    const std::string& SpeedInf() const { return FSpeedInf; }
    void SetSpeedInf(std::string v) { FSpeedInf = std::move(v); }

private:
    THeliacalCollection FHeliacalPhaseSet;
    std::string FPhaseInf, FDirInf, FSpeedInf, FCycleInf;
};

}  // namespace quorvel
