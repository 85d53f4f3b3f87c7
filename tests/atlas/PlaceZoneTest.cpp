/*
 * Checks how a place's time zone is read for a moment. ZoneForLocalTime takes a zone name, a
 * longitude, a Julian day number and seconds after local midnight on the clock. ZoneAtInstant
 * takes a zone name, a longitude and a Julian date in UT instead. Both return a reading with a
 * status, an offset in hours west of Greenwich, a zone text and, at clock changes, a message and
 * choices. The tests cover ordinary and summer offsets, local mean time before a zone's first
 * change, skipped and repeated clock times resolved by DstChoice, unknown names, offset text
 * formatting and a zone's principal city.
 */
#include <gtest/gtest.h>

#include <QDate>

#include "atlas/PlaceZone.h"

namespace quorvel {
namespace {

// The day argument is a Julian day number taken from QDate; for example Day(2000, 1, 1) is
// 2451545.
long long Day(int y, int m, int d) { return QDate(y, m, d).toJulianDay(); }
// Seconds after midnight: At(22, 56) is 22 * 3600 + 56 * 60 = 82560.
double At(int h, int m, double s = 0) { return h * 3600.0 + m * 60.0 + s; }

// Offsets count hours west, so places east of Greenwich are negative: Paris in summer is -2 with
// text "CEST -2:00". Before a zone's first recorded change, the status is Lmt and the offset is
// minus the given longitude over 15. For Paris that is -2.3488 / 15 = -0.15659. The Kolkata rows
// expect the longitude passed in, 69.609, not the zone's city, so mean time follows the argument.
// In the Howrah row the offset is -5.8889 hours, but the text shows whole minutes only, "-5:53".
TEST(PlaceZone, ZoneInForceOnTheDate) {
    struct Case {
        const char* zone;
        double longitude;
        long long day;
        double time;
        ZoneReadingStatus status;
        double hoursWest;
        const char* text;
    } cases[] = {
        {"Europe/Paris", 2.3488, Day(1990, 7, 14), At(12, 0), ZoneReadingStatus::Ok, -2, "CEST -2:00"},
        {"Europe/Paris", 2.3488, Day(1990, 1, 14), At(12, 0), ZoneReadingStatus::Ok, -1, "CET -1:00"},
        {"America/New_York", -74.006, Day(1969, 7, 20), At(22, 56), ZoneReadingStatus::Ok, 4, "EDT +4:00"},
        {"Asia/Kolkata", 69.609, Day(1850, 10, 2), At(7, 11), ZoneReadingStatus::Lmt, -69.609 / 15.0, "LMT"},
        {"Europe/Paris", 2.3488, Day(1870, 3, 1), At(9, 0), ZoneReadingStatus::Lmt, -2.3488 / 15.0, "LMT"},
        {"Asia/Kolkata", 69.609, Day(2000, 1, 1), At(0, 0), ZoneReadingStatus::Ok, -5.5, "IST -5:30"},
        // Howrah Mean Time, the zone's own reading after its first change.
        {"Asia/Kolkata", 69.609, Day(1869, 10, 2), At(7, 11), ZoneReadingStatus::Ok, -(5 + 53 / 60.0 + 20 / 3600.0), "HMT -5:53"},
    };
    for (const auto& c : cases) {
        const auto r = ZoneForLocalTime(c.zone, c.longitude, c.day, c.time);
        EXPECT_EQ(r.Status, c.status) << c.zone << " " << c.text;
        // The tolerance allows for mean-time offsets, which are fractions of an hour that are not
        // exact in binary.
        EXPECT_NEAR(r.HoursWest, c.hoursWest, 1e-9) << c.zone << " " << c.text;
        EXPECT_EQ(r.ZoneText, c.text) << c.zone;
    }
}

// The plain reading of a skipped time is Gap, with a message and exactly two choices. Asking again
// with DstChoice::On gives the daylight side (EDT, 4 hours west), and Off gives the standard side
// (EST, 5 hours west).
TEST(PlaceZone, SkippedAndRepeatedTimesAreReported) {
    // 10 March 2024, 2:30 AM: New York put its clocks from 2:00 to 3:00.
    const auto gap = ZoneForLocalTime("America/New_York", -74.0, Day(2024, 3, 10), At(2, 30));
    EXPECT_EQ(gap.Status, ZoneReadingStatus::Gap);
    EXPECT_NE(gap.Message.find("does not exist"), std::string::npos) << gap.Message;
    ASSERT_EQ(gap.Choices.size(), 2u);
    const auto gapOn = ZoneForLocalTime("America/New_York", -74.0, Day(2024, 3, 10), At(2, 30), DstChoice::On);
    const auto gapOff = ZoneForLocalTime("America/New_York", -74.0, Day(2024, 3, 10), At(2, 30), DstChoice::Off);
    EXPECT_EQ(gapOn.ZoneText, "EDT +4:00");
    EXPECT_EQ(gapOff.ZoneText, "EST +5:00");

    // 3 November 2024, 1:30 AM happened twice.
    const auto twice = ZoneForLocalTime("America/New_York", -74.0, Day(2024, 11, 3), At(1, 30));
    // A repeated time reads as Overlap. The choice then picks between the two real offsets, 4
    // hours west for On and 5 for Off.
    EXPECT_EQ(twice.Status, ZoneReadingStatus::Overlap);
    EXPECT_NE(twice.Message.find("occurs twice"), std::string::npos) << twice.Message;
    EXPECT_EQ(ZoneForLocalTime("America/New_York", -74.0, Day(2024, 11, 3), At(1, 30), DstChoice::On).HoursWest, 4);
    EXPECT_EQ(ZoneForLocalTime("America/New_York", -74.0, Day(2024, 11, 3), At(1, 30), DstChoice::Off).HoursWest, 5);
    // An hour later the reading is plain again.
    EXPECT_EQ(ZoneForLocalTime("America/New_York", -74.0, Day(2024, 11, 3), At(2, 30)).Status, ZoneReadingStatus::Ok);
}

// On and Off are judged by which offset lies further east, not by the zone data's own saving flag.
// In Dublin, On gives -1 and Off gives 0.
TEST(PlaceZone, DaylightMeansTheLargerOffset) {
    // tzdata counts Irish winter time as the saving one; people mean summer time.
    const auto on = ZoneForLocalTime("Europe/Dublin", -6.25, Day(2024, 10, 27), At(1, 30), DstChoice::On);
    const auto off = ZoneForLocalTime("Europe/Dublin", -6.25, Day(2024, 10, 27), At(1, 30), DstChoice::Off);
    EXPECT_EQ(on.HoursWest, -1);
    EXPECT_EQ(off.HoursWest, 0);
    // Apia skipped 30 December 2011 when it crossed the date line.
    const auto apia = ZoneForLocalTime("Pacific/Apia", -171.75, Day(2011, 12, 30), At(12, 0));
    ASSERT_EQ(apia.Status, ZoneReadingStatus::Gap);
    // Choices are expected in time order: first the offset before the jump (10 hours west), then
    // the one after (14 hours east, -14).
    EXPECT_EQ(apia.Choices[0].HoursWest, 10);
    EXPECT_EQ(apia.Choices[1].HoursWest, -14);
    EXPECT_EQ(ZoneForLocalTime("Pacific/Apia", -171.75, Day(2011, 12, 31), At(12, 0)).HoursWest, -14);
    // A zone that never changed is no local mean time.
    const auto utc = ZoneForLocalTime("Etc/GMT+8", -120.0, Day(1700, 1, 1), At(12, 0));
    EXPECT_EQ(utc.Status, ZoneReadingStatus::Ok);
    EXPECT_EQ(utc.HoursWest, 8);
}

// ZoneAtInstant takes UT. 0.99/24 is 00:59:24 UT and 1.01/24 is 01:00:36 UT, on either side of the
// 01:00 UT change in Paris.
TEST(PlaceZone, ZoneAtAnInstantFollowsTheChanges) {
    // Paris, 31 March 2024: 00:59 UT is still winter time, 01:01 UT summer time.
    const double jd0 = 2460400.5;  // 2024-03-31 0h UT
    EXPECT_EQ(ZoneAtInstant("Europe/Paris", 2.35, jd0 + 0.99 / 24).HoursWest, -1);
    EXPECT_EQ(ZoneAtInstant("Europe/Paris", 2.35, jd0 + 1.01 / 24).HoursWest, -2);
    EXPECT_EQ(ZoneAtInstant("Europe/Paris", 2.35, jd0 + 1.01 / 24).ZoneText, "CEST -2:00");
    // Julian date 2400000.5 falls before the zone's first change, so the reading is local mean
    // time from the given longitude: -2.35 / 15 = -0.15667.
    const auto lmt = ZoneAtInstant("Europe/Paris", 2.35, 2400000.5);  // 1858
    EXPECT_EQ(lmt.Status, ZoneReadingStatus::Lmt);
    EXPECT_NEAR(lmt.HoursWest, -2.35 / 15, 1e-12);
    EXPECT_EQ(ZoneAtInstant("Mars/Olympus", 0, jd0).Status, ZoneReadingStatus::UnknownZone);
}

// Both an unknown name and an empty name give UnknownZone. ZoneOffsetText shows a plus sign for
// west, a minus sign for east and no sign at zero. It writes half hours as minutes (-5.5 becomes
// "-5:30") and puts an abbreviation, when given, before the offset with a space.
TEST(PlaceZone, UnknownZonesAndOffsetTexts) {
    EXPECT_EQ(ZoneForLocalTime("Mars/Olympus", 0, Day(2000, 1, 1), 0).Status, ZoneReadingStatus::UnknownZone);
    EXPECT_EQ(ZoneForLocalTime("", 0, Day(2000, 1, 1), 0).Status, ZoneReadingStatus::UnknownZone);
    EXPECT_EQ(ZoneOffsetText(5), "+5:00");
    EXPECT_EQ(ZoneOffsetText(-5.5), "-5:30");
    EXPECT_EQ(ZoneOffsetText(0), "0:00");
    EXPECT_EQ(ZoneOffsetText(-2, "CEST"), "CEST -2:00");
    double lat = 0, lon = 0;
    // ZonePrincipalCity writes latitude and longitude through its reference arguments and returns
    // false for a name it does not know.
    ASSERT_TRUE(ZonePrincipalCity("Europe/Paris", lat, lon));
    EXPECT_NEAR(lat, 48.8667, 1e-3);
    EXPECT_NEAR(lon, 2.3333, 1e-3);
    EXPECT_FALSE(ZonePrincipalCity("Nowhere/Else", lat, lon));
}

}  // namespace
}  // namespace quorvel
