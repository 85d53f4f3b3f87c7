// The chart window's import and export of charts in the exchange formats.
#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

#include "ui/chartwindow/ChartWindowRig.h"
#include "ui/database/ChartExchangeF.h"

namespace quorvel::test {
namespace {

TEST(ChartWindowExchange, ExportedChartsComeBackThroughThePreview) {
    ChartWindowRig rig;
    TFormMain& w = *rig.window;
    // The export command is enabled only once a chart is open.
    EXPECT_FALSE(w.Action("actExportCharts")->isEnabled());
    w.AddOpenChart(SampleChart("Paris, \"Left\" bank"));
    w.AddOpenChart(SampleChart("Ancient", -500, 3, 1));
    EXPECT_TRUE(w.Action("actExportCharts")->isEnabled());
    // A new chart is the one selected: that one alone is exported; none selected, all are.
    const QString one = rig.dir.filePath(QStringLiteral("one.aaf"));
    ASSERT_TRUE(w.ExportOpenCharts(one));
    QFile f(one);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A single record marker shows that only the selected chart, the last one added, was written.
    EXPECT_EQ(f.readAll().count("#A93:"), 1);
    w.LBChartData->clearSelection();
    const QString csv = rig.dir.filePath(QStringLiteral("open.csv"));
    QString message;
    ASSERT_TRUE(w.ExportOpenCharts(csv, &message)) << message.toStdString();
    EXPECT_EQ(message, QStringLiteral("2 chart(s) were written to %1.").arg(csv));

    // The CSV goes through a preview of two rows. Importing appends them after the two open
    // charts, so the count becomes 4 and index 3 holds the second chart written, the one for year
    // -500.
    TFormChartImport* preview = w.ImportExchangeCharts(csv);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GridCharts->rowCount(), 2);
    preview->btnImport->click();
    ASSERT_EQ(w.OpenCollection().Count(), 4);
    const TBirthChartItem& back = w.OpenCollection().GetBirthChartItem(3);
    const TBirthChartItem want = SampleChart("Ancient", -500, 3, 1);
    EXPECT_EQ(back.Date(), want.Date());
    EXPECT_EQ(back.Time(), want.Time());
    EXPECT_EQ(back.TimeZone(), want.TimeZone());
    EXPECT_EQ(back.Latitude(), want.Latitude());
    // The name with a comma and quotes comes back whole through the CSV.
    EXPECT_EQ(w.OpenCollection().GetBirthChartItem(2).ChartName(), "Paris, \"Left\" bank");
}

}  // namespace
}  // namespace quorvel::test
