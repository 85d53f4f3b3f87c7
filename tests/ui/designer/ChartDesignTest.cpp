// The chart designer on a temporary settings file: stored design, default
// visibility, themes and their files.
#include <QComboBox>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollArea>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <csignal>
#include <memory>

#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "drawing/WheelDesign.h"
#include "settings/SettingsStore.h"
#include "ui/designer/ChartDesignF.h"
#include "ui/designer/WheelProperties.h"
#include "ui/common/HumanNames.h"
#include "ui/common/ShownTexts.h"
#include "ui/inspector/PropertyInspector.h"
#include "ui/monitor/UiTestSupport.h"

namespace quorvel {
namespace {

using Kind = TFormChartDesign::ThemeKind;

// Tests the chart designer form (TFormChartDesign) on a settings.ini kept in a temporary folder.
// Rig builds the store, then the form, and Build() can make a fresh form on the same store; that
// is how the tests check that applied or saved settings come back. Tests change the design through
// the form's public methods, then read the results from the wheel renderers, from the store under
// "ChartDesignF", from the recorded message log and from Notifications, which names stored or
// imported values that were rejected. Themes are added by typing a name and calling AddTheme, are
// applied or removed by highlighting them in the theme list, and are moved between installations
// as exported files.
struct Rig {
    QTemporaryDir dir;
    std::unique_ptr<SettingsStore> store;
    // The form is declared last, so it is destroyed before the store it points to.
    std::unique_ptr<TFormChartDesign> form;
    Rig() {
        test::App();
        // The store's file does not exist yet; the first test relies on it still being absent
        // until something is applied or saved.
        store = std::make_unique<SettingsStore>(File().toStdString());
        Build();
    }
    QString File() const { return dir.filePath(QStringLiteral("settings.ini")); }
    // The new form is built before the assignment releases the old one, so for a moment both exist
    // on the same store.
    void Build() {
        ChartDesignServices s;
        s.Store = store.get();
        s.RecordMessages = true;
        // The help folder is the temporary folder; the help test writes designer.html there.
        s.HelpFolder = dir.path();
        form = std::make_unique<TFormChartDesign>(s);
    }
    // Returns the texts of the selected-points list for whichever ring is current.
    QStringList Selected() const {
        QStringList out;
        for (int i = 0; i < form->SelectedList()->count(); ++i) out << form->SelectedList()->item(i)->text();
        return out;
    }
    // Clears the selection, then selects every exact match; text that is not listed leaves nothing
    // selected.
    void Highlight(QListWidget* list, const QString& text) {
        list->clearSelection();
        for (auto* item : list->findItems(text, Qt::MatchExactly)) item->setSelected(true);
    }
    // AddTheme takes its name from that kind's name box, so the text must be set first.
    void Add(Kind kind, const QString& name) {
        form->ThemeNameEdit(kind)->setText(name);
        form->AddTheme(kind);
    }
};

// Checks that a form with nothing stored keeps the built-in design, which is captured separately
// for comparison, and that it writes nothing to disk.
TEST(ChartDesigner, NothingStoredKeepsTheBuiltInDesignAndWritesNothing) {
    Rig r;
    TCMDrawWheel builtIn;
    ApplyBuiltInDesign(builtIn, 2);
    // Auto-sizing is turned off first, so the restore must visibly turn it back on.
    r.form->BiWheel().SetAutoSizeFont(false);
    r.form->RestoreDefaultSettings();
    TCMDrawWheel& bi = r.form->BiWheel();
    EXPECT_TRUE(bi.AutoSizeFont());
    EXPECT_DOUBLE_EQ(bi.SignWheel.OuterRingRadius, builtIn.SignWheel.OuterRingRadius);
    EXPECT_DOUBLE_EQ(bi.PlanetWheel(2).InnerRingRadius, builtIn.PlanetWheel(2).InnerRingRadius);
    EXPECT_TRUE(bi.PlanetWheel(2).Visible);
    EXPECT_EQ(bi.AspectWheel.AspectStyle, builtIn.AspectWheel.AspectStyle);
    // The wheels show points: the built-in choice of each ring, not an empty one.
    EXPECT_TRUE(bi.GlyphSeparation(1).Visible(WheelPoint::Sun));
    EXPECT_TRUE(bi.GlyphSeparation(2).Visible(WheelPoint::Moon));
    EXPECT_TRUE(r.Selected().contains(QStringLiteral("Sun")));
    // Colours and glyphs: the defaults of the tables.
    EXPECT_EQ(r.form->ColorChoice(6), colors::clRed);                         // Aries
    EXPECT_EQ(bi.PointRecord(WheelPoint::Fortune).GlyphChar(), 235);
    EXPECT_TRUE(r.form->Notifications().isEmpty());
    // Sync flushes the store, so the absent file shows that nothing was written, not merely held
    // in memory.
    r.store->Sync();
    EXPECT_FALSE(QFileInfo::exists(r.File()));  // nothing written until applied or saved
}

// Checks that Apply writes the design and choices to the store and that a fresh designer on the
// same store reads them back.
TEST(ChartDesigner, ApplyStoresAndANewDesignerRestores) {
    Rig r;
    r.form->QuadWheel().PlanetWheel(3).OuterRingRadius = 0.55;
    r.form->TriWheel().SignFontSize = 31;
    r.form->TriWheel().SetAutoSizeFont(false);
    r.form->SetColorChoice(6, colors::clNavy);
    r.form->SetColorChoice(7, MakeColor(1, 2, 3));
    r.form->SetGlyphChoice(0, 65);
    r.form->SetCategorize(true);
    r.form->ApplyClick();
    ASSERT_EQ(r.form->Messenger().Log.size(), 1u);
    EXPECT_EQ(r.form->Messenger().Log[0].text, QStringLiteral("Your settings have been updated."));
    EXPECT_EQ(r.form->Messenger().Log[0].kind, TMessenger::Kind::Note);  // no box to dismiss
    // QuadWheel's value is stored in the DrawWheel4 section.
    EXPECT_EQ(r.store->ReadString("ChartDesignF", "DrawWheel4", "PlanetWheel32ORR", ""), "0.55");
    EXPECT_EQ(r.store->ReadString("ChartDesignF", "DefaultColors", "clAries", ""), "clNavy");
    // A colour without a name is stored as hex with its bytes reversed: MakeColor(1, 2, 3) becomes
    // $00030201. A named colour is stored by name, as clNavy above.
    EXPECT_EQ(r.store->ReadString("ChartDesignF", "DefaultColors", "clTaurus", ""), "$00030201");
    EXPECT_EQ(r.store->ReadString("ChartDesignF", "DefaultGlyphs", "AriesGlyph", ""), "65");
    // Apply also reaches the renderers at once: UniWheel's first sign already has the new colour.
    EXPECT_EQ(r.form->UniWheel().SignRecord(1).Color, colors::clNavy);

    // A fresh form on the same store, followed by a restore, must return every applied value,
    // including those set on other wheels.
    r.Build();
    r.form->RestoreDefaultSettings();
    EXPECT_DOUBLE_EQ(r.form->QuadWheel().PlanetWheel(3).OuterRingRadius, 0.55);
    EXPECT_EQ(r.form->TriWheel().SignFontSize, 31);
    EXPECT_FALSE(r.form->TriWheel().AutoSizeFont());
    EXPECT_EQ(r.form->BiWheel().SignRecord(2).Color, MakeColor(1, 2, 3));
    EXPECT_EQ(r.form->QuadWheel().SignRecord(1).GlyphChar(), 65);
    EXPECT_TRUE(r.form->Categorize());
}

TEST(ChartDesigner, RadiusThatIsNotANumberKeepsTheBuiltInValueAndIsNamed) {
    Rig r;
    // A design is stored first; then single DrawWheel1 values are overwritten by hand with bad or
    // edge-case text.
    r.form->StoreDesign(-1);
    r.store->WriteString("ChartDesignF", "DrawWheel1", "SignWheelIRR", "nan");
    r.store->WriteString("ChartDesignF", "DrawWheel1", "HouseWheelORR", "abc");
    // The largest 32-bit int, which the restore clamps to kMaxFontSize; the notification gives the
    // limit as 200.
    r.store->WriteString("ChartDesignF", "DrawWheel1", "SignFontSize", "2147483647");
    r.store->WriteString("ChartDesignF", "DrawWheel1", "AutoSizeFont", "0");
    r.store->WriteString("ChartDesignF", "DrawWheel1", "NumberWheelIRR", "0.2");
    TCMDrawWheel builtIn;
    ApplyBuiltInDesign(builtIn, 1);
    r.Build();
    r.form->RestoreDefaultSettings();
    TCMDrawWheel& uni = r.form->UniWheel();
    EXPECT_DOUBLE_EQ(uni.SignWheel.InnerRingRadius, builtIn.SignWheel.InnerRingRadius);
    EXPECT_DOUBLE_EQ(uni.HouseWheel.OuterRingRadius, builtIn.HouseWheel.OuterRingRadius);
    EXPECT_DOUBLE_EQ(uni.NumberWheel.InnerRingRadius, 0.2);  // the rest is read
    EXPECT_EQ(uni.SignFontSize, kMaxFontSize);
    const QString all = r.form->Notifications().join('\n');
    EXPECT_TRUE(all.contains("SignWheelIRR")) << all.toStdString();
    EXPECT_TRUE(all.contains("HouseWheelORR"));
    EXPECT_TRUE(all.contains("SignFontSize = \"2147483647\": clamped to 200"));
    // A value that reads fine is not named in the notifications.
    EXPECT_FALSE(all.contains("NumberWheelIRR"));
}

// Moves every point of ring 2 out and saves that ring.
TEST(ChartDesigner, RingSavedWithAnEmptySelectionReadsBackEmpty) {
    Rig r;
    r.form->SelectRing(2);
    r.form->SelectedList()->selectAll();
    r.form->MoveToUnselected();
    r.form->SaveDefaultVisibility(true);
    ASSERT_FALSE(r.form->Messenger().Log.empty());
    EXPECT_EQ(r.form->Messenger().Log[0].text,
              QStringLiteral("Default Visibility saved for wheel 2.  Hint: when all 4 wheels are saved, use Themes tab "
                             "to save this default as a theme for later use."));
    // The stored count is 0 rather than missing, which is what makes the ring read back empty
    // instead of falling back to its default.
    EXPECT_EQ(r.store->ReadInteger("ChartDesignF\\DefaultVisibility\\Wheel2", "Selected", "Count", -1), 0);
    r.Build();
    r.form->SelectRing(2);
    EXPECT_EQ(r.form->SelectedList()->count(), 0);
    // Every one of the ring's 42 points ends up in the unselected list.
    EXPECT_EQ(r.form->UnselectedList()->count(), 42);
    for (int p = 0; p < 42; ++p) EXPECT_FALSE(r.form->Flag(2, p));
    r.form->RestoreDefaultSettings();
    EXPECT_FALSE(r.form->BiWheel().GlyphSeparation(2).Visible(WheelPoint::Sun));
    EXPECT_TRUE(r.form->BiWheel().GlyphSeparation(1).Visible(WheelPoint::Sun));  // ring 1 kept its built-in choice
}

TEST(ChartDesigner, RingVisibilityReachesThatRingOfEveryRenderer) {
    Rig r;
    r.form->SelectRing(2);
    // Ring 2's selection is emptied, and then only "Place at Peak" is chosen.
    r.form->ClearVisibility();
    r.Highlight(r.form->UnselectedList(), QStringLiteral("Place at Peak"));
    r.form->MoveToSelected();
    // Edits without saving change nothing on the wheels.
    r.form->ApplyClick();
    EXPECT_FALSE(r.form->BiWheel().GlyphSeparation(2).Visible(WheelPoint::Peak));
    // Saving is what pushes ring 2's list to the wheels: to all four chart wheels, and to ring 2
    // alone.
    r.form->SaveDefaultVisibility(true);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(r.form->ChartWheel(i).GlyphSeparation(2).Visible(WheelPoint::Peak)) << i;
        EXPECT_FALSE(r.form->ChartWheel(i).GlyphSeparation(2).Visible(WheelPoint::Sun)) << i;
        EXPECT_FALSE(r.form->ChartWheel(i).GlyphSeparation(1).Visible(WheelPoint::Peak)) << i;
    }
}

TEST(ChartDesigner, CancelAfterGridEditsRestoresTheStoredDesign) {
    Rig r;
    r.form->show();
    r.form->SetWheelType(1);
    // The inspector's model addresses properties by path, e.g. "PlanetWheel2/OuterRingRadius".
    TPropertyModel* model = r.form->Inspector()->Model();
    ASSERT_TRUE(model->setData(model->IndexOf("SignFontSize"), 40));
    r.form->SetCategorize(false);
    ASSERT_TRUE(model->setData(model->IndexOf("PlanetWheel2/OuterRingRadius"), 0.61));
    EXPECT_EQ(r.form->BiWheel().SignFontSize, 40);  // at once
    EXPECT_DOUBLE_EQ(r.form->BiWheel().PlanetWheel(2).OuterRingRadius, 0.61);
    TCMDrawWheel builtIn;
    ApplyBuiltInDesign(builtIn, 2);
    // With nothing stored, Cancel hides the form and returns the wheel to the built-in design.
    r.form->CancelClick();
    EXPECT_FALSE(r.form->isVisible());
    EXPECT_DOUBLE_EQ(r.form->BiWheel().PlanetWheel(2).OuterRingRadius, builtIn.PlanetWheel(2).OuterRingRadius);
    EXPECT_NE(r.form->BiWheel().SignFontSize, 40);  // auto-sized again
    // With a stored design, Cancel goes back to it.
    r.form->BiWheel().PlanetWheel(2).OuterRingRadius = 0.58;
    r.form->ApplyClick();
    r.form->BiWheel().PlanetWheel(2).OuterRingRadius = 0.7;
    // After an Apply, Cancel returns to the applied 0.58, not to 0.7 and not to the built-in
    // value.
    r.form->CancelClick();
    EXPECT_DOUBLE_EQ(r.form->BiWheel().PlanetWheel(2).OuterRingRadius, 0.58);
}

TEST(ChartDesigner, GridHidesRingsBeyondTheWheelType) {
    Rig r;
    // Wheel type 0 shows PlanetWheel1 only and type 2 shows PlanetWheel1 to 3, so type n lists n+1
    // planet rings.
    r.form->SetWheelType(0);
    TPropertyModel* model = r.form->Inspector()->Model();
    EXPECT_TRUE(model->IndexOf("PlanetWheel1").isValid());
    EXPECT_FALSE(model->IndexOf("PlanetWheel2").isValid());
    EXPECT_FALSE(model->IndexOf("TimeWheel1").isValid());
    EXPECT_EQ(model->flags(model->IndexOf("PlanetWheel1")), Qt::ItemIsEnabled);  // a ring opens, is no value
    r.form->SetWheelType(2);
    EXPECT_TRUE(model->IndexOf("PlanetWheel3").isValid());
    EXPECT_FALSE(model->IndexOf("PlanetWheel4").isValid());
    r.form->SetCategorize(true);
    // With categories on, the first top-level row is a category heading rather than a property.
    EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("Font Sizes - General"));
}

TEST(ChartDesigner, BoundTypeHasTwoSources) {
    Rig r;
    // The monitor's bound type reaches renderers 1 to 6, while renderer 7 keeps btEgyptian.
    r.form->SetMonitorBoundType(TBoundType::btValens);
    for (int tag = 1; tag <= 6; ++tag) EXPECT_EQ(r.form->Renderer(tag).BoundType(), TBoundType::btValens) << tag;
    EXPECT_EQ(r.form->Renderer(7).BoundType(), TBoundType::btEgyptian);
    // A stored design's bound type decides for the four chart renderers when restored.
    r.form->UniWheel().SetBoundType(TBoundType::btPtolemy);
    // The Ptolemy bound is stored with the design, so a restore brings it back for UniWheel; the
    // other wheels keep the Valens they were stored with.
    r.form->StoreDesign(0);
    r.form->RestoreDefaultSettings();
    EXPECT_EQ(r.form->UniWheel().BoundType(), TBoundType::btPtolemy);
    EXPECT_EQ(r.form->BiWheel().BoundType(), TBoundType::btValens);  // stored as it was
    EXPECT_EQ(r.form->TimeWheel().BoundType(), TBoundType::btValens);
    // ...until the monitor's settings are read again.
    r.form->SetMonitorBoundType(TBoundType::btEgyptian);
    EXPECT_EQ(r.form->UniWheel().BoundType(), TBoundType::btEgyptian);
}

// 168 = 4 rings × 42 points, and every flag must survive a save to a theme and an apply from it.
TEST(ChartDesigner, VisibilityThemeRoundTripsAll168Flags) {
    Rig r;
    // A pattern that differs per ring and point, the Descendant included.
    for (int ring = 1; ring <= 4; ++ring) {
        r.form->SelectRing(ring);
        r.form->ClearVisibility();
        for (int i = 0; i < r.form->UnselectedList()->count(); ++i)
            r.form->UnselectedList()->item(i)->setSelected((i + ring) % 3 == 0 || r.form->UnselectedList()->item(i)->text() == "Descendant");
        r.form->MoveToSelected();
        r.form->SaveDefaultVisibility(false);
    }
    bool expected[4][42];
    for (int ring = 1; ring <= 4; ++ring)
        for (int p = 0; p < 42; ++p) expected[ring - 1][p] = r.form->Flag(ring, p);
    r.Add(Kind::Visibility, QStringLiteral("Pattern"));
    EXPECT_EQ(r.store->ReadSection("ChartDesignF\\Themes\\Visibility", "Pattern").size(), 168u);
    // The Descendant was selected in every ring, so its stored value is "1".
    EXPECT_EQ(r.store->ReadString("ChartDesignF\\Themes\\Visibility", "Pattern", "FDescendantVisible3", ""), "1");
    // Everything off, then the theme back.
    for (int ring = 1; ring <= 4; ++ring) {
        r.form->SelectRing(ring);
        r.form->ClearVisibility();
        r.form->SaveDefaultVisibility(false);
    }
    // The log is cleared so that only the messages from applying the theme are counted.
    r.form->Messenger().Log.clear();
    r.Highlight(r.form->ThemeList(Kind::Visibility), QStringLiteral("Pattern"));
    r.form->ApplyTheme(Kind::Visibility);
    for (int ring = 1; ring <= 4; ++ring)
        for (int p = 0; p < 42; ++p) EXPECT_EQ(r.form->Flag(ring, p), expected[ring - 1][p]) << ring << " " << p;
    // Applying the theme leaves the last ring, 4, current.
    EXPECT_EQ(r.form->SelectedRing(), 4);
    // The stored lists of all four rings were rewritten; no visibility message.
    ASSERT_EQ(r.form->Messenger().Log.size(), 1u);
    EXPECT_EQ(r.form->Messenger().Log[0].text, QStringLiteral("Your settings have been updated."));
    // Applied to the renderers: the Descendant (list index 11) of each ring as the theme says.
    for (int ring = 1; ring <= 4; ++ring)
        EXPECT_EQ(r.form->QuadWheel().GlyphSeparation(ring).Visible(WheelPoint::Desc), expected[ring - 1][11]) << ring;
    r.Build();
    r.form->SelectRing(3);
    // A fresh form reads ring 3's stored list back flag for flag.
    for (int p = 0; p < 42; ++p) EXPECT_EQ(r.form->Flag(3, p), expected[2][p]);
}

TEST(ChartDesigner, WheelThemeCarriesNoBoundTypeAndNoHouseNumberStyle) {
    Rig r;
    // Index 2 of the wheel-type box is the TriWheel, which is the store section the theme goes
    // under.
    r.form->ThemeWheelType()->setCurrentIndex(2);
    r.form->TriWheel().SetBoundType(TBoundType::btValens);
    r.form->TriWheel().HouseNumberStyle = THouseNumberStyle::hnBoth;
    r.form->TriWheel().PlanetWheel(3).OuterRingRadius = 0.6;
    r.Add(Kind::Wheels, QStringLiteral("Wide"));
    const std::string key = "ChartDesignF\\Themes\\Wheels\\TriWheel";
    EXPECT_FALSE(r.store->ValueExists(key, "Wide", "BoundType"));
    EXPECT_FALSE(r.store->ValueExists(key, "Wide", "HouseNumberStyle"));
    EXPECT_EQ(r.store->ReadString(key, "Wide", "PlanetWheel32ORR", ""), "0.6");
    r.form->TriWheel().SetBoundType(TBoundType::btPtolemy);
    r.form->TriWheel().HouseNumberStyle = THouseNumberStyle::hnFortune;
    r.form->TriWheel().PlanetWheel(3).OuterRingRadius = 0.5;
    // QuadWheel's value is kept so the test can show that applying the theme leaves it alone.
    const double quadBefore = r.form->QuadWheel().PlanetWheel(3).OuterRingRadius;
    r.Highlight(r.form->ThemeList(Kind::Wheels), QStringLiteral("Wide"));
    r.form->ApplyTheme(Kind::Wheels);
    EXPECT_EQ(r.form->Messenger().Log.back().text, QStringLiteral("Your wheel settings have been updated."));
    EXPECT_DOUBLE_EQ(r.form->TriWheel().PlanetWheel(3).OuterRingRadius, 0.6);
    EXPECT_EQ(r.form->TriWheel().BoundType(), TBoundType::btPtolemy);
    EXPECT_EQ(r.form->TriWheel().HouseNumberStyle, THouseNumberStyle::hnFortune);
    EXPECT_DOUBLE_EQ(r.form->QuadWheel().PlanetWheel(3).OuterRingRadius, quadBefore);  // only the theme's type
    // Applying the theme also stores the TriWheel design as DrawWheel3 and writes no DrawWheel4
    // section.
    EXPECT_TRUE(r.store->ValueExists("ChartDesignF", "DrawWheel3", "PlanetWheel32ORR"));
    EXPECT_FALSE(r.store->SectionExists("ChartDesignF", "DrawWheel4"));
}

TEST(ChartDesigner, ThemeNamesPerWheelTypeAndUniqueNames) {
    Rig r;
    r.form->ThemeWheelType()->setCurrentIndex(0);
    r.Add(Kind::Wheels, QStringLiteral("Plain"));
    r.form->ThemeWheelType()->setCurrentIndex(1);
    // Theme lists are kept per wheel type: "Plain" saved for type 0 does not appear under type 1,
    // so the same name is accepted there.
    EXPECT_EQ(r.form->ThemeList(Kind::Wheels)->count(), 0);  // the list follows the type
    r.Add(Kind::Wheels, QStringLiteral("Plain"));
    EXPECT_EQ(r.form->ThemeList(Kind::Wheels)->count(), 1);
    EXPECT_TRUE(r.form->Messenger().Log.empty());
    // The same name, the same name in another case, and an empty name each give one refusal, so
    // names are compared without regard to case.
    r.Add(Kind::Wheels, QStringLiteral("Plain"));
    r.Add(Kind::Wheels, QStringLiteral("plain"));
    r.Add(Kind::Wheels, QString());
    ASSERT_EQ(r.form->Messenger().Log.size(), 3u);
    for (const auto& m : r.form->Messenger().Log) EXPECT_EQ(m.text, QStringLiteral("You need to type in a unique theme name"));
    EXPECT_TRUE(r.store->SectionExists("ChartDesignF\\Themes\\Wheels\\UniWheel", "Plain"));
    EXPECT_TRUE(r.store->SectionExists("ChartDesignF\\Themes\\Wheels\\BiWheel", "Plain"));
    // The name box drops other characters.
    QLineEdit* edit = r.form->ThemeNameEdit(Kind::Colors);
    edit->clear();
    // Typed characters other than letters and digits are dropped: "My-Theme_2!" becomes
    // "MyTheme2".
    QTest::keyClicks(edit, QStringLiteral("My-Theme_2!"));
    EXPECT_EQ(edit->text(), QStringLiteral("MyTheme2"));
    edit->clear();
    // Inserted text with a forbidden character is refused whole, leaving the box empty.
    edit->insert(QStringLiteral("Pasted/Name"));  // as a paste does
    EXPECT_TRUE(edit->text().isEmpty());
}

TEST(ChartDesigner, ColourThemeIdentsAndRemoval) {
    Rig r;
    r.form->SetColorChoice(5, colors::clSkyBlue);  // number ring
    r.Add(Kind::Colors, QStringLiteral("Sky"));
    const std::string key = "ChartDesignF\\Themes\\Colors";
    // The colour theme stores the number-ring colour under clHouseNumRing, while the defaults use
    // clNumberRing.
    EXPECT_EQ(r.store->ReadString(key, "Sky", "clHouseNumRing", ""), "clSkyBlue");
    EXPECT_TRUE(r.store->ValueExists(key, "Sky", "clRx"));
    EXPECT_TRUE(r.store->ValueExists(key, "Sky", "clSoftAsp"));
    EXPECT_TRUE(r.store->ValueExists(key, "Sky", "clHardAsp"));
    // A colour theme holds 70 values and a glyph theme 57.
    EXPECT_EQ(r.store->ReadSection(key, "Sky").size(), 70u);
    r.Add(Kind::Glyphs, QStringLiteral("Codes"));
    EXPECT_EQ(r.store->ReadSection("ChartDesignF\\Themes\\Glyphs", "Codes").size(), 57u);
    EXPECT_EQ(r.store->ReadString("ChartDesignF\\Themes\\Glyphs", "Codes", "glCapricorn", ""), "243");

    r.form->SetColorChoice(5, colors::clWhite);
    r.Highlight(r.form->ThemeList(Kind::Colors), QStringLiteral("Sky"));
    // Applying the colour theme sets the renderers and also rewrites the stored defaults.
    r.form->ApplyTheme(Kind::Colors);
    EXPECT_EQ(r.form->QuadWheel().NumberRingColor, colors::clSkyBlue);  // all four renderers and the store
    EXPECT_EQ(r.store->ReadString("ChartDesignF", "DefaultColors", "clNumberRing", ""), "clSkyBlue");

    // With the answer No, the theme and its section stay.
    r.form->Messenger().Answer = QMessageBox::No;
    r.form->RemoveTheme(Kind::Colors);
    EXPECT_TRUE(r.store->SectionExists(key, "Sky"));
    r.Highlight(r.form->ThemeList(Kind::Colors), QStringLiteral("Sky"));
    r.form->Messenger().Answer = QMessageBox::Yes;
    r.form->RemoveTheme(Kind::Colors);
    // Yes removes both the store section and the list entry; the last log entry is the question
    // itself.
    EXPECT_EQ(r.form->Messenger().Log.back().text, QStringLiteral("Are you sure you wish to delete this theme?"));
    EXPECT_FALSE(r.store->SectionExists(key, "Sky"));
    EXPECT_EQ(r.form->ThemeList(Kind::Colors)->count(), 0);
}

TEST(ChartDesigner, ThemeFilesExportAndImport) {
    Rig r;
    r.form->SetGlyphChoice(0, 66);
    r.Add(Kind::Glyphs, QStringLiteral("Shared"));
    // The current row chooses which theme is exported.
    r.form->ThemeList(Kind::Glyphs)->setCurrentRow(0);
    const QString file = r.dir.filePath(QStringLiteral("shared.ini"));
    ASSERT_TRUE(r.form->ExportTheme(Kind::Glyphs, file));
    // Another installation imports it; a bad value is named and left out.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::Append));
    // An out-of-range glTaurus line is appended to the exported file; the importer names it and
    // stores 193 instead of 999.
    f.write("glTaurus=999\r\n");
    f.close();
    Rig other;
    ASSERT_TRUE(other.form->ImportTheme(Kind::Glyphs, file));
    const std::string key = "ChartDesignF\\Themes\\Glyphs";
    EXPECT_EQ(other.store->ReadString(key, "Shared", "glAries", ""), "66");
    EXPECT_EQ(other.store->ReadString(key, "Shared", "glTaurus", ""), "193");
    EXPECT_TRUE(other.form->Notifications().join(' ').contains("glTaurus"));
    // Of another kind, or twice: refused.
    EXPECT_FALSE(other.form->ImportTheme(Kind::Colors, file));
    EXPECT_FALSE(other.form->ImportTheme(Kind::Glyphs, file));
}

TEST(ChartDesigner, ShowsHumanNamesNotStoredIdentifiers) {
    Rig r;
    r.form->show();
    r.form->SetColorChoice(1, MakeColor(30, 80, 160));  // a colour without a name
    r.form->Inspector()->expandAll();
    // Stored identifiers, and the inspector's CamelCase property names.
    static const QRegularExpression camel(QStringLiteral("^[A-Z][a-z]+[A-Z][a-z]+"));
    QStringList offenders;
    for (const QString& t : test::ShownTexts(*r.form))
        if (LooksLikeIdentifier(t) || camel.match(t).hasMatch()) offenders << t;
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(QStringLiteral(" | ")).toStdString();
    // The glyph picker shows glyphs, not their code numbers.
    auto* picker = r.form->findChild<QComboBox*>(QStringLiteral("SunGlyph"));
    ASSERT_NE(picker, nullptr);
    // The item at index 65 shows the glyph "A", not a number, and the current choice contains no
    // digit.
    EXPECT_EQ(picker->itemText(65), QStringLiteral("A"));
    EXPECT_FALSE(picker->currentText().contains(QRegularExpression(QStringLiteral("\\d"))));
}

TEST(ChartDesigner, PreviewOnEveryDesignPageAndPagesScrollInANarrowDock) {
    Rig r;
    r.form->resize(900, 600);
    r.form->show();
    auto* preview = r.form->findChild<QLabel*>(QStringLiteral("ImgPreview"));
    ASSERT_NE(preview, nullptr);
    for (int page : {TFormChartDesign::PageWheels, TFormChartDesign::PageVisibility, TFormChartDesign::PageColors,
                     TFormChartDesign::PageGlyphs}) {
        r.form->Pages()->setCurrentIndex(page);
        // Events are processed so that the page switch and its layout take effect before
        // visibility is checked.
        QCoreApplication::processEvents();
        EXPECT_TRUE(preview->isVisible()) << page;
    }
    // A colour chosen on the colours page shows in the preview at once.
    r.form->Pages()->setCurrentIndex(TFormChartDesign::PageColors);
    QCoreApplication::processEvents();
    // The cache key changes only when a new pixmap is set, so a differing key shows the preview
    // was redrawn.
    const qint64 before = preview->pixmap().cacheKey();
    ASSERT_FALSE(preview->pixmap().isNull());
    r.form->SetColorChoice(0, MakeColor(200, 0, 0));
    QCoreApplication::processEvents();
    EXPECT_NE(preview->pixmap().cacheKey(), before);
    // Narrow enough for a dock beside the wheel: the pages scroll.
    EXPECT_LE(r.form->minimumSizeHint().width(), 480);
    for (int i = 0; i < r.form->Pages()->count(); ++i)
        EXPECT_NE(qobject_cast<QScrollArea*>(r.form->Pages()->widget(i)), nullptr) << i;
}

TEST(ChartDesigner, ThemeFilesThatCannotBeWrittenSayWhy) {
    Rig r;
    r.Add(Kind::Glyphs, QStringLiteral("Shared"));
    r.form->ThemeList(Kind::Glyphs)->setCurrentRow(0);
    auto lastError = [&] { return r.form->Messenger().Log.back().text.toStdString(); };
    // A read-only folder, as a user without root's rights sees it (this thread only).
    const QString ro = r.dir.filePath(QStringLiteral("ro"));
    ASSERT_TRUE(QDir().mkdir(ro));
    // The parent stays searchable by everyone (0755), so an unprivileged id can reach ro, which
    // nobody may write (0555).
    ASSERT_EQ(::chmod(QFile::encodeName(r.dir.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(ro).constData(), 0555), 0);
    const bool root = ::geteuid() == 0;
    // Root bypasses permission bits, so the filesystem ids of this thread are switched to an
    // unprivileged id for the export alone.
    if (root) {
        ::setfsgid(65534);
        ::setfsuid(65534);
    }
    const bool written = r.form->ExportTheme(Kind::Glyphs, ro + QStringLiteral("/t.ini"));
    // Root's filesystem ids come back straight after the export, so later steps run as before.
    if (root) {
        ::setfsuid(0);
        ::setfsgid(0);
    }
    EXPECT_FALSE(written);
    EXPECT_NE(lastError().find("read-only"), std::string::npos) << lastError();
    // The message says the folder is read-only and does not blame another program.
    EXPECT_EQ(lastError().find("another program"), std::string::npos) << lastError();
    // A full disk (a file-size limit stands in): the system's reason.
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // SIGXFSZ is ignored so that exceeding the file-size limit fails the write with an error
    // instead of ending the process.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // With a 64-byte limit, any write that goes past it fails with EFBIG, whose system text is
    // "File too large".
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool full = r.form->ExportTheme(Kind::Glyphs, r.dir.filePath(QStringLiteral("full.ini")));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(full);
    EXPECT_NE(lastError().find("File too large"), std::string::npos) << lastError();
    // No partial file is left behind.
    EXPECT_FALSE(QFileInfo::exists(r.dir.filePath(QStringLiteral("full.ini"))));
}

TEST(ChartDesigner, ImportedThemeNamesKeepTheirLetters) {
    Rig r;
    const QString file = r.dir.filePath(QStringLiteral("named.ini"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The Name value is given as UTF-8 bytes; below, it is compared with the same bytes read as
    // UTF-8.
    f.write("[Theme]\r\nKind=Glyphs\r\nName=Z\xC3\xBCrich \xCE\xA9 2\r\n\r\n[Values]\r\nglAries=66\r\n");
    f.close();
    ASSERT_TRUE(r.form->ImportTheme(Kind::Glyphs, file));
    const QString name = QString::fromUtf8("Z\xC3\xBCrich \xCE\xA9 2");
    ASSERT_EQ(r.form->ThemeList(Kind::Glyphs)->count(), 1);
    EXPECT_EQ(r.form->ThemeList(Kind::Glyphs)->item(0)->text(), name);
    EXPECT_EQ(r.store->ReadString("ChartDesignF\\Themes\\Glyphs", name.toStdString(), "glAries", ""), "66");
    EXPECT_TRUE(r.form->Notifications().isEmpty()) << r.form->Notifications().join(' ').toStdString();
    // What a name cannot hold is left out, and said so.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Theme]\r\nKind=Glyphs\r\nName=a/b\r\n\r\n[Values]\r\nglAries=66\r\n");
    f.close();
    ASSERT_TRUE(r.form->ImportTheme(Kind::Glyphs, file));
    // The slash is removed from the name, giving "ab", and the notification quotes the name as it
    // was written.
    EXPECT_EQ(r.form->ThemeList(Kind::Glyphs)->item(1)->text(), QStringLiteral("ab"));
    EXPECT_TRUE(r.form->Notifications().join(' ').contains(QStringLiteral("\"a/b\""))) << r.form->Notifications().join(' ').toStdString();
}

TEST(ChartDesigner, HelpContextsAndScreenshots) {
    Rig r;
    // An empty designer.html in the help folder is enough for the help URLs to be built.
    QFile page(r.dir.filePath(QStringLiteral("designer.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    // One help context for each of the first five pages, in page order.
    const int contexts[] = {1350, 1605, 1655, 1735, 1765};
    for (int i = 0; i < 5; ++i) {
        r.form->Pages()->setCurrentIndex(i);
        EXPECT_EQ(r.form->HelpContextOfPage(), contexts[i]);
    }
    EXPECT_EQ(r.form->HelpUrl(1605).fragment(), QStringLiteral("visibility"));
    // Five screenshots are written, the first named for the Wheels page.
    const QStringList shots = WriteChartDesignerScreenshots(*r.form, r.dir.filePath(QStringLiteral("shots")));
    ASSERT_EQ(shots.size(), 5);
    EXPECT_TRUE(shots[0].endsWith(QStringLiteral("Chart Designer - Wheels.png")));
    QImage preview = r.form->PreviewImage(301);
    int inked = 0;
    // Samples every third pixel in each direction and counts those that are not white, ignoring
    // the alpha byte.
    for (int y = 0; y < preview.height(); y += 3)
        for (int x = 0; x < preview.width(); x += 3) inked += (preview.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_GT(inked, 500);  // a wheel, not an empty picture
}

}  // namespace
}  // namespace quorvel
