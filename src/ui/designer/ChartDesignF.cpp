/*
 * Edits how chart wheels are drawn: colours, glyphs, which points each planet ring shows, and the
 * properties of four wheel types, with a live preview beside the pages. Twelve renderers are made,
 * and the four at indices 0–3 are exposed through TWheelProperties in a property inspector.
 * Colours, glyph codes (the combo indices) and per-ring visibility flags are held on the form as
 * working choices. ApplyToRenderer copies them onto a renderer; Apply copies them onto renderers
 * 0–3 and stores the design, while Cancel restores the stored one. The preview copies the chosen
 * renderer's design into a separate renderer, adds the working choices and draws fixed sample
 * charts. Drawing is deferred to a zero-delay timer and suppressed while fBuilding is set.
 */
#include "ui/designer/ChartDesignF.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <map>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "calculation/SwEphF.h"
#include "doctrine/CMChartData.h"
#include "drawing/GlyphFont.h"
#include "drawing/WheelDesign.h"
#include "ui/designer/WheelProperties.h"
#include "ui/inspector/PropertyInspector.h"
#include "ui/common/KeyFilter.h"
#include "ui/common/WidgetNaming.h"
#include "ui/common/HumanNames.h"

namespace quorvel {

namespace {

// The two tables are index-aligned. Indices 0–5 are screen renderers and 6–11 their print versions
// in the same order; for example, index 7 is "BiPrintWheel" and draws 2 charts.
const char* const kRendererNames[12] = {"UniWheel", "BiWheel", "TriWheel", "QuadWheel", "TimeWheel", "PartWheel",
                                        "UniPrintWheel", "BiPrintWheel", "TriPrintWheel", "QuadPrintWheel",
                                        "TimePrintWheel", "PartPrintWheel"};
const int kRendererCharts[12] = {1, 2, 3, 4, 1, 2, 1, 2, 3, 4, 1, 2};

// The combo index (0–3) is also the renderer index and the fProperties index, and the chart count
// is index + 1.
const QStringList kWheelTypes = {QStringLiteral("Uni-Wheel"), QStringLiteral("Bi-Wheel"), QStringLiteral("Tri-Wheel"),
                                 QStringLiteral("Quad-Wheel")};

// Names hidden in the property grid for every wheel type.
QStringList HiddenNames() {
    // One space-separated literal split into names. SkipEmptyParts drops any empty piece that a
    // doubled space would give. RefillGrid adds the PlanetWheel names for rings a type lacks.
    static const char* const kHidden =
        "Admetos Apollon Aquarius Aries Ascendant AscendantPos AspectOrb BackgroundColor Basis BirthChart1 "
        "BirthChart2 BirthChart3 BirthChart4 BoundType Cancer CanvasWidth Capricorn Ceres Chiron ChartCount Courage "
        "Cupido Descendant DPI Eros Exaltation ForegroundColor Form Fortune FortunePos Gemini GlyphSeparation1 "
        "GlyphSeparation2 GlyphSeparation3 GlyphSeparation4 GlySepLotWheel GlySepPartWheel Hades HintCol HintZone "
        "HouseNumberStyle HouseRingColor HouseSystem Image ImagePrint ImumCoeli IsDiurnal Juno Jupiter JupiterBound "
        "Kronos Leo Libra Mars MarsBound Mercury MercuryBound Midheaven MidheavenPos Moon MoonBound Name Necessity "
        "Nemesis Neptune NorthNode NumberRingColor Orientation Pallas PageWidth PartWheel Peak Pisces PlanetRingColor "
        "Pluto PNLunation Poseidon Printing RxColor Sagittarius Saturn SaturnBound Scorpio SEIAspects SignRingColor "
        "SouthNode Spirit Sun SunBound Tag Taurus Transpluto Uranus UseWholeSignHouses Valley Venus VenusBound Vesta "
        "Victory Virgo Vulcanus Zeus ChartCoord ChartDate ChartHouse ChartLat ChartLong ChartName ChartNode "
        "ChartPlace ChartTime ChartZodiac ChartZone HardAspectColor SoftAspectColor "
        // and for every type, and Qt's own name property
        "TimeWheel1 TimeWheel2 LotWheel objectName";
    return QString::fromLatin1(kHidden).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

std::vector<TPropertyModel::Category> GridCategories() {
    // Splits on single spaces without dropping empty parts, so each literal must keep exactly one
    // space between names.
    auto l = [](const char* names) { return QString::fromLatin1(names).split(QLatin1Char(' ')); };
    return {{QStringLiteral("Font Sizes - General"), l("AscensionFontSize InfoFontSize NumberFontSize SignFontSize AutoSizeFont"), {}},
            {QStringLiteral("Font Sizes - House Wheel"), l("HouseDegFontSize HouseGlyFontSize HouseMinFontSize"), {}},
            {QStringLiteral("Font Sizes - Planet Wheel"),
             l("PlanetFontSize DegreeFontSize GlyphFontSize MinuteFontSize RxFontSize"), {}},
            {QStringLiteral("Lines"), l("HouseLineWidth AngleLinesOnly AngleLineWidth StdLineWidth HouseLineStyle"), {}}};
}

QString ColorButtonText(TColor c) { return HumanColorName(c); }

// The 16×16 icon uses only the red, green and blue components of the colour.
QIcon Swatch(TColor c) {
    QPixmap p(16, 16);
    p.fill(QColor(ColorRed(c), ColorGreen(c), ColorBlue(c)));
    return QIcon(p);
}

}  // namespace

// Order matters here. The renderers exist before the property wrappers and pages that refer to
// them. The hub's ephemeris settings are copied before BuildSampleCharts casts the sample aspects.
// Glyphs and visibility are restored while fBuilding still blocks the preview, and only then is
// the grid filled through SetWheelType(0).
TFormChartDesign::TFormChartDesign(ChartDesignServices services, QWidget* parent)
    : QWidget(parent, Qt::Window), fServices(std::move(services)), fMessenger(this) {
    fMessenger.Recording = fServices.RecordMessages;
    setObjectName(QStringLiteral("ChartDesignF"));
    setWindowTitle(QStringLiteral("Chart Designer"));
    // The renderers with the drawing layer's built-in designs: a fresh
    // installation draws complete wheels before anything is stored.
    for (int i = 0; i < 12; ++i) {
        fWheels[i] = std::make_unique<TCMDrawWheel>();
        fWheels[i]->setObjectName(QLatin1String(kRendererNames[i]));
        ApplyDefaultColorsAndGlyphs(*fWheels[i]);
        ApplyBuiltInDesign(*fWheels[i], kRendererCharts[i]);
        fWheels[i]->SetPixelsPerInch(fServices.PixelsPerInch);
    }
    fWheels[0]->SetCanvasWidth(499);
    fWheels[6]->SetCanvasWidth(499);
    // Only the first four renderers get property wrappers, so the inspector edits only those.
    for (int i = 0; i < 4; ++i) fProperties[i] = new TWheelProperties(*fWheels[i], this);
    for (std::size_t i = 0; i < fColors.size(); ++i) fColors[i] = DesignColors()[i].Default;
    // The aspect ephemeris of all twelve follows the hub's first chart.
    if (fServices.Hub) {
        TCMSwephInt& first = fServices.Hub->SEIChart1();
        fSEAspects.SetZodiacMode(first.ZodiacMode());
        fSEAspects.SetTopocentric(first.Topocentric());
        fSEAspects.SetLatitude(first.Latitude());
        fSEAspects.SetLongitude(first.Longitude());
    }
    fPreviewWheel = std::make_unique<TCMDrawWheel>();
    BuildSampleCharts();

    auto* layout = new QVBoxLayout(this);
    // The pages beside the preview: every change of the design shows at once,
    // whichever page made it. In a narrow dock the pages scroll instead of
    // pushing the window wider.
    auto* split = Named(new QSplitter(Qt::Horizontal, this), "SplitPreview");
    fPages = Named(new QTabWidget(split), "PageControl");
    // pages[] is indexed by the Page constants below, so their values must follow the tab order of
    // these arrays.
    const char* titles[] = {"&Wheels", "&Visibility", "&Colors", "&Glyphs", "&Themes"};
    const char* names[] = {"TabWheels", "TabVisibility", "TabColors", "TabGlyphs", "TabThemes"};
    std::array<QWidget*, 5> pages{};
    for (int i = 0; i < 5; ++i) {
        auto* scroll = new QScrollArea(fPages);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        pages[i] = Named(new QWidget(scroll), names[i]);
        scroll->setWidget(pages[i]);
        fPages->addTab(scroll, QString::fromLatin1(titles[i]));
    }
    BuildWheelsPage(pages[PageWheels]);
    BuildVisibilityPage(pages[PageVisibility]);
    BuildColorsPage(pages[PageColors]);
    BuildGlyphsPage(pages[PageGlyphs]);
    BuildThemesPage(pages[PageThemes]);
    fPreview = Named(new QLabel(split), "ImgPreview");
    fPreview->setMinimumSize(160, 160);
    fPreview->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);  // the picture follows the label
    fPreview->setAlignment(Qt::AlignCenter);
    fPreview->setToolTip(QStringLiteral("Preview of the chosen wheel with a sample chart"));
    split->addWidget(fPages);
    split->addWidget(fPreview);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    layout->addWidget(split, 1);
    fNotice = Named(new QLabel(this), "LblNotifications");
    fNotice->setWordWrap(true);
    fNotice->setStyleSheet(QStringLiteral("color: #a00000"));
    fNotice->hide();
    layout->addWidget(fNotice);

    auto* buttons = new QHBoxLayout;
    auto* help = Named(new QPushButton(QStringLiteral("&Help"), this), "bbHelp");
    auto* apply = Named(new QPushButton(QStringLiteral("&Apply"), this), "bbApply");
    auto* save = Named(new QPushButton(QStringLiteral("&Save"), this), "bbSave");
    auto* cancel = Named(new QPushButton(QStringLiteral("&Cancel"), this), "bbCancel");
    buttons->addWidget(help);
    buttons->addStretch(1);
    buttons->addWidget(apply);
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(help, &QPushButton::clicked, this, &TFormChartDesign::HelpClick);
    connect(apply, &QPushButton::clicked, this, &TFormChartDesign::ApplyClick);
    connect(save, &QPushButton::clicked, this, &TFormChartDesign::SaveClick);
    connect(cancel, &QPushButton::clicked, this, &TFormChartDesign::CancelClick);
    // Opening the Themes tab points its new-theme type at the current wheel type and reloads the
    // lists. Every tab change asks for a preview.
    connect(fPages, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == PageThemes && !fBuilding) {
            // The theme type follows the wheel type of the "&Wheels" page.
            fThemeWheelType->setCurrentIndex(WheelType());
            LoadThemeLists();
        }
        UpdatePreview();
    });

    // Creation: the glyph defaults, then each ring's stored visibility.
    ResetGlyphsClick();
    // The selector is moved to each ring before that ring's restore and back to ring 1 at the end,
    // so the visible lists end on ring 1.
    for (int ring = 1; ring <= kRings; ++ring) {
        fRingSelector->setCurrentIndex(ring - 1);
        RestoreDefaultVisibility(ring);
    }
    fRingSelector->setCurrentIndex(0);
    RestoreDefaultVisibility(1);
    fBuilding = false;
    // Fills the inspector even when the combo already shows index 0.
    SetWheelType(0);
    resize(1040, 760);
}

TFormChartDesign::~TFormChartDesign() = default;

// ---- pages --------------------------------------------------------------------------

void TFormChartDesign::BuildWheelsPage(QWidget* page) {
    auto* row = new QHBoxLayout(page);
    auto* left = new QVBoxLayout;
    auto* box = Named(new QGroupBox(QStringLiteral("Select Chart Wheel Type"), page), "GBWheelType");
    auto* boxLayout = new QVBoxLayout(box);
    fWheelType = Named(new QComboBox(box), "CBWheelType");
    fWheelType->addItems(kWheelTypes);
    boxLayout->addWidget(fWheelType);
    fWheelStatus = Named(new QLabel(box), "LblWheelStatus");
    fWheelStatus->setStyleSheet(QStringLiteral("color: black"));
    boxLayout->addWidget(fWheelStatus);
    left->addWidget(box);
    fInspector = Named(new TPropertyInspector(page), "PropertyGrid");
    fInspector->SetHiddenNames(HiddenNames());
    fInspector->SetCategories(GridCategories(), QStringLiteral("Wheels"), QStringLiteral("Contains wheel properties"));
    left->addWidget(fInspector, 1);
    fCategorize = Named(new QCheckBox(QStringLiteral("&Categorize"), page), "cbCategorize");
    left->addWidget(fCategorize);
    row->addLayout(left, 1);
    // Changing the wheel type swaps the inspected object. Any edit in the grid redraws the
    // preview.
    connect(fWheelType, &QComboBox::currentIndexChanged, this, [this] { RefillGrid(); });
    connect(fCategorize, &QCheckBox::toggled, this, [this](bool on) { fInspector->SetCategorized(on); });
    connect(fInspector->Model(), &TPropertyModel::PropertyEdited, this, [this] { UpdatePreview(); });
}

void TFormChartDesign::BuildVisibilityPage(QWidget* page) {
    auto* grid = new QGridLayout(page);
    fRingSelector = Named(new QComboBox(page), "CBWheelNumber");
    fRingSelector->addItems({QStringLiteral("Chart 1 Planets (innermost wheel)"), QStringLiteral("Chart 2 Planets"),
                             QStringLiteral("Chart 3 Planets"), QStringLiteral("Chart 4 Planets (outermost wheel)")});
    grid->addWidget(fRingSelector, 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Available Planets / Points"), page), 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Selected Planets / Points"), page), 1, 2);
    // The lists accept drags from each other as moves, and a double-click moves an item across as
    // well.
    auto list = [page](const char* name) {
        auto* l = Named(new QListWidget(page), name);
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
        l->setDragDropMode(QAbstractItemView::DragDrop);
        l->setDefaultDropAction(Qt::MoveAction);
        return l;
    };
    fUnselected = list("LBUnSelected");
    fSelected = list("LBSelected");
    grid->addWidget(fUnselected, 2, 0);
    grid->addWidget(fSelected, 2, 2);
    auto* middle = new QVBoxLayout;
    auto* toSel = Named(new QPushButton(QStringLiteral("&>"), page), "bbSelect");
    auto* toUnsel = Named(new QPushButton(QStringLiteral("&<"), page), "bbUnSelect");
    auto* clear = Named(new QPushButton(QStringLiteral("C&lear"), page), "bbClear");
    auto* save = Named(new QPushButton(QStringLiteral("Sa&ve Default"), page), "bbSaveVisibility");
    auto* restore = Named(new QPushButton(QStringLiteral("&Restore Default"), page), "bbRestoreVisibility");
    save->setToolTip(QStringLiteral("Save Default Visibility"));
    restore->setToolTip(QStringLiteral("Restore Default Visibility"));
    clear->setToolTip(QStringLiteral("Make every point available and none selected"));
    middle->addStretch(1);
    for (QPushButton* b : {toSel, toUnsel, clear, save, restore}) middle->addWidget(b);
    middle->addStretch(1);
    grid->addLayout(middle, 2, 1);
    connect(toSel, &QPushButton::clicked, this, &TFormChartDesign::MoveToSelected);
    connect(toUnsel, &QPushButton::clicked, this, &TFormChartDesign::MoveToUnselected);
    connect(fUnselected, &QListWidget::itemDoubleClicked, this, &TFormChartDesign::MoveToSelected);
    connect(fSelected, &QListWidget::itemDoubleClicked, this, &TFormChartDesign::MoveToUnselected);
    connect(clear, &QPushButton::clicked, this, &TFormChartDesign::ClearVisibility);
    connect(save, &QPushButton::clicked, this, [this] { SaveDefaultVisibility(true); });
    connect(restore, &QPushButton::clicked, this, &TFormChartDesign::RestoreVisibilityClick);
    // activated fires only on user choice, so the constructor's setCurrentIndex calls do not run
    // SelectRing.
    connect(fRingSelector, &QComboBox::activated, this, [this](int i) { SelectRing(i + 1); });
}

// A new group box starts whenever an entry's Group text differs from the one before, so the
// entries of one group must be adjacent in DesignColors. Boxes go to columns by kColumnOfBox, and
// any box past the eighth takes the eighth box's column. For example, the fourth box (index 3)
// goes to column 2.
void TFormChartDesign::BuildColorsPage(QWidget* page) {
    auto* outer = new QVBoxLayout(page);
    auto* scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* inner = new QWidget(scroll);
    auto* row = new QHBoxLayout(inner);
    std::array<QVBoxLayout*, 4> columns{};
    for (auto& c : columns) {
        c = new QVBoxLayout;
        row->addLayout(c);
    }
    // The groups in table order and the column each goes to, so the four
    // columns come out about equally long.
    static constexpr int kColumnOfBox[8] = {0, 0, 1, 2, 1, 3, 3, 1};
    const auto& colours = DesignColors();
    QString group;
    QGridLayout* boxGrid = nullptr;
    int boxIndex = -1, rowInBox = 0;
    for (int i = 0; i < static_cast<int>(colours.size()); ++i) {
        if (group != QLatin1String(colours[i].Group)) {
            group = QLatin1String(colours[i].Group);
            auto* box = new QGroupBox(group, inner);
            boxGrid = new QGridLayout(box);
            boxGrid->setVerticalSpacing(2);
            ++boxIndex;
            columns[kColumnOfBox[std::min(boxIndex, 7)]]->addWidget(box);
            rowInBox = 0;
        }
        auto* button = Named(new QPushButton(inner), colours[i].Ident);
        button->setToolTip(QStringLiteral("Choose the colour of %1").arg(QLatin1String(colours[i].Label)));
        button->setMinimumWidth(124);
        auto* label = new QLabel(QLatin1String(colours[i].Label), inner);
        label->setBuddy(button);
        boxGrid->addWidget(label, rowInBox, 0);
        boxGrid->addWidget(button, rowInBox, 1);
        ++rowInBox;
        fColorButtons[i] = button;
        // The lambda captures the index, so each button edits its own colour. A cancelled dialog
        // gives an invalid QColor, which is ignored.
        connect(button, &QPushButton::clicked, this, [this, i] {
            TColor c = fColors[i];
            QColor chosen = QColorDialog::getColor(QColor(ColorRed(c), ColorGreen(c), ColorBlue(c)), this,
                                                   QLatin1String(DesignColors()[i].Label));
            if (chosen.isValid()) SetColorChoice(i, MakeColor(chosen.red(), chosen.green(), chosen.blue()));
        });
        // Sets the initial text and swatch. The preview it requests is suppressed while building.
        SetColorChoice(i, fColors[i]);
    }
    for (auto* c : columns) c->addStretch(1);
    scroll->setWidget(inner);
    outer->addWidget(scroll);
}

// Each combo's index is the glyph code, because the shared model has one row per code 0–255. Codes
// below 32 show an empty entry. Labels sit at grid column 2×column and combos at 2×column+1, with
// a new column after 15 entries.
void TFormChartDesign::BuildGlyphsPage(QWidget* page) {
    auto* outer = new QVBoxLayout(page);
    auto* scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    auto* inner = new QWidget(scroll);
    auto* grid = new QGridLayout(inner);
    QFont glyphFont = GlyphFont();
    glyphFont.setPointSize(14);
    // The picker shows the glyphs themselves; the font's code is only a tip.
    // One list of the 256 entries shared by all 57 choices keeps the designer quick to build.
    auto* codes = new QStandardItemModel(256, 1, page);
    for (int c = 0; c < 256; ++c) {
        auto* item = new QStandardItem(c < 32 ? QString() : QString(QChar(c)));
        item->setToolTip(QStringLiteral("Glyph %1 of the glyph font").arg(c));
        codes->setItem(c, 0, item);
    }
    const auto& glyphs = DesignGlyphs();
    int column = 0, row = 0;
    const int perColumn = 15;
    for (int i = 0; i < static_cast<int>(glyphs.size()); ++i) {
        // A note row is inserted once, where the drawn glyphs give way to the undrawn ones.
        if (!glyphs[i].Drawn && i > 0 && glyphs[i - 1].Drawn) {
            auto* note = new QLabel(QStringLiteral("Fortune and Spirit when not reversed..."), inner);
            note->setWordWrap(true);
            grid->addWidget(note, row, column * 2, 1, 2);
            ++row;
        }
        auto* combo = Named(new QComboBox(inner), glyphs[i].Ident);
        combo->setFont(glyphFont);
        combo->setModel(codes);
        // Sized by a fixed length: measuring 256 entries in 57 lists is slow.
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(3);
        combo->setMaxVisibleItems(16);
        grid->addWidget(new QLabel(QLatin1String(glyphs[i].Label), inner), row, column * 2);
        grid->addWidget(combo, row, column * 2 + 1);
        fGlyphCombos[i] = combo;
        connect(combo, &QComboBox::currentIndexChanged, this, [this] { UpdatePreview(); });
        if (++row >= perColumn) {
            row = 0;
            ++column;
        }
    }
    scroll->setWidget(inner);
    outer->addWidget(scroll, 1);
    auto* reset = Named(new QPushButton(QStringLiteral("&Reset"), page), "bbResetGlyphs");
    reset->setToolTip(QStringLiteral("Set every glyph to its default; the wheels change with Apply or Save"));
    auto* row2 = new QHBoxLayout;
    row2->addWidget(reset);
    row2->addStretch(1);
    outer->addLayout(row2);
    connect(reset, &QPushButton::clicked, this, &TFormChartDesign::ResetGlyphsClick);
}

// Builds four sub-tabs in ThemeKind order. ExportClick and ImportClick turn the current sub-tab
// index into a ThemeKind, so the tab order and the enum must match. Remove starts disabled and is
// left to UpdateThemeButtons. For colours and glyphs, Add stays disabled until a name is typed.
void TFormChartDesign::BuildThemesPage(QWidget* page) {
    auto* outer = new QVBoxLayout(page);
    fThemePages = Named(new QTabWidget(page), "PageThemes");
    const char* tabs[] = {"Wheels", "Visibility", "Colors", "Glyphs"};
    const char* captions[] = {"Wheel Themes:", "Visibility Themes:", "Color Themes:", "Glyph Themes:"};
    const char* lists[] = {"LBWheelThemes", "LBVisibleThemes", "LBColorThemes", "LBGlyphThemes"};
    const char* edits[] = {"EditWheelTheme", "EditVisibleTheme", "EditColorTheme", "EditGlyphTheme"};
    const char* adds[] = {"bbAddWheel", "bbAddVis", "bbAddColor", "bbAddGlyph"};
    const char* removes[] = {"bbRemoveWheel", "bbRemoveVis", "bbRemoveColor", "bbRemoveGlyph"};
    for (int k = 0; k < 4; ++k) {
        auto kind = static_cast<ThemeKind>(k);
        auto* sub = new QWidget(fThemePages);
        auto* row = new QHBoxLayout(sub);
        auto* left = new QVBoxLayout;
        auto* right = new QVBoxLayout;
        row->addLayout(left, 1);
        row->addLayout(right);
        left->addWidget(new QLabel(QLatin1String(captions[k]), sub));
        auto* list = Named(new QListWidget(sub), lists[k]);
        list->setToolTip(QStringLiteral("Double click a theme to make it the default"));
        left->addWidget(list, 1);
        if (kind == ThemeKind::Wheels) {
            right->addWidget(new QLabel(QStringLiteral("New Theme Type:"), sub));
            fThemeWheelType = Named(new QComboBox(sub), "CBWheelTypeTheme");
            fThemeWheelType->addItems(kWheelTypes);
            right->addWidget(fThemeWheelType);
            connect(fThemeWheelType, &QComboBox::currentIndexChanged, this, [this] { LoadThemeLists(); });
        }
        right->addWidget(new QLabel(QStringLiteral("New Theme Name:"), sub));
        auto* edit = Named(new QLineEdit(sub), edits[k]);
        edit->setMinimumWidth(200);
        TKeyFilter::Install(edit, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 "));
        // Pasted text passes the key filter; the validator holds it to the same characters.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9 ]*")), edit));
        auto* add = Named(new QPushButton(QStringLiteral("&Add Theme"), sub), adds[k]);
        auto* nameRow = new QHBoxLayout;
        nameRow->addWidget(edit, 1);
        nameRow->addWidget(add);
        right->addLayout(nameRow);
        auto* remove = Named(new QPushButton(QStringLiteral("&Remove Theme"), sub), removes[k]);
        remove->setEnabled(false);
        right->addWidget(remove, 0, Qt::AlignLeft);
        right->addStretch(1);
        fThemeLists[k] = list;
        fThemeEdits[k] = edit;
        fThemeAdd[k] = add;
        fThemeRemove[k] = remove;
        if (kind == ThemeKind::Colors || kind == ThemeKind::Glyphs) {
            add->setEnabled(false);
            // The connection's context is the button, so it ends with the button.
            connect(edit, &QLineEdit::textChanged, add, [add](const QString& t) { add->setEnabled(!t.isEmpty()); });
        }
        connect(add, &QPushButton::clicked, this, [this, kind] { AddTheme(kind); });
        connect(remove, &QPushButton::clicked, this, [this, kind] { RemoveTheme(kind); });
        connect(list, &QListWidget::itemDoubleClicked, this, [this, kind] { ApplyTheme(kind); });
        connect(list, &QListWidget::itemClicked, this, [this, kind] { UpdateThemeButtons(kind); });
        fThemePages->addTab(sub, QLatin1String(tabs[k]));
    }
    outer->addWidget(fThemePages, 1);
    auto* row = new QHBoxLayout;
    auto* exportButton = Named(new QPushButton(QStringLiteral("&Export Theme..."), page), "bbExportTheme");
    auto* importButton = Named(new QPushButton(QStringLiteral("&Import Theme..."), page), "bbImportTheme");
    exportButton->setToolTip(QStringLiteral("Write the highlighted theme to a file to share it"));
    importButton->setToolTip(QStringLiteral("Add a theme of this kind from a file"));
    row->addWidget(exportButton);
    row->addWidget(importButton);
    row->addStretch(1);
    outer->addLayout(row);
    connect(exportButton, &QPushButton::clicked, this, &TFormChartDesign::ExportClick);
    connect(importButton, &QPushButton::clicked, this, &TFormChartDesign::ImportClick);
}

// ---- working values -------------------------------------------------------------------

void TFormChartDesign::SetColorChoice(int index, TColor color) {
    // at() throws std::out_of_range for an index outside the colour table.
    fColors.at(index) = color;
    if (QPushButton* b = fColorButtons[index]) {
        b->setText(ColorButtonText(color));
        b->setIcon(Swatch(color));
    }
    UpdatePreview();
}

int TFormChartDesign::GlyphChoice(int index) const { return fGlyphCombos.at(index)->currentIndex(); }

void TFormChartDesign::SetGlyphChoice(int index, int code) {
    // Codes outside 0–255 are ignored and leave the combo as it was.
    if (code >= 0 && code <= 255) fGlyphCombos.at(index)->setCurrentIndex(code);
}

bool TFormChartDesign::Categorize() const { return fCategorize->isChecked(); }
void TFormChartDesign::SetCategorize(bool on) { fCategorize->setChecked(on); }
int TFormChartDesign::WheelType() const { return fWheelType->currentIndex(); }
// setCurrentIndex to the index already shown emits no signal, so the grid is refilled directly in
// that case.
void TFormChartDesign::SetWheelType(int index) {
    if (fWheelType->currentIndex() == index) RefillGrid();
    else fWheelType->setCurrentIndex(index);
}

TWheelProperties* TFormChartDesign::InspectedProperties() const { return fProperties[WheelType()]; }

// Hides the planet rings beyond the type's chart count. For example, type 1 (Bi-Wheel) hides
// PlanetWheel3 and PlanetWheel4; type 3 hides none.
void TFormChartDesign::RefillGrid() {
    const int type = WheelType();
    QStringList hidden = HiddenNames();
    // Planet rings beyond the wheel's chart count are not part of its design.
    for (int k = type + 2; k <= 4; ++k) hidden << QStringLiteral("PlanetWheel%1").arg(k);
    fInspector->Model()->SetHiddenNames(hidden);
    fInspector->SetCategorized(Categorize());
    fInspector->SetObject(fProperties[type]);
    fWheelStatus->setText(kWheelTypes[type]);
    UpdatePreview();
}

// ---- applying ----------------------------------------------------------------------------

void TFormChartDesign::ApplyToRenderer(TCMDrawWheel& w) {
    // A positive page height from the service becomes the canvas width; zero or negative leaves
    // the width alone.
    if (fServices.WheelPageHeight) {
        int h = fServices.WheelPageHeight();
        if (h > 0) w.SetCanvasWidth(h);
    }
    for (int i = 0; i < static_cast<int>(fColors.size()); ++i) SetDesignColor(w, i, fColors[i]);
    for (int i = 0; i < static_cast<int>(DesignGlyphs().size()); ++i) SetDesignGlyph(w, i, GlyphChoice(i));
    const auto& names = DesignerPointNames();
    // Visibility comes from fFlags[ring-1][p] for each designer point. Names that
    // PointOfDesignerName cannot map (below 0) are skipped.
    for (int ring = 1; ring <= kRings; ++ring)
        for (int p = 0; p < kPoints; ++p) {
            int point = PointOfDesignerName(names[p]);
            if (point >= 0) w.GlyphSeparation(ring).SetVisible(PointAt(point), fFlags[ring - 1][p]);
        }
}

// Indices 0–3 update one renderer, and any other value updates all four. The print and other
// renderers beyond index 3 are not touched.
void TFormChartDesign::UpdateWheels(int wheelIndex) {
    if (wheelIndex >= 0 && wheelIndex <= 3) {
        ApplyToRenderer(*fWheels[wheelIndex]);
    } else {
        for (int i = 0; i < 4; ++i) ApplyToRenderer(*fWheels[i]);
    }
    UpdatePreview();
    emit DesignApplied();
}

void TFormChartDesign::SetMonitorBoundType(TBoundType type) {
    // Sets the bound type on renderers 0–5, the screen renderers by the name table.
    for (int i = 0; i < 6; ++i) fWheels[i]->SetBoundType(type);
}

void TFormChartDesign::SetPixelsPerInch(int ppi) {
    // The stored value also sizes the preview renderer.
    fServices.PixelsPerInch = ppi;
    for (int i = 0; i < 4; ++i) fWheels[i]->SetPixelsPerInch(ppi);
}

void TFormChartDesign::ApplyClick() {
    UpdateWheels(-1);
    StoreDesign(-1);
    fMessenger.Note(QStringLiteral("Your settings have been updated."));
}

void TFormChartDesign::SaveClick() {
    ApplyClick();
    close();
}

void TFormChartDesign::CancelClick() {
    // Restores the stored design, then rebuilds the inspector model so its rows show the restored
    // values before the window closes.
    RestoreStoredDesign();
    fInspector->Model()->Rebuild();
    fInspector->SetObject(fProperties[WheelType()]);
    UpdatePreview();
    close();
}

void TFormChartDesign::ResetGlyphsClick() {
    // Each combo change requests a preview, and the requests are merged into one drawing. The
    // renderers change only on Apply or Save.
    const auto& glyphs = DesignGlyphs();
    for (int i = 0; i < static_cast<int>(glyphs.size()); ++i) SetGlyphChoice(i, glyphs[i].Default);
}

int TFormChartDesign::HelpContextOfPage() const {
    // HelpUrl maps these same numbers back to anchors, so the two switches must change together.
    switch (fPages->currentIndex()) {
        case PageWheels: return 1350;
        case PageVisibility: return 1605;
        case PageColors: return 1655;
        case PageGlyphs: return 1735;
        case PageThemes: return 1765;
        default: return kHelpContext;
    }
}

// Returns an empty URL when designer.html is not a file in HelpFolder. An unknown context gives
// the page without a fragment; for example, 1655 gives …/designer.html#colors.
QUrl TFormChartDesign::HelpUrl(int context) const {
    QString anchor;
    switch (context) {
        case 1350: anchor = QStringLiteral("wheels"); break;
        case 1605: anchor = QStringLiteral("visibility"); break;
        case 1655: anchor = QStringLiteral("colors"); break;
        case 1735: anchor = QStringLiteral("glyphs"); break;
        case 1765: anchor = QStringLiteral("themes"); break;
        default: break;
    }
    QFileInfo page(QDir(fServices.HelpFolder), QStringLiteral("designer.html"));
    if (!page.isFile()) return {};
    QUrl url = QUrl::fromLocalFile(page.absoluteFilePath());
    if (!anchor.isEmpty()) url.setFragment(anchor);
    return url;
}

void TFormChartDesign::HelpClick() {
    QUrl url = HelpUrl(HelpContextOfPage());
    bool shown = false;
    if (url.isValid() && !url.isEmpty())
        shown = fServices.HelpOpener ? fServices.HelpOpener(url) : QDesktopServices::openUrl(url);
    if (!shown)
        fMessenger.Error(QStringLiteral("The guide could not be shown. It is the page designer.html in %1.")
                             .arg(QDir::toNativeSeparators(fServices.HelpFolder)));
}

void TFormChartDesign::Notify(const QString& text) {
    // Notices accumulate and are all shown joined by newlines; nothing here removes them.
    fNotifications << text;
    fNotice->setText(fNotifications.join(QLatin1Char('\n')));
    fNotice->setVisible(true);
    emit NotificationAdded(text);
}

// ---- preview --------------------------------------------------------------------------------

void TFormChartDesign::BuildSampleCharts() {
    // Fixed longitudes, so the preview never waits for the ephemeris: the
    // inner chart and three shifted copies for the outer rings.
    static const double kPlanets[7] = {25.2, 118.7, 40.1, 61.9, 200.3, 305.5, 290.8};
    static const double kSpeeds[7] = {0.98, 13.1, 1.2, -0.4, 0.6, 0.2, -0.05};
    // Each ring's sample chart is shifted by 47° × k. For example, k = 2 gives shift 94, ascendant
    // 217.4, midheaven 127.4, and planet 1 at 118.7 + 94·2/3 ≈ 181.37. Houses are equal 30° steps
    // from the ascendant.
    for (int k = 0; k < 4; ++k) {
        auto c = std::make_unique<TCMChartData>();
        const double shift = 47.0 * k;
        const double asc = 123.4 + shift, mc = 33.4 + shift;
        c->SetChartName(k == 0 ? "Sample chart" : "Sample chart " + std::to_string(k + 1));
        c->SetChartDate("1990/4/15");
        c->SetChartTime("14:20:00");
        c->SetChartZone("-1");
        c->SetChartPlace("Paris");
        c->SetChartLatitude("48N51 24");
        c->SetChartLongitude("2E21 8");
        c->SetAscendantDeg(asc);
        c->SetMidheavenDeg(mc);
        c->Ascendant().SetEcLongitude(asc);
        c->Midheaven().SetEcLongitude(mc);
        for (int i = 1; i <= 12; ++i) c->House(i).SetEcLongitude(asc + 30.0 * (i - 1));
        for (int i = 0; i < 7; ++i) {
            c->Planet(i).SetEcLongitude(kPlanets[i] + shift * (i + 1) / 3.0);
            c->Planet(i).SetSpeed(kSpeeds[i]);
        }
        c->Uranus().SetEcLongitude(275.0 + shift / 4);
        c->Neptune().SetEcLongitude(282.0 + shift / 5);
        c->Pluto().SetEcLongitude(225.0 + shift / 6);
        c->NorthNode().SetEcLongitude(310.0 - shift / 2);
        c->NorthNode().SetSpeed(-0.05);
        c->SouthNode().SetEcLongitude(130.0 - shift / 2);
        c->SetIsDiurnal(true);
        c->SetHiAccuracy(true);
        c->CalculateHermeticLots();
        c->SetPlanetaryDay("Sun");
        c->SetPlanetaryHour("Mars");
        c->SetJulianDate(2447997.0 + k * 200);
        fSampleCharts[k] = std::move(c);
    }
    // The sample's perfections are found once; the preview only paints them.
    TSwephAspectEphemeris eph(fSEAspects);
    // Only chart 1 gets aspects; PreviewImage passes empty results for the other rings.
    fSampleAspects = CastAspects(*fSampleCharts[0], &eph);
}

// Copies the chosen renderer's design through a string map (WriteDrawWheel into ReadDrawWheel)
// onto fPreviewWheel, so the working choices never reach fWheels. Chart count and whole-sign
// houses are set directly as well. The const_cast is there because ApplyToRenderer is non-const;
// here it changes only the preview renderer.
QImage TFormChartDesign::PreviewImage(int size) const {
    const int type = WheelType();
    TCMDrawWheel& source = *fWheels[type];
    TCMDrawWheel& w = *fPreviewWheel;
    // The chosen renderer's design and the working choices, on a renderer of its own.
    std::map<std::string, std::string> record;
    WriteDrawWheel([&](std::string_view ident, const std::string& v) { record[std::string(ident)] = v; }, source);
    ReadDrawWheel(
        [&](std::string_view ident) -> std::optional<std::string> {
            auto it = record.find(std::string(ident));
            if (it == record.end()) return std::nullopt;
            return it->second;
        },
        w);
    w.SetChartCount(source.ChartCount());
    w.SetUseWholeSignHouses(source.UseWholeSignHouses());
    w.SetPixelsPerInch(fServices.PixelsPerInch);
    const_cast<TFormChartDesign*>(this)->ApplyToRenderer(w);
    for (int k = 1; k <= 4; ++k)
        w.SetBirthChart(k, fSampleCharts[k - 1].get(), k == 1 ? fSampleAspects : TAspectResults{});
    // Forces an odd canvas width: 400 becomes 401, and 401 stays 401.
    w.SetCanvasWidth(size | 1);
    w.SetAscendantPos(fSampleCharts[0]->Ascendant().EcLongitude());
    w.SetOrientation(TOrientationType::otAscendant);
    try {
        w.CalculateWheelCoordinates();
        return w.DrawToImage();
    } catch (const std::exception& e) {
        QImage img(size, size, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.drawText(img.rect(), Qt::AlignCenter | Qt::TextWordWrap,
                   QStringLiteral("This design cannot be drawn: %1").arg(QString::fromUtf8(e.what())));
        return img;
    }
}

// One pending zero-delay timer serves many requests. Visibility is checked again when the timer
// fires, because the window may have been hidden in the meantime.
void TFormChartDesign::UpdatePreview() {
    // Many changes in a row (a theme, a restore) draw once, and only what is seen.
    if (fBuilding || !fPreview || !fWheelType || !isVisible() || fPreviewPending) return;
    fPreviewPending = true;
    QTimer::singleShot(0, this, [this] {
        fPreviewPending = false;
        if (isVisible() && fPreview->isVisible()) DrawPreview();
    });
}

void TFormChartDesign::DrawPreview() {
    const qreal dpr = devicePixelRatioF();
    // The side is at least 200 even when the label is smaller. For example, side 300 at ratio 2
    // draws a 600-pixel image shown at 300 logical pixels.
    const int side = std::max(200, std::min(fPreview->width(), fPreview->height()));
    // Drawn in device pixels, the glyphs stay sharp on high-DPI screens.
    QImage img = PreviewImage(static_cast<int>(side * dpr));
    img.setDevicePixelRatio(dpr);
    fPreview->setPixmap(QPixmap::fromImage(img));
}

// ---- showing and hiding ---------------------------------------------------------------------

void TFormChartDesign::showEvent(QShowEvent* e) {
    // The monitor timers stop while the designer is shown and start again on hide. The stored
    // design, theme lists and position load only on the first showing.
    QWidget::showEvent(e);
    if (fServices.StopMonitorTimers) fServices.StopMonitorTimers();
    if (fFirstShowing) {
        RestoreStoredDesign();
        LoadThemeLists();
        RestorePosition();
    }
    fFirstShowing = false;
    // Unsaved list edits are dropped.
    RestoreDefaultVisibility(SelectedRing());
    // Refilling the grid also draws the preview, now that the window is visible.
    RefillGrid();
}

void TFormChartDesign::hideEvent(QHideEvent* e) {
    if (fServices.StartMonitorTimers) fServices.StartMonitorTimers();
    // Position is stored only for a top-level window, not a docked one.
    if (isWindow()) StorePosition();
    QWidget::hideEvent(e);
}

void TFormChartDesign::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The preview image follows the new label size.
    UpdatePreview();
}

void TFormChartDesign::closeEvent(QCloseEvent* e) {
    if (isWindow()) StorePosition();
    QWidget::closeEvent(e);
}

// ---- export and import (file dialogs) -----------------------------------------------------------

void TFormChartDesign::ExportClick() {
    // The current sub-tab selects the kind. A highlighted theme is required, and the default file
    // is named after it in the home folder.
    auto kind = static_cast<ThemeKind>(fThemePages->currentIndex());
    if (!ThemeList(kind)->currentItem()) {
        fMessenger.Error(QStringLiteral("Highlight the theme to export first."));
        return;
    }
    QString name = ThemeList(kind)->currentItem()->text();
    QString file = QFileDialog::getSaveFileName(this, QStringLiteral("Export Theme"),
                                                QDir::home().filePath(name + QStringLiteral(".ini")),
                                                QStringLiteral("Theme files (*.ini)"));
    if (!file.isEmpty()) ExportTheme(kind, file);
}

void TFormChartDesign::ImportClick() {
    auto kind = static_cast<ThemeKind>(fThemePages->currentIndex());
    QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Import Theme"), QDir::homePath(),
                                                QStringLiteral("Theme files (*.ini);;All files (*)"));
    if (!file.isEmpty()) ImportTheme(kind, file);
}

// ---- screenshots -------------------------------------------------------------------------------

QStringList WriteChartDesignerScreenshots(TFormChartDesign& designer, const QString& folder) {
    QDir().mkpath(folder);
    QStringList written;
    const char* names[] = {"Wheels", "Visibility", "Colors", "Glyphs", "Themes"};
    designer.show();
    for (int page = 0; page < 5; ++page) {
        designer.Pages()->setCurrentIndex(page);
        QCoreApplication::processEvents();
        if (page == TFormChartDesign::PageWheels) {
            designer.SetWheelType(designer.WheelType());
            designer.Inspector()->expand(designer.Inspector()->Model()->IndexOf(QStringLiteral("PlanetWheel1"), 0));
            designer.DrawPreview();
            QCoreApplication::processEvents();
        }
        const QString file = QDir(folder).filePath(QStringLiteral("Chart Designer - %1.png").arg(QLatin1String(names[page])));
        if (designer.grab().save(file)) written << file;
    }
    designer.Pages()->setCurrentIndex(0);
    // Left open: hiding would store the window's place, and a picture changes nothing.
    return written;
}

}  // namespace quorvel
