#pragma once
// Entry function of the fuzz target over the design reader: a design file
// (the "DrawWheel1".."DrawWheel4", "DefaultColors" and "DefaultGlyphs"
// sections) applied to a wheel, which is then laid out and painted, since a
// design value does its harm only there. Needs a QGuiApplication.
#include <QSettings>
#include <QString>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "doctrine/CMChartData.h"
#include "drawing/CMDrawWheel.h"
#include "drawing/WheelDesign.h"
#include "FuzzTarget.h"

namespace quorvel::fuzz {

// A chart filled by hand: drawing needs positions, not an ephemeris.
inline void FillDesignChart(TCMChartData& c) {
    c.SetChartName("Design chart");
    c.SetChartDate("1990/4/15");
    c.SetChartTime("14:20:00");
    c.SetChartZone("-1");
    c.SetChartPlace("Paris");
    c.SetChartLatitude("48N51 24");
    c.SetChartLongitude("2E21 8");
    const double asc = 123.4, mc = 33.4;
    c.SetAscendantDeg(asc);
    c.SetMidheavenDeg(mc);
    c.Ascendant().SetEcLongitude(asc);
    c.Midheaven().SetEcLongitude(mc);
    for (int i = 1; i <= 12; ++i) c.House(i).SetEcLongitude(asc + 30.0 * (i - 1));
    const double planets[7] = {25.2, 118.7, 40.1, 61.9, 200.3, 305.5, 290.8};
    const double speeds[7] = {0.98, 13.1, 1.2, 1.1, 0.6, 0.2, -0.05};
    for (int i = 0; i < 7; ++i) {
        c.Planet(i).SetEcLongitude(planets[i]);
        c.Planet(i).SetSpeed(speeds[i]);
    }
    c.Uranus().SetEcLongitude(275.0);
    c.Neptune().SetEcLongitude(282.0);
    c.Pluto().SetEcLongitude(225.0);
    c.NorthNode().SetEcLongitude(310.0);
    c.NorthNode().SetSpeed(-0.05);
    c.SouthNode().SetEcLongitude(130.0);
    c.SetIsDiurnal(true);
    c.CalculateHermeticLots();
    c.SetPlanetaryDay("Sun");
    c.SetPlanetaryHour("Mars");
    c.SetJulianDate(2447997.0);
}

// The wheel the design is for: the first "[DrawWheelN]" section names it.
inline int DesignChartCount(std::string_view input) {
    const std::string_view tag = "[DrawWheel";
    size_t at = input.find(tag);
    if (at == std::string_view::npos || at + tag.size() >= input.size()) return 1;
    const char n = input[at + tag.size()];
    return n >= '1' && n <= '4' ? n - '0' : 1;
}

// What the target builds once per process: the chart drawn (drawing only
// reads it) and the designs painted so far.
struct DesignRig {
    DesignRig() { FillDesignChart(chart); }
    TCMChartData chart;
    SeenStates painted;
    std::string scratchName;  // the last scratch file, also as Qt names it
    QString scratch;
    // A painting takes about twenty times as long as reading and laying out
    // a design (and fifteen times the allocations, which the sanitizers make
    // dear): new designs are painted while that keeps at most one input in
    // kPaintEvery painting, so that painting takes about a fifth of the time
    // and the fuzzer spends most of it on the reader. An input that fails
    // only when painted still fails on its own.
    static constexpr long kPaintEvery = 64;
    long inputs = 0, paints = 0;
};

// A number of a design as the painter tells it apart: its sign and its
// power of two (the layout, done for every input, takes it exactly).
inline std::string NumberBand(const std::string& value) {
    char* end = nullptr;
    const double v = std::strtod(value.c_str(), &end);
    if (value.empty() || end != value.c_str() + value.size()) return value;  // not a number
    if (v == 0 || !std::isfinite(v)) return value;
    return (v < 0 ? "-2^" : "2^") + std::to_string(std::ilogb(v));
}

// What a design changes in the painting of a wheel of `count` charts, as
// text: its numbers by band (NumberBand), its choices and glyphs exactly.
// Colours are left out: the painter takes any colour alike.
inline std::string DesignState(const TCMDrawWheel& wheel, int count) {
    std::string state = std::to_string(count);
    WriteDrawWheel([&state](std::string_view ident, const std::string& value) {
        if (ident == "RxColor") return;
        state.append(ident).append("=").append(NumberBand(value)).append("\n");
    }, wheel);
    for (int i = 0; i < static_cast<int>(DesignGlyphs().size()); ++i)
        state.append(std::to_string(DesignGlyphOf(wheel, i))).append(",");
    return state;
}

// `scratch` names a file that does not exist yet; the same name may serve
// every input. Qt keeps what it read of a settings file by the file's name
// (and reads it again when its size or time changed): once the file is
// removed, a reader of that name empties what was kept, so an input
// allocates no more than it frees (libFuzzer otherwise suspects a leak and
// checks the whole heap).
//
// Every wheel read is laid out. Most inputs read as a design already painted
// (the same values, values clamped alike, numbers of the same band, other
// colours): such a wheel is not painted again, since painting takes many
// times as long as the rest. Nothing when the input was handled soundly.
inline std::optional<std::string> DesignFile(std::string_view input, const std::string& scratch, DesignRig& rig) {
    if (!WriteScratchFile(scratch, input)) return "the scratch file " + scratch + " could not be written";
    if (rig.scratchName != scratch) {
        rig.scratchName = scratch;
        rig.scratch = QString::fromStdString(scratch);
    }
    ++rig.inputs;
    const int count = DesignChartCount(input);
    const TCMChartData& chart = rig.chart;
    TCMDrawWheel wheel;
    ApplyDefaultColorsAndGlyphs(wheel);
    ApplyBuiltInDesign(wheel, count);
    const bool read = ApplyDesignFile(rig.scratch, wheel);
    std::remove(scratch.c_str());
    { QSettings emptied(rig.scratch, QSettings::IniFormat); }
    if (!read) return std::nullopt;  // not an INI text: refused as a whole
    for (int k = 1; k <= count; ++k) wheel.SetBirthChart(k, &chart);
    wheel.SetPixelsPerInch(96);
    wheel.SetCanvasWidth(241);  // small: the layout is what is under test
    wheel.SetAscendantPos(chart.Ascendant().EcLongitude());
    wheel.SetFortunePos(chart.Fortune().EcLongitude());
    wheel.SetOrientation(TOrientationType::otAscendant);
    wheel.CalculateWheelCoordinates();
    if (rig.paints * DesignRig::kPaintEvery > rig.inputs) return std::nullopt;
    if (!rig.painted.Insert(std::hash<std::string>{}(DesignState(wheel, count)))) return std::nullopt;
    ++rig.paints;
    wheel.DrawToImage();
    return std::nullopt;
}

}  // namespace quorvel::fuzz
