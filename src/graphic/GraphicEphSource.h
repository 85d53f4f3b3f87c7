#pragma once
// Where the plot's positions come from: the natal points of the first chart
// as the hub last cast it, and the transiting bodies of every step from the
// calculation layer's series (all cores, one ephemeris context per thread),
// which gives the values the hub's GetGraphicEphTransits gives step by step.
#include <array>
#include <cstddef>
#include <vector>

#include "calculation/ChartBatch.h"
#include "doctrine/CMChartData.h"
#include "graphic/GraphicEphPlot.h"

namespace quorvel {

class TCMDrawWheel;

// The colours a chart renderer was given by the chart designer (foreground,
// background and the records of the plotted points).
TGraphicEphColors GraphicEphColorsFromWheel(const TCMDrawWheel& wheel);

// Sun .. Pluto, North Node, Ascendant, Midheaven of a cast chart.
std::array<double, kGraphNatalPoints> NatalLongitudes(const TCMChartData& chart);

// The series request for the moments: the hub's options; the observer is the
// first chart's place (east longitude, north latitude) for topocentric positions.
TEphemerisSeriesRequest GraphicSeriesRequest(std::vector<double> julianDates, const TChartOptions& options,
                                             double observerEastLongitude, double observerLatitude,
                                             unsigned threads);

// The bodies of one step; the node is the mean or the true one as the options say.
TGraphSample GraphSampleAt(const TEphemerisSeries& series, std::size_t step, bool meanNode);

}  // namespace quorvel
