// Settings, texts, dates and the message list of TCMSwephInt.
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "EpheTestSupport.h"
#include "time/TimeText.h"

namespace quorvel::test {
namespace {

// Out of the box the instance holds a Windows-style path, sea level, standard pressure and
// temperature, and noon UT of the default date.
TEST(CMSwephIntCreation, Defaults) {
    TCMSwephInt se;
    EXPECT_EQ(se.EphemerisPath(), "c:\\sweph\\ephe\\");
    EXPECT_EQ(se.Height(), 0);
    EXPECT_DOUBLE_EQ(se.AtmPress(), 1013.25);
    EXPECT_DOUBLE_EQ(se.AtmTemp(), 25.0);
    EXPECT_EQ(se.UTYear(), 2001);
    EXPECT_EQ(se.UTMonth(), 1);
    EXPECT_EQ(se.UTDay(), 1);
    EXPECT_EQ(se.GMT(), "12:00:00 PM");
    // 2451911.0 ends in .0, so it is noon. The day itself begins at 2451910.5.
    EXPECT_DOUBLE_EQ(se.JulianDateUT(), 2451911.0);
    // Ephemeris time follows the date: about 64 s ahead in 2001.
    EXPECT_NEAR((se.JulianDateET() - se.JulianDateUT()) * 86400.0, 64.1, 1.0);
    EXPECT_TRUE(se.ErrorStrings().empty());
    EXPECT_EQ(se.SunriseDefinition(), TSunriseDefinition::UpperLimb);
}

// Whole Sign shares the letter 'O' with Porphyry. HSystem alone cannot tell them apart;
// WholeSignBypass and HouseType can.
TEST(CMSwephIntSettings, HouseSystemLettersAndTexts) {
    struct Row { THouseSystem hs; char letter; const char* text; bool bypass; };
    const Row rows[] = {
        {THouseSystem::hsPlacidus, 'P', "Placidus", false},
        {THouseSystem::hsKoch, 'K', "Koch", false},
        {THouseSystem::hsPorphyry, 'O', "Porphyry", false},
        {THouseSystem::hsRegiomontanus, 'R', "Regiomontanus", false},
        {THouseSystem::hsCampanus, 'C', "Campanus", false},
        {THouseSystem::hsEqual, 'E', "Equal", false},
        {THouseSystem::hsVehlowEqual, 'V', "Vehlow-Equal", false},
        {THouseSystem::hsAxialRotation, 'X', "Axial-Rotation", false},
        {THouseSystem::hsAzimuth, 'H', "Azimuth", false},
        {THouseSystem::hsPolichPage, 'T', "Polich-Page", false},
        {THouseSystem::hsAlcabitus, 'B', "Alcabitus", false},
        {THouseSystem::hsMorinus, 'M', "Morinus", false},
        {THouseSystem::hsKrusinskiPisa, 'U', "Krusinski-Pisa", false},
        {THouseSystem::hsWholeSign, 'O', "Whole Sign", true},
    };
    TCMSwephInt se;
    for (const auto& r : rows) {
        se.SetHouseSystem(r.hs);
        EXPECT_EQ(se.HSystem(), r.letter) << r.text;
        EXPECT_EQ(se.HouseType(), r.text);
        EXPECT_EQ(se.WholeSignBypass(), r.bypass) << r.text;
    }
    // Porphyry after whole signs clears the bypass again.
    se.SetHouseSystem(THouseSystem::hsWholeSign);
    // Choosing Porphyry after Whole Sign keeps the same letter but must clear the bypass.
    se.SetHouseSystem(THouseSystem::hsPorphyry);
    EXPECT_FALSE(se.WholeSignBypass());
    EXPECT_EQ(se.HouseType(), "Porphyry");
}

// SiderealModeNumber gives -1 for tropical and library mode numbers otherwise. The gaps (6, 12,
// 14, 17, 20) show that enum order is not the mode number.
TEST(CMSwephIntSettings, ZodiacTexts) {
    struct Row { TZodiacMode zm; int mode; const char* text; };
    const Row rows[] = {
        {TZodiacMode::zmTropical, -1, "Tropical"},
        {TZodiacMode::zmFaganBradley, 0, "Fagan Bradley"},
        {TZodiacMode::zmLahiri, 1, "Lahiri"},
        {TZodiacMode::zmDjwhalKhul, 6, "Djwhal-Khul"},
        {TZodiacMode::zmBabylonHuber, 12, "Babylon-Huber"},
        {TZodiacMode::zmAldebaran15Tau, 14, "Aldebaran15Tau"},
        {TZodiacMode::zmGalcentOsag, 17, "Galcent Osag"},
        {TZodiacMode::zmB1950, 20, "B1950"},
    };
    TCMSwephInt se;
    for (const auto& r : rows) {
        se.SetZodiacMode(r.zm);
        EXPECT_EQ(se.ChartZodiac(), r.text);
        EXPECT_EQ(SiderealModeNumber(r.zm), r.mode) << r.text;
    }
}

// Turning either mode on clears the other. CoordType reads Geocentric when neither is on.
TEST(CMSwephIntSettings, HeliocentricAndTopocentricExcludeEachOther) {
    TCMSwephInt se;
    EXPECT_EQ(se.CoordType(), "Geocentric");
    se.SetHeliocentric(true);
    EXPECT_EQ(se.CoordType(), "Heliocentric");
    se.SetTopocentric(true);
    EXPECT_FALSE(se.Heliocentric());
    EXPECT_EQ(se.CoordType(), "Topocentric");
    se.SetHeliocentric(true);
    EXPECT_FALSE(se.Topocentric());
    // Topocentric was already cleared by the earlier heliocentric call, so turning heliocentric
    // off leaves neither mode on.
    se.SetHeliocentric(false);
    EXPECT_EQ(se.CoordType(), "Geocentric");
}

TEST(CMSwephIntSettings, SunriseDefinitionTexts) {
    TCMSwephInt se;
    EXPECT_EQ(se.SunriseDefinitionText(), "upper limb, refracted");
    se.SetSunriseDefinition(TSunriseDefinition::DiscCentre);
    EXPECT_EQ(se.SunriseDefinitionText(), "disc centre, refracted");
    se.SetSunriseDefinition(TSunriseDefinition::DiscCentreNoRefraction);
    EXPECT_EQ(se.SunriseDefinitionText(), "disc centre, geometric");
}

// Each stored path is followed by the argument-less call before EphemerisFolder is read. The
// stored text stays as given. An empty path, or one with a drive letter or backslashes, resolves
// to EpheFolder(); a POSIX path is used as it stands.
TEST(CMSwephIntSettings, StoredPathStaysAsGivenAndWindowsPathsMeanTheDefaultFolder) {
    TCMSwephInt se;
    se.SetEphemerisPath();  // "c:\sweph\ephe\"
    EXPECT_EQ(se.EphemerisPath(), "c:\\sweph\\ephe\\");
    EXPECT_EQ(se.EphemerisFolder(), EpheFolder());
    se.SetEphemerisPath("");
    se.SetEphemerisPath();
    EXPECT_EQ(se.EphemerisFolder(), EpheFolder());
    se.SetEphemerisPath("D:/astro/ephe");
    se.SetEphemerisPath();
    EXPECT_EQ(se.EphemerisFolder(), EpheFolder());
    se.SetEphemerisPath("/tmp");
    se.SetEphemerisPath();
    EXPECT_EQ(se.EphemerisFolder(), "/tmp");
    EXPECT_EQ(se.EphemerisPath(), "/tmp");
    // The data folder is put back so later tests on this thread read the right files.
    se.SetEphemerisPath(EpheFolder());
    se.SetEphemerisPath();
}

TEST(CMSwephIntSettings, OverlongFolderIsReportedNotSilentlyReplaced) {
    TCMSwephInt se;
    // The name here is 305 characters long, past the 255 limit.
    se.SetEphemerisPath("/tmp/" + std::string(300, 'a'));
    se.SetEphemerisPath();
    ASSERT_EQ(se.ErrorStrings().size(), 1u);
    // rfind with position 0 is a starts-with test, because the message goes on with the full path.
    EXPECT_EQ(se.ErrorStrings().front().rfind("Ephemeris folder name longer than 255 characters: /tmp/aaa", 0), 0u);
    se.SetEphemerisPath(EpheFolder());
    se.SetEphemerisPath();
}

TEST(CMSwephIntSettings, LibraryVersion) {
    // Only the leading "2." of the library's version text is checked.
    EXPECT_EQ(TCMSwephInt::LibraryVersion().rfind("2.", 0), 0u) << TCMSwephInt::LibraryVersion();
}

// --- Dates -----------------------------------------------------------------

TEST(CMSwephIntDates, NoonOfFirstJanuary2001) {
    // SetGMT parses 12-hour text against the stored date. 6 AM lies a quarter day before noon:
    // 2451911.0 - 0.25 = 2451910.75.
    TCMSwephInt se;
    se.SetGMT("12:00:00 PM");
    EXPECT_DOUBLE_EQ(se.JulianDateUT(), 2451911.0);
    se.SetGMT("6:00:00 AM");
    EXPECT_DOUBLE_EQ(se.JulianDateUT(), 2451910.75);
    EXPECT_EQ(se.GMT(), "6:00:00 AM");
}

TEST(CMSwephIntDates, CalendarSwitch1582) {
    // The field always sets SetAlwaysGregorian, which makes dates before the switch read as
    // Gregorian.
    struct Row { int y, m, d; bool always; double jd; };
    const Row rows[] = {
        {1582, 11, 1, false, 2299177.5},   // Gregorian
        {1582, 10, 15, false, 2299160.5},  // first Gregorian day
        {1582, 10, 4, false, 2299159.5},   // last Julian day
        {1582, 10, 4, true, 2299149.5},    // read as Gregorian on request
        {-4712, 1, 1, false, 0.0 - 0.5},   // Julian day 0 begins at noon
    };
    // "12:00:00 AM" is midnight, so every expected JD ends in .5. The last Julian day (2299159.5)
    // directly precedes the first Gregorian one (2299160.5). Read as Gregorian, the same numbers
    // land ten days earlier, at 2299149.5. JD 0 starts at noon, so the midnight before it is -0.5.
    for (const auto& r : rows) {
        TCMSwephInt se;
        se.SetAlwaysGregorian(r.always);
        se.DateTimeToJulianDate(r.y, r.m, r.d, "12:00:00 AM");
        EXPECT_DOUBLE_EQ(se.JulianDateUT(), r.jd) << r.y << "-" << r.m << "-" << r.d;
        EXPECT_EQ(se.UTYear(), r.y);
        EXPECT_EQ(se.UTMonth(), r.m);
        EXPECT_EQ(se.UTDay(), r.d);
        EXPECT_EQ(se.GMT(), "12:00:00 AM");
    }
}

// Through the call that takes date and time together, an impossible day is dropped silently. The
// Julian date, month, time text and message list all keep their prior state.
TEST(CMSwephIntDates, IllegalDateInFirstFormChangesNothingAndSaysNothing) {
    TCMSwephInt se;
    se.DateTimeToJulianDate(2001, 2, 30, "3:00:00 PM");
    EXPECT_DOUBLE_EQ(se.JulianDateUT(), 2451911.0);
    EXPECT_EQ(se.UTMonth(), 1);
    EXPECT_EQ(se.GMT(), "12:00:00 PM");
    EXPECT_TRUE(se.ErrorStrings().empty());
}

// SetUTMonth rebuilds the date from the stored year and day: 2451911.0 + 31 is noon one month on.
// SetUTDay(30) then gives an impossible date, keeps the Julian date and logs exactly one message.
TEST(CMSwephIntDates, IllegalDateInSecondFormIsReported) {
    TCMSwephInt se;
    se.SetUTMonth(2);  // 1 February 2001
    EXPECT_DOUBLE_EQ(se.JulianDateUT(), 2451911.0 + 31.0);
    se.SetUTDay(30);
    EXPECT_DOUBLE_EQ(se.JulianDateUT(), 2451911.0 + 31.0);
    ASSERT_EQ(se.ErrorStrings().size(), 1u);
    EXPECT_EQ(se.ErrorStrings().front(), "Illegal Date entry in DateTimeToJulianDate conversion");
}

// Unparsable time text throws EConvertError before any state is touched, through either entry
// point.
TEST(CMSwephIntDates, UnreadableTimeTextThrowsAndChangesNothing) {
    TCMSwephInt se;
    EXPECT_THROW(se.SetGMT("noon-ish"), EConvertError);
    EXPECT_THROW(se.DateTimeToJulianDate(2010, 5, 5, "25:99"), EConvertError);
    EXPECT_DOUBLE_EQ(se.JulianDateUT(), 2451911.0);
    EXPECT_EQ(se.UTYear(), 2001);
}

// swe_deltat returns days, so ET is UT plus that value directly.
TEST(CMSwephIntDates, EphemerisTimeFollowsEveryWayOfSettingTheDate) {
    TCMSwephInt se;
    // Date and time: ET moves with the rebuilt Julian date.
    se.DateTimeToJulianDate(1900, 1, 1, "12:00:00 PM");
    EXPECT_DOUBLE_EQ(se.JulianDateUT(), 2415021.0);
    EXPECT_NEAR(se.JulianDateET() - se.JulianDateUT(), swe_deltat(2415021.0), 1e-9);
    // Julian date as entered.
    se.SetUseJDEntered(true);
    se.SetJulianDateUT(2451545.0);
    EXPECT_NEAR(se.JulianDateET(), 2451545.0 + swe_deltat(2451545.0), 1e-9);
}

// With UseJDEntered off, ET is worked out from the stored year, month and day. Those fields must
// be read in the calendar they were entered in. The result must still equal jd + deltaT(jd) for
// the Julian-calendar day.
TEST(CMSwephIntDates, EphemerisTimeFromTheStoredDateUsesItsOwnCalendar) {
    // 30 September 1582 is a Julian date; its ephemeris time must not be
    // taken from the Gregorian day of the same name, ten days earlier.
    TCMSwephInt se;
    se.DateTimeToJulianDate(1582, 9, 30, "12:00:00 PM");
    const double jd = se.JulianDateUT();
    EXPECT_DOUBLE_EQ(jd, 2299156.0);
    se.SetUseJDEntered(false);
    se.SetJulianDateUT(jd);
    EXPECT_NEAR(se.JulianDateET(), jd + swe_deltat(jd), 1e-9);
}

// --- Formatting --------------------------------------------------------------

TEST(CMSwephIntFormat, ZodiacPositionTexts) {
    // The text is degrees within the sign, a two-letter sign, minutes, and seconds to hundredths.
    // Rounding carries upward: 59.999999 becomes 60.00 s, which carries into the next sign.
    // Longitudes are brought into [0, 360), so 359.9999999 wraps to 0 Ar and -30 lands on 330,
    // which is 0 Pi.
    struct Row { double lon; const char* text; };
    const Row rows[] = {
        {59.999999, "0 Ge 0 0.00"},   // hundredths round up into every unit
        {135.0 + 23.0 / 60.0 + 45.075 / 3600.0, "15 Le 23 45.07"},
        {0.0, "0 Ar 0 0.00"},
        {359.9999999, "0 Ar 0 0.00"},  // 360 becomes 0
        {270.0 + 1.0 / 60.0 + 2.05 / 3600.0, "0 Cp 1 2.05"},
        {29.5, "29 Ar 30 0.00"},
        {-30.0, "0 Pi 0 0.00"},
    };
    // Passing false selects two-letter sign abbreviations. true, in the next test, selects one
    // glyph character.
    for (const auto& r : rows) EXPECT_EQ(FormatZodiacPosition(r.lon, false), r.text) << r.lon;
}

// With glyphs on, the sign becomes one code point written as UTF-8. The other fields keep the same
// layout.
TEST(CMSwephIntFormat, SignGlyphsAreTheFontsCodePointsInUtf8) {
    EXPECT_EQ(FormatZodiacPosition(10.5, true), "10 \u00C0 30 0.00");
    EXPECT_EQ(FormatZodiacPosition(275.0, true), "5 \u00F3 0 0.00");   // Capricorn
    EXPECT_EQ(FormatZodiacPosition(335.0, true), "5 \u00CB 0 0.00");   // Pisces
    EXPECT_EQ(FormatZodiacPosition(245.0, true), "5 \u00C8 0 0.00");   // Sagittarius
}

// Degrees are divided by 15 to give hours. 15.5 deg is 1.0333 h, which prints as 1 h 2 m 0 s.
// Seconds are cut, not rounded: 1.999 s prints as 1.
TEST(CMSwephIntFormat, RightAscensionText) {
    EXPECT_EQ(FormatRightAscension(180.0), "12 h 0 m 0 s");
    EXPECT_EQ(FormatRightAscension(15.5), "1 h 2 m 0 s");
    EXPECT_EQ(FormatRightAscension((18.0 + 44.0 / 60.0 + 1.999 / 3600.0) * 15.0), "18 h 44 m 1 s");
}

// --- Messages ----------------------------------------------------------------

TEST(CMSwephIntMessages, ListIsBoundedAndCountsWhatItDropped) {
    // Of 1005 lines, the oldest 5 are dropped, so kMaxErrorLines is 1000 here. The count of
    // dropped lines is kept apart from the list.
    TCMSwephInt se;
    std::vector<std::string> lines;
    for (int i = 0; i < 1005; ++i) lines.push_back("line " + std::to_string(i));
    se.SetErrorStrings(lines);
    ASSERT_EQ(se.ErrorStrings().size(), TCMSwephInt::kMaxErrorLines);
    EXPECT_EQ(se.ErrorStrings().front(), "line 5");
    EXPECT_EQ(se.ErrorStrings().back(), "line 1004");
    EXPECT_EQ(se.DroppedErrorLines(), 5u);
    // New messages push the oldest out.
    se.SetUTDay(40);
    EXPECT_EQ(se.ErrorStrings().back(), "Illegal Date entry in DateTimeToJulianDate conversion");
    EXPECT_EQ(se.ErrorStrings().front(), "line 6");
    EXPECT_EQ(se.DroppedErrorLines(), 6u);
    // Clearing empties the list and also resets the dropped count to zero.
    se.ClearErrorStrings();
    EXPECT_TRUE(se.ErrorStrings().empty());
    EXPECT_EQ(se.DroppedErrorLines(), 0u);
}

// Later changes to the caller's vector do not reach the stored list.
TEST(CMSwephIntMessages, SetErrorStringsCopiesTheLines) {
    TCMSwephInt se;
    std::vector<std::string> lines = {"a", "b"};
    se.SetErrorStrings(lines);
    lines.push_back("c");
    ASSERT_EQ(se.ErrorStrings().size(), 2u);
    EXPECT_EQ(se.ErrorStrings()[1], "b");
}

// Valid indices run from 0 to 37; anything outside throws std::out_of_range.
TEST(CMSwephIntMessages, HouseCuspIndexIsChecked) {
    TCMSwephInt se;
    EXPECT_NO_THROW(se.GetHouseCusp(0));
    EXPECT_NO_THROW(se.GetHouseCusp(37));
    EXPECT_THROW(se.GetHouseCusp(38), std::out_of_range);
    EXPECT_THROW(se.GetHouseCusp(-1), std::out_of_range);
}

}  // namespace
}  // namespace quorvel::test
