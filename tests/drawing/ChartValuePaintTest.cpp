// The renderer paints a cast value: the aspect ring shows the perfections the
// cast found, and painting never asks an ephemeris for anything.
#include <gtest/gtest.h>

#include <QImage>
#include <memory>

#include "TestCharts.h"
#include "calculation/ChartValue.h"
#include "drawing/CMDrawWheel.h"
#include "drawing/WheelDesign.h"

namespace quorvel {
namespace {

// An ephemeris whose planets walk at their chart speeds; once armed, any
// question is a failure (painting must not ask).
class ArmedEphemeris : public TAspectEphemeris {
public:
    explicit ArmedEphemeris(const TCMChartData& c) : fChart(c), fStart(c.JulianDate()) {}
    void SetJulianDateUT(double jd) override {
        Check();
        fJd = jd;
    }
    double Longitude(int p) override {
        Check();
        return fChart.Planet(p).EcLongitude() + fChart.Planet(p).Speed() * (fJd - fStart);
    }
    double Speed(int p) override {
        Check();
        return fChart.Planet(p).Speed();
    }
    bool Armed = false;
    int Calls = 0;

private:
    void Check() {
        ++Calls;
        if (Armed) ADD_FAILURE() << "the ephemeris was asked while painting";
    }
    const TCMChartData& fChart;
    double fStart, fJd = 0;
};

void SetUpWheel(TCMDrawWheel& w, const TChartValuePtr& v) {
    ApplyDefaultColorsAndGlyphs(w);
    ApplyBuiltInDesign(w, 1);
    w.SetChartValue(1, v);
    w.SetPixelsPerInch(96);
    w.SetCanvasWidth(601);
    w.SetOrientation(TOrientationType::otAscendant);
    w.AspectWheel.AspectStyle = TAspectStyle::asHellenistic;
}

TChartValuePtr HandValue(const testing::HandChart& h, ArmedEphemeris** ephOut,
                         std::unique_ptr<ArmedEphemeris>& keep) {
    auto chart = std::make_unique<TCMChartData>();
    testing::Fill(*chart, h);
    keep = std::make_unique<ArmedEphemeris>(*chart);
    TAspectResults aspects = CastAspects(*chart, keep.get());
    *ephOut = keep.get();
    return std::make_shared<const TChartValue>(std::move(chart), TSignHouses{}, std::move(aspects));
}

TEST(ChartValuePaint, PaintsTheCastPerfectionsWithoutAskingTheEphemeris) {
    ArmedEphemeris* eph = nullptr;
    std::unique_ptr<ArmedEphemeris> keep;
    TChartValuePtr v = HandValue({}, &eph, keep);
    ASSERT_GT(eph->Calls, 0);  // the search ran at cast time
    eph->Armed = true;

    TCMDrawWheel w;
    SetUpWheel(w, v);
    w.CalculateWheelCoordinates();
    QImage img = w.DrawToImage();
    ASSERT_FALSE(img.isNull());
    img = w.DrawToImage();  // a redraw asks no more than the first drawing

    ASSERT_EQ(w.LastAspects().size(), v->Aspects().size());
    int drawn = 0;
    for (std::size_t i = 0; i < v->Aspects().size(); ++i) {
        const TAspectResult& r = v->Aspects()[i];
        const auto& d = w.LastAspects()[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(d.planetA, r.PlanetA);
        EXPECT_EQ(d.testimony.Perfects, r.Testimony.Perfects);
        const bool hellenistic = !r.Names.Aspect.empty() && r.Names.Aspect != "Conj" && r.Testimony.Converging &&
                                 r.Testimony.Perfects &&
                                 (r.Testimony.InAspect == " Yes" || w.AspectWheel.ShowTestimony);
        EXPECT_EQ(d.drawn, hellenistic);
        drawn += d.drawn ? 1 : 0;
    }
    EXPECT_GT(drawn, 0);
}

// Two windows with their own values: each paints its own chart, whatever the
// other one is given.
TEST(ChartValuePaint, TwoRenderersWithTheirOwnValuesKeepTheirPictures) {
    ArmedEphemeris *ea = nullptr, *eb = nullptr;
    std::unique_ptr<ArmedEphemeris> ka, kb;
    testing::HandChart other;
    other.asc = 300.0;
    other.mc = 210.0;
    other.planets = {100.0, 160.0, 95.0, 130.0, 10.0, 250.0, 60.0};
    TChartValuePtr a = HandValue({}, &ea, ka);
    TChartValuePtr b = HandValue(other, &eb, kb);

    TCMDrawWheel wa, wb;
    SetUpWheel(wa, a);
    SetUpWheel(wb, b);
    wa.CalculateWheelCoordinates();
    const QImage before = wa.DrawToImage();
    wb.CalculateWheelCoordinates();
    const QImage other1 = wb.DrawToImage();
    wa.CalculateWheelCoordinates();
    EXPECT_EQ(wa.DrawToImage(), before);
    EXPECT_NE(other1, before);
    EXPECT_DOUBLE_EQ(wa.Frame().Ascendant, 123.4);
    EXPECT_DOUBLE_EQ(wb.Frame().Ascendant, 300.0);
    // The renderer keeps its value alive after the caster let go.
    a.reset();
    wa.CalculateWheelCoordinates();
    EXPECT_EQ(wa.DrawToImage(), before);
}

}  // namespace
}  // namespace quorvel
