// The time-zone chooser, decimal coordinates, the export editor, the icons,
// the rising-sign texts, the autostart entry and the single-instance hand-over.
#include <QDir>
#include <QSysInfo>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTest>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "ui/chartentry/MSDecCoordF.h"
#include "ui/chartentry/TimeZoneF.h"
#include "ui/chartwindow/DoEditorF.h"
#include "ui/monitor/HourIcons.h"
#include "ui/monitor/MonitorAboutPage.h"
#include "ui/common/SingleInstance.h"
#include "ui/common/UtilitiesF.h"

namespace quorvel {
namespace {

using test::App;
using test::JD;
using test::MonitorRig;

TEST(TimeZoneChooser, ListsTheFiftySevenZones) {
    App();
    TFormTimeZone tz([] { return JD(2024, 1, 15, 12); });
    EXPECT_EQ(kTimeZones.size(), 57u);
    // Index 33 is the EST line.
    const QString est = TimeZoneListLine(33);
    EXPECT_TRUE(est.startsWith("EST ")) << est.toStdString();
    EXPECT_TRUE(est.contains("Eastern Standard Time"));
    // Offsets are written west-positive, so EST ends in " 5:00".
    EXPECT_TRUE(est.trimmed().endsWith(" 5:00"));
    EXPECT_TRUE(TimeZoneListLine(2).trimmed().endsWith("-12:30"));
    tz.SelectZone(33);
    // Chosen hours are west-positive: EST is +5.
    EXPECT_DOUBLE_EQ(tz.ChosenHours(), 5.0);
    EXPECT_EQ(tz.ChosenZoneText(), "EST +5:00");
    tz.SelectZone(18);
    // A zone east of Greenwich is negative: -5:30 is -5.5 hours.
    EXPECT_DOUBLE_EQ(tz.ChosenHours(), -5.5);
    EXPECT_EQ(tz.ChosenZoneText(), "IT -5:30");
}

TEST(TimeZoneChooser, LmtEntryFromTheLongitude) {
    App();
    TFormTimeZone tz([] { return JD(2024, 1, 15, 12); });
    tz.SetClient(TimeZoneClient::Search);
    // 18000 seconds of arc is 5 degrees. At 15 degrees per hour that is 1/3 hour, positive because
    // it is west.
    tz.SetSecLongitude(18000);  // 5 degrees west
    tz.SelectZone(kLmtZoneIndex);
    EXPECT_NEAR(tz.ChosenHours(), 1.0 / 3.0, 1e-12);
    EXPECT_EQ(tz.ChosenZoneText(), "LMT");
    QSignalSpy spy(&tz, &TFormTimeZone::ZoneChosen);
    // Emits once with the hours, the text and the client it served.
    tz.Transfer();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(1).toString(), "LMT");
    EXPECT_EQ(spy.at(0).at(2).value<TimeZoneClient>(), TimeZoneClient::Search);
    // The serving mark is cleared after the transfer.
    EXPECT_EQ(tz.Client(), TimeZoneClient::ChartEntry);
}

TEST(TimeZoneChooser, IanaSearchGivesTheOffsetOfThePresentMoment) {
    App();
    double now = JD(2024, 1, 15, 12);
    TFormTimeZone tz([&now] { return now; });
    tz.SetSearchText("paris");
    ASSERT_TRUE(tz.IanaMatches().contains("Europe/Paris"));
    tz.SelectIana("Europe/Paris");
    // Paris in January is an hour east of UT, so -1.
    EXPECT_DOUBLE_EQ(tz.ChosenHours(), -1.0);  // winter: an hour east
    EXPECT_EQ(tz.ChosenZoneText(), "Europe/Paris");
    tz.SetSearchText("new york");
    ASSERT_TRUE(tz.IanaMatches().contains("America/New_York"));
    // The clock moves before the choice, so the offset is read at the moment of choosing: July
    // gives daylight saving.
    now = JD(2024, 7, 1, 12);
    tz.SelectIana("America/New_York");
    EXPECT_DOUBLE_EQ(tz.ChosenHours(), 4.0);  // daylight saving
}

TEST(TimeZoneChooser, MonitorZoneFollowsTheChosenZoneAcrossDaylightSaving) {
    App();
    EXPECT_DOUBLE_EQ(ZoneHoursAt("Europe/Paris", 99, JD(2024, 1, 15, 12)), -1.0);
    EXPECT_DOUBLE_EQ(ZoneHoursAt("Europe/Paris", 99, JD(2024, 7, 15, 12)), -2.0);
    // Across the change of 31 March 2024 at 01:00 UT.
    EXPECT_DOUBLE_EQ(ZoneHoursAt("Europe/Paris", 99, JD(2024, 3, 31, 0.99)), -1.0);
    EXPECT_DOUBLE_EQ(ZoneHoursAt("Europe/Paris", 99, JD(2024, 3, 31, 1.01)), -2.0);
    // A classic zone text is its fixed offset.
    EXPECT_DOUBLE_EQ(ZoneHoursAt("EST +5:00", 5.0, JD(2024, 7, 15, 12)), 5.0);
    // The system zone text follows the zone across changes. A classic text does not.
    EXPECT_TRUE(ZoneTextFollowsZone(SystemZoneText()));
    EXPECT_FALSE(ZoneTextFollowsZone("EST +5:00"));
}

TEST(DecimalCoordinates, TextsAreTruncatedDegreesMinutesSeconds) {
    // 0.0932 × 60 = 5.592, giving 5 minutes. 0.592 × 60 = 35.52, truncated to 35 seconds. South
    // because the latitude is negative.
    EXPECT_EQ(DecimalToCoordinateText(-43.0932, true), "43S5 35");
    EXPECT_EQ(DecimalToCoordinateText(76.5, false), "76E30 0");
    EXPECT_EQ(DecimalToCoordinateText(-123.0866, false), "123W5 11");
    EXPECT_EQ(DecimalToCoordinateText(0.0, true), "0N0 0");
    // Binary noise does not take a minute off: 10.35 degrees is 10 deg 21 min.
    EXPECT_EQ(DecimalToCoordinateText(10.35, true), "10N21 0");
}

TEST(DecimalCoordinates, DialogConvertsOrStaysOpen) {
    App();
    TFormMSDecCoord d;
    d.ShowMessages = false;
    QSignalSpy spy(&d, &TFormMSDecCoord::CoordinatesChosen);
    d.SetDecimalTexts("-43.0932", "76.5");
    // A successful conversion fills both texts and emits once.
    ASSERT_TRUE(d.Convert());
    EXPECT_EQ(d.LatitudeText(), "43S5 35");
    EXPECT_EQ(d.LongitudeText(), "76E30 0");
    EXPECT_EQ(spy.count(), 1);
    d.SetDecimalTexts("north", "76.5");
    // Bad text leaves the dialog open, records the message and emits nothing.
    EXPECT_FALSE(d.Convert());
    EXPECT_EQ(d.LastError(), "'north' is not a valid floating point value");
    EXPECT_EQ(spy.count(), 1);
}

TEST(ExportEditor, CancelKeepsItOpenWithUnsavedChanges) {
    App();
    TFormExportEdit e;
    e.show();
    // Listing hours marks the document modified, and the title gets " *".
    e.ListPlanetaryHours("Hours Since Sunrise: 6/21/2024", {"Venus hr begins: 5:33:10 AM"});
    EXPECT_TRUE(e.Modified());
    EXPECT_EQ(e.windowTitle(), "Export Editor - [Untitled] *");
    QString asked;
    // Replaces the save question. Cancel keeps the window open.
    e.Ask = [&asked](const QString& t) {
        asked = t;
        return QMessageBox::Cancel;
    };
    e.close();
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(asked, "The document has changed.\rDo you want to save the changes?");
    // The heading is bold.
    QTextCursor c(e.Editor()->document());
    c.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);
    // Saving under a name, then a new document.
    QTemporaryDir dir;
    const QString file = dir.filePath("hours.html");
    // The chooser hook names the file. FileNew asks, and Yes saves to it before clearing.
    e.ChooseFile = [&file](bool) { return file; };
    e.Ask = [](const QString&) { return QMessageBox::Yes; };
    EXPECT_TRUE(e.FileNew());
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(e.windowTitle(), "Export Editor - [Untitled]");
    EXPECT_TRUE(e.PlainText().isEmpty());
    EXPECT_TRUE(e.FileOpen(file));
    EXPECT_TRUE(e.PlainText().contains("Venus hr begins: 5:33:10 AM"));
    EXPECT_EQ(e.CaretText(), "1/1");
    e.close();
    EXPECT_FALSE(e.isVisible());
}

TEST(ExportEditor, SavesRichTextFormatAndOpensForReadingOnly) {
    App();
    TFormExportEdit e;
    e.show();
    // Braces, a backslash and a non-ASCII letter test RTF escaping.
    e.ListPlanetaryHours("Hours Since Sunrise: 6/21/2024", {"Venus hr begins: 5:33:10 AM", QString::fromUtf8("Mars {late} \\ M\xC3\xBCnchen")});
    QTemporaryDir dir;
    const QString rtf = dir.filePath("hours.rtf");
    e.ChooseFile = [&rtf](bool) { return rtf; };
    ASSERT_TRUE(e.FileSave());
    QFile f(rtf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("{\\rtf1\\ansi"));
    EXPECT_TRUE(bytes.contains("\\b Hours Since Sunrise: 6/21/2024}"));
    EXPECT_TRUE(bytes.contains("Venus hr begins: 5:33:10 AM}\\par"));
    EXPECT_TRUE(bytes.contains("Mars \\{late\\} \\\\ M\\u252?nchen"));
    // Unescaped opening and closing braces balance, so the RTF groups are well formed.
    EXPECT_EQ(bytes.count('{') - bytes.count("\\{"), bytes.count('}') - bytes.count("\\}"));
    EXPECT_FALSE(e.Modified());
    EXPECT_EQ(e.windowTitle(), "Export Editor - hours.rtf");
    // A page opened for reading only takes no typing and says so.
    const QString html = dir.filePath("hours.html");
    ASSERT_TRUE(e.FileSaveAs(html));
    ASSERT_TRUE(e.FileOpenReadOnly(html));
    EXPECT_TRUE(e.ReadOnly());
    EXPECT_EQ(e.windowTitle(), "Export Editor - hours.html [Read-Only]");
    e.Editor()->setFocus();
    // Typing into a read-only page changes neither the text nor the modified flag.
    QTest::keyClicks(e.Editor(), "typed");
    EXPECT_FALSE(e.Modified());
    EXPECT_FALSE(e.PlainText().contains("typed"));
    EXPECT_TRUE(e.FileNew());
    // A new document is editable again.
    EXPECT_FALSE(e.ReadOnly());
}

// "text{family size #colour b i u}" per fragment, "|" between paragraphs.
QString DescribeDocument(const QTextDocument& d) {
    QString out;
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
        if (b != d.begin()) out += '|';
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            out += it.fragment().text() + '{' + f.fontFamilies().toStringList().value(0) + ' ' +
                   QString::number(f.fontPointSize()) +
                   (f.hasProperty(QTextFormat::ForegroundBrush) ? ' ' + f.foreground().color().name() : QString()) +
                   (f.fontWeight() >= QFont::Bold ? " b" : "") + (f.fontItalic() ? " i" : "") +
                   (f.fontUnderline() ? " u" : "") + '}';
        }
    }
    return out;
}

TEST(ExportEditor, OpensItsRichTextFormatWithTheFormatsIntact) {
    App();
    TFormExportEdit e;
    e.show();
    QTextCursor c(e.Editor()->document());
    QTextCharFormat heading;
    heading.setFontFamilies({QStringLiteral("DejaVu Serif")});
    heading.setFontPointSize(14);
    heading.setFontWeight(QFont::Bold);
    heading.setForeground(QColor(200, 0, 0));
    c.insertText("Hours", heading);
    c.insertBlock();
    c.insertBlock();
    QTextCharFormat body;
    body.setFontFamilies({QStringLiteral("DejaVu Sans")});
    body.setFontPointSize(10.5);
    body.setFontItalic(true);
    body.setFontUnderline(true);
    // A tab and a character outside the basic plane are included to test the round trip.
    c.insertText(QString::fromUtf8("Mars {late} \\ M\xC3\xBCnchen\t\xF0\x9F\x98\x80"), body);
    body.setFontItalic(false);
    body.setFontUnderline(false);
    body.setForeground(QColor(0, 0, 255));
    // A line separator stays inside the same paragraph. Only the colour and style differ from the
    // fragment before.
    c.insertText(QString(QChar::LineSeparator) + "next line", body);
    const QString shown = DescribeDocument(*e.Editor()->document());
    ASSERT_EQ(shown, QString::fromUtf8("Hours{DejaVu Serif 14 #c80000 b}||Mars {late} \\ M\xC3\xBCnchen\t\xF0\x9F\x98\x80"
                                       "{DejaVu Sans 10.5 i u}\u2028next line{DejaVu Sans 10.5 #0000ff}"));

    QTemporaryDir dir;
    const QString rtf = dir.filePath("hours.rtf");
    ASSERT_TRUE(e.FileSaveAs(rtf));
    EXPECT_TRUE(e.FileNew());
    ASSERT_TRUE(e.FileOpen(rtf));
    EXPECT_EQ(DescribeDocument(*e.Editor()->document()), shown);
    EXPECT_FALSE(e.Modified());
    EXPECT_EQ(e.CaretText(), "1/1");
    // Opening leaves no undo history and no modified flag.
    EXPECT_FALSE(e.Editor()->document()->isUndoAvailable());
    EXPECT_EQ(e.windowTitle(), "Export Editor - hours.rtf");
    // Saved again, the file is the same to the byte.
    QFile f(rtf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Writing the reopened document gives the file's bytes again, unchanged.
    EXPECT_EQ(DocumentAsRtf(*e.Editor()->document()), f.readAll());
    f.close();

    // For reading only, and by its content whatever the name.
    const QString named = dir.filePath("hours.txt");
    // A copy with a ".txt" name is still read as RTF, because the content decides.
    ASSERT_TRUE(QFile::copy(rtf, named));
    ASSERT_TRUE(e.FileOpenReadOnly(named));
    EXPECT_TRUE(e.ReadOnly());
    EXPECT_EQ(DescribeDocument(*e.Editor()->document()), shown);
    EXPECT_EQ(e.windowTitle(), "Export Editor - hours.txt [Read-Only]");

    // A ".rtf" file that is not RTF shows as its text.
    const QString plain = dir.filePath("plain.rtf");
    QFile p(plain);
    ASSERT_TRUE(p.open(QIODevice::WriteOnly));
    // Not RTF despite the name, so it opens as plain text and stays editable.
    p.write("Just {text} \\par");
    p.close();
    ASSERT_TRUE(e.FileOpen(plain));
    EXPECT_EQ(e.PlainText(), "Just {text} \\par");
    EXPECT_FALSE(e.ReadOnly());

    // An RTF file that cannot be read says why and leaves the document as it was.
    const QString deep = dir.filePath("deep.rtf");
    QFile d(deep);
    ASSERT_TRUE(d.open(QIODevice::WriteOnly));
    // 1000 opening braces nest past the 512-level limit.
    d.write("{\\rtf1 " + QByteArray(1000, '{') + "x");
    d.close();
    QString said;
    // FileOpen shows a modal box. This queued call reads its text and closes it, so the test does
    // not block.
    QTimer::singleShot(0, [&said] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            said = box->text();
            box->close();
        }
    });
    EXPECT_FALSE(e.FileOpen(deep));
    EXPECT_EQ(said, "Cannot open " + deep + ": the groups of the file nest deeper than 512 levels");
    // The failed open keeps the previous file and text.
    EXPECT_EQ(e.FileName(), plain);
    EXPECT_EQ(e.PlainText(), "Just {text} \\par");
}

TEST(ExportEditor, CapsLockPanelFollowsTheKey) {
    App();
    TFormExportEdit e;
    bool on = true;
    // Replaces the key-state query, so the panel can be driven from the test.
    e.CapsLockState = [&on] { return on; };
    e.show();
    e.UpdateCapsLock();
    EXPECT_EQ(e.CapsLockText(), "Caps Lock");
    on = false;
    // The panel is checked periodically, and the wait lets a check run.
    QTest::qWait(500);  // looked at again while the editor is up
    EXPECT_EQ(e.CapsLockText(), "");
}

TEST(ExportEditor, ComesBackWhereItWasClosedAndIsHostedByTheChartWindow) {
    MonitorRig rig(JD(2024, 6, 21, 19.5));
    rig.form->ExportSchedule("Hours", {"Sun hr begins: 5:33:10 AM"});
    QPointer<TFormExportEdit> first = rig.form->ExportEditor();
    ASSERT_TRUE(first);
    first->resize(700, 500);
    first->move(130, 95);
    first->Ask = [](const QString&) { return QMessageBox::No; };
    first->close();
    // Closing deletes the editor later. Processing the deferred delete clears the QPointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(first);
    QWidget* hosted = nullptr;
    // With a host set, the chart window shows the new editor instead of the monitor.
    rig.hostEditor = [&hosted](QWidget* w) {
        hosted = w;
        w->show();
    };
    rig.form->ExportSchedule("Hours", {"Sun hr begins: 5:33:10 AM"});
    TFormExportEdit* again = rig.form->ExportEditor();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(hosted, again);
    // The new editor comes back at the closed one's size and position.
    EXPECT_EQ(again->size(), QSize(700, 500));
    EXPECT_EQ(again->pos(), QPoint(130, 95));
    again->Ask = [](const QString&) { return QMessageBox::No; };
    again->close();
}

TEST(HourIcons, NamesOfTheTwentyEightIcons) {
    EXPECT_EQ(HourIconName("Saturn", HourIconStyle::Classic, false), "KRONOS");
    EXPECT_EQ(HourIconName("Saturn", HourIconStyle::Classic, true), "AKRONOS");
    EXPECT_EQ(HourIconName("Venus", HourIconStyle::Modern, false), "XPVENUS");
    EXPECT_EQ(HourIconName("Moon", HourIconStyle::Modern, true), "AXPMOON");
    EXPECT_EQ(HourIconName("Mercury", HourIconStyle::Classic, false), "HERMES");
    // Pluto has no hour icon, so its name is empty.
    EXPECT_EQ(HourIconName("Pluto", HourIconStyle::Modern, false), "");
}

TEST(HourIcons, DrawnAtEveryTraySize) {
    App();
    THourIcons icons;
    for (const char* planet : {"Saturn", "Jupiter", "Mars", "Sun", "Venus", "Mercury", "Moon"}) {
        for (auto style : {HourIconStyle::Classic, HourIconStyle::Modern}) {
            for (bool alert : {false, true}) {
                const QIcon icon = icons.HourIcon(planet, style, alert);
                ASSERT_FALSE(icon.isNull());
                // Each icon carries at least six sizes for the tray.
                EXPECT_GE(icon.availableSizes().size(), 6);
                const QImage img = icons.DrawHour(planet, style, alert, 32);
                // Painted in the middle, transparent in the corner outside the shape.
                EXPECT_GT(qAlpha(img.pixel(16, 16)), 200) << planet;
                // The bottom-left corner lies outside the drawn shape and is fully transparent.
                EXPECT_EQ(qAlpha(img.pixel(0, 31)), 0) << planet;
            }
        }
    }
    // Pluto gives a null icon, matching its empty name.
    EXPECT_TRUE(icons.HourIcon("Pluto", HourIconStyle::Modern, false).isNull());
    for (int s = 0; s < 12; ++s) EXPECT_FALSE(icons.SignIcon(s).isNull());
    // The alert variant differs from the plain one.
    EXPECT_NE(icons.DrawHour("Mars", HourIconStyle::Modern, true, 32), icons.DrawHour("Mars", HourIconStyle::Modern, false, 32));
}

TEST(RisingSign, IndexAndHint) {
    EXPECT_EQ(SignIndexOfLongitude(0.0), 0);
    // 29.995 would round to 30. The index uses the unrounded value and stays 0.
    EXPECT_EQ(SignIndexOfLongitude(29.995), 0);  // the icon uses the unrounded longitude
    EXPECT_EQ(SignIndexOfLongitude(30.0), 1);
    EXPECT_EQ(SignIndexOfLongitude(359.99), 11);
    // 360 wraps around to the first sign.
    EXPECT_EQ(SignIndexOfLongitude(360.0), 0);
    const QString hint = RisingSignHintText(30.0, "0 Ta 0", "12 Cp 4");
    // The hint's lines are separated by carriage returns.
    EXPECT_EQ(hint, "Taurus rising, \rAsc: 0 Ta 0\rMC: 12 Cp 4");
}

TEST(Autostart, WritesAndRemovesTheEntry) {
    QTemporaryDir dir;
    // The autostart folder is inside a temporary directory.
    TAutostartEntry entry(dir.filePath("autostart"), "/usr/bin/quorvel");
    EXPECT_FALSE(entry.Exists());
    ASSERT_TRUE(entry.Apply(true));
    QFile f(entry.FilePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(text.contains("\nExec=/usr/bin/quorvel\n"));
    ASSERT_TRUE(entry.Apply(false));
    EXPECT_FALSE(entry.Exists());
    // Removing an entry that is already gone still succeeds.
    EXPECT_TRUE(entry.Apply(false));
}

TEST(SingleInstance, SecondStartBringsTheFirstToTheFront) {
    App();
    // The process id in the name keeps parallel test runs apart.
    const QString name = QStringLiteral("quorvel-test-%1").arg(QCoreApplication::applicationPid());
    TSingleInstance first(name);
    ASSERT_TRUE(first.Claim());
    EXPECT_TRUE(first.IsServer());
    QSignalSpy spy(&first, &TSingleInstance::ActivationRequested);
    TSingleInstance second(name);
    // The second Claim fails and sends a request that makes the first emit ActivationRequested
    // within two seconds.
    EXPECT_FALSE(second.Claim());
    EXPECT_TRUE(spy.wait(2000));
    QDir(first.Folder()).removeRecursively();
}

TEST(SingleInstance, ALockLeftBrokenOrByAProcessThatIsGoneIsTakenOver) {
    App();
    const QString name = QStringLiteral("quorvel-test-stale-%1").arg(QCoreApplication::applicationPid());
    const QString folder = TSingleInstance(name).Folder();
    // Lock contents: a process id taken to be gone, the program name and this host.
    const QByteArray gone = "2147480000\nquorvel\n" + QSysInfo::machineHostName().toUtf8() + "\n";
    // Two cases: an empty lock file and a lock naming a process that is gone. Both must be taken
    // over.
    for (const QByteArray& lockText : {QByteArray(), gone}) {
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/requests")));
        for (const auto& [path, text] : {std::pair{QStringLiteral("/monitor.lock"), lockText},
                                         std::pair{QStringLiteral("/requests/old.request"), QByteArray("show\n")}}) {
            QFile f(folder + path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(text);
        }
        TSingleInstance first(name);
        QSignalSpy spy(&first, &TSingleInstance::ActivationRequested);
        EXPECT_TRUE(first.Claim());
        EXPECT_TRUE(first.IsServer()) << lockText.toStdString();
        // What was asked of a monitor that is gone is not asked of this one.
        EXPECT_TRUE(QDir(folder + QStringLiteral("/requests")).isEmpty());
        QTest::qWait(50);
        EXPECT_EQ(spy.count(), 0);
    }
    QDir(folder).removeRecursively();
}

TEST(About, VersionMemoLayout) {
    const QStringList lines = VersionMemoLines(QuorvelVersionInfo("8.0.0"));
    ASSERT_GE(lines.size(), 6);
    EXPECT_TRUE(lines[0].startsWith("VersionInfoSize = "));
    EXPECT_EQ(lines[3], "8.0.0");          // FileVersion
    EXPECT_EQ(lines[4], "Quorvel Lite");   // InternalName
}

}  // namespace
}  // namespace quorvel

#include <QLineEdit>
#include <QMouseEvent>

#include "ui/common/CMURLlabel.h"
#include "ui/common/KeyFilter.h"

namespace quorvel {
namespace {

TEST(KeyFilter, RefusedKeysAreDropped) {
    test::App();
    QLineEdit lat;
    TKeyFilter::Install(&lat, TKeyFilter::LatitudeKeys());
    // Letters not allowed in a latitude, here X and e, are dropped. n and digits pass.
    QTest::keyClicks(&lat, "44Xn3 7e");
    EXPECT_EQ(lat.text(), "44n3 7");
    QLineEdit lon;
    TKeyFilter::Install(&lon, TKeyFilter::LongitudeKeys());
    QTest::keyClicks(&lon, "123W5 12N");
    EXPECT_EQ(lon.text(), "123W5 12");
    // Editing keys such as Backspace are not filtered.
    QTest::keyClick(&lon, Qt::Key_Backspace);
    EXPECT_EQ(lon.text(), "123W5 1");
}

TEST(UrlLabel, CaptionFollowsTheUrlAndAClickOpensIt) {
    test::App();
    TCMURLLabel label;
    label.SetURL("https://a.example/");
    EXPECT_EQ(label.text(), "https://a.example/");
    // The caption was the old URL, so it follows the new one.
    label.SetURL("https://b.example/");  // the caption was the old URL: it follows
    EXPECT_EQ(label.text(), "https://b.example/");
    label.SetCaption("Maker");
    label.SetURL("https://c.example/");  // a caption of its own stays
    EXPECT_EQ(label.text(), "Maker");
    QUrl opened;
    int clicks = 0;
    label.Opener = [&opened, &clicks](const QUrl& u) {
        // The link is opened before the clicked signal is sent.
        EXPECT_EQ(clicks, 0);  // the link opens before the ordinary click
        opened = u;
        return true;
    };
    QObject::connect(&label, &TCMURLLabel::clicked, [&clicks] { ++clicks; });
    label.resize(100, 20);
    QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(opened, QUrl("https://c.example/"));
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace quorvel
