// The retained-charts file, the old ".cht" import, date texts and place texts.
#include <gtest/gtest.h>

#include "chartfiles/ChartTextDate.h"
#include "chartfiles/ChartTextImport.h"
#include "chartfiles/ChartTextPlace.h"
#include "chartfiles/ChartTextRetained.h"
#include "chartfiles/TempFolder.h"
#include "time/CMDateTime.h"

namespace quorvel {
namespace {

using test::Slurp;
using test::Spit;
using test::TempFolder;

// BC and BCE years are stored astronomically, so 44 BC becomes -43 and 1 BC becomes 0. Surrounding
// spaces are ignored, and text with only two parts or a non-number part gives no date.
TEST(DateText, ReadsInEachOrder) {
    struct Case {
        const char* text;
        int order;
        std::optional<CalendarDate> date;
    } cases[] = {
        {"25.10.2008", kDateOrderEuropean, CalendarDate{2008, 10, 25}},
        {"10/25/2008", kDateOrderAmerican, CalendarDate{2008, 10, 25}},
        {"2024-06-21", kDateOrderScientific, CalendarDate{2024, 6, 21}},
        {"-500/3/1", kDateOrderScientific, CalendarDate{-500, 3, 1}},
        {"3/15/44 BC", kDateOrderAmerican, CalendarDate{-43, 3, 15}},
        {"10/6/322 BC", kDateOrderEuropean, CalendarDate{-321, 6, 10}},
        {"1/1/1 bc", kDateOrderAmerican, CalendarDate{0, 1, 1}},
        {"2000/1/1 CE", kDateOrderScientific, CalendarDate{2000, 1, 1}},
        {" 6/21/2024 ", kDateOrderAmerican, CalendarDate{2024, 6, 21}},
        {"today", kDateOrderAmerican, std::nullopt},
        {"6/21", kDateOrderAmerican, std::nullopt},
        {"6/x/2024", kDateOrderAmerican, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseDateText(c.text, c.order), c.date) << c.text;
}

// Each text is read under all three orders, and each date that ParseDateText accepts and finds in
// range must match what TCMDateTime reads from the same text.
TEST(DateText, ReadsAsTheDateComponentReads) {
    // Chart files and chart entry must agree on what a date text means.
    const char* texts[] = {"25.10.2008", "10/25/2008", "2008-10-25", "-500/3/1", "3/15/44 BC", "1/2/3 BCE",
                           "2000/1/1 CE", "7-4-1976", " 1/2/1999", "12/31/-4000", "1/1/1 C"};
    for (int order = 0; order < 3; ++order) {
        for (const char* text : texts) {
            auto mine = ParseDateText(text, order);
            if (!mine || DateRangeProblem(*mine)) continue;  // the component would roll these over
            // The constructor gets a callable returning a fixed value, so the result does not vary
            // between runs.
            TCMDateTime dt([] { return 2451545.0; });
            dt.SetDateOrder(order);
            dt.SetLocalDate(text);
            ASSERT_FALSE(dt.DateException()) << text << " order " << order;
            EXPECT_EQ((CalendarDate{dt.LocalYear(), dt.LocalMonth(), dt.LocalDay()}), *mine)
                << text << " order " << order;
        }
    }
}

TEST(DateText, WritesAndChecks) {
    // The formatter writes negative years with a minus sign rather than BC, and it does not
    // zero-pad the month or day.
    EXPECT_EQ(FormatDateText({-43, 3, 15}, kDateOrderAmerican), "3/15/-43");
    EXPECT_EQ(FormatDateText({2008, 10, 25}, kDateOrderEuropean), "25/10/2008");
    EXPECT_EQ(FormatDateText({2008, 10, 5}, kDateOrderScientific), "2008/10/5");
    // Formatting and then parsing in the same order must give back the same date, down to
    // -4712/1/1.
    for (int order = 0; order < 3; ++order)
        for (CalendarDate d : {CalendarDate{-4712, 1, 1}, CalendarDate{-43, 3, 15}, CalendarDate{1999, 12, 31}})
            EXPECT_EQ(ParseDateText(FormatDateText(d, order), order), d);

    EXPECT_FALSE(DateRangeProblem({2000, 2, 29}));
    // Before the Gregorian reform February 29 exists in every fourth year, so 1500 passes while
    // 1900 does not.
    EXPECT_FALSE(DateRangeProblem({1500, 2, 29}));  // a Julian leap year
    EXPECT_EQ(DateRangeProblem({1900, 2, 29}), "This day does not exist in February");
    EXPECT_EQ(DateRangeProblem({2001, 4, 31}), "This day does not exist in April");
    EXPECT_EQ(DateRangeProblem({2001, 0, 1}), "This month number is not recognized");
    // -4713 is rejected while -4712 round-trips above, which marks the lower end of the accepted
    // years.
    EXPECT_EQ(DateRangeProblem({-4713, 1, 1}), "This year does not exist in any calendar");
    EXPECT_EQ(DateStyleName(kDateOrderEuropean), "European");
    EXPECT_EQ(DateOrderFromStyleName("Scientific"), kDateOrderScientific);
}

// Degrees may be followed by minutes and seconds, with or without the space. Latitude must stay
// within 90 with minutes and seconds below 60, and longitude within 180 with E or W. Every failure
// returns the same fixed message.
TEST(PlaceText, AcceptsWhatChartEntryAccepts) {
    for (const char* ok : {"44N3 7", "44n37", "0N0 0", "90S0 0", "44N03 07"})
        EXPECT_FALSE(LatitudeTextProblem(ok)) << ok;
    for (const char* bad : {"44X3 7", "95N0 0", "90N30 0", "44N3 75", "144N03 07", ""})
        EXPECT_EQ(LatitudeTextProblem(bad), std::string(kLatitudeFormatMessage)) << bad;
    for (const char* ok : {"123W5 12", "0E30", "180E0 0"}) EXPECT_FALSE(LongitudeTextProblem(ok)) << ok;
    for (const char* bad : {"123N5 12", "181W0 0", "1234W05 12"})
        EXPECT_EQ(LongitudeTextProblem(bad), std::string(kLongitudeFormatMessage)) << bad;
    EXPECT_EQ(CoordinateText(44, "N", 3, 7), "44N3 7");
}

// ---- Retained charts ----------------------------------------------------------

TEST(RetainedCharts, RoundTripKeepsTheSavedMarkAndDropsFileFields) {
    TempFolder dir;
    TBirthChartCollection set;
    set.AddBirthChartItem("Saved one", 2, "European", "a\nb", true, "0E30", "44N3 7", "CET -1:00", -1,
                          "12:00:00 PM", "21/6/2024", "Place", 7.5, "Jupiter", "/f.hcx", "C - source", 4);
    set.AddBirthChartItem("Unsaved", 0, "European", "", false, "123W5 12", "0N0 0", "UT 0:00", 0,
                          "1:02:03 AM", "1/1/-99", "", 0, "", "", "", 0);
    const std::string path = dir / "Charts.ret";
    ASSERT_FALSE(WriteRetainedCharts(path, set, kDateOrderEuropean));
    const std::string first = Slurp(path);
    EXPECT_EQ(first.substr(0, first.find("Unsaved")),
              "2\r\nSaved one\r\n2024\r\n6\r\n21\r\n12:00:00 PM\r\nPlace\r\n44N3 7\r\n0E30\r\n-1\r\nCET -1:00\r\n"
              "True\r\n2\r\nC - source\r\na\xE2\x90\xA4" "b\r\n");

    // Reading with the American order re-renders the date as month/day/year and the date style as
    // "American". Fields the file does not hold, such as moon degree, lord of year, database name
    // and index, come back empty or zero.
    TBirthChartCollection back;
    ASSERT_FALSE(ReadRetainedCharts(path, kDateOrderAmerican, back));
    ASSERT_EQ(back.Count(), 2);
    const auto& a = back.GetBirthChartItem(0);
    EXPECT_EQ(a.Date(), "6/21/2024");
    EXPECT_EQ(a.DateStyle(), "American");
    EXPECT_EQ(a.Notes(), "a\nb");
    EXPECT_TRUE(a.Saved());
    EXPECT_EQ(a.ChartType(), 2);
    EXPECT_EQ(a.MoonDeg(), 0);
    EXPECT_EQ(a.LordOfYear(), "");
    EXPECT_EQ(a.DataBaseName(), "");
    EXPECT_EQ(a.ChartIndex(), 0);
    EXPECT_FALSE(back.GetBirthChartItem(1).Saved());
    EXPECT_EQ(back.GetBirthChartItem(1).Date(), "1/1/-99");

    // Writing the read-back set gives the first file's bytes again, so the format round-trips
    // without loss.
    ASSERT_FALSE(WriteRetainedCharts(path, back, kDateOrderAmerican));
    EXPECT_EQ(Slurp(path), first);
}

TEST(RetainedCharts, MissingClearedAndMalformed) {
    TempFolder dir;
    const std::string path = dir / "Charts.ret";
    TBirthChartCollection set;
    // A missing file reads as no charts and no error, and clearing it does not create one.
    EXPECT_FALSE(ReadRetainedCharts(path, 0, set));  // no file, no charts, no fault
    EXPECT_FALSE(ClearRetainedCharts(path));
    EXPECT_FALSE(std::filesystem::exists(path));

    Spit(path, "1\r\nX\r\n2000\r\n1\r\n1\r\n12:00:00 PM\r\nP\r\n0N0 0\r\n0E0 0\r\n0\r\nUT\r\nmaybe\r\n1\r\n\r\n\r\n");
    auto e = ReadRetainedCharts(path, 0, set);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->line, 12);
    EXPECT_EQ(e->message, "'maybe' is not a valid boolean value");

    EXPECT_FALSE(ClearRetainedCharts(path));
    EXPECT_EQ(Slurp(path), "0\r\n");
    // The extension is stripped in any letter case, but only when it follows a dot, so "cht" stays
    // as it is.
    EXPECT_EQ(ChartNameWithoutCht("Old.cht"), "Old");
    EXPECT_EQ(ChartNameWithoutCht("Old.CHT"), "Old");
    EXPECT_EQ(ChartNameWithoutCht("cht"), "cht");
}

// ---- Old chart files ------------------------------------------------------------

TEST(OldChartFile, EightLineLayout) {
    TBirthChartCollection set;
    // The date in the file is written year/month/day, and the chart stores it in the caller's
    // European order as "4/7/1976".
    auto e = ParseOldChartText("Independence.cht\r\n1976/7/4\r\n12:00:00 PM\r\nPhiladelphia\r\n39N57 0\r\n"
                               "75W10 0\r\n5\r\nEST +5:00\r\n",
                               "i.cht", kDateOrderEuropean, set);
    ASSERT_FALSE(e) << e->ErrorText();
    ASSERT_EQ(set.Count(), 1);
    const auto& c = set.GetBirthChartItem(0);
    EXPECT_EQ(c.ChartName(), "Independence");
    EXPECT_EQ(c.Date(), "4/7/1976");
    EXPECT_EQ(c.DateStyle(), "European");
    EXPECT_EQ(c.Time(), "12:00:00 PM");
    EXPECT_EQ(c.PlaceName(), "Philadelphia");
    EXPECT_EQ(c.Latitude(), "39N57 0");
    EXPECT_EQ(c.Longitude(), "75W10 0");
    EXPECT_EQ(c.TimeZone(), 5);
    EXPECT_EQ(c.ZoneInfo(), "EST +5:00");
    EXPECT_TRUE(c.Saved());
    EXPECT_EQ(c.ChartType(), kChartTypeNatal);
}

std::string SixteenLines(const std::string& zoneIndex, const std::string& dst) {
    return "Old One\r\n0\r\n7:30 PM\r\n4\r\n7\r\n1976\r\n" + zoneIndex + "\r\n" + dst +
           "\r\n44\r\nN\r\n3\r\n7\r\n123\r\nW\r\n5\r\n12\r\n";
}

// A daylight flag of 1 lowers the zone by one hour: index 22 gives 5 hours without the flag and 4
// with it, and index 16 gives 0 or -1.
TEST(OldChartFile, SixteenLineLayoutAndZones) {
    struct Case {
        std::string index, dst;
        double hours;
        const char* text;
    } cases[] = {{"22", "0", 5, "Zone +5"},    {"22", "1", 4, "Zone +4"},   {"16", "0", 0, "Zone +0"},
                 {"3", "0", -9.5, "Zone -9.5"}, {"16", "1", -1, "Zone -1"},
                 {"28", "0", 10.5, "Zone +10.5"}};
    for (const auto& c : cases) {
        TBirthChartCollection set;
        auto e = ParseOldChartText(SixteenLines(c.index, c.dst), "o.cht", kDateOrderAmerican, set);
        ASSERT_FALSE(e) << e->ErrorText();
        const auto& chart = set.GetBirthChartItem(0);
        EXPECT_EQ(chart.TimeZone(), c.hours) << c.index << "/" << c.dst;
        EXPECT_EQ(chart.ZoneInfo(), c.text);
        EXPECT_EQ(chart.Date(), "7/4/1976");
        EXPECT_EQ(chart.Latitude(), "44N3 7");
        EXPECT_EQ(chart.Longitude(), "123W5 12");
        EXPECT_EQ(chart.Time(), "7:30 PM");
    }
}

// The fields of the eight-line layout are: name, date, time, place, latitude, longitude, zone and
// zone text. Each fault is expected on the line of the field a case changes.
std::string EightLines(const std::string& date, const std::string& time = "12:00", const std::string& lat = "9N0 0",
                       const std::string& zone = "5") {
    return "X\r\n" + date + "\r\n" + time + "\r\nP\r\n" + lat + "\r\n9W0 0\r\n" + zone + "\r\nEST\r\n";
}

std::string SixteenWith(const std::string& day, const std::string& month, const std::string& year) {
    std::string b = SixteenLines("22", "0");
    const std::string date = "\r\n4\r\n7\r\n1976\r\n";
    b.replace(b.find(date), date.size(), "\r\n" + day + "\r\n" + month + "\r\n" + year + "\r\n");
    return b;
}

// Each chart gets the one check every chart read from a file gets; the
// refusal names the line of the faulty value and imports nothing.
TEST(OldChartFile, FaultsNameTheLine) {
    struct Case {
        std::string bytes;
        int line;
    } cases[] = {
        {EightLines("1976/13/4"), 2},
        {EightLines("1582/10/10"), 2},  // a day the Gregorian reform dropped
        {EightLines("1976/7/4", "noon"), 3},
        {EightLines("1976/7/4", "25:00"), 3},
        {EightLines("1976/7/4", "12:00", "95N0 0"), 5},
        {EightLines("1976/7/4", "12:00", "44N3 7 9"), 5},
        {EightLines("1976/7/4", "12:00", "44.05"), 5},
        {EightLines("1976/7/4", "12:00", "9N0 0", "five"), 7},
        {EightLines("1976/7/4", "12:00", "9N0 0", "25"), 7},
        {"X\r\n1976/7/4\r\n12:00\r\nP\r\n9N0 0\r\n9W0 0\r\n5\r\n", 8},  // cut short
        {SixteenWith("31", "6", "1976"), 4},
        {SixteenWith("10", "10", "1582"), 4},
        // A year too long to be written back into a chart file.
        {SixteenWith("1", "1", "1234567890"), 6},
        {SixteenLines("29", "0"), 7},  // a zone index the old table lacks
        {SixteenLines("-1", "0"), 7},
        {SixteenLines("22", "0").replace(SixteenLines("22", "0").find("\r\nN\r\n"), 5, "\r\nQ\r\n"), 9},
    };
    for (const auto& c : cases) {
        TBirthChartCollection set;
        auto e = ParseOldChartText(c.bytes, "o.cht", kDateOrderAmerican, set);
        ASSERT_TRUE(e) << c.bytes;
        EXPECT_EQ(e->line, c.line) << c.bytes << e->ErrorText();
        EXPECT_EQ(e->file, "o.cht");
        EXPECT_EQ(set.Count(), 0);
    }
}

}  // namespace
}  // namespace quorvel
