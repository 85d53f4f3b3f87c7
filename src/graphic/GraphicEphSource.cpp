/*
 * Collects the plot's inputs: the 13 natal longitudes of a cast chart, the colours a wheel
 * renderer holds, the series request for the step dates and each step's 11 transiting bodies.
 * GraphSampleAt reads step indices of a series computed from such a request, in the order of its
 * dates.
 */
#include "graphic/GraphicEphSource.h"

#include "drawing/CMDrawWheel.h"
#include "drawing/WheelPoints.h"
#include "ephemeris/CMSwephInt.h"

namespace quorvel {

std::array<double, kGraphNatalPoints> NatalLongitudes(const TCMChartData& chart) {
    std::array<double, kGraphNatalPoints> out{};
    for (int i = 0; i < kGraphNatalPoints; ++i) {
        // A point the chart does not have reads as longitude 0.
        const TPosition* p = ChartPoint(chart, GraphPointInfo(i).Point);
        out[static_cast<std::size_t>(i)] = p ? p->EcLongitude() : 0.0;
    }
    return out;
}

TGraphicEphColors GraphicEphColorsFromWheel(const TCMDrawWheel& wheel) {
    TGraphicEphColors c;
    c.Foreground = wheel.ForegroundColor;
    c.Background = wheel.BackgroundColor;
    for (int i = 0; i < kGraphNatalPoints; ++i)
        c.Points[static_cast<std::size_t>(i)] = wheel.PointRecord(GraphPointInfo(i).Point).Color;
    return c;
}

TEphemerisSeriesRequest GraphicSeriesRequest(std::vector<double> julianDates, const TChartOptions& options,
                                             double observerEastLongitude, double observerLatitude,
                                             unsigned threads) {
    TEphemerisSeriesRequest r;
    r.JulianDates = std::move(julianDates);
    r.Options = options;
    r.ObserverLongitude = observerEastLongitude;
    r.ObserverLatitude = observerLatitude;
    // Minor bodies are left out; the samples read only the Sun .. Pluto and the nodes.
    r.MinorBodies = false;
    r.Threads = threads;
    return r;
}

TGraphSample GraphSampleAt(const TEphemerisSeries& series, std::size_t step, bool meanNode) {
    TGraphSample s;
    // Series bodies are library numbers 0..11 in order: Sun .. Pluto are 0..9,
    // the mean node 10 and the true node 11.
    for (std::size_t b = 0; b < 10; ++b) {
        const TEphemerisSample& e = series.At(step, b);
        s.Longitude[b] = e.Longitude;
        s.Retrograde[b] = e.Speed < 0;
    }
    // Slot 10 takes whichever node the options choose; a negative speed marks any body retrograde.
    const TEphemerisSample& n = series.At(step, meanNode ? Body::MeanNode : Body::TrueNode);
    s.Longitude[10] = n.Longitude;
    s.Retrograde[10] = n.Speed < 0;
    return s;
}

}  // namespace quorvel
