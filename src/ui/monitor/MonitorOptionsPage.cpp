/*
 * Builds the monitor's options as a tab widget of seven pages. Five are built here, and the
 * Generated and Docking pages come from TGeneratedPage and TDockingPage. Load copies a
 * MonitorSettings into the widgets and Store copies the widgets back, field by field; both use
 * every widget pointer, so the constructor must have built all pages first. Combo choices are
 * stored as plain indexes, so the order of each item table fixes what a stored number means. Most
 * folder fields get a "..." button that opens a folder chooser, which the ChooseFolder callback
 * can replace.
 */
#include "ui/monitor/MonitorOptionsPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/monitor/MonitorListsPages.h"
#include "ui/common/WidgetNaming.h"

namespace quorvel {

namespace {
// Items are added in array order, so combo index i is array entry i; Named supplies the object
// name and tip.
template <std::size_t N>
QComboBox* Combo(QWidget* parent, const char* name, const std::array<std::string_view, N>& items,
                 const QString& tip = {}) {
    auto* c = Named(new QComboBox(parent), name, tip);
    for (auto item : items) c->addItem(Q(item));
    return c;
}
QString S(const std::string& s) { return QString::fromStdString(s); }
std::string U(const QLineEdit* e) { return e->text().toStdString(); }
// currentIndex is -1 on an empty combo or one with nothing chosen; clamping to 0 keeps Store from
// writing -1.
int Index(const QComboBox* c) { return std::max(0, c->currentIndex()); }

// One object name per checkbox, in the same order as kVisibleCaptions and as the NatalVisible and
// TransitVisible arrays. The transit boxes use only the first 11 entries, with "2" appended (for
// example "CBSun2"), so the Ascendant and Midheaven boxes exist only on the natal tab.
constexpr std::array<const char*, 13> kNatalNames = {"CBSun",     "CBMoon",    "CBMercury", "CBVenus", "CBMars",
                                                     "CBJupiter", "CBSaturn",  "CBUranus",  "CBNeptune",
                                                     "CBPluto",   "CBNn",      "CBAsc",     "CBMc"};
constexpr std::array<const char*, 13> kVisibleCaptions = {
    "Sun Visible",    "Moon Visible",    "Mercury Visible",    "Venus Visible",     "Mars Visible",
    "Jupiter Visible", "Saturn Visible", "Uranus Visible",     "Neptune Visible",   "Pluto Visible",
    "North Node Visible", "Ascendant Visible", "Midheaven Visible"};
}  // namespace

// The tabs are added in display order. The messenger goes only to the Generated page, which uses
// it for its limit error, while both list pages get the store for Save and Restore.
TMonitorOptionsPage::TMonitorOptionsPage(SettingsStore& store, TMessenger& messenger, QWidget* parent)
    : QTabWidget(parent) {
    setObjectName(QStringLiteral("PCOptions"));
    addTab(BuildGeneral(), QStringLiteral("&General"));
    addTab(BuildEphemeris(), QStringLiteral("&Ephemeris"));
    addTab(BuildDignities(), QStringLiteral("&Dignities"));
    GeneratedPage = new TGeneratedPage(store, messenger, this);
    addTab(GeneratedPage, QStringLiteral("Ge&nerated"));
    addTab(BuildPaths(), QStringLiteral("&Paths"));
    addTab(BuildAtlas(), QStringLiteral("&Orlenn Atlas"));
    DockingPage = new TDockingPage(store, this);
    addTab(DockingPage, QStringLiteral("Docking"));
}

QWidget* TMonitorOptionsPage::BuildGeneral() {
    auto* page = Named(new QWidget(this), "TabGeneral");
    auto* form = new QFormLayout(page);
    CBZodiac = Combo(page, "CBZodiac", kZodiacItems, QStringLiteral("Tropical or one of the sidereal zodiacs"));
    CBHouseSys = Combo(page, "CBHouseSys", kHouseSystemItems, QStringLiteral("House division of every chart"));
    CBDefaultTab = Named(new QComboBox(page), "CBDefaultTab",
                         QStringLiteral("What a double-click on a tray icon shows"));
    // Each entry carries its position as item data. Load finds the entry with findData and Store
    // reads currentData, so the stored value is that data rather than whatever row the entry
    // happens to sit in.
    for (int i = 0; i < static_cast<int>(kDefaultTabItems.size()); ++i)
        CBDefaultTab->addItem(Q(kDefaultTabItems[static_cast<std::size_t>(i)]), i);
    CBDateStyle = Combo(page, "CBDateStyle", kDateStyleItems, QStringLiteral("Order of day, month and year"));
    form->addRow(QStringLiteral("Zodiac:"), CBZodiac);
    form->addRow(QStringLiteral("House Division:"), CBHouseSys);
    form->addRow(QStringLiteral("On Double Click, Show..."), CBDefaultTab);
    form->addRow(QStringLiteral("Date Format:"), CBDateStyle);
    CBSquareView = Named(new QCheckBox(QStringLiteral("Show Square View Chart"), page), "CBSquareView");
    form->addRow(CBSquareView);
    CBStartAtLogin = Named(new QCheckBox(QStringLiteral("Start at login"), page), "CBStartAtLogin",
                           QStringLiteral("Start the monitor when you log in to the desktop"));
    form->addRow(CBStartAtLogin);
    return page;
}

QWidget* TMonitorOptionsPage::BuildEphemeris() {
    auto* tabs = Named(new QTabWidget(this), "PCEphemeris");
    auto* main = Named(new QWidget(tabs), "TabEphMain");
    auto* form = new QFormLayout(main);
    CBCoord = Combo(main, "CBCoord", kCoordItems, QStringLiteral("Positions seen from the Earth's centre or the place"));
    CBNodeType = Combo(main, "CBNodeType", kNodeTypeItems);
    form->addRow(QStringLiteral("Coordinates:"), CBCoord);
    form->addRow(QStringLiteral("Nodes:"), CBNodeType);
    EditSwEphPath = Named(new QLineEdit(main), "EditSwEphPath", QStringLiteral("Folder of the Swiss Ephemeris files"));
    AddFolderButton(EditSwEphPath, QStringLiteral("Select Folder where Swiss Ephemeris is Located:"), main, form,
                    QStringLiteral("Swiss Ephemeris Path:"));
    // AddFolderButton names its button "Btn" plus the edit's object name, which is why this lookup
    // uses "BtnEditSwEphPath". Renaming the edit changes the button's name too, and then this
    // finds nothing.
    BtnSwEphPath = main->findChild<QToolButton*>(QStringLiteral("BtnEditSwEphPath"));
    CBHideSwEph = Named(new QCheckBox(QStringLiteral("Hide Swiss Ephemeris messages "), main), "CBHideSwEph");
    form->addRow(CBHideSwEph);
    EditGlyphSep = Named(new QLineEdit(main), "EditGlyphSep",
                         QStringLiteral("Minimum glyph spacing of the graphic ephemeris, in degrees"));
    // Typed input is limited to whole numbers from 1 to 90, but the setting itself is kept as the
    // edit's text, not as a number.
    EditGlyphSep->setValidator(new QIntValidator(1, 90, EditGlyphSep));
    form->addRow(QStringLiteral("Glyph Separation"), EditGlyphSep);
    CBShowHeliacal = Named(new QCheckBox(QStringLiteral("Show Heliacal Phenomena"), main), "CBShowHeliacal");
    form->addRow(CBShowHeliacal);
    auto* note = new QLabel(
        QStringLiteral("(Planet lines will not be drawn when a planet is in curtailed passage or under the beams.)"),
        main);
    note->setWordWrap(true);
    form->addRow(note);
    tabs->addTab(main, QStringLiteral("Main"));

    auto* natal = Named(new QWidget(tabs), "TabNatalPlanets");
    auto* ng = new QGridLayout(natal);
    // The 13 natal boxes fill a grid seven rows deep, column by column. For example, i = 9 (Pluto)
    // lands at row 9 % 7 = 2, column 9 / 7 = 1, and Sun to Saturn (0..6) fill column 0.
    for (int i = 0; i < 13; ++i) {
        CBNatal[i] = Named(new QCheckBox(QString::fromLatin1(kVisibleCaptions[i]), natal), kNatalNames[i]);
        ng->addWidget(CBNatal[i], i % 7, i / 7);
    }
    tabs->addTab(natal, QStringLiteral("Natal Planets"));
    auto* transit = Named(new QWidget(tabs), "TabTransitingPlanets");
    auto* tg = new QGridLayout(transit);
    // The 11 transit boxes fill rows of six: North Node, i = 10, goes to row 4, column 1. They are
    // named directly rather than through Named, so they get no tip.
    for (int i = 0; i < 11; ++i) {
        CBTransit[i] = new QCheckBox(QString::fromLatin1(kVisibleCaptions[i]), transit);
        CBTransit[i]->setObjectName(QString::fromLatin1(kNatalNames[i]) + QStringLiteral("2"));
        tg->addWidget(CBTransit[i], i % 6, i / 6);
    }
    tabs->addTab(transit, QStringLiteral("Transiting Planets"));
    return tabs;
}

QWidget* TMonitorOptionsPage::BuildDignities() {
    auto* page = Named(new QWidget(this), "TabDignities");
    auto* form = new QFormLayout(page);
    CBExaltNN = Combo(page, "CBExaltNN", kExaltNNItems);
    SEOrb = Named(new QSpinBox(page), "SEOrb", QStringLiteral("Orb of the aspects, in degrees"));
    // A QSpinBox clamps setValue into its range, so a stored orb outside 1..30 shows as the
    // nearest limit and is written back that way by Store.
    SEOrb->setRange(1, 30);
    CBTrigonType = Combo(page, "CBTrigonType", kTrigonItems);
    CBBoundType = Combo(page, "CBBoundType", kBoundItems);
    CBVocMoonType = Combo(page, "CBVocMoonType", kVocMoonItems);
    form->addRow(QStringLiteral("Exalt NN In:"), CBExaltNN);
    form->addRow(QStringLiteral("Aspect Orb:"), SEOrb);
    form->addRow(QStringLiteral("Use Trigons Of:"), CBTrigonType);
    form->addRow(QStringLiteral("Use Confines Of:"), CBBoundType);
    form->addRow(QStringLiteral("VOC Moon Type:"), CBVocMoonType);
    CBGlyphHints = Named(new QCheckBox(QStringLiteral("Use glyphs when possible"), page), "CBGlyphHints");
    form->addRow(CBGlyphHints);
    CBTrigonChariot = Named(
        new QCheckBox(QStringLiteral("A planet in its own trigon is in its own chariot (Porphyry)"), page),
        "CBTrigonChariot");
    form->addRow(CBTrigonChariot);
    SECombustRange = Named(new QSpinBox(page), "SECombustRange",
                           QStringLiteral("Distance from the Sun within which a planet is combust"));
    // Same 1..30 clamp as SEOrb, applied to the combustion distance.
    SECombustRange->setRange(1, 30);
    form->addRow(QStringLiteral("Combustion distance (degrees):"), SECombustRange);
    CBUseSchmidt = Named(new QCheckBox(QStringLiteral("Use Schmidt's correction for hermetic lots"), page),
                         "CBUseSchmidt");
    form->addRow(CBUseSchmidt);
    CBFortuneType = Combo(page, "CBFortuneType", kFortuneItems);
    form->addRow(QStringLiteral("Calculate Fortune according to..."), CBFortuneType);
    CBSolarReturn = Combo(page, "CBSolarReturn", kSolarReturnItems);
    form->addRow(QStringLiteral("In Hellenistic Solar Returns..."), CBSolarReturn);
    return page;
}

// The edit and its "..." button share one form row; the button's tip is the dialog prompt.
void TMonitorOptionsPage::AddFolderButton(QLineEdit* edit, const QString& prompt, QWidget* parent,
                                          QFormLayout* form, const QString& label) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("Btn") + edit->objectName());
    button->setText(QStringLiteral("..."));
    button->setStatusTip(prompt);
    auto* row = new QHBoxLayout;
    row->addWidget(edit);
    row->addWidget(button);
    form->addRow(label, row);
    connect(button, &QToolButton::clicked, this, [this, edit, prompt] {
        // When ChooseFolder is set it replaces the standard dialog; either way the chooser starts
        // in ProgramFolder, read at click time.
        const QString folder = ChooseFolder ? ChooseFolder(prompt, ProgramFolder)
                                            : QFileDialog::getExistingDirectory(this, prompt, ProgramFolder);
        // A cancelled chooser returns an empty string, which leaves the existing path untouched.
        if (!folder.isEmpty()) edit->setText(folder);
    });
}

QWidget* TMonitorOptionsPage::BuildPaths() {
    auto* page = Named(new QWidget(this), "TabPaths");
    auto* form = new QFormLayout(page);
    EditDelineationPath = Named(new QLineEdit(page), "EditDelineationPath");
    AddFolderButton(EditDelineationPath, QStringLiteral("Select Folder where the Hour Delineations are Located:"), page,
                    form, QStringLiteral("Delineations Directory"));
    EditRootPath = Named(new QLineEdit(page), "EditRootPath");
    AddFolderButton(EditRootPath, QStringLiteral("Select root directory where \"quorvel.exe\" is located:"), page, form,
                    QStringLiteral("Program Directory"));
    EditAsteroidsPath = Named(new QLineEdit(page), "EditAsteroidsPath");
    AddFolderButton(EditAsteroidsPath, QStringLiteral("Select Folder where Retained charts are Located:"), page, form,
                    QStringLiteral("Asteroids File Directory"));
    // The PDF report, template and report folders are plain edits without a chooser button.
    EditPdfReportDir = Named(new QLineEdit(page), "EditPdfReportDir");
    form->addRow(QStringLiteral("PDF Report Directory"), EditPdfReportDir);
    EditTemplateDir = Named(new QLineEdit(page), "EditTemplateDir");
    form->addRow(QStringLiteral("Template Directory"), EditTemplateDir);
    EditReportDir = Named(new QLineEdit(page), "EditReportDir");
    form->addRow(QStringLiteral("Report Directory"), EditReportDir);
    BtnSeekPaths = Named(new QPushButton(QStringLiteral("&Seek Current Paths"), page), "BtnSeekPaths",
                         QStringLiteral("Fill the folders with their defaults below your documents folder"));
    form->addRow(BtnSeekPaths);
    // SeekPathsClicked fills the path fields; it lives outside this builder.
    connect(BtnSeekPaths, &QPushButton::clicked, this, &TMonitorOptionsPage::SeekPathsClicked);
    return page;
}

QWidget* TMonitorOptionsPage::BuildAtlas() {
    auto* page = Named(new QWidget(this), "TabAtlas");
    auto* form = new QFormLayout(page);
    EditDataPath = Named(new QLineEdit(page), "EditDataPath");
    AddFolderButton(EditDataPath, QStringLiteral("Select folder where Orlenn Atlas files are installed:"), page, form,
                    QStringLiteral("Database Directory"));
    CBReadOnly = Named(new QCheckBox(QStringLiteral("Database is ReadOnly (Don't allow edits)"), page), "CBReadOnly");
    form->addRow(CBReadOnly);
    CBOlsonMessages = Named(new QCheckBox(QStringLiteral("Show Olson database messages (recommended)"), page),
                            "CBOlsonMessages");
    form->addRow(CBOlsonMessages);
    CBPrimaryAtlas = Combo(page, "CBPrimaryAtlas", kPrimaryAtlasItems);
    form->addRow(QStringLiteral("Primary Atlas"), CBPrimaryAtlas);
    LblEditMode = Named(new QLabel(page), "LblEditMode");
    form->addRow(LblEditMode);
    // The label follows every later toggle. Load also sets the text from EditModeText, because
    // setChecked with an unchanged value emits no toggled signal and would leave the label blank.
    connect(CBReadOnly, &QCheckBox::toggled, this, [this](bool on) {
        LblEditMode->setText(on ? QStringLiteral("Read Only") : QStringLiteral("Edit Mode"));
    });
    return page;
}

void TMonitorOptionsPage::Load(const MonitorSettings& s) {
    CBZodiac->setCurrentIndex(s.Zodiac);
    CBHouseSys->setCurrentIndex(s.HouseSys);
    // findData returns -1 when no entry carries s.DefaultTab; std::max then falls back to the
    // first entry.
    CBDefaultTab->setCurrentIndex(std::max(0, CBDefaultTab->findData(s.DefaultTab)));
    CBDateStyle->setCurrentIndex(s.DateStyle);
    CBSquareView->setChecked(s.SquareView);
    CBCoord->setCurrentIndex(s.Coord);
    CBNodeType->setCurrentIndex(s.NodeType);
    EditSwEphPath->setText(S(s.SwEphPath));
    CBHideSwEph->setChecked(s.HideSwEph);
    EditGlyphSep->setText(S(s.Ephemeris.GlyphSeparation));
    CBShowHeliacal->setChecked(s.Ephemeris.ShowHeliacal);
    // The loop bounds match the 13 natal and 11 transit checkboxes built in BuildEphemeris.
    for (int i = 0; i < 13; ++i) CBNatal[i]->setChecked(s.Ephemeris.NatalVisible[i]);
    for (int i = 0; i < 11; ++i) CBTransit[i]->setChecked(s.Ephemeris.TransitVisible[i]);
    CBExaltNN->setCurrentIndex(s.ExaltNN);
    SEOrb->setValue(s.Orb);
    CBTrigonType->setCurrentIndex(s.TrigonType);
    CBBoundType->setCurrentIndex(s.BoundType);
    CBVocMoonType->setCurrentIndex(s.VocMoonType);
    CBGlyphHints->setChecked(s.GlyphHints);
    CBTrigonChariot->setChecked(s.TrigonChariot);
    SECombustRange->setValue(s.CombustRange);
    CBUseSchmidt->setChecked(s.UseSchmidt);
    CBFortuneType->setCurrentIndex(s.FortuneType);
    CBSolarReturn->setCurrentIndex(s.SolarReturnType);
    EditDelineationPath->setText(S(s.EditDelineationPath));
    EditRootPath->setText(S(s.EditRootPath));
    EditAsteroidsPath->setText(S(s.EditAsteroidsPath));
    EditPdfReportDir->setText(S(s.EditPdfReportDir));
    EditTemplateDir->setText(S(s.EditTemplateDir));
    EditReportDir->setText(S(s.EditReportDir));
    EditDataPath->setText(S(s.DataPath));
    CBReadOnly->setChecked(s.ReadOnly);
    // This sets the label directly instead of relying on the toggled connection (see BuildAtlas).
    LblEditMode->setText(Q(s.EditModeText()));
    CBOlsonMessages->setChecked(s.OlsonMessages);
    CBPrimaryAtlas->setCurrentIndex(s.PrimaryAtlas);
    // The list pages take copies here, and Store reads them back through Lists(), so their edits
    // are saved along with the widgets.
    GeneratedPage->Show(s.Generated);
    DockingPage->Show(s.Docking);
}

// This mirrors Load field for field; any field added to one must be added to the other.
void TMonitorOptionsPage::Store(MonitorSettings& s) const {
    s.Zodiac = Index(CBZodiac);
    s.HouseSys = Index(CBHouseSys);
    // With nothing chosen, currentData is an invalid QVariant, and toInt turns it into 0.
    s.DefaultTab = CBDefaultTab->currentData().toInt();
    s.DateStyle = Index(CBDateStyle);
    s.SquareView = CBSquareView->isChecked();
    s.Coord = Index(CBCoord);
    s.NodeType = Index(CBNodeType);
    s.SwEphPath = U(EditSwEphPath);
    s.HideSwEph = CBHideSwEph->isChecked();
    // An empty or partly typed edit is stored as the text it holds, since the validator only
    // limits input.
    s.Ephemeris.GlyphSeparation = U(EditGlyphSep);
    s.Ephemeris.ShowHeliacal = CBShowHeliacal->isChecked();
    for (int i = 0; i < 13; ++i) s.Ephemeris.NatalVisible[i] = CBNatal[i]->isChecked();
    for (int i = 0; i < 11; ++i) s.Ephemeris.TransitVisible[i] = CBTransit[i]->isChecked();
    s.ExaltNN = Index(CBExaltNN);
    s.Orb = SEOrb->value();
    s.TrigonType = Index(CBTrigonType);
    s.BoundType = Index(CBBoundType);
    s.VocMoonType = Index(CBVocMoonType);
    s.GlyphHints = CBGlyphHints->isChecked();
    s.TrigonChariot = CBTrigonChariot->isChecked();
    s.CombustRange = SECombustRange->value();
    s.UseSchmidt = CBUseSchmidt->isChecked();
    s.FortuneType = Index(CBFortuneType);
    s.SolarReturnType = Index(CBSolarReturn);
    s.EditDelineationPath = U(EditDelineationPath);
    s.EditRootPath = U(EditRootPath);
    s.EditAsteroidsPath = U(EditAsteroidsPath);
    s.EditPdfReportDir = U(EditPdfReportDir);
    s.EditTemplateDir = U(EditTemplateDir);
    s.EditReportDir = U(EditReportDir);
    s.DataPath = U(EditDataPath);
    s.ReadOnly = CBReadOnly->isChecked();
    s.OlsonMessages = CBOlsonMessages->isChecked();
    s.PrimaryAtlas = Index(CBPrimaryAtlas);
    // Both list models are copied whole from the pages, including any changes made there but not
    // saved to the store.
    s.Generated = GeneratedPage->Lists();
    s.Docking = DockingPage->Lists();
}

}  // namespace quorvel
