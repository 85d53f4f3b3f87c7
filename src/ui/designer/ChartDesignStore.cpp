// The designer's stored design, default visibility and themes (settings
// store below "ChartDesignF"), and the theme files it exports and imports.
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <chrono>

#include "chartfiles/ChartText.h"
#include "drawing/WheelDesign.h"
#include "settings/SettingsStore.h"
#include "ui/designer/ChartDesignF.h"
#include "ui/designer/WheelProperties.h"
#include "ui/inspector/PropertyInspector.h"
#include "ui/common/WidgetNaming.h"
#include "ui/common/WindowPlacement.h"

namespace quorvel {

namespace {

// Root key of all values kept here: the four renderer sections, DefaultWheels, DefaultColors,
// DefaultGlyphs and the theme keys sit below it, while the floating position uses it as a section
// name under the empty key.
const char* const kKey = "ChartDesignF";
// Indexed by wheel index 0..3 (uni..quad); it names the wheel-theme subkey and the WheelType line
// of an exported wheel theme, and is matched back on import.
const char* const kWheelKeyNames[4] = {"UniWheel", "BiWheel", "TriWheel", "QuadWheel"};
// Indexed by the underlying value of ThemeKind, so the order must follow the enum; written as
// Kind= in an exported file and compared exactly on import.
const char* const kKindNames[4] = {"Wheels", "Visibility", "Colors", "Glyphs"};

// Adapts the settings store to the reader that ReadDrawWheel takes: each ident becomes a raw
// lookup in key/section, so an absent value comes back as an empty optional rather than a default.
// The store is captured by reference and must outlive the reader; key and section are captured by
// value.
DesignReader StoreReader(SettingsStore& s, std::string key, std::string section) {
    return [&s, key, section](std::string_view ident) { return s.ReadRaw(key, section, ident); };
}

// Writer counterpart of StoreReader: each ident/value pair is written as a string into
// key/section, under the same lifetime rule for the store.
DesignWriter StoreWriter(SettingsStore& s, std::string key, std::string section) {
    return [&s, key, section](std::string_view ident, const std::string& value) {
        s.WriteString(key, section, ident, value);
    };
}

std::string S(const QString& q) { return q.toStdString(); }

// Linear search of the designer point names for a list name; the result is the column of fFlags
// for that point, or -1 when the name is not among the first kWheelPointCount names.
int DesignerIndex(const char* listName) {
    const auto& names = DesignerPointNames();
    for (int i = 0; i < kWheelPointCount; ++i)
        if (names[i] == listName) return i;
    return -1;
}

// Stored ident of one point on one ring: "F", the theme name, "Visible", then the ring. For
// example, a ThemeName of "Sun" on ring 2 gives "FSunVisible2".
std::string VisibilityIdent(const VisibilityThemePoint& p, int ring) {
    return std::string("F") + p.ThemeName + "Visible" + std::to_string(ring);
}

}  // namespace

// Backslash-separated path; wheelIndex 0..3 indexes kWheelKeyNames, so 1 gives
// "ChartDesignF\Themes\Wheels\BiWheel".
std::string TFormChartDesign::WheelThemeKey(int wheelIndex) {
    return std::string(kKey) + "\\Themes\\Wheels\\" + kWheelKeyNames[wheelIndex];
}

// The ring number 1..4 is used as is, not shifted, so ring 1 gives
// "ChartDesignF\DefaultVisibility\Wheel1".
std::string TFormChartDesign::VisibilityKey(int ring) {
    return std::string(kKey) + "\\DefaultVisibility\\Wheel" + std::to_string(ring);
}

// ---- the stored design ------------------------------------------------------------------

void TFormChartDesign::RestoreStoredDesign() {
    // Without a store nothing is read, and the renderers and working choices keep their current
    // values.
    SettingsStore* store = fServices.Store;
    if (!store) return;
    // A restore reads the whole stored design again: earlier notes are superseded.
    fNotifications.clear();
    fNotice->clear();
    fNotice->hide();
    // Only the four chart renderers have stored sections, DrawWheel1..DrawWheel4; the print, time
    // and part renderers are not touched here.
    for (int i = 0; i < 4; ++i) {
        const std::string section = "DrawWheel" + std::to_string(i + 1);
        // Nothing stored for this renderer: it keeps the built-in design.
        if (!store->SectionExists(kKey, section)) {
            // Nothing stored for this renderer: the built-in design (the
            // points applied to its rings stay as they are).
            std::array<std::array<bool, kWheelPointCount>, 4> shown{};
            // Every point's visibility on all four rings is copied before the built-in design is
            // applied and written back after it, and the bound type is treated the same way; only
            // the look resets.
            for (int ring = 1; ring <= 4; ++ring)
                for (int p = 0; p < kWheelPointCount; ++p) shown[ring - 1][p] = fWheels[i]->GlyphSeparation(ring).Visible(PointAt(p));
            // The bound type is set from outside via SetMonitorBoundType, so it survives the
            // reset.
            const TBoundType bound = fWheels[i]->BoundType();
            ApplyBuiltInDesign(*fWheels[i], i + 1);
            fWheels[i]->SetBoundType(bound);
            for (int ring = 1; ring <= 4; ++ring)
                for (int p = 0; p < kWheelPointCount; ++p) fWheels[i]->GlyphSeparation(ring).SetVisible(PointAt(p), shown[ring - 1][p]);
            continue;
        }
        // A stored section is read with the same true flag that StoreDesign writes with (themes
        // use false); each problem ReadDrawWheel returns becomes one notification line naming the
        // section.
        for (const DesignValueProblem& p : ReadDrawWheel(StoreReader(*store, kKey, section), *fWheels[i], true))
            Notify(QStringLiteral("Stored design %1: %2").arg(Q(section), Q(DescribeProblem(p))));
    }
    // The checkbox changes only when a value is stored. Any non-zero integer turns it on, and text
    // that does not parse keeps the current state and adds a note.
    if (auto raw = store->ReadRaw(kKey, "DefaultWheels", "cbCategorize")) {
        if (auto v = ParseSettingsInt(*raw)) SetCategorize(*v != 0);
        else Notify(QStringLiteral("Stored design DefaultWheels: cbCategorize = \"%1\" is not 0 or 1").arg(Q(*raw)));
    }
    // Entry i of DesignColors belongs to fColors[i]. A missing entry keeps the working colour, and
    // an unreadable one keeps it and adds a note.
    const auto& colours = DesignColors();
    for (int i = 0; i < static_cast<int>(colours.size()); ++i)
        if (auto raw = store->ReadRaw(kKey, "DefaultColors", colours[i].Ident)) {
            if (auto c = ColorFromText(*raw)) SetColorChoice(i, *c);
            else Notify(QStringLiteral("Stored design DefaultColors: %1 = \"%2\" is not a colour").arg(QLatin1String(colours[i].Ident), Q(*raw)));
        }
    const auto& glyphs = DesignGlyphs();
    for (int i = 0; i < static_cast<int>(glyphs.size()); ++i)
        if (auto raw = store->ReadRaw(kKey, "DefaultGlyphs", glyphs[i].Ident)) {
            auto v = ParseSettingsInt(*raw);
            // Glyph codes must lie in 0..255; for example, "300" or "x" keeps the current glyph
            // and adds a note.
            if (v && *v >= 0 && *v <= 255) SetGlyphChoice(i, *v);
            else Notify(QStringLiteral("Stored design DefaultGlyphs: %1 = \"%2\" is not a code 0 to 255").arg(QLatin1String(glyphs[i].Ident), Q(*raw)));
        }
    // The property grid is rebuilt so it shows the values just read into the renderers.
    if (fInspector) fInspector->Model()->Rebuild();
}

// A wheelIndex of 0..3 writes only that renderer's DrawWheel section, and any other value such as
// -1 writes all four; categorize, colours and glyphs are written on every call.
void TFormChartDesign::StoreDesign(int wheelIndex) {
    SettingsStore* store = fServices.Store;
    if (!store) return;
    for (int i = 0; i < 4; ++i)
        if (wheelIndex < 0 || wheelIndex > 3 || wheelIndex == i)
            WriteDrawWheel(StoreWriter(*store, kKey, "DrawWheel" + std::to_string(i + 1)), *fWheels[i], true);
    store->WriteBool(kKey, "DefaultWheels", "cbCategorize", Categorize());
    const auto& colours = DesignColors();
    for (int i = 0; i < static_cast<int>(colours.size()); ++i)
        store->WriteString(kKey, "DefaultColors", colours[i].Ident, ColorToText(fColors[i]));
    const auto& glyphs = DesignGlyphs();
    for (int i = 0; i < static_cast<int>(glyphs.size()); ++i)
        store->WriteInteger(kKey, "DefaultGlyphs", glyphs[i].Ident, GlyphChoice(i));
    // Only the final sync is checked, and its failure gives one error naming the store's file.
    if (!store->Sync()) fMessenger.Error(QStringLiteral("The design could not be stored in %1.").arg(Q(store->FileName())));
}

void TFormChartDesign::RestoreDefaultSettings() {
    // Order matters: the stored values must be in the renderers and working choices before
    // UpdateWheels(-1) pushes colours, glyphs and flags into all four.
    RestoreStoredDesign();
    UpdateWheels(-1);
}

// ---- default visibility ----------------------------------------------------------------------

int TFormChartDesign::SelectedRing() const { return fRingSelector->currentIndex() + 1; }

void TFormChartDesign::SelectRing(int ring) {
    // A ring outside 1..4 is ignored, and the selector is left as it is.
    if (ring < 1 || ring > kRings) return;
    fRingSelector->setCurrentIndex(ring - 1);
    RestoreDefaultVisibility(ring);
}

void TFormChartDesign::RestoreDefaultVisibility(int ring) {
    // Both lists are cleared first so a reload never appends to the previous ring's entries.
    fSelected->clear();
    fUnselected->clear();
    SettingsStore* store = fServices.Store;
    const std::string key = VisibilityKey(ring);
    auto load = [&](QListWidget* list, const char* section) {
        if (!store) return;
        // Count defaults to 1, so a missing section yields a single blank item, which the empty
        // test below counts as nothing stored; the loop stops at 10000 items whatever Count says.
        int count = store->ReadInteger(key, section, "Count", 1);
        for (int i = 0; i < count && i < 10000; ++i)
            list->addItem(Q(store->ReadString(key, section, std::to_string(i), "")));
    };
    load(fSelected, "Selected");
    load(fUnselected, "UnSelected");
    // A list counts as empty when it has no items or its first item is blank.
    auto empty = [](QListWidget* l) { return l->count() == 0 || l->item(0)->text().isEmpty(); };
    // The built-in choice is used only when both lists are empty; if either list holds stored
    // entries, both are kept as read.
    if (empty(fSelected) && empty(fUnselected)) {
        // Nothing stored: the drawing layer's built-in choice for this ring.
        TCMDrawWheel builtIn;
        // A throwaway renderer with the built-in design of type 4, the quad wheel, answers for
        // whichever of the four rings is asked.
        ApplyBuiltInDesign(builtIn, 4);
        fSelected->clear();
        fUnselected->clear();
        for (std::string_view name : DesignerPointNames()) {
            const int point = PointOfDesignerName(name);
            // A name without a point index (negative) goes to Unselected.
            const bool shown = point >= 0 && builtIn.GlyphSeparation(ring).Visible(PointAt(point));
            (shown ? fSelected : fUnselected)->addItem(Q(name));
        }
    }
    // The flags follow the lists in both cases, stored or built-in.
    ListsToFlags(ring);
}

void TFormChartDesign::ListsToFlags(int ring) {
    const auto& names = DesignerPointNames();
    // Flag p is true exactly when name p appears in Selected, matched exactly and with case.
    // Unselected is not consulted, so a name in neither list counts as hidden.
    for (int p = 0; p < kPoints; ++p)
        fFlags[ring - 1][p] = !fSelected->findItems(Q(names[p]), Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty();
    UpdatePreview();
}

// Every designer point is moved to Unselected; the flags and the store change only on a later
// ListsToFlags or save.
void TFormChartDesign::ClearVisibility() {
    fSelected->clear();
    fUnselected->clear();
    for (std::string_view name : DesignerPointNames()) fUnselected->addItem(Q(name));
}

void TFormChartDesign::ListToStore(const QListWidget* list, const std::string& key, const char* section) {
    SettingsStore& store = *fServices.Store;
    // The section is erased first so that items beyond the new Count from a longer earlier list do
    // not linger.
    store.EraseSection(key, section);
    // Count, then the items "0".."n-1": the layout RestoreDefaultVisibility reads back. The caller
    // must have a store, as StoreLists checks.
    store.WriteInteger(key, section, "Count", list->count());
    for (int i = 0; i < list->count(); ++i) store.WriteString(key, section, std::to_string(i), S(list->item(i)->text()));
}

void TFormChartDesign::StoreLists(int ring) {
    if (!fServices.Store) return;
    ListToStore(fSelected, VisibilityKey(ring), "Selected");
    ListToStore(fUnselected, VisibilityKey(ring), "UnSelected");
    fServices.Store->Sync();
}

// When fromButton is false this is the theme path: ApplyTheme calls it once per ring and applies
// the design itself afterwards.
void TFormChartDesign::SaveDefaultVisibility(bool fromButton) {
    const int ring = SelectedRing();
    StoreLists(ring);
    // While a visibility theme is applied, the flags already hold the theme's values and the note
    // would show once per ring, so both steps are skipped.
    if (!fRestoringVisTheme) {
        ListsToFlags(ring);
        fMessenger.Note(QStringLiteral("Default Visibility saved for wheel %1.  Hint: when all 4 wheels are saved, "
                                              "use Themes tab to save this default as a theme for later use.")
                                   .arg(ring));
    }
    // A button press stores the whole design and pushes it into all four renderers.
    if (fromButton) {
        StoreDesign(-1);
        UpdateWheels(-1);
    }
}

void TFormChartDesign::RestoreVisibilityClick() {
    // The selected ring's stored lists, or the built-in ones, are reloaded, and then the design is
    // stored and applied as a save would.
    RestoreDefaultVisibility(SelectedRing());
    StoreDesign(-1);
    UpdateWheels(-1);
}

namespace {
void MoveHighlighted(QListWidget* from, QListWidget* to) {
    // The index advances only when the item stays. takeItem shifts later rows up, so if rows 1 and
    // 2 of 4 are highlighted, row 1 is taken, the old row 2 becomes row 1 and is taken next.
    for (int i = 0; i < from->count();) {
        if (from->item(i)->isSelected()) {
            QListWidgetItem* item = from->takeItem(i);
            // Moved items arrive in the target list unhighlighted and appended in their original
            // order.
            item->setSelected(false);
            to->addItem(item);
        } else {
            ++i;
        }
    }
}
}  // namespace

void TFormChartDesign::MoveToSelected() { MoveHighlighted(fUnselected, fSelected); }
void TFormChartDesign::MoveToUnselected() { MoveHighlighted(fSelected, fUnselected); }

// ---- themes ---------------------------------------------------------------------------------------

QListWidget* TFormChartDesign::ThemeList(ThemeKind kind) const { return fThemeLists[static_cast<int>(kind)]; }
QLineEdit* TFormChartDesign::ThemeNameEdit(ThemeKind kind) const { return fThemeEdits[static_cast<int>(kind)]; }

std::string TFormChartDesign::ThemeKey(ThemeKind kind) const {
    switch (kind) {
        // Wheel themes are kept per wheel type; a selector with no current item (-1) falls back to
        // the uni wheel's key.
        case ThemeKind::Wheels: return WheelThemeKey(std::max(0, fThemeWheelType->currentIndex()));
        case ThemeKind::Visibility: return std::string(kKey) + "\\Themes\\Visibility";
        case ThemeKind::Colors: return std::string(kKey) + "\\Themes\\Colors";
        case ThemeKind::Glyphs: return std::string(kKey) + "\\Themes\\Glyphs";
    }
    return {};
}

void TFormChartDesign::LoadThemeLists() {
    // k is the ThemeKind value, the same order as fThemeLists and fThemeRemove.
    for (int k = 0; k < 4; ++k) {
        QListWidget* list = fThemeLists[k];
        list->clear();
        // Each section under the kind's key is one theme; wheel themes are listed only for the
        // wheel type currently chosen.
        if (fServices.Store)
            for (const std::string& name : fServices.Store->ReadSections(ThemeKey(static_cast<ThemeKind>(k))))
                list->addItem(Q(name));
        // Nothing is highlighted after a reload, so Remove starts disabled.
        fThemeRemove[k]->setEnabled(false);
    }
}

void TFormChartDesign::UpdateThemeButtons(ThemeKind kind) {
    // Remove is enabled exactly while at least one theme is highlighted.
    fThemeRemove[static_cast<int>(kind)]->setEnabled(!ThemeList(kind)->selectedItems().isEmpty());
}

void TFormChartDesign::WriteThemeSection(ThemeKind kind, const std::string& section) {
    SettingsStore& store = *fServices.Store;
    const std::string key = ThemeKey(kind);
    switch (kind) {
        case ThemeKind::Wheels:
            // The look of the renderer for the theme wheel type is written with false, the theme
            // form that ReadThemeSection reads back.
            WriteDrawWheel(StoreWriter(store, key, section), *fWheels[fThemeWheelType->currentIndex()], false);
            break;
        case ThemeKind::Colors: {
            const auto& colours = DesignColors();
            for (int i = 0; i < static_cast<int>(colours.size()); ++i)
                store.WriteString(key, section, colours[i].ThemeIdent, ColorToText(fColors[i]));
            break;
        }
        case ThemeKind::Glyphs: {
            const auto& glyphs = DesignGlyphs();
            for (int i = 0; i < static_cast<int>(glyphs.size()); ++i)
                store.WriteInteger(key, section, glyphs[i].ThemeIdent, GlyphChoice(i));
            break;
        }
        case ThemeKind::Visibility:
            // Only the points of VisibilityThemePoints are written, once per ring; DesignerIndex
            // maps each ListName to its column in fFlags.
            for (int ring = 1; ring <= kRings; ++ring)
                for (const VisibilityThemePoint& p : VisibilityThemePoints())
                    store.WriteBool(key, section, VisibilityIdent(p, ring), fFlags[ring - 1][DesignerIndex(p.ListName)]);
            break;
    }
    store.Sync();
}

void TFormChartDesign::ReadThemeSection(ThemeKind kind, const std::string& section) {
    SettingsStore& store = *fServices.Store;
    const std::string key = ThemeKey(kind);
    // One note format for values that cannot be used, naming the theme, the ident and the raw
    // text.
    auto note = [&](const std::string& ident, const std::string& text, const char* what) {
        Notify(QStringLiteral("Theme \"%1\": %2 = \"%3\" %4").arg(Q(section), Q(ident), Q(text), QLatin1String(what)));
    };
    switch (kind) {
        case ThemeKind::Wheels:
            // The theme is read into the renderer for the chosen theme wheel type, with one
            // notification for each problem.
            for (const DesignValueProblem& p :
                 ReadDrawWheel(StoreReader(store, key, section), *fWheels[fThemeWheelType->currentIndex()], false))
                Notify(QStringLiteral("Theme \"%1\": %2").arg(Q(section), Q(DescribeProblem(p))));
            break;
        case ThemeKind::Colors: {
            const auto& colours = DesignColors();
            for (int i = 0; i < static_cast<int>(colours.size()); ++i)
                if (auto raw = store.ReadRaw(key, section, colours[i].ThemeIdent)) {
                    if (auto c = ColorFromText(*raw)) SetColorChoice(i, *c);
                    else note(colours[i].ThemeIdent, *raw, "is not a colour");
                }
            break;
        }
        case ThemeKind::Glyphs: {
            const auto& glyphs = DesignGlyphs();
            for (int i = 0; i < static_cast<int>(glyphs.size()); ++i)
                if (auto raw = store.ReadRaw(key, section, glyphs[i].ThemeIdent)) {
                    auto v = ParseSettingsInt(*raw);
                    if (v && *v >= 0 && *v <= 255) SetGlyphChoice(i, *v);
                    else note(glyphs[i].ThemeIdent, *raw, "is not a code 0 to 255");
                }
            break;
        }
        case ThemeKind::Visibility:
            // Only the flags are set here; ApplyTheme then rebuilds the lists and the store from
            // them.
            for (int ring = 1; ring <= kRings; ++ring)
                for (const VisibilityThemePoint& p : VisibilityThemePoints()) {
                    const std::string ident = VisibilityIdent(p, ring);
                    if (auto raw = store.ReadRaw(key, section, ident)) {
                        // Any non-zero integer shows the point, and zero hides it.
                        if (auto v = ParseSettingsInt(*raw)) fFlags[ring - 1][DesignerIndex(p.ListName)] = *v != 0;
                        else note(ident, *raw, "is not 0 or 1");
                    }
                }
            break;
    }
}

void TFormChartDesign::AddTheme(ThemeKind kind) {
    QListWidget* list = ThemeList(kind);
    const QString name = ThemeNameEdit(kind)->text();
    // The store compares section names without regard to case: a name that
    // differs only in case would overwrite the other theme, so it is refused too.
    bool unique = !name.isEmpty();
    // The check covers only the listed themes, which for wheels means the chosen wheel type. For
    // example, "Dark" is refused while "dark" is listed.
    for (int i = 0; unique && i < list->count(); ++i)
        if (list->item(i)->text().compare(name, Qt::CaseInsensitive) == 0) unique = false;
    if (!unique || !fServices.Store) {
        fMessenger.Error(QStringLiteral("You need to type in a unique theme name"));
        return;
    }
    // The entry is listed first, and the new section is then filled from the current working
    // values.
    list->addItem(name);
    WriteThemeSection(kind, S(name));
}

void TFormChartDesign::ApplyTheme(ThemeKind kind) {
    QListWidget* list = ThemeList(kind);
    QListWidgetItem* item = nullptr;
    // The first highlighted entry in list order is used; with none highlighted nothing is read,
    // but the rest still runs and applies the current working values.
    for (int i = 0; i < list->count() && !item; ++i)
        if (list->item(i)->isSelected()) item = list->item(i);
    if (item && fServices.Store) ReadThemeSection(kind, S(item->text()));
    switch (kind) {
        case ThemeKind::Wheels: {
            // The renderer for the theme wheel type is pushed out and stored for that type alone,
            // and the grid is then pointed at the properties of the designer's own wheel type,
            // which may differ.
            const int type = fThemeWheelType->currentIndex();
            UpdateWheels(type);
            StoreDesign(type);
            fMessenger.Note(QStringLiteral("Your wheel settings have been updated."));
            fInspector->Model()->Rebuild();
            fInspector->SetObject(fProperties[WheelType()]);
            break;
        }
        case ThemeKind::Colors:
        // Colour and glyph themes change only the working choices, and ApplyClick carries them
        // into the renderers.
        case ThemeKind::Glyphs: ApplyClick(); break;
        case ThemeKind::Visibility: {
            // Set for the whole loop so SaveDefaultVisibility neither recomputes flags from the
            // lists nor adds a note per ring.
            fRestoringVisTheme = true;
            const auto& names = DesignerPointNames();
            for (int ring = 1; ring <= kRings; ++ring) {
                // Each ring is selected in turn, its lists are rebuilt from the flags and then
                // stored; the selector ends on ring 4.
                fRingSelector->setCurrentIndex(ring - 1);
                fSelected->clear();
                fUnselected->clear();
                // Only theme points are listed, so a designer point outside VisibilityThemePoints
                // is in neither list afterwards.
                for (const VisibilityThemePoint& p : VisibilityThemePoints()) {
                    const int index = DesignerIndex(p.ListName);
                    (fFlags[ring - 1][index] ? fSelected : fUnselected)->addItem(Q(names[index]));
                }
                SaveDefaultVisibility(false);
            }
            fRestoringVisTheme = false;
            // ApplyClick runs once, after all four rings are stored.
            ApplyClick();
            break;
        }
    }
    UpdateThemeButtons(kind);
}

void TFormChartDesign::RemoveTheme(ThemeKind kind) {
    QListWidget* list = ThemeList(kind);
    QListWidgetItem* item = nullptr;
    for (int i = 0; i < list->count() && !item; ++i)
        if (list->item(i)->isSelected()) item = list->item(i);
    // The theme is erased only after a Yes answer; takeItem hands the item back, so it is deleted
    // here.
    if (item && fServices.Store &&
        fMessenger.Question(QStringLiteral("Are you sure you wish to delete this theme?"), true) == QMessageBox::Yes) {
        fServices.Store->EraseSection(ThemeKey(kind), S(item->text()));
        fServices.Store->Sync();
        delete list->takeItem(list->row(item));
    }
    // Remove is disabled whether or not anything was deleted.
    fThemeRemove[static_cast<int>(kind)]->setEnabled(false);
}

// ---- theme files ------------------------------------------------------------------------------------

bool TFormChartDesign::ExportTheme(ThemeKind kind, const QString& file) {
    // Export uses the current item, while apply and remove use the first highlighted one.
    QListWidgetItem* item = ThemeList(kind)->currentItem();
    if (!item || !fServices.Store) {
        fMessenger.Error(QStringLiteral("Highlight the theme to export first."));
        return false;
    }
    const std::string key = ThemeKey(kind), name = S(item->text());
    // The file holds [Theme] with Kind, Name and, for wheels, WheelType, then [Values] with every
    // ident of the stored section, copied as stored, each line ending in CR LF.
    std::string text = "[Theme]\r\nKind=" + std::string(kKindNames[static_cast<int>(kind)]) + "\r\nName=" + name + "\r\n";
    if (kind == ThemeKind::Wheels) text += "WheelType=" + std::string(kWheelKeyNames[fThemeWheelType->currentIndex()]) + "\r\n";
    text += "\r\n[Values]\r\n";
    for (const std::string& ident : fServices.Store->ReadSection(key, name))
        text += ident + "=" + fServices.Store->ReadString(key, name, ident, "") + "\r\n";
    // The writer rule of every file: its lock, a missing or regular file
    // only, replaced whole; the message is the system's reason.
    UserFileLock lock;
    // The lock waits up to two seconds. A failure there or in the write gives one error with the
    // system's reason, and the call returns false.
    auto err = lock.Acquire(S(file), std::chrono::seconds(2));
    if (!err) err = WriteFileAtomically(S(file), text);
    if (err) {
        fMessenger.Error(QStringLiteral("Cannot write %1: %2").arg(file, Q(err->message)));
        return false;
    }
    return true;
}

bool TFormChartDesign::ImportTheme(ThemeKind kind, const QString& file) {
    if (!fServices.Store) return false;
    const QFileInfo info(file);
    // Directories, unreadable paths and files over 1 MiB (1 << 20 bytes) are refused before
    // QSettings parses them.
    if (!info.isFile() || !info.isReadable() || info.size() > (1 << 20)) {
        fMessenger.Error(QStringLiteral("%1 is not a readable theme file.").arg(file));
        return false;
    }
    QSettings in(file, QSettings::IniFormat);
    const QString fileKind = in.value(QStringLiteral("Theme/Kind")).toString();
    const QString wanted = QLatin1String(kKindNames[static_cast<int>(kind)]);
    // Kind must equal the requested kind exactly, so a Colors file imported as Glyphs is refused;
    // a parse error is refused too.
    if (in.status() != QSettings::NoError || fileKind != wanted) {
        fMessenger.Error(QStringLiteral("%1 holds no %2 theme.").arg(file, wanted));
        return false;
    }
    if (kind == ThemeKind::Wheels) {
        const QString type = in.value(QStringLiteral("Theme/WheelType")).toString();
        // A missing or unknown WheelType leaves the selector as it is, so the theme goes under the
        // wheel type currently chosen.
        for (int i = 0; i < 4; ++i)
            if (type == QLatin1String(kWheelKeyNames[i])) fThemeWheelType->setCurrentIndex(i);
    }
    // Letters and digits of any script and spaces, as a typed name in any
    // language; anything else is left out, and said so.
    const QString given = in.value(QStringLiteral("Theme/Name")).toString();
    QString name;
    // The test runs on whole code points, so characters outside the BMP are tested as one. For
    // example, "My-Theme 2" becomes "MyTheme 2" and a note is added.
    for (char32_t c : given.toUcs4())
        if (QChar::isLetterOrNumber(c) || QChar::isMark(c) || c == U' ') name += QString::fromUcs4(&c, 1);
    if (name != given)
        Notify(QStringLiteral("Imported theme \"%1\": its name \"%2\" holds characters a theme name cannot hold; "
                              "they were left out").arg(name, given));
    QLineEdit* edit = ThemeNameEdit(kind);
    // The user's typed text is kept aside, the filtered name is put in for AddTheme, and the typed
    // text is restored afterwards.
    const QString typed = edit->text();
    edit->setText(name);
    // The values pass the checks of the stored design on the way in.
    in.beginGroup(QStringLiteral("Values"));
    // Same shape as StoreReader but over the file's Values group; an absent ident gives nullopt.
    auto reader = [&in](std::string_view ident) -> std::optional<std::string> {
        const QString k = QString::fromUtf8(ident.data(), static_cast<qsizetype>(ident.size()));
        if (!in.contains(k)) return std::nullopt;
        return in.value(k).toString().toStdString();
    };
    QListWidget* list = ThemeList(kind);
    const int before = list->count();
    // Add the theme from the current values, then overwrite them with the file's checked values.
    AddTheme(kind);
    edit->setText(typed);
    // An unchanged count means AddTheme refused the name, empty after filtering or a duplicate,
    // and wrote nothing.
    if (list->count() == before) return false;
    SettingsStore& store = *fServices.Store;
    const std::string key = ThemeKey(kind), section = S(name);
    auto note = [&](const std::string& ident, const std::string& what) {
        Notify(QStringLiteral("Imported theme \"%1\": %2 %3").arg(name, Q(ident), Q(what)));
    };
    switch (kind) {
        case ThemeKind::Wheels: {
            // Wheel values go into a scratch renderer that starts from the built-in design of the
            // theme's type, and the whole scratch design is then written. So a value the file
            // lacks ends up built-in, not current, and the live renderers are untouched.
            TCMDrawWheel scratch;
            ApplyBuiltInDesign(scratch, fThemeWheelType->currentIndex() + 1);
            for (const DesignValueProblem& p : ReadDrawWheel(reader, scratch, false)) note(p.Ident, DescribeProblem(p));
            WriteDrawWheel(StoreWriter(store, key, section), scratch, false);
            break;
        }
        case ThemeKind::Colors:
            for (const DesignColor& c : DesignColors())
                if (auto raw = reader(c.ThemeIdent)) {
                    // The colour is written back through ColorToText, so the stored text is in the
                    // same form as a colour the designer writes itself.
                    if (auto v = ColorFromText(*raw)) store.WriteString(key, section, c.ThemeIdent, ColorToText(*v));
                    else note(c.ThemeIdent, "is not a colour; the current one is kept");
                }
            break;
        case ThemeKind::Glyphs:
            for (const DesignGlyph& g : DesignGlyphs())
                if (auto raw = reader(g.ThemeIdent)) {
                    auto v = ParseSettingsInt(*raw);
                    if (v && *v >= 0 && *v <= 255) store.WriteInteger(key, section, g.ThemeIdent, *v);
                    else note(g.ThemeIdent, "is not a code 0 to 255; the current one is kept");
                }
            break;
        case ThemeKind::Visibility:
            for (int ring = 1; ring <= kRings; ++ring)
                for (const VisibilityThemePoint& p : VisibilityThemePoints())
                    if (auto raw = reader(VisibilityIdent(p, ring))) {
                        // Any non-zero integer in the file is stored as true.
                        if (auto v = ParseSettingsInt(*raw)) store.WriteBool(key, section, VisibilityIdent(p, ring), *v != 0);
                        else note(VisibilityIdent(p, ring), "is not 0 or 1; the current flag is kept");
                    }
            break;
    }
    // One sync after all checked values are written.
    store.Sync();
    return true;
}

// ---- floating position ----------------------------------------------------------------------------

void TFormChartDesign::StorePosition() {
    if (!fServices.Store) return;
    SettingsStore& s = *fServices.Store;
    // The position is stored as section kKey under the empty key, apart from the design sections.
    s.WriteInteger("", kKey, "Top", geometry().y());
    s.WriteInteger("", kKey, "Left", geometry().x());
    s.WriteInteger("", kKey, "Width", width());
    s.WriteInteger("", kKey, "Height", height());
    s.Sync();
}

void TFormChartDesign::RestorePosition() {
    // The position is restored only when the designer is a top-level window and a position was
    // stored.
    if (!fServices.Store || !isWindow()) return;
    SettingsStore& s = *fServices.Store;
    if (!s.SectionExists("", kKey)) return;
    // The stored size is floored at 400 by 300, and a missing width or height falls back to the
    // current size.
    const int w = std::max(400, s.ReadInteger("", kKey, "Width", width()));
    const int h = std::max(300, s.ReadInteger("", kKey, "Height", height()));
    PlaceWindow(*this, QRect(s.ReadInteger("", kKey, "Left", 0), s.ReadInteger("", kKey, "Top", 0), w, h));
}

}  // namespace quorvel
