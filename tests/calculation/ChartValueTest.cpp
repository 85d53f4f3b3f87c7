#include <gtest/gtest.h>

#include "HubTestSupport.h"
#include "calculation/ChartValue.h"
#include "ephemeris/CMSwephInt.h"

using namespace quorvel;
using namespace quorvel::test;

namespace {

struct TwoCharts {
    TBirthChartCollection set;
    TFormSwissEph hub;
    TwoCharts() {
        hub.SetOptions(TestOptions());
        AddChart(set, "Spring", "4/15/1990", "2:20:00 PM", -1, "48N51 24", "2E21 8");
        AddChart(set, "Winter", "12/21/2012", "11:11:00 AM", 5, "40N42 46", "74W0 22");
        hub.SetOpenCollection(&set);
    }
};

}  // namespace

// A value is cast into objects of its own: the hub's wheel slots stay as
// they were, and casting another chart leaves a value already made alone.
TEST(ChartValue, OwnsItsChartWhateverTheHubCastsNext) {
    TwoCharts c;
    c.hub.GetBirthChartPositions(c.hub.DateTime1(), c.hub.SEIChart1(), c.hub.BirthChart1(), 1, 1, false);
    const double slotSun = c.hub.BirthChart1().Sun().EcLongitude();

    TChartValuePtr spring = CastStoredChart(c.hub, 0);
    EXPECT_DOUBLE_EQ(c.hub.BirthChart1().Sun().EcLongitude(), slotSun);
    const double springSun = spring->Chart().Sun().EcLongitude();
    const std::string springAsc = spring->Chart().Ascendant().RoundedDeg();
    EXPECT_NEAR(springSun, 25.4, 0.5);  // 25 Aries

    TChartValuePtr winter = CastStoredChart(c.hub, 1);
    c.hub.GetBirthChartPositions(c.hub.DateTime1(), c.hub.SEIChart1(), c.hub.BirthChart1(), 1, 1, false);
    EXPECT_DOUBLE_EQ(spring->Chart().Sun().EcLongitude(), springSun);
    EXPECT_EQ(spring->Chart().Ascendant().RoundedDeg(), springAsc);
    EXPECT_EQ(spring->Chart().ChartName(), "Spring");
    EXPECT_EQ(winter->Chart().ChartName(), "Winter");
    EXPECT_NEAR(winter->Chart().Sun().EcLongitude(), 270.0, 0.5);
}

// The perfection search runs when the value is made: its results are those of
// searching the chart's own sky, pair by pair in the ring's order.
TEST(ChartValue, CarriesTheAspectRingAsTheCastFoundIt) {
    TwoCharts c;
    TChartValuePtr v = CastStoredChart(c.hub, 0);
    ASSERT_EQ(v->Aspects().size(), AspectPairs().size());

    c.hub.GetBirthChartPositions(c.hub.DateTime1(), c.hub.SEIChart1(), c.hub.BirthChart1(), 0, 1, false);
    TCMSwephInt sky = c.hub.SEIChart1();
    TSwephAspectEphemeris eph(sky);
    TAspectResults expected = CastAspects(c.hub.BirthChart1(), &eph);
    int perfecting = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const TAspectResult& got = v->Aspects()[i];
        EXPECT_EQ(got.PlanetA, AspectPairs()[i][0]);
        EXPECT_EQ(got.PlanetB, AspectPairs()[i][1]);
        EXPECT_EQ(got.Names.Aspect, expected[i].Names.Aspect);
        EXPECT_EQ(got.Testimony.Perfects, expected[i].Testimony.Perfects);
        EXPECT_EQ(got.Testimony.Converging, expected[i].Testimony.Converging);
        perfecting += got.Testimony.Perfects ? 1 : 0;
    }
    EXPECT_GT(perfecting, 0);  // the search ran
}
