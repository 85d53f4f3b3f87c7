#pragma once
// The chart designer: owns the program's twelve wheel renderers and is the one
// place where their look is edited, previewed, stored and themed. Pages
// "&Wheels" (property grid of the chosen renderer and a live preview),
// "&Visibility" (which points each planet ring shows), "&Colors", "&Glyphs"
// and "&Themes". Nothing is stored until the user applies, saves, saves a
// visibility or applies a theme; until then the renderers carry the built-in
// designs of the drawing layer.
#include <QImage>
#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "drawing/CMDrawWheel.h"
#include "ephemeris/CMSwephInt.h"
#include "ui/common/UtilitiesF.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace quorvel {

class SettingsStore;
class TFormSwissEph;
class TPropertyInspector;
class TWheelProperties;
class TCMChartData;

struct ChartDesignServices {
    SettingsStore* Store = nullptr;
    // The hub whose first chart's ephemeris settings the aspect ephemeris copies (optional).
    TFormSwissEph* Hub = nullptr;
    // Client height of the chart window's chart view page: the four chart
    // renderers' width whenever a design is applied (none or <= 0: kept).
    std::function<int()> WheelPageHeight;
    // The monitor's update timers stop while the designer is shown.
    std::function<void()> StopMonitorTimers, StartMonitorTimers;
    QString HelpFolder;
    std::function<bool(const QUrl&)> HelpOpener;  // tests: instead of the desktop
    bool RecordMessages = false;                  // tests: boxes are logged, not shown
    int PixelsPerInch = 96;                       // of the window the wheels draw in
};

class TFormChartDesign : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 1345;
    static constexpr int kRings = 4;
    static constexpr int kPoints = 42;
    enum class ThemeKind { Wheels, Visibility, Colors, Glyphs };
    enum Page { PageWheels, PageVisibility, PageColors, PageGlyphs, PageThemes };

    explicit TFormChartDesign(ChartDesignServices services, QWidget* parent = nullptr);
    ~TFormChartDesign() override;

    // ---- the renderers (the chart window, wheel setup, bars and square chart draw with these) ----
    TCMDrawWheel& UniWheel() { return *fWheels[0]; }
    TCMDrawWheel& BiWheel() { return *fWheels[1]; }
    TCMDrawWheel& TriWheel() { return *fWheels[2]; }
    TCMDrawWheel& QuadWheel() { return *fWheels[3]; }
    TCMDrawWheel& TimeWheel() { return *fWheels[4]; }
    TCMDrawWheel& PartWheel() { return *fWheels[5]; }
    TCMDrawWheel& UniPrintWheel() { return *fWheels[6]; }
    TCMDrawWheel& BiPrintWheel() { return *fWheels[7]; }
    TCMDrawWheel& TriPrintWheel() { return *fWheels[8]; }
    TCMDrawWheel& QuadPrintWheel() { return *fWheels[9]; }
    TCMDrawWheel& TimePrintWheel() { return *fWheels[10]; }
    TCMDrawWheel& PartPrintWheel() { return *fWheels[11]; }
    // By Tag 1..12.
    TCMDrawWheel& Renderer(int tag) { return *fWheels.at(tag - 1); }
    // The chart renderer of a wheel index 0..3 (uni..quad).
    TCMDrawWheel& ChartWheel(int index) { return *fWheels.at(index); }
    TCMSwephInt& SEAspects() { return fSEAspects; }

    // ---- what other windows call ----
    // Colours, glyph codes and visibility flags into renderer 0..3, or all four.
    void UpdateWheels(int wheelIndex);
    // The stored design into the four chart renderers, then applied.
    void RestoreDefaultSettings();
    // The monitor's "Use Confines Of:" on the six renderers UniWheel..PartWheel.
    void SetMonitorBoundType(TBoundType type);
    // For windows built after the designer: the chart window's page height,
    // the pixels per inch of its screen and the monitor's timer switches.
    void SetWheelPageHeight(std::function<int()> height) { fServices.WheelPageHeight = std::move(height); }
    void SetPixelsPerInch(int ppi);
    void SetMonitorTimers(std::function<void()> stop, std::function<void()> start) {
        fServices.StopMonitorTimers = std::move(stop);
        fServices.StartMonitorTimers = std::move(start);
    }

    // ---- commands ----
    void ApplyClick();
    void SaveClick();
    void CancelClick();
    void ResetGlyphsClick();
    void HelpClick();
    void RestoreStoredDesign();     // the four "DrawWheel" sections and the choices, not applied
    void StoreDesign(int wheelIndex);  // 0..3, or all four

    // ---- visibility ----
    int SelectedRing() const;       // 1..4
    void SelectRing(int ring);      // loads that ring's stored lists
    void RestoreDefaultVisibility(int ring);
    void ListsToFlags(int ring);
    void ClearVisibility();
    void SaveDefaultVisibility(bool fromButton = true);
    void RestoreVisibilityClick();
    void MoveToSelected();
    void MoveToUnselected();
    bool Flag(int ring, int point) const { return fFlags.at(ring - 1).at(point); }  // point: designer list index
    QListWidget* SelectedList() const { return fSelected; }
    QListWidget* UnselectedList() const { return fUnselected; }

    // ---- themes ----
    QListWidget* ThemeList(ThemeKind kind) const;
    QLineEdit* ThemeNameEdit(ThemeKind kind) const;
    QComboBox* ThemeWheelType() const { return fThemeWheelType; }
    void AddTheme(ThemeKind kind);
    void ApplyTheme(ThemeKind kind);  // the first highlighted entry
    void RemoveTheme(ThemeKind kind);
    void LoadThemeLists();
    // The highlighted theme as an INI file / a theme read from one; false with a message.
    bool ExportTheme(ThemeKind kind, const QString& file);
    bool ImportTheme(ThemeKind kind, const QString& file);

    // ---- working values ----
    TColor ColorChoice(int index) const { return fColors.at(index); }
    void SetColorChoice(int index, TColor color);
    int GlyphChoice(int index) const;
    void SetGlyphChoice(int index, int code);
    bool Categorize() const;
    void SetCategorize(bool on);
    QComboBox* WheelTypeSelector() const { return fWheelType; }
    int WheelType() const;  // 0..3
    void SetWheelType(int index);
    TPropertyInspector* Inspector() const { return fInspector; }
    TWheelProperties* InspectedProperties() const;
    QTabWidget* Pages() const { return fPages; }
    TMessenger& Messenger() { return fMessenger; }
    // Stored values that could not be used as stored, one line each.
    const QStringList& Notifications() const { return fNotifications; }
    // The preview of the chosen renderer with the working choices.
    QImage PreviewImage(int size) const;
    // Draws the preview label now.
    void DrawPreview();
    bool FirstShowing() const { return fFirstShowing; }
    bool RestoringVisTheme() const { return fRestoringVisTheme; }
    int HelpContextOfPage() const;
    QUrl HelpUrl(int context) const;

    static const char* DesignerKey() { return "ChartDesignF"; }
    static std::string WheelThemeKey(int wheelIndex);
    static std::string VisibilityKey(int ring);

signals:
    void DesignApplied();
    void NotificationAdded(const QString& text);

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void BuildWheelsPage(QWidget* page);
    void BuildVisibilityPage(QWidget* page);
    void BuildColorsPage(QWidget* page);
    void BuildGlyphsPage(QWidget* page);
    void BuildThemesPage(QWidget* page);
    void BuildSampleCharts();
    void ApplyToRenderer(TCMDrawWheel& w);
    void RefillGrid();
    void UpdatePreview();
    void Notify(const QString& text);
    void StorePosition();
    void RestorePosition();
    void ListToStore(const QListWidget* list, const std::string& key, const char* section);
    void StoreLists(int ring);
    void ReadThemeSection(ThemeKind kind, const std::string& section);
    void WriteThemeSection(ThemeKind kind, const std::string& section);
    std::string ThemeKey(ThemeKind kind) const;
    void UpdateThemeButtons(ThemeKind kind);
    void ExportClick();
    void ImportClick();

    ChartDesignServices fServices;
    TMessenger fMessenger;
    std::array<std::unique_ptr<TCMDrawWheel>, 12> fWheels;
    std::array<TWheelProperties*, 4> fProperties{};
    TCMSwephInt fSEAspects;
    std::array<TColor, 70> fColors{};
    std::array<std::array<bool, kPoints>, kRings> fFlags{};
    QStringList fNotifications;
    bool fFirstShowing = true;
    bool fRestoringVisTheme = false;
    bool fBuilding = true;
    bool fPreviewPending = false;

    // The preview: its own renderer, so the chart window's renderers keep their charts.
    std::unique_ptr<TCMDrawWheel> fPreviewWheel;
    std::array<std::unique_ptr<TCMChartData>, 4> fSampleCharts;
    TAspectResults fSampleAspects;

    QTabWidget* fPages = nullptr;
    QComboBox* fWheelType = nullptr;
    QLabel* fWheelStatus = nullptr;
    QCheckBox* fCategorize = nullptr;
    TPropertyInspector* fInspector = nullptr;
    QLabel* fPreview = nullptr;
    QLabel* fNotice = nullptr;
    QComboBox* fRingSelector = nullptr;
    QListWidget* fUnselected = nullptr;
    QListWidget* fSelected = nullptr;
    std::array<QPushButton*, 70> fColorButtons{};
    std::array<QComboBox*, 57> fGlyphCombos{};
    std::array<QListWidget*, 4> fThemeLists{};
    std::array<QLineEdit*, 4> fThemeEdits{};
    std::array<QPushButton*, 4> fThemeAdd{};
    std::array<QPushButton*, 4> fThemeRemove{};
    QComboBox* fThemeWheelType = nullptr;
    QTabWidget* fThemePages = nullptr;
};

// Pictures of each page ("Chart Designer - Wheels.png", ...) into a folder;
// the written files.
QStringList WriteChartDesignerScreenshots(TFormChartDesign& designer, const QString& folder);

}  // namespace quorvel
