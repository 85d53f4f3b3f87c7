// The time-lords window on a chart given by hand: the tree, the periods
// running on a day, the date field and the export.
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "time/CMDateTime.h"
#include "ui/monitor/UiTestSupport.h"
#include "ui/timelords/TimeLordsF.h"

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
    return {c, QStringLiteral("Paris Sample")};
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

}  // namespace
}  // namespace quorvel::test
