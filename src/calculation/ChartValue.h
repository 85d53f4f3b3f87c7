#pragma once
// A cast chart as a value: the chart with its points, texts, doctrine and
// moment, the houses of the signs that cast numbered, and
// the testimony of the 21 aspects of the wheel's aspect ring, whose perfection
// search ran when the chart was cast. A window owns the values it shows
// (shared, never changed), so casting another chart never moves a picture
// that is already on screen, and painting never steps an ephemeris.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "calculation/Perfection.h"
#include "doctrine/CMChartData.h"

namespace quorvel {

class TFormSwissEph;
class TCMSwephInt;

// The houses of each sign (index 0 = Aries) by topic and from Fortune, as
// decimal texts; kept for wheel 1.
struct TSignHouses {
    std::array<std::string, 12> Topic, Fortune;
};

// One pair of the aspect ring, as the cast found it.
struct TAspectResult {
    int PlanetA = 0, PlanetB = 0;  // 0 Sun .. 6 Saturn
    AspectNames Names;
    TAspectTestimony Testimony;
};
using TAspectResults = std::vector<TAspectResult>;

// The 21 pairs of AspectPairs() for a filled chart; the perfection search
// steps `eph` from the chart's moment (none: nothing perfects).
TAspectResults CastAspects(const TCMChartData& chart, TAspectEphemeris* eph);

class TChartValue {
public:
    // Takes a filled chart; `sky` is the ephemeris it was cast with (the
    // perfection search steps a copy of it, so the caller's stays as it is).
    TChartValue(std::unique_ptr<TCMChartData> chart, const TCMSwephInt& sky, const TSignHouses& signHouses);
    // A chart whose aspects were found elsewhere (or are not wanted).
    TChartValue(std::unique_ptr<TCMChartData> chart, const TSignHouses& signHouses, TAspectResults aspects);
    TChartValue(const TChartValue&) = delete;
    TChartValue& operator=(const TChartValue&) = delete;

    const TCMChartData& Chart() const { return *fChart; }
    const TSignHouses& SignHouses() const { return fSignHouses; }
    const TAspectResults& Aspects() const { return fAspects; }
    double Ascendant() const { return fChart->Ascendant().EcLongitude(); }
    double Midheaven() const { return fChart->Midheaven().EcLongitude(); }
    double Fortune() const { return fChart->Fortune().EcLongitude(); }
    bool IsDiurnal() const { return fChart->IsDiurnal(); }

private:
    std::unique_ptr<TCMChartData> fChart;
    TSignHouses fSignHouses;
    TAspectResults fAspects;
};
using TChartValuePtr = std::shared_ptr<const TChartValue>;

// Casts stored chart `index` of the hub's open charts as wheel `wheel` into
// objects of its own: the hub's wheel slots are left as they were. Throws
// what the cast throws (std::out_of_range for an index past the end).
TChartValuePtr CastStoredChart(TFormSwissEph& hub, int index, int wheel = 1);

}  // namespace quorvel
