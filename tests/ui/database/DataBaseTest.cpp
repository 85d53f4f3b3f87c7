// The chart file manager and the chart database on real files in a temporary
// folder: creating, saving with the same-name rule, backup and restore,
// searching, sorting by column text, deleting from one file of several.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>

#include "chartfiles/CMBirthCharts.h"
#include "settings/SettingsStore.h"
#include "time/CMDateTime.h"
#include "time/DateText.h"
#include "ui/database/DataBaseF.h"
#include "ui/database/SaveChartF.h"
#include "ui/common/UtilitiesF.h"
#include "ui/monitor/UiTestSupport.h"

namespace quorvel::test {
namespace {

// Drives the chart file manager (TFormSaveChart) and the chart database window (TFormDataBase)
// against .hcx files in a per-test temporary folder, with a settings store kept in that same
// folder. Rig writes chart files and registers them in the store, so both windows list them, and
// it builds either window wired to that store. The Chart helper fixes every natal field and varies
// only the name and the date. Tests call the windows' slots directly and read the outcome from the
// recorded message log, setting Messenger().Answer before any call that asks a question. After
// each load or search they call WaitIdle before reading the Charts or Found models, and they
// compare file contents as raw bytes through Bytes.
TBirthChartItem Chart(const std::string& name, int year = 1990, int month = 4, int day = 15) {
    TBirthChartItem c;
    c.SetChartName(name);
    c.SetChartType(kChartTypeNatal);
    c.SetDate(FormatDateText(CalendarDate{year, month, day}, kDateOrderAmerican));
    c.SetDateStyle("American");
    c.SetTime("2:20:00 PM");
    c.SetPlaceName("Paris, France");
    c.SetLatitude("48N51 24");
    c.SetLongitude("2E21 8");
    c.SetTimeZone(-2.0);
    c.SetZoneInfo("CEST -2");
    c.SetRoddenRating("AA");
    c.SetMoonDeg(123.45);
    return c;
}

// The result of open is not checked, so a file that is gone yields an empty array, and any byte
// comparison against it then fails.
QByteArray Bytes(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Members are destroyed in reverse order, so the settings store goes before the temporary folder
// that holds its s.ini file.
struct Rig {
    QTemporaryDir dir;
    std::unique_ptr<SettingsStore> store;
    std::vector<TBirthChartItem> selected;
    Rig() {
        App();
        store = std::make_unique<SettingsStore>(dir.filePath(QStringLiteral("s.ini")).toStdString());
    }
    // Every chart file sits directly in the temporary folder with the .hcx suffix; for example
    // "Clients" becomes <tmp>/Clients.hcx.
    QString Path(const QString& name) const { return dir.filePath(name + QStringLiteral(".hcx")); }
    QString MakeFile(const QString& name, const std::vector<TBirthChartItem>& charts) {
        TBirthChartCollection c;
        for (const auto& x : charts) c.Add(x);
        // A false return from WriteChartFile, as from ReadChartFile and UpdateChartFile below, is
        // what the tests take as success.
        EXPECT_FALSE(WriteChartFile(Path(name).toStdString(), c, kDateOrderAmerican));
        // Registering puts the path in the store, and that is the list both windows read their
        // files from.
        RegisterChartFile(*store, Path(name));
        return Path(name);
    }
    std::unique_ptr<TFormSaveChart> Manager() {
        SaveChartServices s;
        s.Store = store.get();
        s.DefaultFolder = dir.path();
        s.Documents = dir.path();
        // The lambda returns selected at the moment the manager asks, so a test may fill
        // rig.selected after the manager is built.
        s.SelectedCharts = [this] { return selected; };
        s.RecordMessages = true;
        return std::make_unique<TFormSaveChart>(s);
    }
    std::vector<TBirthChartItem> opened;
    std::unique_ptr<TFormDataBase> Database() {
        DataBaseServices s;
        s.Store = store.get();
        // Charts opened by the database window pile up in opened across calls; nothing clears the
        // list.
        s.OpenCharts = [this](const std::vector<TBirthChartItem>& c) { opened.insert(opened.end(), c.begin(), c.end()); };
        s.RecordMessages = true;
        auto db = std::make_unique<TFormDataBase>(s);
        // The file list is loaded before the window is returned, so CBFileList already holds "Open
        // All Files" at entry 0, followed by the registered files.
        db->LoadFileList();
        return db;
    }
};

// Rows are matched on the full path kept in Qt::UserRole, not on the shown text; the function
// returns -1 when the path is not listed.
int RowOf(QListWidget* list, const QString& path) {
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->data(Qt::UserRole).toString() == path) return i;
    return -1;
}

// Builds a new file, then tries to create it again and tries an empty name; both attempts must be
// refused without adding a list entry.
TEST(ChartFileManager, NewFileIsCreatedRegisteredAndNamesMustBeUnique) {
    Rig rig;
    auto m = rig.Manager();
    m->EditFileDir->setText(rig.dir.path());
    m->EditFileName->setText(QStringLiteral("Natal"));
    m->NewFile();
    const QString path = rig.Path(QStringLiteral("Natal"));
    // A newly created file holds only these bytes.
    EXPECT_EQ(Bytes(path), QByteArray("0\r\n"));
    EXPECT_TRUE(RegisteredChartFiles(*rig.store).contains(path));
    ASSERT_EQ(m->Messenger().Log.size(), 1u);
    EXPECT_EQ(m->Messenger().Log.back().text, path + QStringLiteral(" chart file has been created."));
    EXPECT_EQ(m->Messenger().Log.back().kind, TMessenger::Kind::Note);  // a success is no box

    // Both the name already used and the empty name must give the same refusal.
    for (const QString& name : {QStringLiteral("Natal"), QString()}) {
        m->EditFileName->setText(name);
        m->NewFile();
        EXPECT_EQ(m->Messenger().Log.back().text, QStringLiteral("You need to type in a unique file name."));
    }
    EXPECT_EQ(m->LBFiles->count(), 1);
}

// The file already holds "Mars Return", so of the two selected charts only "Anna" is written, and
// it is appended after the existing chart.
TEST(ChartFileManager, SavingTwoChartsOfWhichOneIsThereSavesOne) {
    Rig rig;
    const QString file = rig.MakeFile(QStringLiteral("Clients"), {Chart("Mars Return")});
    auto m = rig.Manager();
    // ChooseFile takes the row of the file in LBFiles, which RowOf finds by path.
    m->ChooseFile(RowOf(m->LBFiles, file));
    rig.selected = {Chart("Mars Return"), Chart("Anna")};
    m->SaveSelectedCharts();
    const auto& log = m->Messenger().Log;
    // Two log entries are expected: the refusal for the duplicate, then the count, which covers
    // only the chart that was saved.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].text, QStringLiteral("There is already a chart named Mars Return in ") + file +
                               QStringLiteral("!  Edit this chart name first to save it."));
    EXPECT_EQ(log[1].text, QStringLiteral("1 chart was saved."));
    EXPECT_EQ(log[1].kind, TMessenger::Kind::Note);
    TBirthChartCollection back;
    ASSERT_FALSE(ReadChartFile(file.toStdString(), kDateOrderAmerican, back));
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.GetBirthChartItem(1).ChartName(), "Anna");
    // The saved chart records the path of the file it went into.
    EXPECT_EQ(back.GetBirthChartItem(1).DataBaseName(), file.toStdString());
}

// The file is chosen while it still exists and is removed afterwards, so the save must report an
// error rather than create the file again.
TEST(ChartFileManager, SavingIntoAFileThatIsGoneWritesNothing) {
    Rig rig;
    const QString file = rig.MakeFile(QStringLiteral("Gone"), {Chart("A")});
    auto m = rig.Manager();
    m->ChooseFile(RowOf(m->LBFiles, file));
    QFile::remove(file);
    rig.selected = {Chart("B")};
    m->SaveSelectedCharts();
    EXPECT_EQ(m->Messenger().Log.back().kind, TMessenger::Kind::Error);
    EXPECT_EQ(m->Messenger().Log.back().text, QStringLiteral("Chart File not written to!"));
    EXPECT_FALSE(QFile::exists(file));
}

// Both files are captured byte for byte before the backup, so the restore has to reproduce them
// exactly.
TEST(ChartFileManager, BackupThenRestoreLeavesEveryFileUnchanged) {
    Rig rig;
    const QString a = rig.MakeFile(QStringLiteral("A"), {Chart("One"), Chart("Two")});
    const QString b = rig.MakeFile(QStringLiteral("B"), {Chart("Three")});
    const QByteArray beforeA = Bytes(a), beforeB = Bytes(b);
    auto m = rig.Manager();
    m->Backup();
    EXPECT_TRUE(m->Messenger().Log.back().text.startsWith(QStringLiteral("The chart files were backed up as .bak files")));
    // A change after the backup is undone by the restore.
    ASSERT_FALSE(UpdateChartFile(a.toStdString(), kDateOrderAmerican, [](TBirthChartCollection& c, const auto&) {
        // Empties file A after the backup, so only the restore can bring its two charts back.
        c.Clear();
        return true;
    }));
    m->Restore();
    EXPECT_EQ(Bytes(a), beforeA);
    EXPECT_EQ(Bytes(b), beforeB);
}

// B's backup is deleted and A itself is removed; the restore must still rebuild A and then name
// B's missing .bak path.
TEST(ChartFileManager, RestoreWithAMissingBackupReportsItAndRestoresTheOthers) {
    Rig rig;
    const QString a = rig.MakeFile(QStringLiteral("A"), {Chart("One")});
    const QString b = rig.MakeFile(QStringLiteral("B"), {Chart("Two")});
    auto m = rig.Manager();
    m->Backup();
    // ChartBackupPath gives the name of the backup that Backup wrote for B.
    QFile::remove(QString::fromStdString(ChartBackupPath(b.toStdString())));
    const QByteArray before = Bytes(a);
    QFile::remove(a);
    m->Restore();
    EXPECT_EQ(Bytes(a), before);
    const QString bak = QString::fromStdString(ChartBackupPath(b.toStdString()));
    EXPECT_EQ(m->Messenger().Log.back().text, QStringLiteral("File ") + bak + QStringLiteral(" could not be restored."));
}

// Three calls: with no selection, with Cancel as the answer, and with Yes. Only the last deletes
// the file, removes it from the store and takes it off the list.
TEST(ChartFileManager, DeletingAFileAsksFirst) {
    Rig rig;
    const QString a = rig.MakeFile(QStringLiteral("A"), {Chart("One")});
    auto m = rig.Manager();
    m->DeleteFile();
    EXPECT_EQ(m->Messenger().Log.back().text, QStringLiteral("You need to select a file to delete"));
    m->LBFiles->item(0)->setSelected(true);
    // Answer is the reply the recorded messenger gives to the next question, so no box is shown.
    m->Messenger().Answer = QMessageBox::Cancel;
    m->DeleteFile();
    EXPECT_TRUE(QFile::exists(a));
    m->Messenger().Answer = QMessageBox::Yes;
    m->DeleteFile();
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_TRUE(RegisteredChartFiles(*rig.store).isEmpty());
    EXPECT_EQ(m->LBFiles->count(), 0);
}

TEST(ChartDatabase, AllFilesShowsEveryFileAndAMissingOneQuietly) {
    Rig rig;
    rig.MakeFile(QStringLiteral("A"), {Chart("One"), Chart("Two")});
    rig.MakeFile(QStringLiteral("B"), {Chart("Three")});
    // "Gone" is registered but never written, so it stands in the list as a file that is missing
    // on disk.
    RegisterChartFile(*rig.store, rig.Path(QStringLiteral("Gone")));
    auto db = rig.Database();
    ASSERT_EQ(db->CBFileList->itemText(0), QStringLiteral("Open All Files"));
    db->LoadEntry(0);
    db->WaitIdle();
    // Three rows are expected, two from A and one from B. The missing file adds no row and no
    // message; it appears only in MissingFiles.
    EXPECT_EQ(db->Charts().rowCount(), 3);
    EXPECT_TRUE(db->Messenger().Log.empty());
    EXPECT_EQ(db->MissingFiles(), QStringList{rig.Path(QStringLiteral("Gone"))});
    // Choosing the missing file on its own says it is missing.
    db->LoadEntry(db->CBFileList->findData(rig.Path(QStringLiteral("Gone"))));
    db->WaitIdle();
    ASSERT_EQ(db->Messenger().Log.size(), 1u);
    EXPECT_EQ(db->Messenger().Log[0].text, QStringLiteral("Chart File not found!  Did you select a file in the list?"));
}

// Without case, "ar" matches "Mars Return" and "ARIES INGRESS" but not "Moon". With case, only
// "Mars Return" matches, because "ARIES" is upper case.
TEST(ChartDatabase, SearchWithoutCaseFindsArInMarsReturnAndAriesIngress) {
    Rig rig;
    rig.MakeFile(QStringLiteral("A"), {Chart("Mars Return"), Chart("Moon")});
    rig.MakeFile(QStringLiteral("B"), {Chart("ARIES INGRESS")});
    auto db = rig.Database();
    db->EditSearch->setText(QStringLiteral("ar"));
    db->CBCaseSensitive->setChecked(false);
    db->SearchAll();
    db->WaitIdle();
    QStringList names;
    for (int i = 0; i < db->Found().rowCount(); ++i) names << db->Found().Text(i, 0);
    // The names are sorted because the order of the found rows is not what this test checks.
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("ARIES INGRESS"), QStringLiteral("Mars Return")}));
    db->CBCaseSensitive->setChecked(true);
    db->SearchAll();
    db->WaitIdle();
    ASSERT_EQ(db->Found().rowCount(), 1);
    EXPECT_EQ(db->Found().Text(0, 0), QStringLiteral("Mars Return"));
}

// What was read is kept: a search reads again only a file changed on disk
// (its size, or its time when the size stays), never an unchanged one.
TEST(ChartDatabase, SearchesReadAgainOnlyFilesChangedOnDisk) {
    Rig rig;
    const QString a = rig.MakeFile(QStringLiteral("A"), {Chart("Mars A"), Chart("Venus A")});
    const QString b = rig.MakeFile(QStringLiteral("B"), {Chart("Mars B")});
    auto db = rig.Database();
    db->LoadEntry(0);
    db->WaitIdle();
    // FilesRead counts the file reads since the window was made: A and B give 2.
    ASSERT_EQ(db->FilesRead(), 2);
    db->EditSearch->setText(QStringLiteral("Mars"));
    // Runs a search, waits for it and returns the found names sorted, so each check below is
    // independent of row order.
    auto found = [&] {
        db->SearchAll();
        db->WaitIdle();
        QStringList names;
        for (int i = 0; i < db->Found().rowCount(); ++i) names << db->Found().Text(i, 0);
        names.sort();
        return names;
    };
    EXPECT_EQ(found(), (QStringList{QStringLiteral("Mars A"), QStringLiteral("Mars B")}));
    EXPECT_EQ(db->FilesRead(), 2);  // neither file changed: neither is read again
    // Another program adds a chart to B.
    ASSERT_FALSE(UpdateChartFile(b.toStdString(), kDateOrderAmerican, [](TBirthChartCollection& c, const auto&) {
        c.Add(Chart("Mars C"));
        return true;
    }));
    EXPECT_EQ(found(), (QStringList{QStringLiteral("Mars A"), QStringLiteral("Mars B"), QStringLiteral("Mars C")}));
    // 2 + 1 = 3: only B, whose size grew, was read again.
    EXPECT_EQ(db->FilesRead(), 3);  // B alone
    // A rewritten in place to the same size: its modification time tells.
    QByteArray bytes = Bytes(a);
    // Replacing six characters with six keeps the file size, so only the modification time can
    // show the change.
    bytes.replace("Mars A", "Mars Z");
    {
        QFile f(a);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    const std::string path = a.toStdString();
    // Moves the modification time explicitly, so it differs from the time seen at the last read
    // whatever the clock's resolution.
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(5));
    EXPECT_EQ(found(), (QStringList{QStringLiteral("Mars B"), QStringLiteral("Mars C"), QStringLiteral("Mars Z")}));
    // 3 + 1 = 4: only A was read again; the unchanged B was not.
    EXPECT_EQ(db->FilesRead(), 4);
}

TEST(ChartDatabase, SortingByDateOrTimeOrdersByTheMomentNotTheText) {
    Rig rig;
    TBirthChartItem morning = Chart("Morning", 1985, 7, 4);
    morning.SetTime("9:05:00 AM");
    // The file order is Late (4/15/1990), Morning (7/4/1985, 9:05 AM) and Early (1/15/1985), so
    // neither file order nor text order gives the expected results.
    rig.MakeFile(QStringLiteral("A"), {Chart("Late", 1990, 4, 15), morning, Chart("Early", 1985, 1, 15)});
    auto db = rig.Database();
    db->LoadEntry(0);
    db->WaitIdle();
    auto column = [&](int c) {
        QStringList texts;
        for (int i = 0; i < db->Charts().rowCount(); ++i) texts << db->Charts().Text(i, c);
        return texts;
    };
    // Column 1 holds the date text.
    db->ListViewCharts->sortByColumn(1, Qt::AscendingOrder);
    // As text "1/15/1985" < "4/15/1990" < "7/4/1985"; by the calendar otherwise.
    EXPECT_EQ(column(1), (QStringList{QStringLiteral("1/15/1985"), QStringLiteral("7/4/1985"), QStringLiteral("4/15/1990")}));
    // Descending by date gives newest first: 1990, then July 1985, then January 1985.
    db->ListViewCharts->sortByColumn(1, Qt::DescendingOrder);
    EXPECT_EQ(column(0), (QStringList{QStringLiteral("Late"), QStringLiteral("Morning"), QStringLiteral("Early")}));
    // Column 3 ascending also puts the oldest chart first.
    db->ListViewCharts->sortByColumn(3, Qt::AscendingOrder);
    EXPECT_EQ(column(0), (QStringList{QStringLiteral("Early"), QStringLiteral("Morning"), QStringLiteral("Late")}));
    // "9:05:00 AM" comes before "2:20:00 PM" although "9" > "2".
    db->ListViewCharts->sortByColumn(2, Qt::AscendingOrder);
    EXPECT_EQ(column(0).first(), QStringLiteral("Morning"));
    // Column 4 shows the chart type as text, here the natal type that Chart sets.
    EXPECT_EQ(db->Charts().Text(0, 4), QStringLiteral("Natal"));
}

TEST(ChartDatabase, ARestoreInTheFileManagerRefreshesTheOpenDatabase) {
    Rig rig;
    const QString a = rig.MakeFile(QStringLiteral("A"), {Chart("One"), Chart("Two")});
    auto m = rig.Manager();
    auto db = rig.Database();
    // Showing the window loads its charts, so after WaitIdle it holds A's two rows.
    db->show();
    db->WaitIdle();
    ASSERT_EQ(db->Charts().rowCount(), 2);
    m->Backup();
    ASSERT_FALSE(UpdateChartFile(a.toStdString(), kDateOrderAmerican, [](TBirthChartCollection& c, const auto&) {
        c.Add(Chart("Three"));
        return true;
    }));
    // db is the context object, so the connection ends with it. The connection is made only after
    // the extra chart is written, which is why the test reloads once by hand to see three rows.
    QObject::connect(m.get(), &TFormSaveChart::ChartFilesChanged, db.get(), [&db] { db->Reload(); });
    db->Reload();
    db->WaitIdle();
    ASSERT_EQ(db->Charts().rowCount(), 3);
    // The restore must emit ChartFilesChanged, because only the connected Reload can bring the row
    // count back to 2.
    m->Restore();
    db->WaitIdle();
    EXPECT_EQ(db->Charts().rowCount(), 2);
}

// Both windows share one Help callback that records the context it is given, so the order of the
// recorded contexts shows which window asked and how often.
TEST(ChartDatabase, HelpButtonAndF1OpenTheGuidesPagesOfBothWindows) {
    Rig rig;
    std::vector<int> asked;
    SaveChartServices ms;
    ms.Store = rig.store.get();
    ms.Help = [&asked](int c) { asked.push_back(c); };
    ms.RecordMessages = true;
    TFormSaveChart manager(ms);
    DataBaseServices ds;
    ds.Store = rig.store.get();
    ds.Help = [&asked](int c) { asked.push_back(c); };
    ds.RecordMessages = true;
    TFormDataBase db(ds);
    manager.show();
    manager.btnHelp->click();
    // The window is made active and a field focused so that the F1 key press reaches that window.
    QApplication::setActiveWindow(&manager);
    manager.LBFiles->setFocus();
    QTest::keyClick(manager.LBFiles, Qt::Key_F1);
    db.show();
    db.btnHelp->click();
    QApplication::setActiveWindow(&db);
    db.EditSearch->setFocus();
    QTest::keyClick(db.EditSearch, Qt::Key_F1);
    // One button press and one F1 for each window, manager first, give two contexts per window in
    // this order.
    EXPECT_EQ(asked, (std::vector<int>{TFormSaveChart::kHelpContext, TFormSaveChart::kHelpContext,
                                       TFormDataBase::kHelpContext, TFormDataBase::kHelpContext}));
    EXPECT_EQ(THelpViewer::PageOfContext(TFormSaveChart::kHelpContext), QStringLiteral("savechart.html"));
    EXPECT_EQ(THelpViewer::PageOfContext(TFormDataBase::kHelpContext), QStringLiteral("database.html"));
}

// The first manager is closed and destroyed inside the block before a second manager is made on
// the same store.
TEST(ChartFileManager, TheFloatingWindowComesBackAtItsSizeAsWellAsItsPlace) {
    Rig rig;
    {
        auto m = rig.Manager();
        m->show();
        m->resize(610, 430);
        m->close();
    }
    auto m = rig.Manager();
    m->show();
    EXPECT_EQ(m->size(), QSize(610, 430));
}

TEST(ChartDatabase, DeletingFromOneFileOfSeveralLeavesTheOthersAlone) {
    Rig rig;
    // Both files hold a chart named "Same", so the row is picked by its source file as well as by
    // its name.
    const QString a = rig.MakeFile(QStringLiteral("A"), {Chart("Same"), Chart("Keep A")});
    const QString b = rig.MakeFile(QStringLiteral("B"), {Chart("Same"), Chart("Keep B")});
    const QByteArray beforeB = Bytes(b);
    auto db = rig.Database();
    db->LoadEntry(0);
    db->WaitIdle();
    int row = -1;
    for (int i = 0; i < db->Charts().rowCount(); ++i)
        if (db->Charts().Row(i).file == a && db->Charts().Text(i, 0) == QStringLiteral("Same")) row = i;
    ASSERT_GE(row, 0);
    db->ListViewCharts->selectionModel()->select(db->Charts().index(row, 0),
                                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The first call is answered No and must leave all four rows in place.
    db->Messenger().Answer = QMessageBox::No;
    db->DeleteSelected();
    EXPECT_EQ(db->Charts().rowCount(), 4);
    db->Messenger().Answer = QMessageBox::Yes;
    db->DeleteSelected();
    // The question is the last entry in the log, so a deletion that succeeds adds no further
    // message.
    EXPECT_EQ(db->Messenger().Log.back().text, QStringLiteral("Are you sure you wish to delete the selected chart(s)?"));
    EXPECT_EQ(db->Charts().rowCount(), 3);
    // B, which also holds a "Same", is left byte for byte as it was.
    EXPECT_EQ(Bytes(b), beforeB);
    TBirthChartCollection left;
    ASSERT_FALSE(ReadChartFile(a.toStdString(), kDateOrderAmerican, left));
    ASSERT_EQ(left.Count(), 1);
    EXPECT_EQ(left.GetBirthChartItem(0).ChartName(), "Keep A");
    // The kept chart's Moon degree survives the rewrite of A unchanged.
    EXPECT_DOUBLE_EQ(left.GetBirthChartItem(0).MoonDeg(), 123.45);
    // The database writes the Moon degree in its 23-character form.
    EXPECT_TRUE(Bytes(a).contains("\r\n 1.23450000000000E+0002\r\n"));
}

// Each text is a sign (a space when non-negative), one digit, a point, 14 digits, "E", an exponent
// sign and 4 digits: 1+1+1+14+1+1+4 = 23. For example, 123.45 = 1.2345 × 10^2 gives "
// 1.23450000000000E+0002". Each text must also parse back to its value.
TEST(ChartDatabase, MoonDegreeIsWrittenInTwentyThreeCharacters) {
    const std::pair<double, const char*> cases[] = {
        {0.0, " 0.00000000000000E+0000"},
        {123.45, " 1.23450000000000E+0002"},
        {-0.5, "-5.00000000000000E-0001"},
        {7.0, " 7.00000000000000E+0000"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(FormatMoonDegree23(value), text);
        EXPECT_EQ(std::string(text).size(), 23u);
        EXPECT_DOUBLE_EQ(*ParseRealText(text), value);
    }
}

// With A made read-only for its owner, the deletion must report an error, leave A's bytes
// untouched and keep both rows.
TEST(ChartDatabase, ADeletionThatCannotBeWrittenLeavesFileAndRows) {
    Rig rig;
    const QString a = rig.MakeFile(QStringLiteral("A"), {Chart("One"), Chart("Two")});
    const QByteArray before = Bytes(a);
    QFile::setPermissions(a, QFile::ReadOwner);
    auto db = rig.Database();
    // Entry 1 is the first file after "Open All Files", here A.
    db->LoadEntry(1);
    db->WaitIdle();
    db->ListViewCharts->selectRow(0);
    db->DeleteSelected();
    // Write permission is given back straight after the attempt, before any check.
    QFile::setPermissions(a, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(db->Messenger().Log.back().kind, TMessenger::Kind::Error);
    EXPECT_EQ(Bytes(a), before);
    EXPECT_EQ(db->Charts().rowCount(), 2);
}

// A holds two charts named "Twin" (the second has notes and a 1991 date) and B holds one. Entry 1
// loads A alone.
TEST(ChartDatabase, DetailsAndOpeningTakeEveryChartOfThatNameInTheRowsFile) {
    Rig rig;
    TBirthChartItem second = Chart("Twin", 1991);
    second.SetNotes("second");
    rig.MakeFile(QStringLiteral("A"), {Chart("Twin"), second});
    rig.MakeFile(QStringLiteral("B"), {Chart("Twin")});
    auto db = rig.Database();
    db->LoadEntry(1);
    db->WaitIdle();
    db->ShowDetails(0);
    const QString memo = db->MemoChartData->toPlainText();
    // The details start with the name, then the date, time and zone, the place, the coordinates,
    // the type and the rating, each on its own line.
    EXPECT_TRUE(memo.startsWith(QStringLiteral("Twin\n") + QString::fromStdString(Chart("Twin").Date()) +
                                QStringLiteral(", 2:20:00 PM, CEST -2\nParis, France\n48N51 24, 2E21 8\nNatal\nAA\n")));
    // The memo ends with the second Twin's notes, so the details take in every same-named chart of
    // A.
    EXPECT_TRUE(memo.endsWith(QStringLiteral("second")));
    db->ListViewCharts->selectRow(0);
    db->OpenSelected();
    // Opening the row yields A's two Twins but not B's.
    EXPECT_EQ(rig.opened.size(), 2u);
}

}  // namespace
}  // namespace quorvel::test
