/*
 * Derives each planet's traditional condition from the doctrine tables and the shared chart
 * context. OfTheSect, InChariot and WindPrimary also store their text in mutable fields, so
 * SectStatus and ChariotStatus call them first and MedievalSect reflects only the last OfTheSect
 * call.
 */
#include "doctrine/Planet.h"

#include <array>

#include "doctrine/DoctrineTables.h"

namespace quorvel {

std::string TPlanet::Fast() const { return fSpeed >= PlanetSpeedThreshold(Name()) ? "Fast" : "Slow"; }

std::string TOuterPlanet::Fast() const {
    return Speed() >= OuterBodySpeedThreshold(Name()) ? "Fast" : "Slow";
}

bool TPlanet::OfTheSect() const {
    // Mercury returns the stored flag early, leaving fSectStatus and fMedievalSect unchanged.
    if (Name() == "Mercury") return fOfTheSect;  // decided by the chart's Mercury rule
    const bool diurnal = Context().IsDiurnal;
    const int sect = PlanetSect(Name());
    // Odd signs count as the day's signs and even signs as the night's; a planet whose PlanetSect
    // is zero is never of the chart's sect.
    const bool odd = Sign() % 2 == 1;
    const bool sectSign = diurnal ? odd : !odd;
    const bool ofChart = diurnal ? sect > 0 : sect < 0;
    if (ofChart) {
        fOfTheSect = true;
        fSectStatus = "In Favor";
        fMedievalSect = AboveHorizon() && sectSign ? "Hayz" : "Mixed";
    } else {
        fOfTheSect = false;
        fSectStatus = "Contrary";
        fMedievalSect = AboveHorizon() && sectSign ? "Ex Conditione" : "Mixed";
    }
    return fOfTheSect;
}

std::string TPlanet::SectStatus() const {
    // Called only for its side effect of refreshing fSectStatus.
    OfTheSect();
    return fSectStatus;
}

bool TPlanet::InChariot() const {
    const std::string& n = Name();
    bool yes = n == DomicileName() || n == ExaltationName() || n == ConfineName();
    // The triplicity lord counts only when no other dignity matched and the chart includes it.
    if (!yes && Context().IncludeTrigonChariot) yes = n == TrigonName();
    fChariotStatus = yes ? "Yes" : "No";
    return yes;
}

std::string TPlanet::ChariotStatus() const {
    InChariot();
    return fChariotStatus;
}

bool TPlanet::InJoy() const { return TopicalHouse() == JoyHouse(Name()); }

std::string TPlanet::WindPrimary() const {
    const double r = WindReference(Name());
    // A negative reference means longitude is measured from 0°; for example, longitude 100 against
    // reference 0 gives b = 100, "Descending South".
    const double b = NormalizeDegrees(EcLongitude() - (r < 0 ? 0.0 : r));
    if (b < 90)
        fWind = "Descending North";
    else if (b < 180)
        fWind = "Descending South";
    else if (b < 270)
        fWind = "Ascending South";
    else
        fWind = "Ascending North";
    return fWind;
}

std::string TPlanet::WindPrimaryDir() const {
    const double r = WindReference(Name());
    const double b = NormalizeDegrees(EcLongitude() - (r < 0 ? 0.0 : r));
    return b >= 90 && b < 270 ? "South" : "North";
}

std::string TPlanet::Score() const {
    const std::string& n = Name();
    if (PlanetIndex(n) < 0) return "";
    int s = 0;
    if (DomicileName() == n) s += 5;
    if (ExaltationName() == n) s += 4;
    if (TrigonName() == n) s += 3;
    // Type 0 counts all three triplicity lords at 3 points each.
    if (Context().TrigonScoreType == 0) {
        if (TrigonProxyName() == n) s += 3;
        if (TrigonAssistName() == n) s += 3;
    }
    if (ConfineName() == n) s += 2;
    if (DecanName() == n) s += 1;
    std::string suffix;
    // Peregrine is decided before debilities are subtracted, so with a zero deduction a planet in
    // detriment scores "-5p".
    if (s == 0) {
        s = -Context().PeregrineDeduction;
        suffix = "p";
    }
    if (Context().SubtractDebilities) {
        if (DetrimentName() == n) s -= 5;
        if (FallName() == n) s -= 4;
    }
    return std::to_string(s) + suffix;
}

std::string LunarApplicationText(double x) {
    struct Band {
        double from, to;  // (from, to]
        const char* text;
    };
    static constexpr std::array<Band, 15> bands = {{
        {0, 13, "Separating"},     {47, 60, "Applying"},     {60, 73, "Separating"},
        {77, 90, "Applying"},      {90, 103, "Separating"},  {107, 120, "Applying"},
        {120, 133, "Separating"},  {167, 180, "Applying"},   {180, 193, "Separating"},
        {227, 240, "Applying"},    {240, 253, "Separating"}, {257, 270, "Applying"},
        {270, 283, "Separating"},  {287, 300, "Applying"},   {300, 313, "Separating"},
    }};
    // Bands are half-open, so 13 gives "Separating" and 13.5 falls in a gap.
    for (const Band& b : bands)
        if (x > b.from && x <= b.to) return b.text;
    // Any x in no band and not above 347 (such as 30, 0 or a negative value) is "Separated".
    if (x > 347) return "Applying";
    return "Separated";
}

}  // namespace quorvel
