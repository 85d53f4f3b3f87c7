// The time-lords window on a chart given by hand: the tree, the periods
// running on a day, the date field, the lords' glyphs and the export; and on
// the chart window's chart: a year of the profections opened beside it.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <cmath>
#include <stdexcept>

#include "doctrine/GlyphTable.h"
#include "ephemeris/CMSwephInt.h"
#include "time/CMDateTime.h"
#include "ui/chartwindow/ChartWindowRig.h"
#include "ui/monitor/UiTestSupport.h"
#include "ui/timelords/TimeLordsF.h"
#include "ui/timelords/TimeLordsWheel.h"

namespace quorvel::test {
namespace {

// A day chart born 15 April 1990, 12:20 UT, Leo rising, Fortune in Sagittarius.
TimeLordSubject Subject() {
    TTimeLordChart c;
    c.jdUT = CalendarToJD(1990, 4, 15.0 + 12.0 / 24 + 20.0 / 1440);
    c.zoneHoursWest = -2;
    c.latitude = 48.85;
    c.diurnal = true;
    c.ascendant = 130;  // Leo
    c.midheaven = 40;
    c.fortune = 250;    // Sagittarius
    c.spirit = 10;      // Aries
    const double planets[7] = {25, 300, 200, 330, 20, 15, 100};
    for (int i = 0; i < 7; ++i) c.planet[i] = planets[i];
    return {c, QStringLiteral("Paris Sample"), {}};  // no Sun: years from the birthdays
}

struct Rig {
    std::optional<TimeLordSubject> subject = Subject();
    double now = CalendarToJD(2026, 12, 13.5);
    std::unique_ptr<TFormTimeLords> form;
    Rig() {
        App();
        TimeLordsServices s;
        s.Chart = [this] { return subject; };
        s.Clock = [this] { return now; };
        s.DateOrder = [] { return kDateOrderAmerican; };
        s.RecordMessages = true;
        form = std::make_unique<TFormTimeLords>(s);
    }
};

TEST(TimeLordsWindow, ListsEveryTechniqueAndMarksTheLordsOfTheDay) {
    Rig rig;
    TFormTimeLords& f = *rig.form;
    EXPECT_TRUE(f.LblChart->text().contains("Paris Sample"));
    // Profections, firdaria, releasing from Spirit and Fortune, bounds.
    EXPECT_EQ(f.TreePeriods->topLevelItemCount(), 5);
    EXPECT_EQ(f.EditDate->text(), "12/13/2026");
    // Age 36 on 13 December 2026: year 37, Leo + 36 signs = Leo, ruled by the Sun.
    const QStringList running = f.RunningTexts();
    ASSERT_FALSE(running.isEmpty());
    EXPECT_TRUE(running.contains("Year 37: Leo - Sun (Profections from the Ascendant, level 1)")) << running.join("\n").toStdString();
    // Each running period is bold and opened; the others are not bold.
    int bold = 0;
    for (QTreeWidgetItemIterator it(f.TreePeriods); *it; ++it) bold += (*it)->font(0).bold() ? 1 : 0;
    EXPECT_EQ(bold, running.size());
    EXPECT_TRUE(f.LblRunning->text().startsWith("On 12/13/2026:"));
    // The lords are glyphs of the glyph font; their names are the tooltip and the accessible text.
    QTreeWidgetItem* year = f.PeriodItem(0);
    ASSERT_NE(year, nullptr);
    EXPECT_EQ(year->text(1).toStdString(), PlanetGlyph("Sun"));
    EXPECT_EQ(year->font(1).family(), "AstroKV");
    EXPECT_EQ(year->toolTip(1), "Sun");
    EXPECT_EQ(year->data(1, Qt::AccessibleTextRole).toString(), "Sun");
    // Without a chart window to show it in, no year is offered for the bi-wheel.
    EXPECT_FALSE(f.BtnShowYear->isVisibleTo(&f));

    // Another day: 1 May 1991 is the second year of life, Virgo, Mercury.
    f.EditDate->setText("5/1/1991");
    ASSERT_TRUE(f.ShowDate());
    EXPECT_TRUE(f.RunningTexts().contains("Year 2: Virgo - Mercury (Profections from the Ascendant, level 1)"));
    // The day of birth itself shows the first periods, even before the birth's hour.
    f.EditDate->setText("4/15/1990");
    ASSERT_TRUE(f.ShowDate());
    EXPECT_TRUE(f.RunningTexts().contains("Year 1: Leo - Sun (Profections from the Ascendant, level 1)"));
    // A day before the birth and a date no calendar has are refused and said.
    f.EditDate->setText("1/1/1980");
    EXPECT_FALSE(f.ShowDate());
    EXPECT_TRUE(f.Messages().back().contains("before the chart's moment"));
    f.EditDate->setText("2/30/2000");
    EXPECT_FALSE(f.ShowDate());
    EXPECT_TRUE(f.Messages().back().startsWith("Date must be in the form"));
}

TEST(TimeLordsWindow, FollowsItsChoicesAndTheChartOnScreen) {
    Rig rig;
    TFormTimeLords& f = *rig.form;
    const size_t levelTwo = f.Periods().size();
    f.SELevels->setValue(1);
    EXPECT_LT(f.Periods().size(), levelTwo);
    for (const TTimeLordPeriod& p : f.Periods()) EXPECT_EQ(p.level, 1);
    f.CBReleasing->setChecked(false);
    f.CBBounds->setChecked(false);
    EXPECT_EQ(f.TreePeriods->topLevelItemCount(), 2);
    // No chart drawn: said, nothing listed, nothing to export.
    rig.subject.reset();
    f.Refresh();
    EXPECT_EQ(f.TreePeriods->topLevelItemCount(), 0);
    EXPECT_FALSE(f.BtnExport->isEnabled());
    EXPECT_TRUE(f.LblChart->text().startsWith("No chart is drawn"));
}

TEST(TimeLordsWindow, SolarReturnsBeyondTheEphemerisFallBackToBirthdays) {
    Rig rig;
    TFormTimeLords& f = *rig.form;
    // A chart handed without the Sun cannot count from its returns.
    EXPECT_FALSE(f.CBYearStart->isEnabled());
    rig.subject->SunLongitude = [](double) -> double { throw std::runtime_error("the solar return lies outside"); };
    rig.subject->Name = QStringLiteral("Far Sample");  // another chart: the window takes it
    f.Refresh();
    ASSERT_TRUE(f.CBYearStart->isEnabled());
    const double firstYearEnd = f.Periods().front().endJD;
    f.CBYearStart->setCurrentIndex(1);
    ASSERT_FALSE(f.Messages().isEmpty());
    EXPECT_TRUE(f.Messages().back().startsWith("The years cannot begin at the solar returns: the solar return lies"));
    EXPECT_EQ(f.CBYearStart->currentIndex(), 0);
    ASSERT_FALSE(f.Periods().empty());
    EXPECT_EQ(f.Periods().front().endJD, firstYearEnd);
}

TEST(TimeLordsWindow, ExportsThePeriodsAsCsvOrText) {
    Rig rig;
    TFormTimeLords& f = *rig.form;
    f.SELevels->setValue(1);
    f.SEYears->setValue(10);
    QTemporaryDir dir;
    const QString csv = dir.filePath("lords.csv"), txt = dir.filePath("lords.txt");
    ASSERT_TRUE(f.ExportTo(csv));
    ASSERT_TRUE(f.ExportTo(txt));
    QFile a(csv), b(txt);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    const QStringList rows = QString::fromUtf8(a.readAll()).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(rows.front(), "technique,source,level,period,lord,start,end,start_jd,end_jd,note");
    EXPECT_EQ(rows.size(), static_cast<qsizetype>(f.Periods().size()) + 1);
    EXPECT_TRUE(rows[1].startsWith("profections,Ascendant,1,Year 1: Leo,Sun,4/15/1990 14:20,4/15/1991 14:20,"));
    const QString text = QString::fromUtf8(b.readAll());
    EXPECT_TRUE(text.startsWith("Time lords of Paris Sample\n"));
    EXPECT_TRUE(text.contains("Firdaria\n  Sun  4/15/1990 14:20 to"));
    // A folder is not a file to export to: said, nothing written.
    EXPECT_FALSE(f.ExportTo(dir.path()));
    EXPECT_TRUE(f.Messages().back().startsWith("Cannot export to"));
}

// The chart window with Paris 1990 drawn and the time-lords window on it, as the program wires them.
struct WheelRig : ChartWindowRig {
    std::unique_ptr<TFormTimeLords> form;
    WheelRig() {
        window->AddOpenChart(SampleChart("Paris 1990"));
        window->show();
        window->ShowChartAlone(0);
        TimeLordsServices s;
        s.Chart = [this]() -> std::optional<TimeLordSubject> {
            if (!window->ChartDrawn()) return std::nullopt;
            return TimeLordSubject{TimeLordChartOf(hub.BirthChart1(), hub.DateTime1().TimeZone(),
                                                   hub.DateTime1().DecimalLatitude()),
                                   QString::fromStdString(hub.BirthChart1().ChartName()),
                                   SunLongitudeOf(hub.SEIChart1())};
        };
        s.Clock = [this] { return now; };
        s.DateOrder = [] { return kDateOrderAmerican; };
        s.RecordMessages = true;
        s.ShowYearChart = [this](const TYearChartRequest& r) { return ShowYearChartBeside(*window, r); };
        form = std::make_unique<TFormTimeLords>(s);
        QObject::connect(window.get(), &TFormMain::ChartShown, form.get(), &TFormTimeLords::Refresh);
    }
    // The line of year `age` of the profections, made current.
    QTreeWidgetItem* Year(int age) {
        const TTimeLordPeriods& periods = form->Periods();
        for (std::size_t i = 0; i < periods.size(); ++i)
            if (periods[i].technique == TTimeLordTechnique::Profections && periods[i].level == 1 &&
                periods[i].age == age) {
                form->TreePeriods->setCurrentItem(form->PeriodItem(i));
                return form->PeriodItem(i);
            }
        return nullptr;
    }
};

double Arc(double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); }

TEST(TimeLordsYearChart, EnterOnAYearShowsTheProfectedChartInTheBiWheel) {
    WheelRig rig;
    ASSERT_TRUE(rig.window->ChartDrawn());
    TFormTimeLords& f = *rig.form;
    EXPECT_TRUE(f.BtnShowYear->isVisibleTo(&f));
    // A firdaria line is no year of the profections: nothing to show.
    f.TreePeriods->setCurrentItem(f.TreePeriods->topLevelItem(1)->child(0));
    EXPECT_FALSE(f.BtnShowYear->isEnabled());
    EXPECT_FALSE(f.ShowYear(f.TreePeriods->currentItem()));
    EXPECT_EQ(rig.window->ShownCount(), 1);
    ASSERT_EQ(f.Messages().size(), 1);
    EXPECT_TRUE(f.Messages().back().startsWith("Choose a year of the profections"));

    // Year 3 of life: every point carried on two signs.
    QTreeWidgetItem* year = rig.Year(2);
    ASSERT_NE(year, nullptr);
    EXPECT_TRUE(f.BtnShowYear->isEnabled());
    EXPECT_TRUE(f.ActShowYear->isEnabled());
    QTest::keyClick(f.TreePeriods, Qt::Key_Return);
    EXPECT_EQ(rig.window->ShownCount(), 2);
    EXPECT_TRUE(rig.window->ChartDrawn());
    TCMChartData &natal = rig.hub.BirthChart1(), &profected = rig.hub.BirthChart(2);
    EXPECT_EQ(profected.ChartName(), "Profected Chart");
    for (int i : {0, 1, 6})  // Sun, Moon, Saturn
        EXPECT_NEAR(Arc(profected.Planet(i).EcLongitude(), natal.Planet(i).EcLongitude() + 60.0), 0.0, 1e-9);
    EXPECT_NEAR(Arc(profected.Ascendant().EcLongitude(), natal.Ascendant().EcLongitude() + 60.0), 0.0, 1e-9);
    EXPECT_NEAR(Arc(profected.Fortune().EcLongitude(), natal.Fortune().EcLongitude() + 60.0), 0.0, 1e-9);
    EXPECT_NEAR(Arc(profected.GetDynamicHouse(7), natal.GetDynamicHouse(7) + 60.0), 0.0, 1e-9);
    EXPECT_EQ(profected.IsDiurnal(), natal.IsDiurnal());
    // The same chart redrawn keeps the tree as it was: the year stays the current line.
    EXPECT_EQ(f.TreePeriods->currentItem(), year);
    EXPECT_EQ(f.Messages().size(), 1) << f.Messages().join("\n").toStdString();
}

// The window lists what the core lists for the same choices: years from the
// birthdays or from the solar returns.
TEST(TimeLordsWindow, YearsBeginOnTheBirthdayOrAtTheSolarReturn) {
    WheelRig rig;
    TFormTimeLords& f = *rig.form;
    ASSERT_TRUE(f.CBYearStart->isEnabled());
    const TTimeLordChart chart = TimeLordChartOf(rig.hub.BirthChart1(), rig.hub.DateTime1().TimeZone(),
                                                 rig.hub.DateTime1().DecimalLatitude());
    TCMSwephInt sky = rig.hub.SEIChart1();
    sky.SetForceCalculation(true);
    const std::vector<TTimeLordTechnique> all = {TTimeLordTechnique::Profections, TTimeLordTechnique::Firdaria,
                                                 TTimeLordTechnique::Releasing, TTimeLordTechnique::Bounds};
    TTimeLordPeriods byBirthday;
    for (int start : {0, 1}) {
        f.CBYearStart->setCurrentIndex(start);
        TTimeLordOptions o;
        o.fromJD = chart.jdUT;
        o.toJD = chart.jdUT + 90 * 365.2425;
        o.levels = 2;
        if (start == 1) {
            o.yearStart = TYearStart::SolarReturn;
            o.sunLongitude = [&sky](double jd) {
                sky.SetJulianDateUT(jd);
                return sky.GetPlanetEcLong(Body::Sun);
            };
        }
        const TTimeLordPeriods core = TimeLordPeriods(chart, o, all);
        const TTimeLordPeriods& shown = f.Periods();
        ASSERT_EQ(shown.size(), core.size()) << start;
        for (std::size_t i = 0; i < core.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "choice " << start << ", period " << i);
            EXPECT_EQ(shown[i].technique, core[i].technique);
            EXPECT_EQ(shown[i].level, core[i].level);
            EXPECT_EQ(shown[i].source, core[i].source);
            EXPECT_EQ(shown[i].sign, core[i].sign);
            EXPECT_EQ(shown[i].lord, core[i].lord);
            EXPECT_NEAR(shown[i].startJD, core[i].startJD, 1e-9);
            EXPECT_NEAR(shown[i].endJD, core[i].endJD, 1e-9);
        }
        if (start == 0) byBirthday = shown;
    }
    // Year 37 begins at the return of the Sun, not on the anniversary: the two differ by less than two days.
    const TTimeLordPeriods& byReturn = f.Periods();
    std::size_t year37 = 0;
    while (year37 < byReturn.size() && byReturn[year37].age != 36) ++year37;
    ASSERT_LT(year37, byReturn.size());
    EXPECT_NE(byReturn[year37].startJD, byBirthday[year37].startJD);
    EXPECT_NEAR(byReturn[year37].startJD, byBirthday[year37].startJD, 2.0);
    sky.SetJulianDateUT(byReturn[year37].startJD);
    EXPECT_LT(Arc(sky.GetPlanetEcLong(Body::Sun), rig.hub.BirthChart1().Sun().EcLongitude()), 1.0 / 3600);
    EXPECT_TRUE(f.Messages().isEmpty());
}

TEST(TimeLordsYearChart, SolarReturnsOfAYearComeBackToTheNatalSun) {
    WheelRig rig;
    TFormTimeLords& f = *rig.form;
    const double natalSun = rig.hub.BirthChart1().Sun().EcLongitude();
    const double natalJD = rig.hub.DateTime1().JulianDate();
    // The plain solar return of year 37 (2026), at the birthplace.
    f.CBYearChart->setCurrentIndex(static_cast<int>(TYearChartKind::SolarReturn));
    ASSERT_NE(rig.Year(36), nullptr);
    f.BtnShowYear->click();
    EXPECT_EQ(rig.window->ShownCount(), 2);
    TCMChartData& sr = rig.hub.BirthChart(2);
    EXPECT_LT(Arc(sr.Sun().EcLongitude(), natalSun), 1.0 / 3600);
    EXPECT_NEAR(sr.JulianDate() - natalJD, 36 * 365.2422, 1.5);
    EXPECT_NEAR(rig.hub.DateTime(2).DecimalLatitude(), 48.8567, 1e-3);
    EXPECT_EQ(rig.window->OpenCollection().Count(), 1);  // nothing added to the list

    // The Hellenistic one is a return chart in the list with the year's lord,
    // and its rising degree is that lord's degree.
    TChartOptions o = rig.hub.Options();
    o.ReturnUsesLordDegree = true;
    rig.hub.SetOptions(o);
    f.CBYearChart->setCurrentIndex(static_cast<int>(TYearChartKind::HellenisticReturn));
    QTreeWidgetItem* year = rig.Year(36);
    const auto request = f.YearOf(year);
    ASSERT_TRUE(request);
    const std::string lord = request->Lord;
    EXPECT_EQ(lord, std::string(f.Periods()[0].lord));  // year 37 is the Ascendant's own sign again
    f.ActShowYear->trigger();
    ASSERT_EQ(rig.window->OpenCollection().Count(), 2);
    const TBirthChartItem& stored = rig.window->OpenCollection().GetBirthChartItem(1);
    EXPECT_EQ(stored.ChartType(), kChartTypeReturn);
    EXPECT_EQ(stored.LordOfYear(), lord);
    EXPECT_EQ(stored.ChartName(), "Paris 1990 - Hellenistic Solar Return 2026");
    EXPECT_DOUBLE_EQ(stored.MoonDeg(), rig.hub.BirthChart1().Moon().EcLongitude());
    EXPECT_EQ(rig.window->ShownCount(), 2);
    EXPECT_EQ(rig.hub.SlotChartIndex(2), 1);
    TCMChartData& hr = rig.hub.BirthChart(2);
    // Cast at the return moment (stored to the second): the Sun at its natal place.
    EXPECT_LT(Arc(hr.Sun().EcLongitude(), natalSun), 1.0 / 3600);
    const TPlanet* lordPlanet = nullptr;
    for (int i = 0; i < 7; ++i)
        if (hr.Planet(i).Name() == lord) lordPlanet = &hr.Planet(i);
    ASSERT_NE(lordPlanet, nullptr);
    EXPECT_NEAR(std::fmod(hr.Ascendant().EcLongitude(), 30.0), std::fmod(lordPlanet->EcLongitude(), 30.0), 1e-9);
    // Asked again, the same return is drawn from the list.
    f.BtnShowYear->click();
    EXPECT_EQ(rig.window->OpenCollection().Count(), 2);
    EXPECT_TRUE(f.Messages().isEmpty()) << f.Messages().join("\n").toStdString();
}

}  // namespace
}  // namespace quorvel::test
