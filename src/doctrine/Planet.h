#pragma once
// Moving points: the seven planets with their traditional condition (speed,
// sect, chariot, joy, wind, dignity score, and the flags the chart's searches
// set), the outer and minor bodies, and the lunar nodes.
#include <string>

#include "doctrine/Position.h"

namespace quorvel {

class TPlanet : public TPosition {
public:
    using TPosition::TPosition;

    double AscendingNode() const { return fAscendingNode; }
    void SetAscendingNode(double v) { fAscendingNode = v; }
    double DescendingNode() const { return fDescendingNode; }
    void SetDescendingNode(double v) { fDescendingNode = v; }
    double Speed() const { return fSpeed; }  // degrees per day, negative when retrograde
    void SetSpeed(double v) { fSpeed = v; }

    std::string Fast() const;  // "Fast" or "Slow"
    bool Retrograde() const { return fSpeed < 0; }

    // The sect rule (Mercury answers what the chart's Mercury rule set).
    bool OfTheSect() const;
    std::string SectStatus() const;  // "In Favor" or "Contrary"
    const std::string& MedievalSect() const { return fMedievalSect; }  // "Hayz", "Ex Conditione", "Mixed"

    bool RiseWithSect() const { return fRiseWithSect; }
    void SetRiseWithSect(bool v) { fRiseWithSect = v; }

    // In its own domicile, exaltation or bound (or triplicity, when the chart
    // counts it); sets ChariotStatus.
    bool InChariot() const;
    bool InJoy() const;
    std::string ChariotStatus() const;  // "Yes" or "No"

    std::string WindPrimary() const;     // "Descending North", ...
    std::string WindPrimaryDir() const;  // "North" or "South"

    bool SpearBearingMoon() const { return fSpearBearingMoon; }
    bool SpearBearingSun() const { return fSpearBearingSun; }
    bool LookUponMoon() const { return fLookUponMoon; }
    bool UnderBeams() const { return fUnderBeams; }
    const std::string& LunarApplication() const { return fLunarApplication; }

    // Written by the heliacal phase search.
    const std::string& MakingPhasis() const { return fMakingPhasis; }
    void SetMakingPhasis(std::string v) { fMakingPhasis = std::move(v); }
    const std::string& PhasisState() const { return fPhasisState; }
    void SetPhasisState(std::string v) { fPhasisState = std::move(v); }

    // Dignity score such as "8", "0p" or "-5p"; empty for a name that is not
    // one of the seven planets.
    std::string Score() const;

private:
    friend class TCMChartData;

    double fAscendingNode = 0;
    double fDescendingNode = 0;
    double fSpeed = 0;
    mutable std::string fWind;
    mutable bool fOfTheSect = false;
    mutable std::string fSectStatus;
    mutable std::string fMedievalSect;
    mutable std::string fChariotStatus;
    bool fSpearBearingMoon = false;
    bool fSpearBearingSun = false;
    bool fLookUponMoon = false;
    bool fUnderBeams = false;
    std::string fLunarApplication;
    std::string fMakingPhasis;
    std::string fPhasisState;
    bool fRiseWithSect = false;
};

class TOuterPlanet : public TPosition {
public:
    using TPosition::TPosition;

    double AscendingNode() const { return fAscendingNode; }
    void SetAscendingNode(double v) { fAscendingNode = v; }
    double Speed() const { return fSpeed; }
    void SetSpeed(double v) { fSpeed = v; }
    bool Retrograde() const { return fSpeed < 0; }
    std::string Fast() const;

private:
    double fAscendingNode = 0;
    double fSpeed = 0;
};

class TNode : public TPosition {
public:
    using TPosition::TPosition;

    double Speed() const { return fSpeed; }
    void SetSpeed(double v) { fSpeed = v; }
    bool Retrograde() const { return fSpeed < 0; }

private:
    double fSpeed = 0;
};

// "Separating", "Applying" or "Separated" for the Moon x degrees ahead of a planet.
std::string LunarApplicationText(double x);

}  // namespace quorvel
