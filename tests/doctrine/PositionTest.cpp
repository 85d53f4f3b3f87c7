#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "doctrine/DoctrineTables.h"
#include "doctrine/Position.h"

using namespace quorvel;

namespace {

TPosition At(double lon, std::shared_ptr<ChartContext> ctx = std::make_shared<ChartContext>()) {
    TPosition p(std::move(ctx));
    p.SetEcLongitude(lon);
    return p;
}

}  // namespace

TEST(NormalizeDegrees, AlwaysInRangeAndNeverHangs) {
    struct Case {
        double in, out;
    };
    const Case cases[] = {{-30, 330}, {725, 5}, {360, 0}, {0, 0}, {-720, 0}, {359.5, 359.5}, {-1e-17, 0}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(NormalizeDegrees(c.in), c.out) << c.in;
    const double odd[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity()};
    for (double x : odd) EXPECT_EQ(NormalizeDegrees(x), 0.0);
    const double big = NormalizeDegrees(1e300);
    EXPECT_GE(big, 0.0);
    EXPECT_LT(big, 360.0);
}

TEST(Position, SetterNormalisesAndDerivesTheSign) {
    EXPECT_DOUBLE_EQ(At(-30).EcLongitude(), 330);
    EXPECT_DOUBLE_EQ(At(725).EcLongitude(), 5);
    for (int s = 1; s <= 12; ++s) {
        EXPECT_EQ(At(30.0 * (s - 1)).Sign(), s);
        // Just below the boundary, but not within the last 0.005" whose text
        // already shows the next sign (see BoundaryLongitudesAgreeWithTheirText).
        EXPECT_EQ(At(30.0 * s - 1e-5).Sign(), s);
    }
    EXPECT_EQ(At(123.5).Element(), "Fire");
    EXPECT_EQ(At(123.5).TenthSign(), 2);
    EXPECT_EQ(At(0.5).SabianDegree(), 1);
    EXPECT_EQ(At(359.5).SabianDegree(), 360);
}

TEST(Position, PositionTextsAndTheirCarries) {
    struct Case {
        double lon;
        bool hi;
        const char* text;
        const char* degree;
        const char* portion;
        const char* roundedDeg;
        const char* roundedSign;
        const char* roundedMin;
    };
    const Case cases[] = {
        {123.5, false, "3 Le 30 0", "3", "4", "3", "Le", "30"},
        // Seconds and minutes stay below 60; rounding to the minute crosses into Aries.
        {359.9999, false, "29 Pi 59 59", "29", "30", "0", "Ar", "0"},
        // Hundredths that round to 100 carry through the second, minute and degree.
        {29.999999, false, "0 Ta 0 0", "0", "1", "0", "Ta", "0"},
        {29.999999, true, "0 Ta 0 0.00", "0", "1", "0", "Ta", "0"},
        {10.0 + 1.0 / 60 + 1.25 / 3600, true, "10 Ar 1 1.25", "10", "11", "10", "Ar", "1"},
        {10.0 + 5.996 / 3600, true, "10 Ar 0 6.00", "10", "11", "10", "Ar", "0"},
        {10.0 + 5.996 / 3600, false, "10 Ar 0 6", "10", "11", "10", "Ar", "0"},
        // An exact half minute rounds to the even neighbour: 0.5 -> 0, 1.5 -> 2.
        {0.5 / 60, false, "0 Ar 0 30", "0", "1", "0", "Ar", "0"},
        {1.5 / 60, false, "0 Ar 1 30", "0", "1", "0", "Ar", "2"},
    };
    for (const Case& c : cases) {
        auto ctx = std::make_shared<ChartContext>();
        ctx->HiAccuracy = c.hi;
        TPosition p = At(c.lon, ctx);
        EXPECT_EQ(p.ZodiacPosition(), c.text) << c.lon;
        EXPECT_EQ(p.Degree(), c.degree) << c.lon;
        EXPECT_EQ(p.Portion(), c.portion) << c.lon;
        EXPECT_EQ(p.RoundedDeg(), c.roundedDeg) << c.lon;
        EXPECT_EQ(p.RoundedSignStr(), c.roundedSign) << c.lon;
        EXPECT_EQ(p.RoundedMin(), c.roundedMin) << c.lon;
    }
}

TEST(Position, GlyphModeAndTheCapricornGlyphFollowZodiacPosition) {
    auto ctx = std::make_shared<ChartContext>();
    TPosition p = At(285.0, ctx);  // 15 Capricorn
    EXPECT_EQ(p.Glyph(), "\u00F3");
    ctx->CapricornGlyph = "\u00C9";
    EXPECT_EQ(p.Glyph(), "\u00F3");  // not refreshed until the texts are rebuilt
    ctx->UseGlyph = true;
    EXPECT_EQ(p.ZodiacPosition(), "15 \u00C9 0 0");
    EXPECT_EQ(p.Glyph(), "\u00C9");

    // Texts first read after the settings changed are still those of the
    // settings the longitude was set under, as are those of a copy.
    TPosition q = At(300.0, ctx);  // 0 Aquarius
    q.SetEcLongitude(285.0);
    ctx->CapricornGlyph = "\u00F3";
    ctx->UseGlyph = false;
    ctx->HiAccuracy = true;
    const TPosition copy = q;
    for (const TPosition* r : {static_cast<const TPosition*>(&q), &copy}) {
        EXPECT_EQ(r->Glyph(), "\u00C9");
        EXPECT_EQ(r->Second(), "0");
        EXPECT_EQ(r->SignStr(), "Cp");
    }
    EXPECT_EQ(q.ZodiacPosition(), "15 Cp 0 0.00");
    EXPECT_EQ(q.Glyph(), "\u00F3");
}

TEST(Position, WholeSignAndQuadrantHouses) {
    auto ctx = std::make_shared<ChartContext>();
    ctx->AscSign = 12;
    EXPECT_EQ(At(5, ctx).TopicalHouse(), 2);
    EXPECT_EQ(At(345, ctx).TopicalHouse(), 1);
    EXPECT_EQ(At(5, ctx).CosmicState(), "Post-Ascension");
    ctx->AscSign = 1;
    EXPECT_EQ(At(95, ctx).CosmicState(), "Pivot");
    EXPECT_EQ(At(65, ctx).CosmicState(), "Decline");
    ctx->FortuneSign = 5;
    EXPECT_EQ(At(125, ctx).FortuneHouse(), 1);
    EXPECT_EQ(At(95, ctx).FortuneHouse(), 12);

    // No Ascendant yet: no house, rather than a 13th.
    auto fresh = std::make_shared<ChartContext>();
    EXPECT_EQ(At(350, fresh).TopicalHouse(), 0);
    EXPECT_EQ(At(350, fresh).FortuneHouse(), 0);

    // Quadrant cusps across 0 Aries.
    for (int i = 1; i <= 12; ++i) ctx->DynamicHouse[i] = NormalizeDegrees(350 + 30.0 * (i - 1));
    struct Case {
        double lon;
        int house;
    };
    const Case cases[] = {{5, 1}, {350, 1}, {19.99, 1}, {20, 2}, {349.99, 12}, {320, 12}, {170, 7}};
    for (const Case& c : cases) EXPECT_EQ(At(c.lon, ctx).DynamicalHouse(), c.house) << c.lon;
}

TEST(Position, DodekatemorionAndDwadasamsa) {
    EXPECT_EQ(At(15).Dodekatamoirion(), "15 Li 0");
    EXPECT_EQ(At(30).Dodekatamoirion(), "0 Ta 0");
    EXPECT_EQ(At(15).Dwadasamsa(), "0 Li 0");
    EXPECT_EQ(At(45).Dwadasamsa(), "0 Sc 0");  // 30 + 12*15 = 210
    // 30·n + 13·d landing exactly on 360 is 0 Aries, never a 13th sign.
    EXPECT_EQ(At(360.0 / 13.0 * 1.0).Dodekatamoirion().substr(0, 4), "0 Ar");
}

TEST(Position, AspectPoints) {
    TPosition p = At(350);
    EXPECT_DOUBLE_EQ(p.InfSex(), 50);
    EXPECT_DOUBLE_EQ(p.InfSqu(), 80);
    EXPECT_DOUBLE_EQ(p.InfTri(), 110);
    EXPECT_DOUBLE_EQ(p.Opposite(), 170);
    EXPECT_DOUBLE_EQ(p.SupTri(), 230);
    EXPECT_DOUBLE_EQ(p.SupSqr(), 260);
    EXPECT_DOUBLE_EQ(p.SupSex(), 290);
}

TEST(Position, DegreeQualities) {
    struct Case {
        double lon;
        const char *cls, *mf, *bright, *dark, *smoky, *empty, *welled, *azemene, *fortune;
    };
    const Case cases[] = {
        {0.0, "D", "M", "-", "D-", "-", "-", "-", "-", "-"},
        {29.99, "D", "M", "-", "D-", "-", "-", "-", "-", "-"},       // Aries 29°59': the 29-30 range
        {18.5, "B", "M", "B+", "-", "-", "-", "-", "-", "F+"},       // Aries 18
        {5.5, "B", "M", "B+", "-", "-", "-", "W", "-", "-"},         // Aries 5
        {30 + 6.0, "B", "M", "B+", "-", "-", "-", "-", "Az", "-"},   // Taurus 6
        {90 + 19.0, "S", "M", "-", "-", "S-", "-", "-", "-", "-"},   // Cancer 19
        {90 + 14.0, "E", "M", "-", "-", "-", "E-", "-", "Az", "F+"}, // Cancer 14
        {330 + 27.5, "B", "F", "B+", "-", "-", "-", "W", "-", "-"},  // Pisces 27
    };
    for (const Case& c : cases) {
        TPosition p = At(c.lon);
        EXPECT_EQ(p.DegreeClass(), c.cls) << c.lon;
        EXPECT_EQ(p.MFDegree(), c.mf) << c.lon;
        EXPECT_EQ(p.BrightDegree(), c.bright) << c.lon;
        EXPECT_EQ(p.DarkDegree(), c.dark) << c.lon;
        EXPECT_EQ(p.SmokyDegree(), c.smoky) << c.lon;
        EXPECT_EQ(p.EmptyDegree(), c.empty) << c.lon;
        EXPECT_EQ(p.WelledDegree(), c.welled) << c.lon;
        EXPECT_EQ(p.AzemeneDegree(), c.azemene) << c.lon;
        EXPECT_EQ(p.IncreasingFortuneDegree(), c.fortune) << c.lon;
    }
}

TEST(Dignities, SignRulersWithTheNodeOptionAndGlyphs) {
    auto ctx = std::make_shared<ChartContext>();
    TPosition gemini = At(75, ctx);
    EXPECT_EQ(gemini.Domicile(), "Mercury");
    EXPECT_EQ(gemini.Detriment(), "Jupiter");
    EXPECT_EQ(gemini.Exaltation(), "-");
    ctx->UseGlyph = true;
    EXPECT_EQ(gemini.Exaltation(), "-");
    EXPECT_EQ(gemini.Domicile(), "\u00D2");
    ctx->ExaltNNGemini = true;
    EXPECT_EQ(gemini.Exaltation(), "\u00BB");
    ctx->UseGlyph = false;
    EXPECT_EQ(gemini.Fall(), "SN");
    EXPECT_EQ(At(255, ctx).Exaltation(), "SN");
    EXPECT_EQ(At(255, ctx).Fall(), "NN");
}

TEST(Dignities, TriplicityBySystemAndSect) {
    struct Case {
        int trigonType;
        bool diurnal;
        double lon;
        const char *trigon, *proxy, *assist;
    };
    const Case cases[] = {
        {1, true, 100, "Mars", "Mars", "Moon"},    // water, Ptolemy
        {1, false, 100, "Mars", "Mars", "Moon"},
        {0, true, 100, "Venus", "Mars", "Moon"},   // water, Dorotheus
        {0, false, 100, "Mars", "Venus", "Moon"},
        {0, true, 10, "Sun", "Jupiter", "Saturn"}, // fire
        {0, false, 40, "Moon", "Venus", "Mars"},   // earth by night
        {1, true, 70, "Saturn", "Mercury", "Jupiter"},
    };
    for (const Case& c : cases) {
        auto ctx = std::make_shared<ChartContext>();
        ctx->TrigonType = c.trigonType;
        ctx->IsDiurnal = c.diurnal;
        TPosition p = At(c.lon, ctx);
        EXPECT_EQ(p.Trigon(), c.trigon) << c.lon << " " << c.diurnal;
        EXPECT_EQ(p.TrigonProxy(), c.proxy) << c.lon << " " << c.diurnal;
        EXPECT_EQ(p.TrigonAssist(), c.assist) << c.lon << " " << c.diurnal;
    }
}

TEST(Dignities, BoundsDecanAndMoiraThroughThePoint) {
    auto ctx = std::make_shared<ChartContext>();
    ctx->IsDiurnal = true;
    EXPECT_EQ(At(29.999, ctx).Confine(), "Saturn");
    EXPECT_EQ(At(29.999, ctx).Decan(), "Venus");
    EXPECT_EQ(At(30.0, ctx).Confine(), "Venus");
    EXPECT_EQ(At(30.0, ctx).Decan(), "Mercury");
    ctx->ConfineType = 2;
    EXPECT_EQ(At(5, ctx).Confine(), "Jupiter");
    ctx->IsDiurnal = false;
    EXPECT_EQ(At(5, ctx).Confine(), "Sun");
    // An unknown system keeps the last answer of the point.
    TPosition p = At(5, ctx);
    EXPECT_EQ(p.Confine(), "Sun");
    ctx->ConfineType = 9;
    EXPECT_EQ(p.Confine(), "Sun");
    EXPECT_EQ(At(299.5, ctx).Moira(), "Jupiter");
}

TEST(Dignities, AlmutenScoresAndTies) {
    auto ctx = std::make_shared<ChartContext>();
    ctx->IsDiurnal = true;
    ctx->UseGlyph = false;
    // 10 Aries by day: Mars 5, Sun 4+3+1 = 8, Jupiter 3, Saturn 3, Venus 2.
    EXPECT_EQ(At(10, ctx).Almuten(), "\u00D0 ");
    // Glyphs whatever the glyph mode, and the mode is left as it was.
    ctx->UseGlyph = true;
    EXPECT_EQ(At(10, ctx).Almuten(), "\u00D0 ");
    EXPECT_TRUE(ctx->UseGlyph);
    // 0 Virgo by day, Egyptian: Mercury 5+4+2 = 11 alone.
    EXPECT_EQ(At(150, ctx).Almuten(), "\u00D2 ");
    // 25 Leo by night, proxies not scored: Sun 5, Jupiter 3 (night lord), Mars 2 (bound), Saturn 1 (decan 20-30).
    ctx->IsDiurnal = false;
    ctx->TrigonScoreType = 1;
    EXPECT_EQ(At(145, ctx).Almuten(), "\u00D0 ");
    // A tie lists every tied planet in the fixed order: 29 Gemini by day with proxies not
    // scored: Mercury 5, Saturn 3+2 = 5, Sun 1 (decan) -> Mercury and Saturn.
    ctx->IsDiurnal = true;
    EXPECT_EQ(At(89, ctx).Almuten(), "\u00D2 \u00D6 ");
}

TEST(Dignities, CombustionUsesTheShorterArc) {
    struct Case {
        double sun, planet;
        const char* state;
    };
    const Case cases[] = {
        {358, 2, "cmb"},    // 4° apart across 0 Aries
        {2, 358, "cmb"},    // the other side
        {350, 1, "usb"},    // 11° across 0 Aries
        {345, 5, "-"},      // 20°
        {100, 108.4, "cmb"},
        {100, 108.5, "usb"},  // CMBRange is a strict limit
        {100, 117, "usb"},    // USBRange is inclusive
        {100, 117.1, "-"},
    };
    for (const Case& c : cases) {
        auto ctx = std::make_shared<ChartContext>();
        TPosition sun(ctx);
        sun.SetName("Sun");
        sun.SetEcLongitude(c.sun);
        EXPECT_EQ(At(c.planet, ctx).Combust(), c.state) << c.sun << " " << c.planet;
        EXPECT_EQ(sun.Combust(), "-");
    }
}

TEST(Position, FreeStandingPointsKeepTheirOwnContext) {
    TPosition a;
    TPosition b;
    a.Context().UseGlyph = true;
    a.SetEcLongitude(10);
    b.SetEcLongitude(10);
    EXPECT_EQ(a.Domicile(), "\u00D4");
    EXPECT_EQ(b.Domicile(), "Mars");
    // Defaults match a freshly created chart.
    EXPECT_EQ(b.Context().CMBRange, 8.5);
    EXPECT_EQ(b.Context().USBRange, 17.0);
    EXPECT_EQ(b.Context().CapricornGlyph, "\u00F3");
}

// Every text and lookup of a point comes from one value: at the last
// hundredth of a second before a sign (or degree) boundary the position text
// already shows the next one, and so must the sign, its lords and the qualities.
TEST(Position, BoundaryLongitudesAgreeWithTheirText) {
    struct Case {
        double longitude;
        double stored;
        const char* text;
        int sign;
        const char* domicile;
    };
    const Case cases[] = {
        {359.9999999999999, 0.0, "0 Ar 0 0", 1, "Mars"},
        {-1e-13, 0.0, "0 Ar 0 0", 1, "Mars"},
        {360.0, 0.0, "0 Ar 0 0", 1, "Mars"},
        {29.999999, 30.0, "0 Ta 0 0", 2, "Venus"},
        {30.0 - 1e-12, 30.0, "0 Ta 0 0", 2, "Venus"},
        {59.9999999, 60.0, "0 Ge 0 0", 3, "Mercury"},
        {329.99999999, 330.0, "0 Pi 0 0", 12, "Jupiter"},
        {14.9999999, 15.0, "15 Ar 0 0", 1, "Mars"},
        // Short of the carry, nothing moves.
        {29.9999, 29.9999, "29 Ar 59 59", 1, "Mars"},
        {359.9999, 359.9999, "29 Pi 59 59", 12, "Jupiter"},
    };
    for (const Case& c : cases) {
        TPosition p;
        p.SetEcLongitude(c.longitude);
        EXPECT_DOUBLE_EQ(p.EcLongitude(), c.stored) << c.longitude;
        EXPECT_EQ(p.ZodiacPosition(), c.text) << c.longitude;
        EXPECT_EQ(p.Sign(), c.sign) << c.longitude;
        EXPECT_EQ(p.SignStr(), SignAbbrev(c.sign)) << c.longitude;
        EXPECT_EQ(p.Domicile(), c.domicile) << c.longitude;
        EXPECT_EQ(p.SabianDegree(), static_cast<int>(std::floor(c.stored)) + 1) << c.longitude;
    }
}
