// The chart entry form: what it hands over, what it refuses and how it
// recovers, the keys each field takes, the default location and the preview.
#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#include "calculation/SwEphF.h"
#include "chartfiles/ChartTextDate.h"
#include "chartfiles/ChartTextPlace.h"
#include "doctrine/GlyphTable.h"
#include "settings/MonitorSettings.h"
#include "settings/SettingsStore.h"
#include "ui/chartentry/MSDecCoordF.h"
#include "ui/chartentry/NewChartF.h"
#include "ui/chartentry/TimeZoneF.h"
#include "ui/common/WidgetNaming.h"
#include "../monitor/UiTestSupport.h"

namespace quorvel {
namespace {

using test::App;
using test::JD;

// 4 July 2021, 18:30 UT: in the default zone (EST, 5 hours west) 1:30:00 PM.
constexpr double kNow = 2459400.270833333;

// Each rig works against its own settings.ini inside a fresh temporary directory, so every test
// starts from an empty profile. The form is declared after the store and the hub, so it is
// destroyed before them even though it holds raw pointers to both.
struct EntryRig {
    QTemporaryDir dir;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<TFormSwissEph> hub;
    MonitorSettings settings;
    double now = kNow;
    std::vector<int> helpAsked;
    std::unique_ptr<TFormNewChart> form;
    std::vector<TBirthChartItem> entered;

    // The hub is built only on request; the tests that look at the angle preview or the date note
    // pass true.
    explicit EntryRig(bool withHub = false) {
        // Called before the store, the hub or any widget is built.
        App();
        store = std::make_unique<SettingsStore>(dir.filePath(QStringLiteral("settings.ini")).toStdString());
        if (withHub) hub = std::make_unique<TFormSwissEph>();
        Make();
    }
    void Make() {
        // The old form is destroyed before its replacement is built, so two forms never exist at
        // once and the new one reads the store as a later run would.
        form.reset();
        NewChartServices s;
        s.Store = store.get();
        s.Hub = hub.get();
        // The clock and settings lambdas read the rig's members each time they are called, so a
        // test can move `now` or change `settings` after the form exists and the form sees the new
        // value on its next call.
        s.Clock = [this] { return now; };
        s.Settings = [this] { return settings; };
        // Each help request is recorded with its context number so a test can check which page was
        // asked for.
        s.Help = [this](int context) { helpAsked.push_back(context); };
        // Messages are collected so the tests can read them back through RecordedMessages and
        // ClearRecordedMessages.
        s.RecordMessages = true;
        form = std::make_unique<TFormNewChart>(s);
        // Every chart the form emits is appended here; the count of `entered` is how the tests
        // tell whether a chart was handed over.
        QObject::connect(form.get(), &TFormNewChart::ChartEntered,
                         [this](const TBirthChartItem& c) { entered.push_back(c); });
    }
    // A complete, valid chart in the fields.
    void FillValid() {
        // PrepareNew runs first, so the zone keeps its default (EST, 5.0) while the other fields
        // are overwritten.
        form->PrepareNew();
        form->EditName()->setText(QStringLiteral("Ada"));
        form->EditDate()->setText(QStringLiteral("12/10/1815"));
        form->EditTime()->setText(QStringLiteral("1:00:00 PM"));
        form->EditPlace()->setText(QStringLiteral("London"));
        form->EditLatitude()->setText(QStringLiteral("51N30 0"));
        form->EditLongitude()->setText(QStringLiteral("0W7 0"));
    }
};

// On an empty profile the place falls back to the built-in default of Syracuse, NY. The date and
// time come from kNow: 2459400.270833333 is 0.270833 of a day, or 6.5 hours, past noon UT, which
// is 18:30 UT; at 5 hours west that is 13:30, shown as 1:30:00 PM on 7/4/2021.
TEST(NewChartForm, NewChartTakesTheDefaultsAndThePresentMoment) {
    EntryRig rig;
    rig.form->PrepareNew();
    TFormNewChart& f = *rig.form;
    EXPECT_EQ(f.windowTitle(), "New Chart Entry");
    EXPECT_EQ(f.EditName()->text(), "Current Transits");
    EXPECT_EQ(f.CBChartType()->currentText(), "Natal");
    EXPECT_EQ(f.MemoNotes()->toPlainText(), "Enter Notes Here");
    EXPECT_EQ(f.CBSource()->currentText(), "");
    EXPECT_EQ(f.EditDate()->text(), "7/4/2021");
    EXPECT_EQ(f.EditTime()->text(), "1:30:00 PM");
    EXPECT_EQ(f.EditZone()->text(), "EST");
    EXPECT_DOUBLE_EQ(f.ZoneHours(), 5.0);
    EXPECT_EQ(f.EditLatitude()->text(), "43N2 53");
    EXPECT_EQ(f.EditLongitude()->text(), "76W8 52");
    EXPECT_EQ(f.EditPlace()->text(), "Syracuse, NY");
    // Every control the window and the style sheets look for carries its name.
    for (const char* name : {"EditName", "CBChartType", "EditDate", "EditTime", "EditZone", "EditPlace",
                             "EditLatitude", "EditLongitude", "CBSource", "MemoNotes", "CBSaved", "As", "Mc",
                             "BtnOK", "BtnOKMore", "BtnCancel", "BtnHelp", "BtnLocation", "BtnTime", "BtnZone",
                             "BtnLatitude"})
        EXPECT_NE(f.findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
}

// The source text typed into the combo box ends up as the chart's Rodden rating.
TEST(NewChartForm, OkMoreTwiceAddsTwoChartsAndKeepsTheFormOpen) {
    EntryRig rig;
    rig.FillValid();
    rig.form->CBSource()->setEditText(QStringLiteral("AA - from birth record"));
    rig.form->show();
    auto* more = rig.form->findChild<QPushButton*>(QStringLiteral("BtnOKMore"));
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->text(), "OK &More");
    // Between the two clicks only the name changes, which proves each click emits its own chart
    // built from the fields as they stand.
    more->click();
    rig.form->EditName()->setText(QStringLiteral("Ada, second"));
    more->click();
    ASSERT_EQ(rig.entered.size(), 2u);
    EXPECT_TRUE(rig.form->isVisible());
    EXPECT_TRUE(rig.form->RecordedMessages().isEmpty());

    const TBirthChartItem& c = rig.entered[0];
    EXPECT_EQ(c.ChartName(), "Ada");
    EXPECT_EQ(rig.entered[1].ChartName(), "Ada, second");
    EXPECT_EQ(c.ChartType(), kChartTypeNatal);
    EXPECT_EQ(c.DateStyle(), "American");
    EXPECT_EQ(c.Date(), "12/10/1815");
    EXPECT_EQ(c.Time(), "1:00:00 PM");
    EXPECT_EQ(c.Latitude(), "51N30 0");
    EXPECT_EQ(c.Longitude(), "0W7 0");
    EXPECT_EQ(c.ZoneInfo(), "EST");
    EXPECT_DOUBLE_EQ(c.TimeZone(), 5.0);
    EXPECT_EQ(c.PlaceName(), "London");
    EXPECT_EQ(c.RoddenRating(), "AA - from birth record");
    EXPECT_EQ(c.Notes(), "Enter Notes Here");
    // The form fills neither the Moon degree nor the chart index, so both stay zero.
    EXPECT_EQ(c.MoonDeg(), 0);
    EXPECT_EQ(c.ChartIndex(), 0);

    // "&OK" adds and closes.
    rig.form->findChild<QPushButton*>(QStringLiteral("BtnOK"))->click();
    // The two earlier charts are still counted, so the total is three.
    EXPECT_EQ(rig.entered.size(), 3u);
    EXPECT_FALSE(rig.form->isVisible());
}

// The round trip compares the whole item, so any field that PrepareEdit loads but LoadChart loses
// would fail here. A BC date, a zone east of Greenwich given as a negative value and notes with a
// line break are all covered.
TEST(NewChartForm, EditFillsEveryFieldAndHandsTheSameChartBack) {
    EntryRig rig;
    TBirthChartItem c;
    c.SetChartName("Horary of the lost ring");
    c.SetChartType(kChartTypeHorary);
    c.SetDateStyle("American");
    c.SetDate("3/15/44 BC");
    c.SetTime("11:05:00 AM");
    c.SetTimeZone(-1.0);
    c.SetZoneInfo("CET -1:00");
    c.SetPlaceName("Rome");
    c.SetLatitude("41N54 0");
    c.SetLongitude("12E29 0");
    c.SetRoddenRating("X - time unknown");
    c.SetNotes("Line one\nLine two");
    c.SetSaved(true);
    rig.form->PrepareEdit(c);
    EXPECT_EQ(rig.form->windowTitle(), "Edit Chart Entry");
    EXPECT_TRUE(rig.form->Saved());
    ASSERT_TRUE(rig.form->LoadChart());
    ASSERT_EQ(rig.entered.size(), 1u);
    EXPECT_EQ(rig.entered[0], c);
    // The saved mark belongs to the chart just added, not the next one.
    EXPECT_FALSE(rig.form->Saved());

    // A kind the form does not offer (a transit) survives an edit.
    c.SetChartType(kChartTypeTransit);
    // The transit kind is not among the combo's entries, yet it comes back unchanged.
    rig.form->PrepareEdit(c);
    ASSERT_TRUE(rig.form->LoadChart());
    EXPECT_EQ(rig.entered.back().ChartType(), kChartTypeTransit);
    rig.form->PrepareNew();
    // After a transit has been edited, a new entry still offers only three kinds, so the edit did
    // not add an entry to the combo box.
    EXPECT_EQ(rig.form->CBChartType()->count(), 3);
}

// For date fields, `message` holds only the parser's text; the test wraps it with DateFieldMessage
// before comparing.
struct BadField {
    const char* field;      // objectName
    const char* text;       // what the user left in it
    std::string_view message;
    const char* reset;      // what the field holds afterwards
};

// Each bad case starts from a valid form with an empty message list. Focus is put on the name
// first, so the focus check proves that the form itself moved focus to the faulty field.
TEST(NewChartForm, EachBadFieldIsReportedResetAndFocusedWhileTheOthersStay) {
    const BadField cases[] = {
        // The command line's messages: the fault first, in one line where the text does not read.
        {"EditDate", "13/32/2021", "no month 13 in 13/32/2021\nThis month number is not recognized", "7/4/2021"},
        {"EditDate", "2/31/1990", "no day 31 in February 1990 (2/31/1990)\nThis day does not exist in February",
         "7/4/2021"},
        {"EditDate", "1.2",
         "cannot read the date '1.2': cannot read the day, month and year; American dates are month/day/year, such "
         "as 4/15/1990",
         "7/4/2021"},
        {"EditTime", "25:61", kTimeFormatMessage, "1:30:00 PM"},
        {"EditTime", "noon", kTimeFormatMessage, "1:30:00 PM"},
        {"EditLatitude", "91N0 0", kLatitudeFormatMessage, "0N0 0"},
        {"EditLatitude", "44X3 7", kLatitudeFormatMessage, "0N0 0"},
        {"EditLatitude", "144N03 07", kLatitudeFormatMessage, "0N0 0"},
        {"EditLongitude", "181W0 0", kLongitudeFormatMessage, "0W0 0"},
        {"EditLongitude", "1234W56 78", kLongitudeFormatMessage, "0W0 0"},
        {"EditLongitude", "76X8 52", kLongitudeFormatMessage, "0W0 0"},
    };
    EntryRig rig;
    rig.form->show();
    for (const BadField& b : cases) {
        SCOPED_TRACE(std::string(b.field) + " " + b.text);
        rig.FillValid();
        rig.form->ClearRecordedMessages();
        auto* edit = rig.form->findChild<QLineEdit*>(QString::fromLatin1(b.field));
        ASSERT_NE(edit, nullptr);
        edit->setText(QString::fromLatin1(b.text));
        rig.form->EditName()->setFocus();

        // AcceptChart returns false, emits nothing and leaves the form open.
        EXPECT_FALSE(rig.form->AcceptChart());
        EXPECT_TRUE(rig.entered.empty());
        EXPECT_TRUE(rig.form->isVisible());
        ASSERT_EQ(rig.form->RecordedMessages().size(), 1);
        // A date's box gives the form's rule, then what was wrong with this text.
        const QString expected = std::string_view(b.field) == "EditDate" ? Q(DateFieldMessage(b.message)) : Q(b.message);
        EXPECT_EQ(rig.form->RecordedMessages()[0], expected);
        // A bad date is reset to today's date and a bad time to the current time. Latitude resets
        // to 0N0 0 and longitude to 0W0 0.
        EXPECT_EQ(edit->text(), QString::fromLatin1(b.reset));
        EXPECT_EQ(rig.form->focusWidget(), edit);
        // Nothing else the user typed is lost.
        EXPECT_EQ(rig.form->EditName()->text(), "Ada");
        EXPECT_EQ(rig.form->EditPlace()->text(), "London");
        for (QLineEdit* other : {rig.form->EditDate(), rig.form->EditTime(), rig.form->EditLatitude(),
                                 rig.form->EditLongitude()})
            if (other != edit) {
                // Only the faulty field is reset; every other coordinate and time field keeps
                // text.
                EXPECT_FALSE(other->text().isEmpty());
            }
    }
}

// "44N03 07" is eight characters and reaches the parser. "144N03 07" is nine, so it is refused and
// reset, and only the two earlier charts stay in `entered`.
TEST(NewChartForm, LatitudeOfEightCharactersReachesTheParserNineAreRefused) {
    EntryRig rig;
    for (const char* ok : {"44N3 7", "44N03 07"}) {
        rig.FillValid();
        rig.form->EditLatitude()->setText(QString::fromLatin1(ok));
        EXPECT_TRUE(rig.form->LoadChart()) << ok;
        EXPECT_EQ(rig.entered.back().Latitude(), ok);
    }
    rig.FillValid();
    rig.form->EditLatitude()->setText(QStringLiteral("144N03 07"));
    EXPECT_FALSE(rig.form->LoadChart());
    EXPECT_EQ(rig.form->EditLatitude()->text(), "0N0 0");
    EXPECT_EQ(rig.entered.size(), 2u);
}

TEST(NewChartForm, AYearFirstDateReadsInEveryStyleAndABadDateSaysSoAtOnce) {
    // The `kept` array below is indexed by style: 0 is day-first, 1 is month-first (the default)
    // and 2 is year-first.
    for (int style : {0, 1, 2}) {
        SCOPED_TRACE(style);
        EntryRig rig(true);
        rig.settings.DateStyle = style;
        // The form is rebuilt after the style is set, so the new form is made under that style.
        rig.Make();
        rig.FillValid();
        rig.form->show();
        auto* note = rig.form->findChild<QLabel*>(QStringLiteral("LblDateNote"));
        ASSERT_NE(note, nullptr);
        rig.form->EditDate()->setText(QStringLiteral("1990/4/15"));
        EXPECT_TRUE(rig.form->UpdatePreview());
        // A successful preview keeps the date note hidden.
        EXPECT_FALSE(note->isVisible());
        ASSERT_TRUE(rig.form->LoadChart());
        // Kept in the chart's own style, so the record reads back as the same day.
        const char* kept[] = {"15/4/1990", "4/15/1990", "1990/4/15"};
        EXPECT_EQ(rig.entered.back().Date(), kept[style]);
    }
    // Under the default American style "15.4.1990" is read month first, so month 15 fails and the
    // note appears without any attempt to accept the chart.
    EntryRig rig(true);
    rig.FillValid();
    rig.form->show();
    auto* note = rig.form->findChild<QLabel*>(QStringLiteral("LblDateNote"));
    rig.form->EditDate()->setText(QStringLiteral("15.4.1990"));
    EXPECT_FALSE(rig.form->UpdatePreview());
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), "no month 15 in 15.4.1990");
    rig.form->EditDate()->setText(QStringLiteral("4/15/90x"));
    rig.form->UpdatePreview();
    EXPECT_EQ(note->text(),
              "cannot read the date '4/15/90x': cannot read the day, month and year; American dates are "
              "month/day/year, such as 4/15/1990");
    // The note shows a single line, unlike the two-line message box text for the same kind of
    // fault.
    EXPECT_FALSE(note->text().contains('\n'));
}

// With style 0 the present moment shows day first (4/7/2021 for 4 July). A date typed with dots is
// kept exactly as typed and tagged "European".
TEST(NewChartForm, EuropeanDatesAreReadDayFirst) {
    EntryRig rig;
    rig.settings.DateStyle = 0;
    rig.Make();
    rig.form->PrepareNew();
    EXPECT_EQ(rig.form->EditDate()->text(), "4/7/2021");
    rig.FillValid();
    rig.form->EditDate()->setText(QStringLiteral("25.12.1900"));
    ASSERT_TRUE(rig.form->LoadChart());
    EXPECT_EQ(rig.entered.back().DateStyle(), "European");
    EXPECT_EQ(rig.entered.back().Date(), "25.12.1900");
}

// Types the text key by key as a keyboard would (QTest's own typing knows
// only ASCII keys).
void Type(QWidget* w, const QString& text) {
    // Each character is sent as a press and a release carrying the character as its text, with the
    // upper-case code as the key, so the field's key filter sees it as typed input; non-ASCII
    // letters such as ë pass through this way.
    for (QChar ch : text) {
        const int key = ch.toUpper().unicode();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}

struct KeyCase {
    const char* field;
    QString typed;
    QString kept;
};

// Names keep letters (accented ones included), digits, hyphens and spaces. Dates keep digits,
// separators, spaces and the letters B and C. A latitude takes N and S but not E or W, and a
// longitude takes E and W but not N; both drop minus signs, dots and commas.
TEST(NewChartForm, KeyFiltersDropWhatAFieldDoesNotTake) {
    const KeyCase cases[] = {
        {"EditName", QStringLiteral("Ann-Marie 2!?"), QStringLiteral("Ann-Marie 2")},
        {"EditName", QString::fromUtf8("Zoë_Ø"), QString::fromUtf8("ZoëØ")},
        {"EditDate", QStringLiteral("3/15/44 BCx"), QStringLiteral("3/15/44 BC")},
        {"EditDate", QStringLiteral("1.2-3a:"), QStringLiteral("1.2-3")},
        {"EditLatitude", QStringLiteral("44n3 7eW"), QStringLiteral("44n3 7")},
        {"EditLatitude", QStringLiteral("S-1.5"), QStringLiteral("S15")},
        {"EditLongitude", QStringLiteral("76w8 52nE"), QStringLiteral("76w8 52E")},
        {"EditLongitude", QStringLiteral("e,1"), QStringLiteral("e1")},
    };
    EntryRig rig;
    rig.form->show();
    for (const KeyCase& k : cases) {
        SCOPED_TRACE(k.field);
        auto* edit = rig.form->findChild<QLineEdit*>(QString::fromLatin1(k.field));
        ASSERT_NE(edit, nullptr);
        // Each case starts from an empty field.
        edit->clear();
        Type(edit, k.typed);
        EXPECT_EQ(edit->text(), k.kept);
        // Backspace always passes.
        QTest::keyClick(edit, Qt::Key_Backspace);
        // One backspace removes exactly the last kept character.
        EXPECT_EQ(edit->text(), k.kept.left(k.kept.size() - 1));
    }
    EXPECT_EQ(rig.form->EditName()->maxLength(), 255);
}

TEST(NewChartForm, SavedLocationComesBackAndDefaultsFillAnEmptyProfile) {
    EntryRig rig;
    // Nothing has been saved yet, so there is nothing to restore.
    EXPECT_FALSE(rig.form->RestoreAction()->isEnabled());
    rig.form->SetZone(-5.5, QStringLiteral("IT -5:30"));
    rig.form->EditLatitude()->setText(QStringLiteral("28N36 50"));
    rig.form->EditLongitude()->setText(QStringLiteral("77E12 32"));
    rig.form->EditPlace()->setText(QStringLiteral("New Delhi"));
    rig.form->SaveDefaultLocation();
    EXPECT_TRUE(rig.form->RestoreAction()->isEnabled());
    // The zone hours are stored as text, with a zone east of Greenwich written as a negative
    // number.
    EXPECT_EQ(rig.store->ReadString("", "NewChartF", "FTimeZone", ""), "-5.5");
    EXPECT_EQ(rig.store->ReadString("", "NewChartF", "FZoneInfo", ""), "IT -5:30");

    rig.form->SetZone(0, QStringLiteral("UT 0:00"));
    rig.form->EditLatitude()->setText(QStringLiteral("1N0 0"));
    rig.form->EditLongitude()->setText(QStringLiteral("1W0 0"));
    rig.form->EditPlace()->setText(QStringLiteral("Elsewhere"));
    // The fields are overwritten first, so the restore has to bring back every saved value.
    rig.form->RestoreAction()->trigger();
    EXPECT_DOUBLE_EQ(rig.form->ZoneHours(), -5.5);
    EXPECT_EQ(rig.form->EditZone()->text(), "IT -5:30");
    EXPECT_EQ(rig.form->EditLatitude()->text(), "28N36 50");
    EXPECT_EQ(rig.form->EditLongitude()->text(), "77E12 32");
    EXPECT_EQ(rig.form->EditPlace()->text(), "New Delhi");

    // A new form (the next run) begins from the saved place, with "now" on its clock.
    rig.Make();
    rig.form->PrepareNew();
    EXPECT_EQ(rig.form->EditPlace()->text(), "New Delhi");
    EXPECT_TRUE(rig.form->RestoreAction()->isEnabled());
    // A zone of -5.5 lies 5:30 east of Greenwich; 18:30 UT plus 5:30 is 24:00, which is shown as
    // 12:00:00 AM.
    EXPECT_EQ(rig.form->EditTime()->text(), "12:00:00 AM");  // 18:30 UT is midnight at +5:30

    // A damaged stored coordinate gives the default rather than a chart nobody entered.
    rig.store->WriteString("", "NewChartF", "FLatitude", "999Q");
    rig.form->RestoreDefaultLocation();
    EXPECT_EQ(rig.form->EditLatitude()->text(), "43N2 53");
}

TEST(NewChartForm, NowSetsTheMomentAndTheName) {
    EntryRig rig;
    rig.FillValid();
    // One day later on the injected clock gives 7/5/2021 at the same local time.
    rig.now = kNow + 1.0;
    rig.form->findChild<QAction*>(QStringLiteral("actNow"))->trigger();
    EXPECT_EQ(rig.form->EditName()->text(), "Current Transits");
    EXPECT_EQ(rig.form->EditDate()->text(), "7/5/2021");
    EXPECT_EQ(rig.form->EditTime()->text(), "1:30:00 PM");
    // The Now action leaves the place fields as they were.
    EXPECT_EQ(rig.form->EditPlace()->text(), "London");
}

TEST(NewChartForm, PreviewShowsTheAnglesOfAKnownChart) {
    // 1 January 2000, 12:00 UT at Greenwich: sidereal time 18h41m50s, so the
    // Midheaven falls in 9 Capricorn (279.6 degrees) and the Ascendant in 24 Aries.
    EntryRig rig(/*withHub=*/true);
    // The angles are checked at Greenwich, where the choice of quadrant system makes no difference
    // to them.
    rig.settings.HouseSys = 0;  // Placidus (the angles are the same in every quadrant system)
    rig.FillValid();
    rig.form->SetZone(0, QStringLiteral("UT 0:00"));
    rig.form->EditDate()->setText(QStringLiteral("1/1/2000"));
    // The zone is UT, so noon here is noon UT.
    rig.form->EditTime()->setText(QStringLiteral("12:00:00"));
    rig.form->EditLatitude()->setText(QStringLiteral("51N28 38"));
    rig.form->EditLongitude()->setText(QStringLiteral("0W0 0"));
    ASSERT_TRUE(rig.form->UpdatePreview());
    // The preview is the angle's glyph, then the whole degree within the sign, then the sign's
    // glyph, all drawn in the glyph font.
    EXPECT_EQ(rig.form->AscendantPreview()->text(), Q(glyph::AscendantAlt) + "24 " + Q(glyph::Aries));
    EXPECT_EQ(rig.form->MidheavenPreview()->text(), Q(glyph::MidheavenAlt) + "9 " + Q(glyph::Capricorn));
    EXPECT_EQ(rig.form->AscendantPreview()->font().family(), Q(kGlyphFontFace));

    // The European date style draws the European Capricorn.
    rig.settings.DateStyle = 0;
    rig.form->EditDate()->setText(QStringLiteral("1/1/2000"));
    ASSERT_TRUE(rig.form->UpdatePreview());
    EXPECT_EQ(rig.form->MidheavenPreview()->text(), Q(glyph::MidheavenAlt) + "9 " + Q(glyph::CapricornEuro));

    // A half-typed latitude empties the preview instead of keeping old angles.
    rig.form->EditLatitude()->setText(QStringLiteral("51N"));
    EXPECT_FALSE(rig.form->UpdatePreview());
    EXPECT_TRUE(rig.form->AscendantPreview()->text().isEmpty());
}

TEST(NewChartForm, AnglePreviewTextTable) {
    // The degree is truncated, not rounded: 29.999 gives 29 Aries. 359.5 gives 29 Pisces, and -0.5
    // wraps to 359.5 and gives the same. 275 lies 5 degrees past 270, so it gives 5 Capricorn,
    // drawn with the European glyph when the flag is set.
    EXPECT_EQ(AnglePreviewText(glyph::AscendantAlt, 0.0, false), Q(glyph::AscendantAlt) + "0 " + Q(glyph::Aries));
    EXPECT_EQ(AnglePreviewText(glyph::AscendantAlt, 29.999, false), Q(glyph::AscendantAlt) + "29 " + Q(glyph::Aries));
    EXPECT_EQ(AnglePreviewText(glyph::MidheavenAlt, 359.5, false), Q(glyph::MidheavenAlt) + "29 " + Q(glyph::Pisces));
    EXPECT_EQ(AnglePreviewText(glyph::MidheavenAlt, -0.5, false), Q(glyph::MidheavenAlt) + "29 " + Q(glyph::Pisces));
    EXPECT_EQ(AnglePreviewText(glyph::MidheavenAlt, 275.0, true),
              Q(glyph::MidheavenAlt) + "5 " + Q(glyph::CapricornEuro));
}

// AddCurrentChart builds the chart from the place it is given and the injected clock: 18:30 UT at
// 7 hours west gives 11:30 AM on 7/4/2021. The date style follows the settings, and the fields on
// screen are left untouched.
TEST(NewChartForm, CurrentChartTakesTheInjectedClockAndLeavesTheFieldsAlone) {
    EntryRig rig;
    rig.FillValid();
    CurrentChartPlace place;
    place.PlaceName = "Eugene, Oregon";
    place.Latitude = "44N3 7";
    place.Longitude = "123W5 12";
    place.TimeZone = 7.0;
    place.ZoneInfo = "PDT +7:00";
    rig.form->AddCurrentChart(place);
    ASSERT_EQ(rig.entered.size(), 1u);
    const TBirthChartItem& c = rig.entered[0];
    EXPECT_EQ(c.ChartName(), "Current Transits");
    EXPECT_EQ(c.Date(), "7/4/2021");
    EXPECT_EQ(c.Time(), "11:30:00 AM");
    EXPECT_DOUBLE_EQ(c.TimeZone(), 7.0);
    EXPECT_EQ(c.ZoneInfo(), "PDT +7:00");
    EXPECT_EQ(c.PlaceName(), "Eugene, Oregon");
    EXPECT_EQ(c.Latitude(), "44N3 7");
    EXPECT_EQ(c.Longitude(), "123W5 12");
    EXPECT_EQ(c.DateStyle(), "American");
    EXPECT_TRUE(rig.form->RecordedMessages().isEmpty());
    // What the user was typing is still there.
    EXPECT_EQ(rig.form->EditName()->text(), "Ada");
    EXPECT_EQ(rig.form->EditPlace()->text(), "London");
}

// The OnZoneChooser hook receives the chooser before it would be shown. Longitude is passed in
// seconds of arc with west positive: 5W gives 5 × 3600 = 18000. Local mean time at 5 degrees west
// is 5 × 4 = 20 minutes, or 1/3 hour.
TEST(NewChartForm, ZoneButtonOpensTheChooserWithTheLongitudeForLmt) {
    EntryRig rig;
    rig.FillValid();
    rig.form->EditLongitude()->setText(QStringLiteral("5W0 0"));
    int seen = 0;
    rig.form->OnZoneChooser = [&](TFormTimeZone& chooser) {
        seen = chooser.SecLongitude();
        EXPECT_EQ(chooser.Client(), TimeZoneClient::ChartEntry);
        chooser.SelectZone(kLmtZoneIndex);
        chooser.Transfer();
    };
    rig.form->findChild<QPushButton*>(QStringLiteral("BtnZone"))->click();
    EXPECT_EQ(seen, 18000);
    EXPECT_NEAR(rig.form->ZoneHours(), 1.0 / 3.0, 1e-12);
    EXPECT_EQ(rig.form->EditZone()->text(), "LMT");

    // East longitudes count negative, as the zones east of Greenwich do.
    rig.form->EditLongitude()->setText(QStringLiteral("15E0 0"));
    // 15E gives -54000 seconds and a mean-time offset of -1 hour.
    rig.form->OpenZoneChooser();
    EXPECT_EQ(seen, -54000);
    EXPECT_NEAR(rig.form->ZoneHours(), -1.0, 1e-12);

    // Cancelling changes nothing.
    rig.form->OnZoneChooser = [](TFormTimeZone& chooser) { chooser.reject(); };
    rig.form->OpenZoneChooser();
    EXPECT_NEAR(rig.form->ZoneHours(), -1.0, 1e-12);
}

TEST(NewChartForm, LatitudeButtonTakesDecimalCoordinates) {
    EntryRig rig;
    rig.FillValid();
    // In the decimal dialog a negative latitude is south and a positive longitude is east. 43.0932
    // degrees is 43 degrees and 0.0932 × 60 = 5.592 minutes, so 5 minutes and 0.592 × 60 = 35.5
    // seconds, kept as 35; 76.5 becomes 76E30 0.
    rig.form->OnDecimalCoordinates = [](TFormMSDecCoord& dialog) {
        dialog.ShowMessages = false;
        dialog.SetDecimalTexts(QStringLiteral("-43.0932"), QStringLiteral("76.5"));
        dialog.Convert();
    };
    rig.form->findChild<QPushButton*>(QStringLiteral("BtnLatitude"))->click();
    EXPECT_EQ(rig.form->EditLatitude()->text(), "43S5 35");
    EXPECT_EQ(rig.form->EditLongitude()->text(), "76E30 0");
}

TEST(NewChartForm, HelpAndFloatingPosition) {
    EntryRig rig;
    rig.form->findChild<QPushButton*>(QStringLiteral("BtnHelp"))->click();
    // The Help button asks for context 20, and asks only once.
    EXPECT_EQ(rig.helpAsked, std::vector<int>{20});

    rig.form->show();
    rig.form->setGeometry(40, 60, 450, 500);
    // Cancel hides the form and stores its size in the profile.
    rig.form->findChild<QPushButton*>(QStringLiteral("BtnCancel"))->click();
    EXPECT_FALSE(rig.form->isVisible());
    EXPECT_EQ(rig.store->ReadInteger("", "NewChartF", "Width", 0), 450);
    EXPECT_EQ(rig.store->ReadInteger("", "NewChartF", "Height", 0), 500);

    // A new form reads that size back, and when shown it puts focus on the name.
    rig.Make();
    rig.form->show();
    EXPECT_EQ(rig.form->size(), QSize(450, 500));
    EXPECT_EQ(rig.form->focusWidget(), rig.form->EditName());
}

}  // namespace
}  // namespace quorvel
