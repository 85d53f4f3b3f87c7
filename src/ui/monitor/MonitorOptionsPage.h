/*
 * Declares a tab widget of option sub-pages whose controls are public, so the main window can fill
 * them with Load and read them back with Store through one MonitorSettings value. The generated
 * and docking sub-pages are separate classes held by pointer, and five private builders cover the
 * others. AddFolderButton pairs a path field with a folder prompt through the replaceable
 * ChooseFolder. SeekPathsClicked only reports the press, and the owner does the work.
 */
#pragma once
// The "&Options" page: sub-pages "&General", "&Ephemeris", "&Dignities",
// "Ge&nerated", "&Paths", "&Orlenn Atlas" and "Docking".
#include <QTabWidget>
#include <array>
#include <functional>

#include "settings/MonitorSettings.h"

class QComboBox;
class QCheckBox;
class QLineEdit;
class QSpinBox;
class QLabel;
class QToolButton;
class QPushButton;
class QFormLayout;

namespace quorvel {

class TGeneratedPage;
class TDockingPage;
class TMessenger;

class TMonitorOptionsPage : public QTabWidget {
    Q_OBJECT
public:
    // The main window passes its own store and messenger and parents the page to its tab control,
    // so both references outlive the page.
    TMonitorOptionsPage(SettingsStore& store, TMessenger& messenger, QWidget* parent = nullptr);

    // The main window calls Load after reading the store and Store before writing it, and the
    // seek-paths handler runs Store, resets the paths, then Load.
    void Load(const MonitorSettings& s);
    void Store(MonitorSettings& s) const;

    // Sub-page indices.
    enum SubPage { General = 0, Ephemeris = 1, Dignities = 2, Generated = 3, Paths = 4, Atlas = 5, Docking = 6 };

    // "&General"
    QComboBox* CBZodiac;
    QComboBox* CBHouseSys;
    QComboBox* CBDefaultTab;
    QComboBox* CBDateStyle;
    QCheckBox* CBSquareView;
    QCheckBox* CBStartAtLogin;
    // "&Ephemeris": "Main", "Natal Planets", "Transiting Planets"
    QComboBox* CBCoord;
    QComboBox* CBNodeType;
    QLineEdit* EditSwEphPath;
    QToolButton* BtnSwEphPath;
    QCheckBox* CBHideSwEph;
    QLineEdit* EditGlyphSep;
    QCheckBox* CBShowHeliacal;
    // Thirteen natal check boxes, value-initialised to null until the page builds them.
    std::array<QCheckBox*, 13> CBNatal{};
    // Eleven transit check boxes, null until built, like CBNatal.
    std::array<QCheckBox*, 11> CBTransit{};
    // "&Dignities"
    QComboBox* CBExaltNN;
    QSpinBox* SEOrb;
    QComboBox* CBTrigonType;
    QComboBox* CBBoundType;
    QComboBox* CBVocMoonType;
    QCheckBox* CBGlyphHints;
    QCheckBox* CBTrigonChariot;
    QSpinBox* SECombustRange;
    QCheckBox* CBUseSchmidt;
    QComboBox* CBFortuneType;
    QComboBox* CBSolarReturn;
    // "&Paths"
    QLineEdit* EditDelineationPath;
    QLineEdit* EditRootPath;
    QLineEdit* EditAsteroidsPath;
    QLineEdit* EditPdfReportDir;
    QLineEdit* EditTemplateDir;
    QLineEdit* EditReportDir;
    QPushButton* BtnSeekPaths;
    // "&Orlenn Atlas"
    QLineEdit* EditDataPath;
    QCheckBox* CBReadOnly;
    QCheckBox* CBOlsonMessages;
    QComboBox* CBPrimaryAtlas;
    QLabel* LblEditMode;

    TGeneratedPage* GeneratedPage;
    TDockingPage* DockingPage;

    // Folder choosers (tests replace them): prompt and start folder in, folder out ("" = cancelled).
    std::function<QString(const QString& prompt, const QString& start)> ChooseFolder;
    // Set by the main window just after construction, so it is still empty while the constructor
    // runs.
    QString ProgramFolder;

signals:
    // "&Seek Current Paths".
    void SeekPathsClicked();

private:
    // Takes the path field, the prompt for the folder chooser, the parent widget, the form to add
    // to and the row's label.
    void AddFolderButton(QLineEdit* edit, const QString& prompt, QWidget* parent, QFormLayout* form,
                         const QString& label);
    QWidget* BuildGeneral();
    QWidget* BuildEphemeris();
    QWidget* BuildDignities();
    QWidget* BuildPaths();
    QWidget* BuildAtlas();
};

}  // namespace quorvel
