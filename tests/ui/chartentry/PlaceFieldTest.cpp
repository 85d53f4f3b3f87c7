// The "&Place:" field: completion from the atlas, the coordinates and the
// zone in force at the entered date, kept in step when the date changes, and
// a skipped local time asked about instead of guessed.
#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#include "atlas/Atlas.h"
#include "atlas/EmbeddedAtlas.h"
#include "settings/MonitorSettings.h"
#include "settings/SettingsStore.h"
#include "ui/chartentry/NewChartF.h"
#include "ui/chartentry/PlaceField.h"
#include "../monitor/UiTestSupport.h"

namespace quorvel {
namespace {

// The atlas holds two places named Paris, so a prefix such as "par" matches both and the
// completion test can fix their order. Porbandar and New York City serve the zone tests below.
TAtlas SmallAtlas() {
    std::vector<AtlasPlace> places = {
        {"Paris", "Île-de-France Region", "France", "FR", 48.85341, 2.3488, "Europe/Paris", 2138551},
        {"Paris", "Texas", "United States of America", "US", 33.66094, -95.55551, "America/Chicago", 24782},
        {"Porbandar", "Gujarat", "India", "IN", 21.64219, 69.60929, "Asia/Kolkata", 138872},
        {"New York City", "New York", "United States of America", "US", 40.71427, -74.00597, "America/New_York", 8804190},
    };
    return TAtlas(nullptr, std::make_unique<TPlaceIndex>(places));
}

// Members are destroyed in reverse order. The form is declared last, so it goes before the atlas,
// settings and store that its service lambdas reach through this and a raw pointer. The temporary
// folder is declared first, so it outlasts the settings file inside it.
struct PlaceRig {
    QTemporaryDir dir;
    std::unique_ptr<SettingsStore> store;
    TAtlas atlas = SmallAtlas();
    MonitorSettings settings;  // American date order
    std::unique_ptr<TFormNewChart> form;
    PlaceRig() {
        test::App();
        store = std::make_unique<SettingsStore>(dir.filePath(QStringLiteral("s.ini")).toStdString());
        NewChartServices s;
        s.Store = store.get();
        // A fixed clock keeps whatever the form derives from the present moment the same on every
        // run.
        s.Clock = [] { return 2459400.27; };
        // The lambda returns settings by value at each call, so a change to rig.settings made
        // after construction reaches the form at its next call.
        s.Settings = [this] { return settings; };
        s.RecordMessages = true;
        s.Atlas = [this] { return &atlas; };
        form = std::make_unique<TFormNewChart>(s);
        form->PrepareNew();
    }
    // The time is set before editingFinished is emitted on the date field, so whatever the form
    // does on that signal reads both new values. Every zone check below uses this call to make the
    // form read the moment again.
    void Moment(const char* date, const char* time) {
        form->EditDate()->setText(QString::fromLatin1(date));
        form->EditTime()->setText(QString::fromLatin1(time));
        emit form->EditDate()->editingFinished();
    }
};

TEST(PlaceField, CompletionListsPlacesMostPopulousFirst) {
    PlaceRig rig;
    const QStringList offered = rig.form->PlaceField()->Completions(QStringLiteral("par"));
    ASSERT_EQ(offered.size(), 2);
    EXPECT_EQ(offered[0], QStringLiteral("Paris, Île-de-France Region, France"));
    EXPECT_EQ(offered[1], QStringLiteral("Paris, Texas, United States of America"));
    EXPECT_TRUE(rig.form->PlaceField()->Completions(QStringLiteral("p")).isEmpty());  // one letter: too many
}

TEST(PlaceField, ThePopupShowsWholePlaceNamesInANarrowField) {
    std::vector<AtlasPlace> places = {
        {"Singāpur", "Telangana", "India", "IN", 17.47, 78.13, "Asia/Kolkata", 24457},
        {"Singaparna", "West Java", "Indonesia", "ID", -7.35, 108.11, "Asia/Jakarta", 48882},
    };
    const TAtlas atlas(nullptr, std::make_unique<TPlaceIndex>(places));
    test::App();
    QLineEdit edit;
    // At 90 pixels the field is narrower than either entry, so the width check below tests the
    // popup and not the field.
    edit.resize(90, edit.sizeHint().height());
    TPlaceField field(&edit, [&] { return &atlas; });
    edit.show();
    // The signal is emitted as if the user had typed, because completion here follows textEdited,
    // and setText does not emit that signal.
    emit edit.textEdited(QStringLiteral("Singap"));
    QAbstractItemView* popup = field.Completer()->popup();
    ASSERT_TRUE(popup->isVisible());
    const QString longest = QStringLiteral("Singāpur, Telangana, India");
    EXPECT_GE(popup->viewport()->width(), popup->fontMetrics().horizontalAdvance(longest));
    popup->hide();
}

TEST(PlaceField, ChoosingAPlaceFillsCoordinatesAndTheZoneOfTheDate) {
    PlaceRig rig;
    rig.Moment("10/2/1999", "7:11 AM");
    rig.form->PlaceField()->Completions(QStringLiteral("porb"));
    ASSERT_TRUE(rig.form->PlaceField()->Choose(QStringLiteral("Porbandar, Gujarat, India")));
    // From 21.64219: 0.64219 × 60 = 38.53 minutes and 0.53 × 60 ≈ 32 seconds, giving 21N38 32. The
    // longitude 69.60929 gives 36.56 minutes and 33 seconds the same way.
    EXPECT_EQ(rig.form->EditLatitude()->text(), QStringLiteral("21N38 32"));
    EXPECT_EQ(rig.form->EditLongitude()->text(), QStringLiteral("69E36 33"));
    // Zones east of Greenwich are written and held as negative, so India's +5:30 reads -5:30 and
    // ZoneHours is -5.5.
    EXPECT_EQ(rig.form->EditZone()->text(), QStringLiteral("IST -5:30"));
    EXPECT_DOUBLE_EQ(rig.form->ZoneHours(), -5.5);
    EXPECT_EQ(rig.form->EditPlace()->text(), QStringLiteral("Porbandar, Gujarat, India"));
}

TEST(PlaceField, TheZoneFollowsTheDateUntilAZoneIsChosenByHand) {
    PlaceRig rig;
    rig.Moment("7/14/1990", "12:00 PM");
    // "Paris, France" is not the full entry text, and no Completions call came first, yet Choose
    // accepts it.
    ASSERT_TRUE(rig.form->PlaceField()->Choose(QStringLiteral("Paris, France")));
    EXPECT_EQ(rig.form->EditZone()->text(), QStringLiteral("CEST -2:00"));
    rig.Moment("1/14/1990", "12:00 PM");
    EXPECT_EQ(rig.form->EditZone()->text(), QStringLiteral("CET -1:00"));
    // For 1870 the zone is local mean time, with ZoneHours equal to the longitude over 15 under
    // the east-negative sign: -2.3488 / 15 ≈ -0.1566 hours, about 9.4 minutes.
    rig.Moment("3/1/1870", "9:00 AM");
    EXPECT_EQ(rig.form->EditZone()->text(), QStringLiteral("LMT"));
    EXPECT_NEAR(rig.form->ZoneHours(), -2.3488 / 15.0, 1e-9);

    // Coordinates typed by hand are no longer the atlas place's.
    emit rig.form->EditLatitude()->textEdited(QStringLiteral("48N51 0"));
    // Once the latitude has been edited by hand, the zone stops following the date. July 1990
    // therefore keeps the LMT of the last reading instead of CEST.
    rig.Moment("7/14/1990", "12:00 PM");
    EXPECT_EQ(rig.form->EditZone()->text(), QStringLiteral("LMT"));
}

TEST(PlaceField, ASkippedLocalTimeIsAskedAboutNotGuessed) {
    PlaceRig rig;
    // New York's clocks went from 2:00 to 3:00 AM that morning, so 2:30 AM never happened there
    // and choosing the place has to ask.
    rig.Moment("3/10/2024", "2:30 AM");
    // Setting a known zone first lets the test see that a cancelled question leaves the field
    // untouched.
    rig.form->SetZone(0, QStringLiteral("UT 0:00"));
    std::vector<ZoneReadingStatus> asked;
    rig.form->OnAskDst = [&](const ZoneReading& r) {
        asked.push_back(r.Status);
        return DstChoice::Ask;  // the user cancels
    };
    ASSERT_TRUE(rig.form->PlaceField()->Choose(QStringLiteral("New York City")));
    // Exactly one question is asked, and it is of the Gap kind. The place still counts as chosen,
    // so later date edits read its zone again.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], ZoneReadingStatus::Gap);
    EXPECT_EQ(rig.form->EditZone()->text(), QStringLiteral("UT 0:00"));  // left as it was

    rig.form->OnAskDst = [](const ZoneReading&) { return DstChoice::On; };
    rig.Moment("3/10/2024", "2:30 AM");
    // With On, the skipped 2:30 AM is read as daylight time: EDT, four hours behind Greenwich,
    // written +4:00.
    EXPECT_EQ(rig.form->EditZone()->text(), QStringLiteral("EDT +4:00"));
    rig.form->OnAskDst = [](const ZoneReading&) { return DstChoice::Off; };
    // New York's clocks show 1:30 AM twice on 11/3/2024, and Off takes the standard reading, EST
    // +5:00.
    rig.Moment("11/3/2024", "1:30 AM");
    EXPECT_EQ(rig.form->EditZone()->text(), QStringLiteral("EST +5:00"));
}

TEST(PlaceField, AnUnknownPlaceChangesNothing) {
    PlaceRig rig;
    const QString lat = rig.form->EditLatitude()->text();
    // An unknown name returns false, leaves the coordinates as they were and marks no place as
    // chosen.
    EXPECT_FALSE(rig.form->PlaceField()->Choose(QStringLiteral("Atlantis")));
    EXPECT_EQ(rig.form->EditLatitude()->text(), lat);
    EXPECT_FALSE(rig.form->PlaceField()->Chosen());
}

}  // namespace
}  // namespace quorvel
