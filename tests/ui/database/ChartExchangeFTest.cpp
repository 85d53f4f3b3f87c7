// Import and export of charts in the chart file manager: the preview of what
// an import adds and skips, and the file written by an export.
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "chartfiles/CMBirthCharts.h"
#include "settings/SettingsStore.h"
#include "time/CMDateTime.h"
#include "ui/database/ChartExchangeF.h"
#include "ui/database/SaveChartF.h"
#include "ui/monitor/UiTestSupport.h"

namespace quorvel::test {
namespace {

constexpr char kMixedAaf[] =
    "#: two charts and a record that does not read\r\n"
    "#A93:Lovelace,Ada,f,10.12.1815,13:00,London,England\r\n"
    "#B93:*,51n30,0w07:39,0hE00,0\r\n"
    "#A93:No day,*,*,30.2.2000,12:00,*,*\r\n"
    "#B93:*,0n00,0e00,0hE00,0\r\n"
    "#A93:Caesar,Gaius,m,15.3.-43,11:00,Roma,Italia\r\n"
    "#B93:*,41n54,12e29,0hE50,0\r\n";

// ManagerRig works in a temporary folder. It creates a store and an empty registered chart file
// and writes the source, then builds the manager and selects and chooses the first listed file.
struct ManagerRig {
    QTemporaryDir dir;
    std::unique_ptr<SettingsStore> store;
    QString file, source, exported;
    std::unique_ptr<TFormSaveChart> manager;

    ManagerRig() {
        App();
        store = std::make_unique<SettingsStore>(dir.filePath(QStringLiteral("s.ini")).toStdString());
        file = dir.filePath(QStringLiteral("Clients.hcx"));
        // CreateChartFile must return false here, as ReadChartFile must in FileCharts.
        EXPECT_FALSE(CreateChartFile(file.toStdString()));
        RegisterChartFile(*store, file);
        source = dir.filePath(QStringLiteral("from-elsewhere.aaf"));
        QFile f(source);
        f.open(QIODevice::WriteOnly);
        f.write(kMixedAaf);
        f.close();
        SaveChartServices s;
        s.Store = store.get();
        s.DefaultFolder = dir.path();
        s.Documents = dir.path();
        // RecordMessages keeps messages in the Messenger log that the tests read.
        s.RecordMessages = true;
        s.ChooseImportFile = [this] { return source; };
        // Both choosers read their member when called, so a test can set exported before each
        // export.
        s.ChooseExportFile = [this] { return exported; };
        manager = std::make_unique<TFormSaveChart>(s);
        manager->LBFiles->item(0)->setSelected(true);
        manager->ChooseFile(0);
    }
    // FileCharts reads the file from disk each time, so counts show what was written, not what the
    // manager holds.
    TBirthChartCollection FileCharts() const {
        TBirthChartCollection c;
        EXPECT_FALSE(ReadChartFile(file.toStdString(), DateOrder(), c));
        return c;
    }
};

TEST(ChartExchangeWindow, ImportShowsWhatWillBeAddedAndWhatIsSkipped) {
    ManagerRig rig;
    ASSERT_TRUE(rig.manager->btnImport->isEnabled());
    TFormChartImport* preview = rig.manager->ImportIntoChosenFile();
    ASSERT_NE(preview, nullptr);
    // Only the two readable records appear. Column 0 shows "Last, First", column 4 the place and
    // column 6 the longitude, 0w07:39 from the source.
    ASSERT_EQ(preview->GridCharts->rowCount(), 2);
    EXPECT_EQ(preview->GridCharts->item(0, 0)->text(), QStringLiteral("Lovelace, Ada"));
    EXPECT_EQ(preview->GridCharts->item(1, 4)->text(), QStringLiteral("Roma, Italia"));
    EXPECT_EQ(preview->GridCharts->item(0, 6)->text(), QStringLiteral("0W7 39"));
    ASSERT_EQ(preview->LBSkipped->count(), 1);
    EXPECT_TRUE(preview->LBSkipped->item(0)->text().startsWith(QStringLiteral("line 4: ")))
        << preview->LBSkipped->item(0)->text().toStdString();
    EXPECT_EQ(preview->LblCount->text(), QStringLiteral("2 chart(s) to import, 1 record(s) skipped"));
    // Nothing is added before Import.
    EXPECT_EQ(rig.FileCharts().Count(), 0);
    // The file stays empty until Import is clicked.
    preview->btnImport->click();
    const TBirthChartCollection charts = rig.FileCharts();
    ASSERT_EQ(charts.Count(), 2);
    // Caesar, the source's third record, ends up second, at index 1.
    EXPECT_EQ(charts.GetBirthChartItem(1).ChartName(), "Caesar, Gaius");
    EXPECT_EQ(rig.manager->FileCollection().Count(), 2);
    const auto& log = rig.manager->Messenger().Log;
    ASSERT_FALSE(log.empty());
    EXPECT_TRUE(log.back().text.startsWith(QStringLiteral("2 chart(s) were imported into ")));
    EXPECT_TRUE(log.back().text.contains(QStringLiteral("1 record(s) of the source did not read")));

    // The same again: the names are there already, nothing is added twice.
    preview = rig.manager->ImportIntoChosenFile();
    ASSERT_NE(preview, nullptr);
    preview->btnImport->click();
    EXPECT_EQ(rig.FileCharts().Count(), 2);
    // The repeat import finds both names already present and reports them as not added.
    EXPECT_TRUE(log.back().text.contains(QStringLiteral("2 chart(s) not added")));
}

TEST(ChartExchangeWindow, CancelledImportAddsNothing) {
    ManagerRig rig;
    TFormChartImport* preview = rig.manager->ImportIntoChosenFile();
    ASSERT_NE(preview, nullptr);
    // Cancelling leaves the file without charts.
    preview->btnCancel->click();
    EXPECT_EQ(rig.FileCharts().Count(), 0);
}

TEST(ChartExchangeWindow, ExportWritesTheFilesChartsInTheFormatOfTheName) {
    ManagerRig rig;
    // Importing first gives the file two charts to export.
    rig.manager->ImportIntoChosenFile()->btnImport->click();
    // The extension picks the format. The JSON lines file is checked only for two newlines, one
    // per chart.
    for (const char* name : {"out.csv", "out.aaf", "out.jsonl"}) {
        rig.exported = rig.dir.filePath(QString::fromLatin1(name));
        rig.manager->ExportChosenFile();
        QFile f(rig.exported);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        const QByteArray bytes = f.readAll();
        if (rig.exported.endsWith(QLatin1String(".csv")))
            EXPECT_TRUE(bytes.startsWith("name,date,time,zone,latitude,longitude,")) << bytes.toStdString();
        else if (rig.exported.endsWith(QLatin1String(".aaf")))
            EXPECT_TRUE(bytes.contains("#A93:Caesar,Gaius,*,15.3.-43,11:00,Roma,Italia")) << bytes.toStdString();
        else
            EXPECT_EQ(bytes.count('\n'), 2);
        // Each export logs the count and the path written.
        EXPECT_EQ(rig.manager->Messenger().Log.back().text,
                  QStringLiteral("2 chart(s) were written to %1.").arg(rig.exported));
    }
}

}  // namespace
}  // namespace quorvel::test
