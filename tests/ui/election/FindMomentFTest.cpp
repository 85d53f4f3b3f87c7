// The "Find Moment" window: conditions picked from lists, a search at a place
// from the atlas that finds what the search itself finds, the chart of a
// window's start, the CSV export and the messages of a range that will not do.
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "atlas/Atlas.h"
#include "atlas/EmbeddedAtlas.h"
#include "atlas/PlaceZone.h"
#include "chartfiles/ChartCheck.h"
#include "chartfiles/ChartExchangeCsv.h"
#include "chartfiles/ChartTextDate.h"
#include "time/CMDateTime.h"
#include "time/TimeText.h"
#include "ui/common/UtilitiesF.h"
#include "ui/election/FindMomentF.h"
#include "ui/monitor/UiTestSupport.h"

namespace quorvel::test {
namespace {

// Tests drive the find-moment window through a fixture that builds it with injected services: an
// atlas holding Paris alone, a clock fixed at half a day into 10 June 2024, settings with
// scientific date order, and a cast hook that appends each chart it is handed to a vector. Each
// test picks a place and range, sets the controls for a condition kind, adds it, runs Find, then
// waits for the search. It then checks the result, the table, the status label, the recorded
// messages, the cast charts or the CSV file. One test rebuilds the same request by hand and
// compares its windows with FindElectionWindows run directly. With RecordMessages set, refusals
// are read as text from Messages().
struct Rig {
    // The place's coordinates come back in the hand-made request as degrees, minutes and seconds:
    // 48.85341 is 48°51'12", and 2.3488 is 2°20'55.7", rounded to 56".
    TAtlas atlas{nullptr, std::make_unique<TPlaceIndex>(std::vector<AtlasPlace>{
                              {"Paris", "Île-de-France Region", "France", "FR", 48.85341, 2.3488, "Europe/Paris", 2138551},
                          })};
    MonitorSettings settings;
    std::vector<TBirthChartItem> cast;
    std::unique_ptr<TFormFindMoment> form;
    Rig() {
        App();
        settings.DateStyle = 2;  // scientific: 2024/6/10
        FindMomentServices s;
        // The services lambdas capture this, so a Rig must stay where it was built; copying or
        // moving it would leave the form calling into the old object.
        s.Clock = [] { return CalendarToJD(2024, 6, 10.5); };
        s.Settings = [this] { return settings; };
        s.Atlas = [this] { return &atlas; };
        s.CastChart = [this](const TBirthChartItem& c) { cast.push_back(c); };
        s.RecordMessages = true;
        form = std::make_unique<TFormFindMoment>(s);
    }
    // Paris from the atlas, 10 to 13 June 2024 on its clock.
    void Paris(const char* from = "2024/6/10", const char* to = "2024/6/13") {
        // A failed ASSERT here returns from Paris only; the calling test goes on, so callers rely
        // on the place being found.
        ASSERT_TRUE(form->ChoosePlace(QStringLiteral("Paris")));
        form->EditFromDate->setText(QString::fromLatin1(from));
        // The time fields are left empty, so the range runs from the start of the first day to the
        // end of the last, as the hand-built request at 195-196 assumes.
        form->EditFromTime->clear();
        form->EditToDate->setText(QString::fromLatin1(to));
        form->EditToTime->clear();
    }
    void Add(EFindKind kind, const std::function<void(TFormFindMoment&)>& set = {}) {
        // The kind is set first because it decides which controls AddCondition reads; the setter
        // then adjusts those controls.
        form->SetKind(kind);
        if (set) set(*form);
        ASSERT_TRUE(form->AddCondition()) << form->Messages().join("; ").toStdString();
    }
    // False either when Find refuses to start or when the wait reports failure.
    bool Search() { return form->Find() && form->WaitForSearch(120000); }
};

TEST(FindMomentWindow, BuildsTypedConditionsFromTheLists) {
    Rig rig;
    TFormFindMoment& f = *rig.form;
    // The combo index is the enum value cast to int, so the planet list is taken to follow
    // EPlanet's order.
    auto planet = [](EPlanet p) { return [p](TFormFindMoment& w) { w.CBPlanet->setCurrentIndex(static_cast<int>(p)); }; };
    struct Case {
        EFindKind kind;
        std::function<void(TFormFindMoment&)> set;
        const char* described;
    };
    // Order matters: later checks index Conditions() by position, with 7 the Moon-applying case
    // and 16 the applying-aspect case.
    const Case cases[] = {
        {EFindKind::HourRuler, planet(EPlanet::Jupiter), "Jupiter hour"},
        {EFindKind::DayRuler, planet(EPlanet::Venus), "Venus day"},
        {EFindKind::DayOrNight, [](TFormFindMoment& w) { w.CBChoice->setCurrentIndex(1); }, "hours of the night"},
        {EFindKind::MoonInSigns,
         [](TFormFindMoment& w) {
             // Sign boxes count from Aries at 0, so 1 and 3 are Taurus and Cancer.
             w.CBSigns[1]->setChecked(true);
             w.CBSigns[3]->setChecked(true);
         },
         "Moon in Taurus, Cancer"},
        {EFindKind::MoonPhase, {}, "Moon waxing"},
        {EFindKind::MoonVoid, {}, "Moon not void of course"},
        {EFindKind::MoonVoid, [](TFormFindMoment& w) { w.SEOrb->setValue(3); },
         "Moon not void of course (aspects within 3 degrees before it leaves its sign)"},
        {EFindKind::MoonApplying,
         [](TFormFindMoment& w) {
             // Clearing boxes 0, 2 and 4 leaves 1 and 3, which the check at 147 shows are sextile
             // and trine.
             for (int a : {0, 2, 4}) w.CBAspects[static_cast<size_t>(a)]->setChecked(false);
         },
         "Moon applying to a benefic by sextile or trine"},
        {EFindKind::RisingSigns,
         [](TFormFindMoment& w) {
             // Every box is cleared first so that only box 6, Libra, stays checked.
             for (QCheckBox* c : w.CBSigns) c->setChecked(false);
             w.CBSigns[6]->setChecked(true);
         },
         "Libra rising"},
        {EFindKind::AscendantRange,
         [](TFormFindMoment& w) {
             // From 350 to 10 crosses 0 degrees, a 20-degree span, and the description keeps the
             // order as given.
             w.SEAscFrom->setValue(350);
             w.SEAscTo->setValue(10);
         },
         "Ascendant from 350 to 10 degrees"},
        {EFindKind::Direct, planet(EPlanet::Mercury), "Mercury direct"},
        {EFindKind::NotCombust, planet(EPlanet::Venus), "Venus not combust"},
        {EFindKind::NotUnderBeams, planet(EPlanet::Mars), "Mars not under the beams"},
        {EFindKind::HouseKind,
         [](TFormFindMoment& w) {
             w.CBPlanet->setCurrentIndex(static_cast<int>(EPlanet::Mars));
             w.CBChoice->setCurrentIndex(2);
         },
         "Mars cadent"},
        {EFindKind::Dignified,
         [](TFormFindMoment& w) {
             w.CBPlanet->setCurrentIndex(static_cast<int>(EPlanet::Jupiter));
             w.CBChoice->setCurrentIndex(2);
         },
         "Jupiter in its exaltation"},
        {EFindKind::DignityScore,
         [](TFormFindMoment& w) {
             w.CBPlanet->setCurrentIndex(static_cast<int>(EPlanet::Saturn));
             w.SEScore->setValue(5);
         },
         "Saturn with a dignity score of at least 5"},
        {EFindKind::ApplyingAspect,
         [](TFormFindMoment& w) {
             w.CBPlanet->setCurrentIndex(static_cast<int>(EPlanet::Venus));
             w.CBPlanet2->setCurrentIndex(static_cast<int>(EPlanet::Jupiter));
             // Only box 0 stays checked, which is conjunction alone.
             for (int a = 0; a < 5; ++a) w.CBAspects[static_cast<size_t>(a)]->setChecked(a == 0);
             w.SEOrb->setValue(1);
         },
         "Venus applying in conjunction with Jupiter within 1 degree"},
    };
    for (const Case& c : cases) rig.Add(c.kind, c.set);
    ASSERT_EQ(f.Conditions().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(DescribeCondition(f.Conditions()[i]), cases[i].described);
        EXPECT_EQ(f.LBConditions->item(static_cast<int>(i))->text().toStdString(), cases[i].described);
    }
    // The typed values behind the words.
    EXPECT_EQ(std::get<CondHourRuler>(f.Conditions()[0]).planet, EPlanet::Jupiter);
    const auto& applying = std::get<CondMoonApplying>(f.Conditions()[7]);
    // No planet set means any benefic, as the described text says.
    EXPECT_FALSE(applying.planet.has_value());
    EXPECT_EQ(applying.aspects, AspectBit(EAspect::Sextile) | AspectBit(EAspect::Trine));
    const auto& aspect = std::get<CondAspect>(f.Conditions()[16]);
    EXPECT_TRUE(aspect.applyingOnly);
    EXPECT_DOUBLE_EQ(aspect.orb, 1.0);
    // A condition the controls cannot make is refused with a reason.
    f.SetKind(EFindKind::Aspect);
    // Making both planets the same gives the refused case.
    f.CBPlanet2->setCurrentIndex(f.CBPlanet->currentIndex());
    EXPECT_FALSE(f.AddCondition());
    EXPECT_TRUE(f.Messages().back().contains("two different planets"));
    f.SetKind(EFindKind::MoonInSigns);
    for (QCheckBox* c : f.CBSigns) c->setChecked(false);
    // A Moon-in-signs condition with no sign checked is refused too.
    EXPECT_FALSE(f.AddCondition());
    // Removing one.
    f.LBConditions->setCurrentRow(0);
    // Removing row 0 shifts the rest up, so the Venus day condition becomes first.
    f.RemoveCondition();
    EXPECT_EQ(f.Conditions().size(), std::size(cases) - 1);
    EXPECT_EQ(DescribeCondition(f.Conditions()[0]), "Venus day");
    EXPECT_EQ(THelpViewer::PageOfContext(TFormFindMoment::kHelpContext), "findmoment.html");
}

// Jupiter hour, Moon waxing, Moon not void of course: the search of the
// range as it runs without a window.
struct ParisSearch : Rig {
    ParisSearch() {
        Paris();
        // Jupiter hour, Moon waxing and Moon not void, in that order, to match the hand-built
        // conditions at 190.
        Add(EFindKind::HourRuler, [](TFormFindMoment& w) { w.CBPlanet->setCurrentIndex(static_cast<int>(EPlanet::Jupiter)); });
        Add(EFindKind::MoonPhase);
        Add(EFindKind::MoonVoid);
    }
};

TEST(FindMomentWindow, FindsInParisWhatTheSearchItselfFinds) {
    ParisSearch rig;
    ASSERT_TRUE(rig.Search());
    const ElectionResult& shown = rig.form->Result();
    ASSERT_TRUE(shown.valid) << shown.error;

    // The same request made by hand: the atlas's Paris to the second, its
    // zone, from midnight of 10 June to the end of 13 June on its clock.
    TCMDateTime place;
    place.SetLatitude("48N51 12");
    place.SetLongitude("2E20 56");
    ElectionRequest rq;
    rq.conditions = {CondHourRuler{EPlanet::Jupiter}, CondMoonPhase{true}, CondMoonVoid{false, 0.0}};
    rq.place.latitude = place.DecimalLatitude();
    rq.place.longitude = place.DirectionalLong();
    // The longitude is captured by value, and the zone is asked for at each instant, so the offset
    // follows daylight time across the range.
    rq.zoneAt = [lon = rq.place.longitude](double jd) { return ZoneAtInstant("Europe/Paris", lon, jd).HoursWest; };
    rq.houseSystem = THouseSystem::hsPorphyry;
    // CEST is two hours east, so local midnight of 10 June is 22:00 UT on 9 June; the end uses
    // midnight of 14 June, the end of 13 June locally.
    rq.fromJD = CalendarToJD(2024, 6, 10.0) - 2.0 / 24;  // CEST
    rq.toJD = CalendarToJD(2024, 6, 14.0) - 2.0 / 24;
    TCMSwephInt sei;
    const ElectionResult direct = FindElectionWindows(rq, sei);
    ASSERT_TRUE(direct.valid) << direct.error;
    // At least two windows, so the comparison covers more than one.
    ASSERT_GE(direct.windows.size(), 2u);
    ASSERT_EQ(shown.windows.size(), direct.windows.size());
    for (size_t i = 0; i < direct.windows.size(); ++i) {
        // 1e-9 of a day is under a tenth of a millisecond.
        EXPECT_NEAR(shown.windows[i].start, direct.windows[i].start, 1e-9);
        EXPECT_NEAR(shown.windows[i].end, direct.windows[i].end, 1e-9);
        EXPECT_EQ(shown.windows[i].atStart.hourRuler, "Jupiter");
        EXPECT_TRUE(shown.windows[i].atStart.moonWaxing);
    }
    // The table shows them on Paris's clock.
    const QTableWidget& t = *rig.form->TblResults;
    ASSERT_EQ(t.rowCount(), static_cast<int>(direct.windows.size()));
    FindMomentZone zone{rq.zoneAt, {}};
    // Column 0 is the start on the place's clock in scientific order; the zone's second member is
    // left empty.
    EXPECT_EQ(t.item(0, 0)->text().toStdString(), FindMomentLocalText(direct.windows[0].start, zone, kDateOrderScientific));
    EXPECT_EQ(t.item(0, 3)->text(), "Jupiter");
    EXPECT_TRUE(t.item(0, 5)->text().endsWith("waxing"));
    // The status line opens with the row count followed by " window".
    EXPECT_TRUE(rig.form->LblStatus->text().startsWith(QString::number(t.rowCount()) + " window"));
}

TEST(FindMomentWindow, ADoubleClickOrEnterCastsTheChartOfTheWindowsStart) {
    ParisSearch rig;
    ASSERT_TRUE(rig.Search());
    ASSERT_GE(rig.form->TblResults->rowCount(), 1);
    const ElectionWindow& w = rig.form->Result().windows[0];
    // The signal is emitted directly on column 2, and Return is then pressed on row 0, so two
    // casts are expected, both of the first window.
    emit rig.form->TblResults->cellDoubleClicked(0, 2);
    rig.form->TblResults->setCurrentCell(0, 0);
    QTest::keyClick(rig.form->TblResults, Qt::Key_Return);
    ASSERT_EQ(rig.cast.size(), 2u);
    const TBirthChartItem& c = rig.cast[0];
    // rfind from position 0 equal to 0 is a starts-with check; "2024/6/1" covers dates from 10 to
    // 13 June in scientific order.
    EXPECT_EQ(c.ChartName().rfind("Jupiter hour 2024/6/1", 0), 0u) << c.ChartName();
    EXPECT_EQ(c.PlaceName().rfind("Paris", 0), 0u);
    // June in Paris is summer time, so the zone text starts with CEST.
    EXPECT_EQ(c.ZoneInfo().rfind("CEST", 0), 0u) << c.ZoneInfo();
    EXPECT_FALSE(ChartValueFault(c, kDateOrderScientific, {}, {}).has_value());
    // Its moment is the window's start, taken to the next whole second.
    CalendarDate d;
    ASSERT_FALSE(TypedDateProblem(c.Date(), kDateOrderScientific, d).has_value());
    const double jd = ChartMomentJD(c, d, *ParseTimeText(c.Time()));
    // Rounding up to the next whole second puts the moment at most one second after the start;
    // 1.01 seconds, in days, leaves room for rounding.
    EXPECT_NEAR(jd, w.start, 1.01 / 86400);
    // A margin of 1e-7 day, about 9 ms, allows for floating error below the start.
    EXPECT_GE(jd, w.start - 1e-7);
    EXPECT_LT(jd, w.end);
    EXPECT_EQ(rig.cast[1].ChartName(), c.ChartName());
}

TEST(FindMomentWindow, ExportsTheWindowsAsCsv) {
    ParisSearch rig;
    ASSERT_TRUE(rig.Search());
    // The temporary directory and the file are removed when dir goes out of scope.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("jupiter.csv"));
    ASSERT_TRUE(rig.form->ExportTo(file));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    std::vector<std::vector<std::string>> records;
    std::string why;
    ASSERT_TRUE(ReadCsvRecords(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), records, why))
        << why;
    const auto& windows = rig.form->Result().windows;
    // One header record plus one record per window.
    ASSERT_EQ(records.size(), windows.size() + 1);
    EXPECT_EQ(records[0][0], "start");
    EXPECT_EQ(records[0].size(), 11u);
    const QTableWidget& t = *rig.form->TblResults;
    for (size_t i = 0; i < windows.size(); ++i) {
        const auto& row = records[i + 1];
        ASSERT_EQ(row.size(), 11u);
        const int r = static_cast<int>(i);
        // The first three columns repeat the table's text exactly.
        EXPECT_EQ(row[0], t.item(r, 0)->text().toStdString());
        EXPECT_EQ(row[1], t.item(r, 1)->text().toStdString());
        EXPECT_EQ(row[2], t.item(r, 2)->text().toStdString());
        // Column 3 is the window's length in whole seconds, rounded to nearest by lround.
        EXPECT_EQ(row[3], std::to_string(std::lround(windows[i].Seconds())));
        EXPECT_EQ(row[4], "Jupiter");
        EXPECT_EQ(row[7], "waxing");
        // Column 9 carries the start as a Julian day, written to at least 1e-6 precision.
        EXPECT_NEAR(std::stod(row[9]), windows[i].start, 1e-6);
    }
    // Exported again over the same file: replaced whole.
    ASSERT_TRUE(rig.form->ExportTo(file));
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
}

TEST(FindMomentWindow, SaysWhyARangeIsRefusedOrEmpty) {
    struct Case {
        const char* from;
        const char* to;
        bool starts;         // the fields read, and the search itself answers
        const char* said;
    };
    // A reversed range and a range past the ephemeris let Find start and the search reports why;
    // 30 February is refused while the fields are read.
    const Case cases[] = {
        {"2024/6/13", "2024/6/10", true, "Cannot search: the end of the range comes before its start."},
        {"2024/2/30", "2024/6/10", false, "February"},
        {"2024/6/10", "9999/1/1", true, "beyond the ephemeris"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        Rig rig;
        rig.Paris(c.from, c.to);
        rig.Add(EFindKind::MoonPhase);
        EXPECT_EQ(rig.form->Find(), c.starts);
        // The wait is expected to return true even when Find started nothing.
        ASSERT_TRUE(rig.form->WaitForSearch(60000));
        ASSERT_FALSE(rig.form->Messages().isEmpty());
        EXPECT_TRUE(rig.form->Messages().back().contains(QString::fromLatin1(c.said)))
            << rig.form->Messages().back().toStdString();
        // A refused or failed range leaves the table empty.
        EXPECT_EQ(rig.form->TblResults->rowCount(), 0);
    }
    // Conditions that never hold together: said, and no message box.
    Rig rig;
    rig.Paris();
    rig.Add(EFindKind::MoonPhase);
    // Choice 1 turns the phase the other way, so the two phase conditions can never both hold.
    rig.Add(EFindKind::MoonPhase, [](TFormFindMoment& w) { w.CBChoice->setCurrentIndex(1); });
    ASSERT_TRUE(rig.Search());
    EXPECT_TRUE(rig.form->Result().valid);
    EXPECT_TRUE(rig.form->LblStatus->text().startsWith("No window in this range"));
    // An empty result is valid: it is told in the status line, with no message, and export stays
    // off.
    EXPECT_TRUE(rig.form->Messages().isEmpty());
    EXPECT_FALSE(rig.form->BtnExport->isEnabled());
}

}  // namespace
}  // namespace quorvel::test
