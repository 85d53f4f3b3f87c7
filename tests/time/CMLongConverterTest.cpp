/*
 * Splits an ecliptic longitude into a two-letter sign, a degree inside that sign, minutes, seconds
 * and hundredths, plus a glyph code for the sign. The cases check the split, the carry when
 * rounding reaches a whole minute, degree or sign, the reduction into 0..360, and the sign table.
 * Converted sets both options before the longitude, the order every test here uses.
 */
#include "time/CMLongConverter.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace quorvel;

namespace {
TCMLongConverter Converted(double lambda, bool hiAccuracy = false, bool euroCapricorn = false) {
    TCMLongConverter c;
    c.SetHiAccuracy(hiAccuracy);
    c.SetEuroCapricorn(euroCapricorn);
    c.SetLongitude(lambda);
    return c;
}
}  // namespace

TEST(CMLongConverter, SplitsALongitude) {
    // 45.5° lies in the second sign, 15.5° in, so 15° 30'.
    auto c = Converted(45.5);
    EXPECT_EQ(c.Sign(), "Ta");
    EXPECT_EQ(c.GlyphCode(), 193);
    EXPECT_EQ(c.Glyph(), "\xC3\x81");  // U+00C1 in UTF-8
    EXPECT_EQ(c.Degree(), 15);
    EXPECT_EQ(c.Minutes(), 30);
    EXPECT_EQ(c.RoundedMin(), 30);
    EXPECT_EQ(c.Seconds(), 0);
    EXPECT_EQ(c.RoundedSec(), 0);
    EXPECT_EQ(c.DecimalSeconds(), 0);
    EXPECT_EQ(c.DecSecString(), "00");

    auto d = Converted(123 + 45 / 60.0 + 6.0575 / 3600);  // 3 Le 45' 6.0575"
    EXPECT_EQ(d.Sign(), "Le");
    EXPECT_EQ(d.Degree(), 3);
    EXPECT_EQ(d.Minutes(), 45);
    EXPECT_EQ(d.Seconds(), 6);
    // 0.0575" gives 5 hundredths, not 6, and they are written zero-padded as "05".
    EXPECT_EQ(d.DecimalSeconds(), 5);
    EXPECT_EQ(d.DecSecString(), "05");
    EXPECT_EQ(Converted(0.5 + 42.42 / 3600).DecSecString(), "42");
}

TEST(CMLongConverter, RoundingCarriesIntoTheNextSign) {
    // 29.9999° is 29° 59' 59.64". With high accuracy the seconds round to 60 and carry through the
    // minute and degree into 0 Taurus.
    auto hi = Converted(29.9999, true);
    EXPECT_EQ(hi.Sign(), "Ta");
    EXPECT_EQ(hi.Degree(), 0);
    EXPECT_EQ(hi.Minutes(), 0);
    EXPECT_EQ(hi.RoundedSec(), 0);

    // Without high accuracy the minutes round instead: 59.994' becomes 60, with the same carry.
    auto lo = Converted(29.9999, false);
    EXPECT_EQ(lo.Sign(), "Ta");
    EXPECT_EQ(lo.Degree(), 0);
    EXPECT_EQ(lo.RoundedMin(), 0);

    // The carry past the end of Pisces wraps to 0 Aries.
    auto end = Converted(359.99999, false);
    EXPECT_EQ(end.Sign(), "Ar");
    EXPECT_EQ(end.Degree(), 0);
}

TEST(CMLongConverter, HundredthsAndSecondsCarryIntoTheMinuteOnlyOnce) {
    // 10 deg 59' 59.996": both the rounded seconds and the hundredths round up.
    auto c = Converted(10 + 59 / 60.0 + 59.996 / 3600, true);
    EXPECT_EQ(c.Sign(), "Ar");
    // A single carry gives 11° 0' 0" rather than 11° 1'.
    EXPECT_EQ(c.Degree(), 11);
    EXPECT_EQ(c.Minutes(), 0);
    EXPECT_EQ(c.Seconds(), 0);
    EXPECT_EQ(c.DecimalSeconds(), 0);
    auto d = Converted(10 + 58 / 60.0 + 59.996 / 3600, true);
    EXPECT_EQ(d.Degree(), 10);
    EXPECT_EQ(d.Minutes(), 59);
    EXPECT_EQ(d.Seconds(), 0);
}

TEST(CMLongConverter, ReducesIntoTheCircle) {
    // −30 reduces to 330, the start of Pisces. 725 reduces to 5.
    auto c = Converted(-30);
    EXPECT_DOUBLE_EQ(c.Longitude(), 330);
    EXPECT_EQ(c.Sign(), "Pi");
    EXPECT_EQ(c.Degree(), 0);
    EXPECT_DOUBLE_EQ(Converted(725).Longitude(), 5);
    EXPECT_DOUBLE_EQ(Converted(360).Longitude(), 0);
    EXPECT_DOUBLE_EQ(Converted(10).OppositeLongitude(), 190);
    EXPECT_DOUBLE_EQ(Converted(200).OppositeLongitude(), 20);
    for (double bad : {std::nan(""), double(INFINITY)}) {
        auto n = Converted(bad);
        EXPECT_DOUBLE_EQ(n.Longitude(), 0);
        EXPECT_EQ(n.Sign(), "Ar");
    }
}

TEST(CMLongConverter, SignTableAndCapricornGlyph) {
    const char* signs[] = {"Ar", "Ta", "Ge", "Cn", "Le", "Vi", "Li", "Sc", "Sa", "Cp", "Aq", "Pi"};
    // Only Capricorn breaks the run 192..203, with 243, or 201 when the option is set. Glyph is
    // the UTF-8 encoding of that code as a code point, so 201 gives C3 89.
    const int codes[] = {192, 193, 194, 195, 196, 197, 198, 199, 200, 243, 202, 203};
    for (int s = 0; s < 12; ++s) {
        auto c = Converted(30 * s + 12.25);
        EXPECT_EQ(c.Sign(), signs[s]);
        EXPECT_EQ(c.GlyphCode(), codes[s]);
        EXPECT_EQ(c.Degree(), 12);
    }
    EXPECT_EQ(Converted(280, false, true).GlyphCode(), 201);
    EXPECT_EQ(Converted(280, false, true).Glyph(), "\xC3\x89");
    EXPECT_EQ(Converted(280).Glyph(), "\xC3\xB3");
}
