// Import and export of charts in the exchange formats: AAF, CSV, JSON lines.
#include <gtest/gtest.h>

#include <cmath>

#include "FuzzCorpus.h"
#include "FuzzExchangeEntries.h"
#include "chartfiles/ChartExchangeAaf.h"
#include "chartfiles/ChartExchangeCsv.h"
#include "chartfiles/ChartExchangeJsonl.h"
#include "time/CMDateTime.h"
#include "time/TimeText.h"

namespace quorvel {
namespace {

// All formatting and parsing here use the year-first order that the fixture dates are written in.
constexpr int kOrder = kDateOrderScientific;

// BC and Julian-calendar dates, the day after the reform, southern and
// western places, half-hour and odd zones, local mean time to the second,
// names with commas, quotes and letters outside Latin, notes with a break.
TBirthChartCollection Fixture() {
    TBirthChartCollection c;
    auto add = [&](const char* name, int type, const char* date, const char* time, double zone, const char* zoneText,
                   const char* lat, const char* lon, const char* place, const char* source, const char* notes) {
        // Every fixture chart is saved, has the Scientific style and an empty file path, and
        // stores the source in the rating field.
        c.AddBirthChartItem(name, type, "Scientific", notes, true, lon, lat, zoneText, zone, time, date, place, 0, "", "",
                            source, 0);
    };
    // Zone hours are positive to the west. This zone is minus 2996 seconds, that is 49 minutes and
    // 56 seconds east, which the zone text repeats. New York below is plus 17762 seconds, which is
    // 4:56:02 west.
    add("Caesar, Gaius Julius", 0, "-43/3/15", "11:00:00 AM", -2996 / 3600.0, "LMT -0:49:56", "41N54 0", "12E29 0",
        "Roma, Italia", "C", "");
    add("Dante \"Durante\" Alighieri", 1, "1265/5/21", "4:30:00 AM", -1.0, "Zone -1:00", "43N46 17", "11E15 19",
        "Firenze", "", "Julian calendar");
    add("Gregor", 1, "1582/10/15", "12:00:00 PM", -1.0, "Zone -1:00", "41N54 0", "12E29 0", "Roma", "", "");
    add("Ана Ковальчук", 1, "1970/1/20", "11:59:59 PM", 3.0, "BRT +3:00", "23S32 51", "46W38 10",
        "São Paulo, Brasil", "AA - from birth record", "line one\nline two, \"quoted\"");
    add("李白", 2, "1985/7/4", "6:30:15 AM", -5.5, "IST -5:30", "22N34 22", "88E21 50", "Kolkata, India", "B", "");
    add("O'Brien, Pat", 1, "1960/12/31", "12:00:00 AM", 3.5, "NST +3:30", "47N33 39", "52W42 45",
        "St. John's, Canada", "", "");
    add("Chatham", 0, "2001/1/1", "12:45:00 PM", -13.75, "CHADT -13:45", "43S57 0", "176W33 0", "Waitangi", "", "");
    add("New York LMT", 1, "1850/6/1", "9:00:00 AM", 17762 / 3600.0, "LMT +4:56:02", "40N42 51", "74W0 21",
        "New York, USA", "", "");
    return c;
}

// Through the chart file's own text first, as a user's file would be.
TBirthChartCollection FromChartFile(const TBirthChartCollection& charts) {
    std::string bytes;
    // A round trip through the chart file text makes the tests compare against what a read file
    // holds, not against the records as they were built.
    EXPECT_EQ(FormatChartFileText(charts, kOrder, "f.hcx", bytes), std::nullopt);
    TBirthChartCollection back;
    EXPECT_EQ(ParseChartFileText(bytes, "f.hcx", kOrder, back), std::nullopt);
    return back;
}

void ExpectSameMomentsPlacesZones(const TBirthChartCollection& a, const TBirthChartCollection& b) {
    ASSERT_EQ(a.Count(), b.Count());
    for (int i = 0; i < a.Count(); ++i) {
        const auto& x = a.GetBirthChartItem(i);
        const auto& y = b.GetBirthChartItem(i);
        ExchangeFields fx, fy;
        // Both charts must be taken apart without error before their Julian days can be compared.
        ASSERT_EQ(TakeChartApart(x, kOrder, fx), std::nullopt) << x.ChartName();
        ASSERT_EQ(TakeChartApart(y, kOrder, fy), std::nullopt) << y.ChartName();
        EXPECT_EQ(x.Date(), y.Date()) << x.ChartName();
        EXPECT_EQ(x.Time(), y.Time()) << x.ChartName();
        EXPECT_NEAR(x.TimeZone(), y.TimeZone(), 1e-12) << x.ChartName();
        // The moment in UT is compared with a tolerance far below a second, while the place text
        // must match exactly.
        EXPECT_NEAR(fx.JulianDayUT(), fy.JulianDayUT(), 1e-9) << x.ChartName();
        EXPECT_EQ(x.Latitude(), y.Latitude()) << x.ChartName();
        EXPECT_EQ(x.Longitude(), y.Longitude()) << x.ChartName();
        EXPECT_EQ(x.PlaceName(), y.PlaceName()) << x.ChartName();
    }
}

TEST(ChartExchange, MomentIsTheProgramsJulianDate) {
    for (const auto& c : Fixture()) {
        ExchangeFields f;
        ASSERT_EQ(TakeChartApart(c, kOrder, f), std::nullopt) << c.ChartName();
        const double fraction = *ParseTimeText(c.Time());
        // The time text gives a day fraction and the zone hours are added as a fraction of a day
        // to reach UT. For example, 11:00 AM is 0.4583, and with the zone of -0.8322 hours it
        // becomes 10:10:04 UT.
        EXPECT_NEAR(f.JulianDayUT(),
                    CalendarToJDOn(f.date.year, f.date.month, f.date.day + fraction + c.TimeZone() / 24.0, f.date.day),
                    1e-8)
            << c.ChartName();
    }
}

TEST(ChartExchange, CalendarDayNumbersGoBothWays) {
    for (CalendarDate d : {CalendarDate{-4712, 1, 1}, CalendarDate{-43, 3, 15}, CalendarDate{0, 2, 29},
                           CalendarDate{1582, 10, 4}, CalendarDate{1582, 10, 15}, CalendarDate{1900, 2, 28},
                           CalendarDate{2000, 2, 29}, CalendarDate{2024, 12, 31}})
        EXPECT_EQ(ProgramDateOfDayNumber(ProgramDayNumber(d)), d) << d.year << "/" << d.month << "/" << d.day;
    // The day after 4 October 1582 is 15 October, so the program's own count steps over the
    // calendar reform.
    EXPECT_EQ(ProgramDayNumber({1582, 10, 15}) - ProgramDayNumber({1582, 10, 4}), 1);
    // These anchors are the standard Julian Day Numbers, 2451545 for 1 January 2000 and 0 for 1
    // January 4713 BC.
    EXPECT_EQ(GregorianDayNumber({2000, 1, 1}), 2451545);
    EXPECT_EQ(JulianCalendarDayNumber({-4712, 1, 1}), 0);
}

TEST(ChartExchange, AafRoundTripKeepsMomentsPlacesAndZones) {
    const TBirthChartCollection original = FromChartFile(Fixture());
    std::vector<ExchangeSkip> notWritten;
    const std::string aaf = FormatAafText(original, kOrder, notWritten);
    EXPECT_TRUE(notWritten.empty());
    ExchangeImport back = ParseAafText(aaf, kOrder);
    EXPECT_TRUE(back.skipped.empty()) << (back.skipped.empty() ? "" : back.skipped[0].reason);
    ExpectSameMomentsPlacesZones(original, FromChartFile(back.charts));
    // A name with one comma is surname and first name; the quotes stay.
    EXPECT_EQ(back.charts.GetBirthChartItem(0).ChartName(), "Caesar, Gaius Julius");
    EXPECT_EQ(back.charts.GetBirthChartItem(1).ChartName(), "Dante \"Durante\" Alighieri");
    EXPECT_EQ(back.charts.GetBirthChartItem(3).ChartName(), "Ана Ковальчук");
    // A name with one comma splits into surname and first name, and the place splits into place
    // and country. The year -43 is written as it stands.
    EXPECT_NE(aaf.find("#A93:Caesar,Gaius Julius,*,15.3.-43,11:00,Roma,Italia\r\n"), std::string::npos) << aaf;
    // The g marks a date on the Gregorian side of the reform.
    EXPECT_NE(aaf.find("15.10.1582g"), std::string::npos);
    // São Paulo's +3 hours is written 3hW00, with 23S32 51 as 23s32:51. Kolkata's -5.5 hours
    // becomes 5hE30, and the New York seconds stay in 4hW56:02.
    EXPECT_NE(aaf.find(",23s32:51,46w38:10,3hW00,0"), std::string::npos);
    EXPECT_NE(aaf.find(",5hE30,"), std::string::npos);
    EXPECT_NE(aaf.find(",4hW56:02,"), std::string::npos);
}

TEST(ChartExchange, CsvRoundTripKeepsEveryField) {
    const TBirthChartCollection original = FromChartFile(Fixture());
    for (bool west : {false, true}) {
        CsvExchangeOptions options;
        options.zoneWestPositive = west;
        std::vector<ExchangeSkip> notWritten;
        const std::string csv = FormatCsvText(original, kOrder, notWritten, options);
        EXPECT_TRUE(notWritten.empty());
        ExchangeImport back = ParseCsvText(csv, kOrder, options);
        EXPECT_TRUE(back.skipped.empty()) << (back.skipped.empty() ? "" : back.skipped[0].reason);
        const TBirthChartCollection again = FromChartFile(back.charts);
        ExpectSameMomentsPlacesZones(original, again);
        for (int i = 0; i < original.Count(); ++i) {
            const auto& x = original.GetBirthChartItem(i);
            const auto& y = again.GetBirthChartItem(i);
            EXPECT_EQ(x.ChartName(), y.ChartName());
            EXPECT_EQ(x.ChartType(), y.ChartType());
            EXPECT_EQ(x.RoddenRating(), y.RoddenRating());
            EXPECT_EQ(x.Notes(), y.Notes());
            EXPECT_EQ(x.ZoneInfo(), y.ZoneInfo());
        }
        // Kolkata's -5.5 program hours are written as +05:30 by default and as -05:30 when the
        // zone is counted positive to the west.
        EXPECT_NE(csv.find(west ? ",-05:30," : ",+05:30,"), std::string::npos) << csv;
    }
}

TEST(ChartExchange, CsvWritesTheHeaderAndQuotes) {
    TBirthChartCollection c = Fixture();
    std::vector<ExchangeSkip> notWritten;
    const std::string csv = FormatCsvText(c, kOrder, notWritten);
    EXPECT_EQ(csv.rfind(std::string(kCsvExchangeHeader) + "\r\n", 0), 0u);
    // A name containing a comma is quoted. The year is written with a sign and four digits, and
    // the zone of -0.8322 hours east is written +00:49:56. 41N54 gives 41.900000, and 12E29 gives
    // 12 + 29/60 = 12.483333.
    EXPECT_NE(csv.find("\"Caesar, Gaius Julius\",-0043-03-15,11:00:00,+00:49:56,41.900000,12.483333,"), std::string::npos)
        << csv;
    EXPECT_NE(csv.find("\"Dante \"\"Durante\"\" Alighieri\""), std::string::npos);
    // Quotes are doubled, and the break inside the notes is written as CRLF inside the quoted
    // field.
    EXPECT_NE(csv.find("\"line one\r\nline two, \"\"quoted\"\"\""), std::string::npos);
    // South and west are negative: 23 + 32/60 + 51/3600 = 23.5475, so the value is -23.547500.
    EXPECT_NE(csv.find(",-23.547500,-46.636111,"), std::string::npos);
}

TEST(ChartExchange, AafReadsPeersRecordsAndSkipsBadOnesByLine) {
    const std::string text =
        "#: comments and other record kinds are passed over\r\n"
        "#A93:Louie,Kate,f,6.1.1994,11:47,Mountain View (Santa Clara County),CA (US)\r\n"  // 2
        "#B93:2449359.32431,37n23,122w05,8hw00,0\r\n"
        "#ZNAM:PST\r\n"
        "#A93:Summer,*,*,1.7.2000,12:00,Paris,France\r\n"  // 5: the zone with its daylight hour
        "#B93:2451726.916667,48n51:24,2e21:08,1hE00,1\r\n"
        "#A93:No such day,*,*,31.2.2000,12:00,*,*\r\n"  // 7
        "#B93:*,0n00,0e00,0hE00,0\r\n"
        "#B93:*,0n00,0e00,0hE00,0\r\n"                 // 9: no #A93
        "#A93:Far off,*,*,1.1.2000,12:00,*,*\r\n"      // 10: the moment disagrees
        "#B93:2451545.5,0n00,0e00,0hE00,0\r\n"
        "#A93:Old,*,m,1.1.1500g,9h30,*,*\r\n"          // 12: Gregorian date given
        "#B93:*,41n54,12e29,0hE50,0\r\n"
        "#A93:Bad place,*,*,1.1.2000,12:00,*,*\r\n"    // 14
        "#B93:*,95n00,0e00,0hE00,0\r\n"
        "#A93:Alone,*,*,1.1.2000,12:00,*,*\r\n";       // 16: no #B93
    ExchangeImport r = ParseAafText(text, kOrder);
    // Line numbers count every physical line, comments included, and a kept or skipped pair is
    // named by its #A93 line.
    ASSERT_EQ(r.charts.Count(), 3);
    EXPECT_EQ(r.lines, (std::vector<int>{2, 5, 12}));
    const auto& kate = r.charts.GetBirthChartItem(0);
    EXPECT_EQ(kate.ChartName(), "Louie, Kate");
    EXPECT_EQ(kate.PlaceName(), "Mountain View (Santa Clara County), CA (US)");
    // 8hw00 is eight hours west, which is +8 in the program's west-positive zone.
    EXPECT_EQ(kate.TimeZone(), 8.0);
    EXPECT_EQ(kate.Latitude(), "37N23 0");
    EXPECT_EQ(kate.Longitude(), "122W5 0");
    // 1hE00 with the daylight flag 1 adds an hour east, so the zone becomes -2.
    EXPECT_EQ(r.charts.GetBirthChartItem(1).TimeZone(), -2.0);
    EXPECT_EQ(r.charts.GetBirthChartItem(1).Latitude(), "48N51 24");
    EXPECT_EQ(r.charts.GetBirthChartItem(2).Date(), "1499/12/23");  // the program's Julian calendar: 9 days apart
    EXPECT_EQ(r.charts.GetBirthChartItem(2).Time(), "9:30:00 AM");
    ASSERT_EQ(r.skipped.size(), 5u);
    std::vector<int> skippedLines;
    for (const auto& s : r.skipped) skippedLines.push_back(s.line);
    EXPECT_EQ(skippedLines, (std::vector<int>{7, 9, 10, 14, 16}));
    EXPECT_NE(r.skipped[0].reason.find("February"), std::string::npos) << r.skipped[0].reason;
    EXPECT_NE(r.skipped[2].reason.find("hours from the date"), std::string::npos) << r.skipped[2].reason;
}

TEST(ChartExchange, CsvReadsColumnsInAnyOrderAndSkipsBadRowsByLine) {
    CsvExchangeOptions options;
    // The callback returns seconds in the program's west-positive sign: in July, Paris is -7200,
    // which is -2 hours.
    options.zoneByName = [](std::string_view name, const CalendarDate& d, int) -> std::optional<int> {
        if (name != "Europe/Paris") return std::nullopt;
        return d.month >= 4 && d.month <= 10 ? -7200 : -3600;
    };
    const std::string text =
        "Zone,Latitude,NAME,Date,Time,Longitude,Extra,Notes\n"
        "+2,-33.9249,\"Town, Cape\",1994-04-27,10:00,18.4241,x,\"two\nlines\"\n"  // 2, 3
        "Europe/Paris,48N51 24,Paris,2000-07-01,12:00,2E21 8,,\n"                 // 4
        "Mars/Olympus,1,Nowhere,2000-01-01,12:00,2,,\n"                           // 5
        "+1,1,Leap,2001-02-29,12:00,2,,\n"                                        // 6
        "-3,1,,2000-01-01,12:00,2,,\n"                                            // 7: no name
        "\n"
        "-0,0,Zero,-4712-01-01,00:00,0,,\n"                                       // 9
        "\"open,0,0,2000-01-01\n";                                                // 10
    ExchangeImport r = ParseCsvText(text, kOrder, options);
    ASSERT_EQ(r.charts.Count(), 3);
    EXPECT_EQ(r.lines, (std::vector<int>{2, 4, 9}));
    const auto& town = r.charts.GetBirthChartItem(0);
    EXPECT_EQ(town.ChartName(), "Town, Cape");
    // A CSV zone of +2 is east-positive by default, so the program stores -2.
    EXPECT_EQ(town.TimeZone(), -2.0);
    // 0.9249 degrees is 55.494 minutes, which is 55 minutes 29.64 seconds and rounds to 30.
    EXPECT_EQ(town.Latitude(), "33S55 30");
    // 0.4241 degrees is 25.446 minutes, which is 25 minutes 26.76 seconds and rounds to 27.
    EXPECT_EQ(town.Longitude(), "18E25 27");
    EXPECT_EQ(town.Notes(), "two\nlines");
    EXPECT_EQ(r.charts.GetBirthChartItem(1).TimeZone(), -2.0);
    EXPECT_EQ(r.charts.GetBirthChartItem(2).Date(), "-4712/1/1");
    std::vector<int> skippedLines;
    for (const auto& s : r.skipped) skippedLines.push_back(s.line);
    // The skipped lines are an unknown zone name, 29 February in 2001, an empty name, and an
    // unclosed quote that runs to the end.
    EXPECT_EQ(skippedLines, (std::vector<int>{5, 6, 7, 10}));

    // The missing columns are listed in this order: zone, latitude, longitude.
    EXPECT_EQ(ParseCsvText("name,date,time\nA,2000-01-01,12:00\n", kOrder).skipped.at(0).reason,
              "the header row lacks the column(s) zone, latitude, longitude");
}

TEST(ChartExchange, JsonLinesHoldOneChartALineWithTheJulianDay) {
    const TBirthChartCollection c = Fixture();
    std::vector<ExchangeSkip> notWritten;
    const std::string text = FormatJsonLinesText(c, kOrder, notWritten);
    EXPECT_TRUE(notWritten.empty());
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), c.Count());
    // The julian_day is 0.5 plus 10:10:04 as a day fraction (36604/86400 = 0.423657). That time is
    // the local 11:00 minus the 0:49:56 east zone, and type 0 reads as event.
    EXPECT_EQ(text.substr(0, text.find('\n')),
              "{\"name\":\"Caesar, Gaius Julius\",\"date\":\"-0043-03-15\",\"time\":\"11:00:00\",\"zone\":\"+00:49:56\","
              "\"latitude\":41.900000,\"longitude\":12.483333,\"place\":\"Roma, Italia\",\"type\":\"event\","
              "\"source\":\"C\",\"notes\":\"\",\"zone_text\":\"LMT -0:49:56\",\"julian_day\":1705425.923657}");
    // Inside a JSON string, the newline becomes \n and the quotes are escaped with a backslash.
    EXPECT_NE(text.find("\"notes\":\"line one\\nline two, \\\"quoted\\\"\""), std::string::npos);
}

TEST(ChartExchange, ChartsThatCannotBeWrittenAreListed) {
    TBirthChartCollection c = Fixture();
    c.GetBirthChartItem(1).SetDate("not a date");
    c.GetBirthChartItem(2).SetLatitude("99N0 0");
    std::vector<ExchangeSkip> notWritten;
    const std::string aaf = FormatAafText(c, kOrder, notWritten);
    ASSERT_EQ(notWritten.size(), 2u);
    // Charts that are not written are named by their 1-based position in the collection.
    EXPECT_EQ(notWritten[0].line, 2);
    EXPECT_EQ(notWritten[1].line, 3);
    // The text that was written holds every other chart, so reading it gives two fewer.
    EXPECT_EQ(ParseAafText(aaf, kOrder).charts.Count(), c.Count() - 2);
}

TEST(ExchangeFuzzRegression, KeptInputsAreHandledSoundly) {
    for (auto [target, entry] : {std::pair{"aaf_import", &fuzz::AafImport}, {"csv_import", &fuzz::CsvImport}}) {
        const auto inputs = fuzz::KeptInputs(target);
        ASSERT_FALSE(inputs.empty()) << target;
        // Each import target must have at least one kept input, and each input must give
        // std::nullopt from its entry.
        for (const auto& input : inputs) EXPECT_EQ(entry(input.bytes), std::nullopt) << input.name;
    }
}

}  // namespace
}  // namespace quorvel
