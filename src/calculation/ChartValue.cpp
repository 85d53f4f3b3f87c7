/*
 * Builds chart values that are never changed after construction. CastAspects gives the testimony
 * of every pair in AspectPairs, searching for perfection from the chart's moment. CastStoredChart
 * casts into objects of its own, so the hub's wheel slots stay as they were.
 */
#include "calculation/ChartValue.h"

#include <stdexcept>
#include <utility>

#include "calculation/SwEphF.h"
#include "ephemeris/CMSwephInt.h"
#include "time/CMDateTime.h"

namespace quorvel {

TAspectResults CastAspects(const TCMChartData& chart, TAspectEphemeris* eph) {
    TAspectResults out;
    out.reserve(AspectPairs().size());
    for (const auto& pair : AspectPairs()) {
        const TPlanet& pa = chart.Planet(pair[0]);
        const TPlanet& pb = chart.Planet(pair[1]);
        // Each side carries its body number, longitude, speed and sign into the evaluation.
        AspectPlanet a{pair[0], pa.EcLongitude(), pa.Speed(), pa.Sign()};
        AspectPlanet b{pair[1], pb.EcLongitude(), pb.Speed(), pb.Sign()};
        TAspectResult r;
        r.PlanetA = pair[0];
        r.PlanetB = pair[1];
        // Names are written through the pointer while testimony is returned. With a null eph
        // nothing perfects.
        r.Testimony = EvaluateAspectPair(a, b, eph, chart.JulianDate(), &r.Names);
        out.push_back(std::move(r));
    }
    return out;
}

namespace {
std::unique_ptr<TCMChartData> Checked(std::unique_ptr<TCMChartData> chart) {
    // Runs in the member initializer, so a null chart throws before the constructor body
    // dereferences fChart.
    if (!chart) throw std::invalid_argument("TChartValue: no chart");
    return chart;
}
}  // namespace

TChartValue::TChartValue(std::unique_ptr<TCMChartData> chart, const TCMSwephInt& sky, const TSignHouses& signHouses)
    : fChart(Checked(std::move(chart))), fSignHouses(signHouses) {
    // The search moves its ephemeris through time: a copy keeps the caller's
    // at the chart's moment.
    TCMSwephInt stepped = sky;
    // The adapter steps the local copy, which lives until CastAspects returns.
    TSwephAspectEphemeris eph(stepped);
    fAspects = CastAspects(*fChart, &eph);
}

TChartValue::TChartValue(std::unique_ptr<TCMChartData> chart, const TSignHouses& signHouses, TAspectResults aspects)
    : fChart(Checked(std::move(chart))), fSignHouses(signHouses), fAspects(std::move(aspects)) {}

TChartValuePtr CastStoredChart(TFormSwissEph& hub, int index, int wheel) {
    auto chart = std::make_unique<TCMChartData>();
    TCMDateTime moment;
    TCMSwephInt sky;
    // Passing false asks the hub to cast without hints.
    hub.GetBirthChartPositions(moment, sky, *chart, index, wheel, false);
    TSignHouses houses;
    // Only wheel 1 fills the sign-house texts; other wheels keep twelve empty strings in each
    // array.
    if (wheel == 1)
        for (int s = 1; s <= 12; ++s) {
            houses.Topic[static_cast<std::size_t>(s - 1)] = hub.TopicHouse(s);
            houses.Fortune[static_cast<std::size_t>(s - 1)] = hub.FortuneHouse(s);
        }
    return std::make_shared<const TChartValue>(std::move(chart), sky, houses);
}

}  // namespace quorvel
