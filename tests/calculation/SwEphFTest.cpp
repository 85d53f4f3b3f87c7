// The calculation hub: a cast against known positions, the options that
// reach the chart, progressions and directions, the prenatal lunation, the
// solar return, the angles of a moment, transits and the notes window.
#include <gtest/gtest.h>
#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "HubTestSupport.h"
#include "calculation/SwEphF.h"

using namespace quorvel;
using namespace quorvel::test;

namespace {

// Local helpers convert between degrees and radians for the angle formulas below.
constexpr double kPi = 3.14159265358979323846;
double Rad(double d) { return d * kPi / 180.0; }
double Deg(double r) { return r * 180.0 / kPi; }
double Arc(double a, double b) {  // signed a - b in -180..180
    // fmod keeps the sign of a - b, giving -360..360; the two folds bring it into -180..180, so
    // Arc(10, 350) is fmod(-340) + 360 = 20 and Arc(350, 10) is 340 - 360 = -20.
    double d = std::fmod(a - b, 360.0);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

// Unlike the hint tests, the fixture adds no charts; each test adds what it casts.
class HubTest : public ::testing::Test {
protected:
    void SetUp() override {
        hub.SetOptions(TestOptions());
        hub.SetOpenCollection(&charts);
    }
    // Casts chart index of the open collection into the slot's own date, ephemeris interface and
    // chart, then returns that slot's chart.
    TCMChartData& Cast(int index, int slot = 1) {
        hub.GetBirthChartPositions(hub.DateTime(slot), hub.SEIChart(slot), hub.BirthChart(slot), index, slot, false);
        return hub.BirthChart(slot);
    }
    // Reads the current options, lets change edit the copy and writes it back, so every other
    // field stays as it was; captureless lambdas convert to this function pointer.
    void SetOption(void (*change)(TChartOptions&)) {
        TChartOptions o = hub.Options();
        change(o);
        hub.SetOptions(o);
    }

    TBirthChartCollection charts;
    TFormSwissEph hub;
};

// 1 January 2000, 12:00 UT at Greenwich (J2000.0 give or take delta T).
TEST_F(HubTest, CastMatchesPublishedPositionsOfJ2000) {
    AddChart(charts, "J2000", "1/1/2000", "12:00:00 PM", 0, "51N28 38", "0W0 0");
    TCMChartData& c = Cast(0);
    // Apparent geocentric longitudes of the almanacs for that noon.
    struct Known {
        const TPosition* p;
        double lon, tol;
    };
    const Known known[] = {
        {&c.Sun(), 280.37, 0.02},     {&c.Moon(), 223.32, 0.05},   {&c.Mercury(), 271.89, 0.03},
        {&c.Venus(), 241.57, 0.03},   {&c.Mars(), 327.96, 0.03},   {&c.Jupiter(), 25.25, 0.03},
        {&c.Saturn(), 40.40, 0.03},   {&c.Uranus(), 314.81, 0.03}, {&c.Neptune(), 303.19, 0.03},
        {&c.Pluto(), 251.45, 0.03},
    };
    // Arc handles a known value near 0 or 360 that the cast gives on the other side of the seam.
    for (const auto& k : known) EXPECT_NEAR(Arc(k.p->EcLongitude(), k.lon), 0.0, k.tol) << k.p->Name();

    // Angles from the sidereal time by the spherical formulas.
    const TCMDateTime& dt = hub.DateTime1();
    // Local sidereal time is in hours; 15 degrees per hour gives the right ascension of the
    // Midheaven.
    const double ramc = Rad(15.0 * dt.TimeLST());
    const double eps = Rad(hub.ObliquityEcliptic());
    const double phi = Rad(dt.DecimalLatitude());
    // tan MC = sin RAMC / (cos RAMC cos eps); atan2 keeps the quadrant, so no extra 180-degree
    // correction is needed.
    const double mc = NormalizeDegrees(Deg(std::atan2(std::sin(ramc), std::cos(ramc) * std::cos(eps))));
    // The Ascendant from RAMC, obliquity and latitude; the signs of the atan2 arguments place it
    // on the eastern horizon.
    const double asc = NormalizeDegrees(
        Deg(std::atan2(std::cos(ramc), -(std::sin(ramc) * std::cos(eps) + std::tan(phi) * std::sin(eps)))));
    EXPECT_NEAR(Arc(c.Midheaven().EcLongitude(), mc), 0.0, 0.01);
    EXPECT_NEAR(Arc(c.Ascendant().EcLongitude(), asc), 0.0, 0.01);
    EXPECT_NEAR(c.Descendant().EcLongitude(), NormalizeDegrees(asc + 180), 0.01);

    // A winter noon in London: a day chart, ruled by the Sun's hour on a Saturday.
    EXPECT_TRUE(c.IsDiurnal());
    EXPECT_EQ(hub.PlanetaryDay(), "Saturn");
    EXPECT_EQ(c.ChartName(), "J2000");
    EXPECT_EQ(c.ChartHouse(), "Placidus");
    EXPECT_EQ(c.ChartZodiac(), "Tropical");
    EXPECT_EQ(c.ChartCoord(), "Geocentric");
    EXPECT_FALSE(hub.StrSunrise().empty());
    // Sign ascensions add up to the whole circle.
    double sum = 0;
    // Each ascension is read back from its two-decimal text, so twelve roundings of up to 0.005
    // each can shift the sum by 0.06, inside the 0.07 allowed.
    for (int s = 1; s <= 12; ++s) sum += std::stod(c.SignAsc(s));
    EXPECT_NEAR(sum, 360.0, 0.07);
    // Every point knows its side of the horizon.
    EXPECT_EQ(c.Midheaven().AboveHorizon(), true);
    EXPECT_EQ(c.ImumCoeli().AboveHorizon(), false);
}

TEST_F(HubTest, NegativeIndexCastsNothing) {
    AddChart(charts, "A", "1/1/2000", "12:00:00 PM", 0, "51N28 38", "0W0 0");
    // A negative index leaves the slot's chart unfilled, so its name stays empty.
    hub.GetBirthChartPositions(hub.DateTime1(), hub.SEIChart1(), hub.BirthChart1(), -1, 1, false);
    EXPECT_EQ(hub.BirthChart1().ChartName(), "");
    // Only one chart is in the collection, so index 5 throws instead of casting.
    EXPECT_THROW(Cast(5), std::out_of_range);
}

TEST_F(HubTest, NodeOptionChoosesBodyAndLabel) {
    AddChart(charts, "N", "3/15/1985", "6:30:00 AM", 5, "40N42 51", "74W0 21");
    struct Row {
        bool mean;
        int body;
        const char* label;
    };
    // Each row sets the node option, recasts, and checks which library body the North Node was
    // taken from and which label the chart reports.
    for (const Row& r : {Row{true, Body::MeanNode, "Mean Node"}, Row{false, Body::TrueNode, "True Node"}}) {
        TChartOptions o = hub.Options();
        o.MeanNode = r.mean;
        hub.SetOptions(o);
        TCMChartData& c = Cast(0);
        TCMSwephInt& se = hub.SEIChart1();
        // The expected longitude is read from the same ephemeris interface that slot 1 cast with.
        se.SetForceCalculation(true);
        EXPECT_NEAR(c.NorthNode().EcLongitude(), se.GetPlanetEcLong(r.body), 1e-9) << r.label;
        // The South Node is the North Node's longitude minus 180, normalized, with the same speed.
        EXPECT_NEAR(c.SouthNode().EcLongitude(), NormalizeDegrees(se.GetPlanetEcLong(r.body) - 180), 1e-9);
        EXPECT_EQ(c.SouthNode().Speed(), c.NorthNode().Speed());
        EXPECT_EQ(c.NodeType(), r.label);
        // The label of this fill, not of the one before.
        EXPECT_EQ(c.ChartNode(), r.label);
    }
}

TEST_F(HubTest, WholeSignGivesItsLabelAndPorphyryCusps) {
    AddChart(charts, "W", "7/4/1976", "10:00:00 AM", 4, "38N53 42", "77W2 12");
    SetOption([](TChartOptions& o) { o.HouseSystem = THouseSystem::hsPorphyry; });
    TCMChartData& c = Cast(0);
    // Porphyry cusps kept for the comparison below; entry 0 is unused.
    std::array<double, 13> porphyry{};
    for (int i = 1; i <= 12; ++i) porphyry[i] = c.GetDynamicHouse(i);
    EXPECT_EQ(c.ChartHouse(), "Porphyry");
    SetOption([](TChartOptions& o) { o.HouseSystem = THouseSystem::hsWholeSign; });
    Cast(0);
    EXPECT_EQ(c.ChartHouse(), "Whole Sign");
    for (int i = 1; i <= 12; ++i) {
        // Whole Sign keeps its own label, yet every cusp, both raw and as a house point, equals
        // the Porphyry value.
        EXPECT_DOUBLE_EQ(c.GetDynamicHouse(i), porphyry[i]);
        EXPECT_DOUBLE_EQ(c.House(i).EcLongitude(), porphyry[i]);
    }
}

TEST_F(HubTest, SiderealAndTopocentricOptionsReachTheChart) {
    AddChart(charts, "S", "1/1/2000", "12:00:00 PM", 0, "51N28 38", "0W0 0");
    // Cast with the fixture's options, which give the tropical, geocentric reference.
    const double tropicalMoon = Cast(0).Moon().EcLongitude();
    SetOption([](TChartOptions& o) { o.Zodiac = TZodiacMode::zmLahiri; });
    TCMChartData& c = Cast(0);
    EXPECT_EQ(c.ChartZodiac(), "Lahiri");
    // The Lahiri offset in 2000 is about 23.86 degrees.
    EXPECT_NEAR(Arc(tropicalMoon, c.Moon().EcLongitude()), 23.86, 0.02);
    SetOption([](TChartOptions& o) {
        // The zodiac goes back to tropical so that the topocentric switch is the only difference
        // from tropicalMoon.
        o.Zodiac = TZodiacMode::zmTropical;
        o.Topocentric = true;
    });
    Cast(0);
    EXPECT_EQ(c.ChartCoord(), "Topocentric");
    // Lunar parallax reaches about a degree; the Moon moves, but by less than that.
    const double shift = std::fabs(Arc(c.Moon().EcLongitude(), tropicalMoon));
    EXPECT_GT(shift, 0.05);
    EXPECT_LT(shift, 1.1);
}

// ---------------------------------------------------------------------------
// Progressions and directions

TEST(ProgressedMoment, ADayForAYearOrForThirtyDaysWithoutSign) {
    // JD of noon on 1 January; the asserts fix the spans at 10958 and 10957 days so the expected
    // moments can be worked out exactly.
    const double base = JD(2000, 1, 1.5);
    const double later = JD(2030, 1, 1.5), earlier = JD(1970, 1, 1.5);
    ASSERT_DOUBLE_EQ(later - base, 10958.0);
    ASSERT_DOUBLE_EQ(base - earlier, 10957.0);
    // Secondary adds |target - base| / 365.2422 days: 10958 / 365.2422 = 30.0020 forward, and
    // 10957 / 365.2422 = 29.9993 for a target before the chart, still forward.
    EXPECT_NEAR(ProgressedMoment(base, later, "Secondary") - base, 30.0020, 1e-4);
    EXPECT_NEAR(ProgressedMoment(base, earlier, "Secondary") - base, 29.9993, 1e-4);
    // Tertiary divides the span by 30: 10957 / 30 = 365.233 days after the chart.
    EXPECT_NEAR(ProgressedMoment(base, earlier, "Tertiary") - base, 365.233, 1e-3);
    // Solar Arc uses the same progressed moment as Secondary.
    EXPECT_DOUBLE_EQ(ProgressedMoment(base, later, "Solar Arc"), ProgressedMoment(base, later, "Secondary"));
    // A target as far before the chart as another is after it gives the same moment.
    EXPECT_DOUBLE_EQ(ProgressedMoment(base, base + 5000, "Secondary"), ProgressedMoment(base, base - 5000, "Secondary"));
    EXPECT_DOUBLE_EQ(ProgressedMoment(base, base + 5000, "Tertiary"), ProgressedMoment(base, base - 5000, "Tertiary"));
}

class ProgressionTest : public HubTest {
protected:
    // Adds and casts a natal chart into slot 1 and sets Greenwich as the monitor's place, which
    // progressed charts take their place name from.
    void SetUp() override {
        HubTest::SetUp();
        AddChart(charts, "Natal", "1/1/2000", "12:00:00 PM", 0, "51N28 38", "0W0 0");
        THubPlace here;
        here.Latitude = "51N28 38";
        here.Longitude = "0W0 0";
        here.TimeZone = 0;
        here.PlaceName = "Greenwich";
        hub.SetMonitorPlace(here);
        Cast(0);
    }
};

TEST_F(ProgressionTest, SecondaryAndTertiaryCastTheProgressedMoment) {
    const double base = hub.DateTime1().JulianDate();
    ASSERT_NEAR(base, JD(2000, 1, 1.5), 1e-6);
    hub.GetPlanetProgressed(hub.DateTime(2), hub.SEIChart(2), hub.BirthChart(2), JD(2030, 1, 1.5), "Secondary", 2);
    // The progressed chart's date is base plus 10958 / 365.2422, about 30.002 days.
    EXPECT_NEAR(hub.BirthChart(2).JulianDate() - base, 10958 / 365.2422, 1e-6);
    EXPECT_EQ(hub.BirthChart(2).ChartName(), "Secondary Progression");
    EXPECT_EQ(hub.BirthChart(2).ChartPlace(), "Greenwich");
    // About 30 days later the Sun has moved about 30 degrees.
    EXPECT_NEAR(Arc(hub.BirthChart(2).Sun().EcLongitude(), hub.BirthChart1().Sun().EcLongitude()), 30.6, 0.3);

    hub.GetPlanetProgressed(hub.DateTime(3), hub.SEIChart(3), hub.BirthChart(3), JD(1970, 1, 1.5), "Tertiary", 3);
    // 10957 / 30 = 365.233 days after the chart, although the target lies before it.
    EXPECT_NEAR(hub.BirthChart(3).JulianDate() - base, 10957 / 30.0, 1e-6);
    EXPECT_EQ(hub.BirthChart(3).ChartName(), "Tertiary Progression");

    // An unknown kind changes nothing.
    hub.GetPlanetProgressed(hub.DateTime(3), hub.SEIChart(3), hub.BirthChart(3), JD(1990, 1, 1.5), "Primary", 3);
    EXPECT_NEAR(hub.BirthChart(3).JulianDate() - base, 10957 / 30.0, 1e-6);
}

TEST_F(ProgressionTest, SolarArcMovesEveryPointByTheSunsArcAndKeepsTheProgressedAngles) {
    TCMChartData& natal = hub.BirthChart1();
    const double target = JD(2030, 1, 1.5);
    // The directed chart goes into slot 2; a secondary chart of the same target goes into slot 3
    // to supply the expected Sun and angles.
    hub.GetPlanetProgressed(hub.DateTime(2), hub.SEIChart(2), hub.BirthChart(2), target, "Solar Arc", 2);
    TCMChartData& arc = hub.BirthChart(2);
    EXPECT_EQ(arc.ChartName(), "Solar Arc Direction");
    // The secondary chart of the same moment gives the progressed Sun and angles.
    hub.GetPlanetProgressed(hub.DateTime(3), hub.SEIChart(3), hub.BirthChart(3), target, "Secondary", 3);
    TCMChartData& sec = hub.BirthChart(3);
    EXPECT_NEAR(Arc(arc.Sun().EcLongitude(), sec.Sun().EcLongitude()), 0.0, 1e-7);
    // A is the solar arc: progressed Sun minus natal Sun, normalized to 0..360, about 30.6 degrees
    // here.
    const double A = NormalizeDegrees(arc.Sun().EcLongitude() - natal.Sun().EcLongitude());
    EXPECT_NEAR(A, 30.6, 0.3);

    std::vector<std::pair<const TPosition*, const TPosition*>> moved = {
        {&arc.Moon(), &natal.Moon()},
        {&arc.Mercury(), &natal.Mercury()},
        {&arc.Saturn(), &natal.Saturn()},
        {&arc.Pluto(), &natal.Pluto()},
        {&arc.NorthNode(), &natal.NorthNode()},
        {&arc.SouthNode(), &natal.SouthNode()},
        {&arc.PrenatalLunation(), &natal.PrenatalLunation()},
        {&arc.Chiron(), &natal.Chiron()},
        {&arc.Transpluto(), &natal.Transpluto()},
    };
    for (const char* lot : {"Fortune", "Spirit", "Exalt", "Basis", "Necessity", "Eros", "Courage", "Victory",
                            "Nemesis"})
        moved.push_back({arc.Lot(lot), natal.Lot(lot)});
    for (const auto& [to, from] : moved)
        EXPECT_NEAR(Arc(to->EcLongitude(), from->EcLongitude()), Arc(A, 0), 1e-9) << from->Name();
    // The angles are those of the progressed moment, not directed.
    EXPECT_NEAR(Arc(arc.Ascendant().EcLongitude(), sec.Ascendant().EcLongitude()), 0.0, 0.02);
    EXPECT_NEAR(Arc(arc.Midheaven().EcLongitude(), sec.Midheaven().EcLongitude()), 0.0, 0.02);
    // Directing the natal Ascendant by A would land more than a degree away, so the angles were
    // not moved by the arc.
    EXPECT_GT(std::fabs(Arc(arc.Ascendant().EcLongitude(), natal.Ascendant().EcLongitude() + A)), 1.0);
}

TEST_F(ProgressionTest, TransitsUseTheMonitorsPlaceAndTheChosenHouses) {
    THubPlace there;
    there.Latitude = "40N42 51";
    there.Longitude = "74W0 21";
    there.TimeZone = 5;
    there.PlaceName = "New York";
    there.ZoneText = "EST +5";
    // Transits take their place, zone text and latitude from the monitor place, not from the natal
    // chart.
    hub.SetMonitorPlace(there);
    SetOption([](TChartOptions& o) { o.HouseSystem = THouseSystem::hsKoch; });
    hub.GetPlanetTransits(hub.DateTime(2), hub.SEIChart(2), hub.BirthChart(2), JD(2024, 6, 21.5), 2);
    TCMChartData& tr = hub.BirthChart(2);
    EXPECT_EQ(tr.ChartName(), "Current Transits");
    EXPECT_EQ(tr.ChartPlace(), "New York");
    EXPECT_EQ(tr.ChartZone(), "EST +5");
    EXPECT_EQ(tr.ChartLatitude(), "40N42 51");
    EXPECT_EQ(tr.ChartHouse(), "Koch");
    // Noon UT less the place's zone of 5 hours gives 7:00 AM local time.
    EXPECT_EQ(tr.ChartTime(), "7:00:00 AM");
    EXPECT_NEAR(tr.Sun().EcLongitude(), 90.6, 0.05);  // the day after the solstice
}

TEST_F(ProgressionTest, RectifiedChartFollowsTheMovedMoment) {
    TCMDateTime& dt = hub.DateTime1();
    const double before = hub.BirthChart1().Ascendant().EcLongitude();
    // The moment is moved one hour in the date object, and the new UT date and sidereal time are
    // copied into the ephemeris interface before the rectified recast.
    dt.SetJulianDate(dt.JulianDate() + 1.0 / 24.0);
    hub.SEIChart1().SetJulianDateUT(dt.JulianDate());
    hub.SEIChart1().SetLST(dt.TimeLST());
    hub.GetRectifiedPositions(dt, hub.SEIChart1(), hub.BirthChart1(), 1);
    // An hour later the Ascendant has moved on by roughly a sign at this latitude.
    const double moved = NormalizeDegrees(hub.BirthChart1().Ascendant().EcLongitude() - before);
    // The one-hour change must move the Ascendant forward by 8 to 40 degrees.
    EXPECT_GT(moved, 8.0);
    EXPECT_LT(moved, 40.0);
    EXPECT_NEAR(hub.BirthChart1().JulianDate(), JD(2000, 1, 1.5) + 1.0 / 24.0, 1e-9);
}

// ---------------------------------------------------------------------------
// Angles of a moment

TEST_F(ProgressionTest, GetAscMcAgreesWithTheCastAngles) {
    TCMDateTime& dt = hub.DateTime1();
    // GetAscMc stores its angles in the hub, read back through AscPos and McPos.
    hub.GetAscMc(0, dt.TimeLST(), dt.JulianDate(), dt.DecimalLatitude(), dt.DirectionalLong());
    EXPECT_NEAR(Arc(hub.AscPos(), hub.BirthChart1().Ascendant().EcLongitude()), 0.0, 0.01);
    EXPECT_NEAR(Arc(hub.McPos(), hub.BirthChart1().Midheaven().EcLongitude()), 0.0, 0.01);
    SetOption([](TChartOptions& o) { o.Zodiac = TZodiacMode::zmFaganBradley; });
    hub.GetAscMc(0, dt.TimeLST(), dt.JulianDate(), dt.DecimalLatitude(), dt.DirectionalLong());
    // Under Fagan-Bradley the computed angles are sidereal while the cast chart stays tropical, so
    // its Ascendant exceeds AscPos by the ayanamsa, about 24.74.
    EXPECT_NEAR(Arc(hub.BirthChart1().Ascendant().EcLongitude(), hub.AscPos()), 24.74, 0.05);
}

// ---------------------------------------------------------------------------
// Prenatal lunation

TEST_F(HubTest, LunationSearchStartsFromTheMeanElongation) {
    const double jd = JD(2010, 5, 5.0);
    // The search starts the elongation's distance back at 12 degrees a day: 90 / 12 = 7.5 days
    // before a conjunction.
    hub.FindPrenatalConjunction(jd, 90.0);
    EXPECT_NEAR(jd - hub.LunationSearchStart(), 7.5, 1e-9);
    hub.FindPrenatalOpposition(jd, 200.0);
    // For an opposition the distance is counted past 180: (200 - 180) / 12 = 1.67 days.
    EXPECT_NEAR(jd - hub.LunationSearchStart(), 20.0 / 12.0, 1e-9);
    EXPECT_NEAR(jd - hub.LunationSearchStart(), 1.67, 0.01);
}

TEST_F(HubTest, PrenatalLunationIsTheLastNewOrFullMoon) {
    // Waxing on 25 March 2015: new moon of 20 March 09:36 UT at 29 Pisces 27.
    AddChart(charts, "Waxing", "3/25/2015", "12:00:00 PM", 0, "48N51 0", "2E21 0");
    // Waning on 10 October 2015: full moon of 28 September 02:50 UT at 4 Aries 40.
    AddChart(charts, "Waning", "10/10/2015", "12:00:00 PM", 0, "48N51 0", "2E21 0");
    TCMChartData& c = Cast(0);
    EXPECT_TRUE(c.PNLunationNew());
    // 9.6 / 24 of a day is 09:36 UT.
    EXPECT_NEAR(hub.LunationJulianDate(), JD(2015, 3, 20 + 9.6 / 24), 0.05);
    // 29 Pisces 27 is 330 + 29.45 = 359.45 degrees.
    EXPECT_NEAR(Arc(c.PrenatalLunation().EcLongitude(), 359.45), 0.0, 0.1);
    // The search's moments are universal time: the Moon there is the
    // Moon of that universal moment (not one delta T, about 0.01 degree, off).
    TCMSwephInt se;
    // A fresh interface fed the UT date directly, to show which Moon the lunation point holds.
    se.SetUseJDEntered(true);
    se.SetJulianDateUT(hub.LunationJulianDate());
    EXPECT_NEAR(Arc(se.GetPlanetEcLong(Body::Moon), c.PrenatalLunation().EcLongitude()), 0.0, 1e-6);
    Cast(1);
    EXPECT_FALSE(c.PNLunationNew());
    EXPECT_NEAR(hub.LunationJulianDate(), JD(2015, 9, 28 + 2.85 / 24), 0.05);
    // 4 Aries 40 is 4 + 40/60 = 4.67 degrees.
    EXPECT_NEAR(Arc(c.PrenatalLunation().EcLongitude(), 4.67), 0.0, 0.1);
}

TEST_F(HubTest, NewMoonSearchAcrossZeroAriesDoesNotJumpAMonth) {
    // The search begins on 20 March 2015 at 16:00 UT, after the new moon: the
    // Moon has passed 0 Aries while the Sun still stands in late Pisces.
    const double start = JD(2015, 3, 20 + 16.0 / 24);
    // Passing start + 30/12 with elongation 30 puts the search start exactly at start, as the next
    // line checks.
    const double moon = hub.FindPrenatalConjunction(start + 30.0 / 12.0, 30.0);
    EXPECT_NEAR(hub.LunationSearchStart(), start, 1e-9);
    EXPECT_NEAR(hub.LunationJulianDate(), JD(2015, 3, 20 + 9.6 / 24), 0.05);
    EXPECT_NEAR(Arc(moon, 359.45), 0.0, 0.1);
}

TEST_F(HubTest, FullMoonSearchAcrossZeroAriesStaysOnItsMonth) {
    // Full moon of 28 September 2015 with the Moon at 4 Aries 40: a start a
    // little before it has the Moon still in late Pisces.
    const double start = JD(2015, 9, 27.5);
    // Elongation 185 puts the start (185 - 180) / 12 days back, which is exactly the chosen start.
    hub.FindPrenatalOpposition(start + (185.0 - 180.0) / 12.0, 185.0);
    EXPECT_NEAR(hub.LunationJulianDate(), JD(2015, 9, 28 + 2.85 / 24), 0.05);
}

// ---------------------------------------------------------------------------
// Hellenistic solar return

TEST_F(HubTest, SolarReturnFindsTheMoonReturnAfterTheSunsIngress) {
    // A return chart for mid-May 1990: the Sun in Taurus, Moon degree 100, lord Mars.
    AddChart(charts, "Natal", "5/15/1990", "12:00:00 PM", 0, "51N28 38", "0W0 0");
    // A return-type chart that carries its Moon degree, 100, and its lord, Mars.
    AddChart(charts, "Return", "5/15/1990", "12:00:00 PM", 0, "51N28 38", "0W0 0", kChartTypeReturn, 100.0, "Mars");
    // The natal chart is cast first so its Ascendant can be compared with the return's.
    Cast(0);
    const double natalAsc = hub.BirthChart1().Ascendant().EcLongitude();
    TCMChartData& r = Cast(1, 2);
    const double jr = hub.SolarReturnJulianDate();
    // After 20 April 1990 (Taurus ingress) and within two lunar months.
    EXPECT_GT(jr, JD(1990, 4, 20.0));
    EXPECT_LT(jr, JD(1990, 6, 21.0));
    TCMSwephInt se;
    se.SetEphemerisPath(EpheFolder());
    se.SetEphemerisPath();
    se.SetUseJDEntered(true);
    se.SetJulianDateUT(jr);
    // At the return moment the Moon stands within 0.01 degree of the chart's Moon degree.
    EXPECT_NEAR(Arc(se.GetPlanetEcLong(Body::Moon), 100.0), 0.0, 0.01);
    EXPECT_NE(r.Ascendant().EcLongitude(), natalAsc);
    EXPECT_DOUBLE_EQ(r.AscendantDeg(), r.Ascendant().EcLongitude());

    // With the lord's degree the rising sign keeps Mars's degree within its sign.
    SetOption([](TChartOptions& o) { o.ReturnUsesLordDegree = true; });
    Cast(1, 2);
    const double mars = r.Mars().EcLongitude();
    const double V = r.Ascendant().EcLongitude();
    // The Ascendant's degree within its sign equals that of Mars.
    EXPECT_NEAR(std::fmod(V, 30.0), std::fmod(mars, 30.0), 1e-9);
    // The Midheaven and tenth cusp sit 270 degrees ahead of the Ascendant, which is also the first
    // cusp.
    EXPECT_NEAR(r.Midheaven().EcLongitude(), NormalizeDegrees(V + 270), 1e-9);
    EXPECT_NEAR(r.GetDynamicHouse(1), V, 1e-9);
    EXPECT_NEAR(r.GetDynamicHouse(10), NormalizeDegrees(V + 270), 1e-9);
}

// ---------------------------------------------------------------------------
// Graphic ephemeris

TEST_F(HubTest, GraphicEphemerisFillsTablesAndItsChart) {
    AddChart(charts, "Base", "1/1/2000", "12:00:00 PM", 0, "51N28 38", "0W0 0");
    Cast(0);
    const double jd = JD(2000, 1, 1.5);
    // The same moment as the natal chart, so every graphic-chart body must match the cast.
    hub.GetGraphicEphTransits(jd);
    EXPECT_NEAR(hub.JulianDateET() - jd, 64.0 / 86400.0, 2.0 / 86400.0);  // delta T in 2000
    EXPECT_NEAR(hub.BirthChartGr().Sun().EcLongitude(), hub.BirthChart1().Sun().EcLongitude(), 1e-7);
    EXPECT_NEAR(hub.BirthChartGr().Moon().EcLongitude(), hub.BirthChart1().Moon().EcLongitude(), 1e-7);
    EXPECT_NEAR(hub.BirthChartGr().Chiron().EcLongitude(), hub.BirthChart1().Chiron().EcLongitude(), 1e-7);
    EXPECT_EQ(hub.BirthChartGr().NodeType(), "True Node");
    // The default options give the true node, taken from the hub's body table.
    EXPECT_NEAR(hub.BirthChartGr().NorthNode().EcLongitude(), hub.BodyLongitude(Body::TrueNode), 1e-12);
    // While plotting, the minor bodies are left as they were.
    hub.SetGraphMode(true);
    const double chiron = hub.BirthChartGr().Chiron().EcLongitude();
    hub.GetGraphicEphTransits(jd + 100);
    EXPECT_EQ(hub.BirthChartGr().Chiron().EcLongitude(), chiron);
    EXPECT_NE(hub.BirthChartGr().Sun().EcLongitude(), hub.BirthChart1().Sun().EcLongitude());
}

// ---------------------------------------------------------------------------
// The cast's numbers are the library's own answers, to the last digit

TEST_F(HubTest, CastNumbersAreTheLibrarysAnswersToTheLastDigit) {
    AddChart(charts, "London", "4/15/1990", "2:20:00 PM", -1, "51N30 26", "0W7 39");
    AddChart(charts, "New York", "10/10/2015", "11:47:13 PM", 5, "40N42 51", "74W0 21");
    AddChart(charts, "Sydney", "12/31/1950", "1:02:03 AM", -10, "33S52 0", "151E12 0");
    // Bodies paired by position with minorNames; latitude is checked only for bodies numbered
    // below 40.
    const int minor[] = {Body::Chiron, Body::Ceres, Body::Pallas, Body::Juno, Body::Vesta,
                         40,           41,          42,           43,         44,
                         45,           46,          47,           48};
    const char* minorNames[] = {"Chiron",  "Ceres",   "Pallas",   "Juno",     "Vesta",   "Cupido",   "Hades",
                                "Zeus",    "Kronos",  "Apollon",  "Admetos",  "Vulcanus", "Poseidon", "Transpluto"};
    for (int i = 0; i < charts.Count(); ++i) {
        SCOPED_TRACE(charts.GetBirthChartItem(i).ChartName());
        TCMChartData& c = Cast(i);
        const TCMDateTime& dt = hub.DateTime1();
        const double jd = dt.JulianDate();
        double x[6] = {};
        char serr[AS_MAXCH] = {};
        // Points keep the library's longitude as shown (ShownLongitude).
        auto expectBody = [&](const TPosition& p, int body, double speed, bool latitude) {
            swe_calc_ut(jd, body, SEFLG_SPEED, x, serr);
            EXPECT_EQ(p.EcLongitude(), ShownLongitude(x[0])) << body;
            if (latitude) {
                EXPECT_EQ(p.EcLatitude(), x[1]) << body;
            }
            EXPECT_EQ(speed, x[3]) << body;
        };
        for (int k = 0; k < 7; ++k) expectBody(c.Planet(k), k, c.Planet(k).Speed(), true);
        TOuterPlanet* outer[] = {&c.Uranus(), &c.Neptune(), &c.Pluto()};
        for (int k = 0; k < 3; ++k) expectBody(*outer[k], Body::Uranus + k, outer[k]->Speed(), true);
        expectBody(c.NorthNode(), Body::TrueNode, c.NorthNode().Speed(), false);
        // x still holds the True Node from the call above, so the South Node is checked as that
        // longitude minus 180.
        EXPECT_EQ(c.SouthNode().EcLongitude(), ShownLongitude(x[0] - 180.0));
        for (std::size_t k = 0; k < std::size(minor); ++k) {
            const TOuterPlanet* p = c.OuterPlanet(minorNames[k]);
            ASSERT_NE(p, nullptr);
            expectBody(*p, minor[k], p->Speed(), minor[k] < 40);
        }

        double cusps[13] = {}, ascmc[10] = {};
        // Placidus cusps: the raw cusp is kept for GetDynamicHouse, the shown value for the house
        // point.
        swe_houses(jd, dt.DecimalLatitude(), dt.DirectionalLong(), 'P', cusps, ascmc);
        for (int h = 1; h <= 12; ++h) {
            EXPECT_EQ(c.GetDynamicHouse(h), cusps[h]) << h;
            EXPECT_EQ(c.House(h).EcLongitude(), ShownLongitude(cusps[h])) << h;
        }
        EXPECT_EQ(c.Ascendant().EcLongitude(), ShownLongitude(ascmc[0]));
        EXPECT_EQ(c.Midheaven().EcLongitude(), ShownLongitude(ascmc[1]));

        // With SE_ECL_NUT the first value is the true obliquity.
        swe_calc_ut(jd, SE_ECL_NUT, 0, x, serr);
        EXPECT_EQ(hub.ObliquityEcliptic(), x[0]);

        // The prenatal lunation: the Moon at the moment the search ended.
        const double J = hub.LunationJulianDate();
        // The lunation moment is universal time and swe_calc takes ephemeris time, hence the added
        // delta T.
        swe_calc(J + swe_deltat(J), SE_MOON, SEFLG_SPEED, x, serr);
        EXPECT_EQ(c.PrenatalLunation().EcLongitude(), ShownLongitude(x[0]));

        // The sign ascensions: oblique ascensions at the chart's latitude
        // with the true obliquity of the chart's ephemeris time.
        swe_calc(jd + swe_deltat(jd), SE_ECL_NUT, 0, x, serr);
        const double eps = x[0];
        constexpr double kRad = 3.14159265358979323846 / 180.0;
        // Turns an ecliptic longitude into right ascension with swe_cotrans, then subtracts the
        // ascensional difference asin(tan dec x tan lat); NaN is zeroed and the clamp keeps asin
        // defined where tan dec x tan lat exceeds 1.
        auto oblique = [&](double lon) {
            double in[3] = {lon, 0.0, 1.0}, out[3] = {};
            swe_cotrans(in, out, -eps);
            double a = std::tan(out[1] * kRad) * std::tan(dt.DecimalLatitude() * kRad);
            if (std::isnan(a)) a = 0.0;
            return out[0] - std::asin(std::clamp(a, -1.0, 1.0)) / kRad;
        };
        for (int k = 0; k < 12; ++k) {
            // Sign k runs from 30k to 30(k + 1), with Pisces ending at 0; normalizing keeps the
            // span positive.
            const double degrees = NormalizeDegrees(oblique(30.0 * ((k + 1) % 12)) - oblique(30.0 * k));
            EXPECT_EQ(hub.CMAscensions().GetSignAscensionDegrees(k), degrees) << k;
            char text[32];
            // The shown text is printed with "%2.2f", so it must match character for character.
            std::snprintf(text, sizeof text, "%2.2f", degrees);
            EXPECT_EQ(c.SignAsc(k + 1), text) << k;
        }
    }
}

// ---------------------------------------------------------------------------
// Notes window

TEST_F(HubTest, LibraryMessagesShowUnlessHiddenAndClosingClearsThem) {
    AddChart(charts, "M", "1/1/2000", "12:00:00 PM", 0, "51N28 38", "0W0 0");
    int shown = 0;
    // Counts each time the notes window is shown.
    hub.SENotes().SetOnShow([&] { ++shown; });
    Cast(0);
    EXPECT_FALSE(hub.SENotes().Shown());
    EXPECT_EQ(shown, 0);

    // A message placed on the interface is shown by the next cast.
    hub.SEIChart1().SetErrorStrings({"first message"});
    Cast(0);
    EXPECT_TRUE(hub.SENotes().Shown());
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(hub.SENotes().Lines().size(), 1u);
    EXPECT_EQ(hub.SENotes().Lines()[0], "first message");
    // A later cast does not repeat what is in the window already.
    Cast(0);
    EXPECT_EQ(hub.SENotes().Lines().size(), 1u);

    // Closing hides the window and clears both its lines and the interface's messages.
    hub.FormClose();
    EXPECT_FALSE(hub.SENotes().Shown());
    EXPECT_TRUE(hub.SENotes().Lines().empty());
    EXPECT_TRUE(hub.SEIChart1().ErrorStrings().empty());

    // With messages hidden, a new message neither shows the window nor reaches its lines.
    SetOption([](TChartOptions& o) { o.HideMessages = true; });
    hub.SEIChart1().SetErrorStrings({"hidden message"});
    Cast(0);
    EXPECT_FALSE(hub.SENotes().Shown());
    EXPECT_TRUE(hub.SENotes().Lines().empty());
}

}  // namespace
