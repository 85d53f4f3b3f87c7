/*
 * Runs a graphic-ephemeris window: it builds the actions, menus, tool bars and status panels,
 * reads the date, period, interval and dial fields, and draws the plot. DrawEphemeris has fPlot
 * lay out the graph and paints its first primitives at once. StartSteps then starts a worker
 * thread that computes the series for the step dates in pieces and queues each piece to the
 * window's thread. There TakeChunk adds the samples and paints only the new primitives.
 * fGeneration, fDrawing and fCancel let a cancel, a clear or a new drawing drop pieces that are
 * still queued, and StopWorker joins the thread. Pointer moves give date, degree and hint
 * readouts, a release asks for charts at that date, and the layout is read and written through the
 * settings store when the window is shown, hidden and closed.
 */
#include "ui/graphic/EphemerisF.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolBar>
#include <QToolTip>
#include <QUrl>
#include <algorithm>
#include <cmath>

#include "calculation/ChartBatch.h"
#include "calculation/EphemerisMoments.h"
#include "chartfiles/ChartTextDate.h"
#include "drawing/GlyphFont.h"
#include "graphic/GraphicEphPaint.h"
#include "graphic/GraphicEphSource.h"
#include "settings/MonitorSettingsValue.h"
#include "settings/SettingsStore.h"
#include "time/DateText.h"
#include "ui/common/WindowPlacement.h"

namespace quorvel {

namespace {

// The size is passed explicitly, so the whole string converts even if it holds a null byte.
QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Section of the settings store under which ReadLayout and WriteLayout keep the window and tool
// bar places and the dial.
constexpr const char* kSection = "EphemerisF";
// Degrees per dial, in the order of CBDial's items; the index is clamped to 0..3 before use, so
// index 2 gives 90.
constexpr int kDials[4] = {360, 180, 90, 45};
// Asked by actDrawCanvasExecute only when the interval combo is at index 0 ("1/4 Day").
const char* const kSlowIntervalQuestion =
    "Warning: using this interval setting can cause drawing to go very slowly.  Are you sure you want this "
    "setting?";

// Steps per piece of work handed back to the window: a small first piece so
// that the plot appears at once, then larger ones.
constexpr std::size_t kFirstChunk = 64;
// With 1000 step dates the worker computes 0..63, then 64..319, 320..575, 576..831 and 832..999,
// the last piece being cut at the end of the dates.
constexpr std::size_t kChunk = 256;

}  // namespace

// ---- The drawing surface ---------------------------------------------------------

TGraphImage::TGraphImage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("GraphImg"));
    setCursor(Qt::CrossCursor);
    // Without tracking, Moved would fire only while a button is held, and the readouts would not
    // follow the pointer.
    setMouseTracking(true);
    // paintEvent fills the whole rectangle itself, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(400, 300);
}

// A null image clears the surface; update schedules the repaint rather than painting at once.
void TGraphImage::SetImage(QImage image) {
    fImage = std::move(image);
    update();
}

void TGraphImage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The palette's window colour is the chart background that InitGraph and the clear command
    // set, so any area outside the image shows it.
    p.fillRect(rect(), palette().window());
    if (!fImage.isNull()) p.drawImage(QPoint(0, 0), fImage);
}

// Positions are in widget coordinates, which the window maps to dates and degrees through the
// graph.
void TGraphImage::mouseMoveEvent(QMouseEvent* e) { emit Moved(e->position().toPoint()); }
void TGraphImage::mouseReleaseEvent(QMouseEvent* e) { emit Released(e->position().toPoint()); }

// ---- The window ----------------------------------------------------------------

TFormEphemeris::TFormEphemeris(TEphemerisServices services, QWidget* parent)
    : QMainWindow(parent),
      fServices(std::move(services)),
      fStartDate(fServices.Clock),
      fNowDate(fServices.Clock),
      fEndDate(fServices.Clock) {
    setObjectName(QStringLiteral("FormEphemeris"));
    setWindowTitle(QStringLiteral("Graphic Ephemeris"));
    // fOptions points at the services' options when they are given, else at the window's own copy.
    fOptions = fServices.Options ? fServices.Options : &fOwnOptions;
    // Only the window's own copy follows changes to the monitor settings; FollowOptions also
    // ignores changes when options come from the services.
    if (!fServices.Options && fServices.MonitorSettings) {
        fOwnOptions = fServices.MonitorSettings->Value().Ephemeris;
        connect(fServices.MonitorSettings, &TMonitorSettingsValue::changed, this,
                [this](const MonitorSettings& m) { FollowOptions(m.Ephemeris); });
    }
    // All three date holders use the same zone and start at the clock's present instant.
    for (TCMDateTime* d : {&fStartDate, &fNowDate, &fEndDate}) {
        d->SetTimeZone(fServices.ZoneHours);
        d->SetJulianDate(fServices.Clock());
    }
    // Every dialog is reached through one of these callable members, so the commands below never
    // open a box directly.
    AskSlowInterval = [this](const QString& text) {
        return QMessageBox::warning(this, windowTitle(), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    };
    ShowError = [this](const QString& text) { QMessageBox::critical(this, windowTitle(), text); };
    // When the chosen name has no format GraphImageFormat knows, SaveImageAs appends ".png".
    ChooseSaveFile = [this](const QString& start) {
        return QFileDialog::getSaveFileName(
            this, QStringLiteral("Save GIF image file"), start,
            QStringLiteral("PNG image (*.png);;JPEG image (*.jpg *.jpeg);;SVG drawing (*.svg);;PDF document (*.pdf)"));
    };
    // The result of openUrl is returned, and ExportImage reports a failure to open as an error.
    OpenFile = [](const QString& file) { return QDesktopServices::openUrl(QUrl::fromLocalFile(file)); };

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("PanelGraph"));
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    GraphImg = new TGraphImage(panel);
    layout->addWidget(GraphImg);
    setCentralWidget(panel);
    // The surface's pointer signals drive the readouts and the chart request.
    connect(GraphImg, &TGraphImage::Moved, this, &TFormEphemeris::GraphImgMouseMove);
    connect(GraphImg, &TGraphImage::Released, this, &TFormEphemeris::GraphImgMouseUp);

    // Actions must exist before BuildBars adds them to the tool bar; in the other order the bar
    // would be handed null pointers.
    BuildActions();
    BuildBars();
    // The starting size; ReadLayout replaces it with the stored place when the window is first
    // shown.
    resize(1100, 700);
    // Sets the image commands from FGraphExists before anything has been drawn.
    UpdateActions();
}

TFormEphemeris::~TFormEphemeris() {
    // The widget base still tears the children down after this body (a date
    // field losing focus finishes its editing): none of that may reach a
    // half-destroyed window.
    for (QObject* child : findChildren<QObject*>()) QObject::disconnect(child, nullptr, this, nullptr);
    // Joins the worker thread before the members it reads are destroyed.
    StopWorker();
}

// Finds an action by the object name BuildActions gave it; the result is null for an unknown name.
QAction* TFormEphemeris::Action(const char* name) const {
    return findChild<QAction*>(QString::fromLatin1(name));
}

void TFormEphemeris::BuildActions() {
    // The member pointer is assigned through the reference, and the window is each action's
    // parent, so it owns every action.
    auto make = [this](QAction*& a, const char* name, const char* caption, const char* hint) {
        a = new QAction(QString::fromUtf8(caption), this);
        a->setObjectName(QString::fromLatin1(name));
        a->setStatusTip(QString::fromUtf8(hint));
        a->setToolTip(QString::fromUtf8(hint));
    };
    make(actDrawCanvas, "actDrawCanvas", "&Draw", "Draw graph with current settings");
    make(actDrawHeliacal, "actDrawHeliacal", "&Heliacal Phenomena", "Show graph of heliacal phenomena at time of birth");
    make(actNow, "actNow", "&Now", "Load current date in date field");
    make(actClearCanvas, "actClearCanvas", "&Clear", "Clear image");
    make(actSaveGifImageAs, "actSaveGifImageAs", "&Save Gif As ...", "Save graph as a gif image");
    make(actExportGif, "actExportGif", "&Export Image", "Export graph as gif image into default image viewer");
    make(actPrint, "actPrint", "&Print", "Print graph");
    make(actShowEphOptions, "actShowEphOptions", "&Options", "Edit graphic ephemeris options");
    make(actHelp, "actHelp", "&Help", "");
    actHelp->setShortcut(QKeySequence::HelpContents);
    connect(actDrawCanvas, &QAction::triggered, this, &TFormEphemeris::actDrawCanvasExecute);
    connect(actDrawHeliacal, &QAction::triggered, this, &TFormEphemeris::actDrawHeliacalExecute);
    connect(actNow, &QAction::triggered, this, &TFormEphemeris::actNowExecute);
    connect(actClearCanvas, &QAction::triggered, this, &TFormEphemeris::actClearCanvasExecute);
    // A lambda is used because triggered passes a bool; SaveImageAs is called with no name, which
    // makes it open the save dialog.
    connect(actSaveGifImageAs, &QAction::triggered, this, [this] { SaveImageAs(); });
    connect(actExportGif, &QAction::triggered, this, [this] { ExportImage(); });
    connect(actPrint, &QAction::triggered, this, &TFormEphemeris::PrintGraph);
    // The options and help services are optional; without them these commands do nothing.
    connect(actShowEphOptions, &QAction::triggered, this, [this] {
        if (fServices.ShowOptions) fServices.ShowOptions();
    });
    connect(actHelp, &QAction::triggered, this, [this] {
        if (fServices.ShowHelp) fServices.ShowHelp(kHelpContext);
    });

    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("File1"));
    // The same actions sit in the menus and on the tool bar, so enabling one covers both places.
    file->addActions({actDrawCanvas, actDrawHeliacal, actNow, actClearCanvas, actPrint});
    QMenu* tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    tools->setObjectName(QStringLiteral("Tools1"));
    tools->addActions({actSaveGifImageAs, actExportGif, actShowEphOptions});
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("Help1"));
    help->addAction(actHelp);
}

void TFormEphemeris::BuildBars() {
    tbFile = addToolBar(QStringLiteral("File"));
    tbFile->setObjectName(QStringLiteral("tbFile"));
    tbFile->addActions({actDrawCanvas, actDrawHeliacal, actClearCanvas, actNow, actPrint, actSaveGifImageAs,
                        actExportGif, actShowEphOptions});
    // The tool bar's help button has its own mnemonic.
    auto* helpTool = new QAction(QStringLiteral("He&lp"), this);
    helpTool->setObjectName(QStringLiteral("tbHelp"));
    // Forwards to actHelp, so a single handler serves the menu, the shortcut and this button.
    connect(helpTool, &QAction::triggered, actHelp, &QAction::trigger);
    tbFile->addAction(helpTool);

    GraphPnl = addToolBar(QStringLiteral("Settings"));
    GraphPnl->setObjectName(QStringLiteral("GraphPnl"));
    // The label becomes the field's buddy, so its mnemonic (the D in "&Date:") moves focus into
    // the field.
    auto label = [this](const char* text, QWidget* buddy) {
        auto* l = new QLabel(QString::fromUtf8(text), GraphPnl);
        l->setBuddy(buddy);
        GraphPnl->addWidget(l);
        GraphPnl->addWidget(buddy);
    };
    EditDate = new QLineEdit(GraphPnl);
    EditDate->setObjectName(QStringLiteral("EditDate"));
    EditDate->setToolTip(QStringLiteral("Enter starting date to begin graph"));
    EditDate->setMaximumWidth(110);
    label("&Date:", EditDate);
    SETimeSpan = new QSpinBox(GraphPnl);
    SETimeSpan->setObjectName(QStringLiteral("SETimeSpan"));
    // Counts years or months according to CBTimeSpan; InitGraph turns the count into days with
    // PeriodLengthDays.
    SETimeSpan->setRange(1, 10);
    SETimeSpan->setValue(1);
    SETimeSpan->setToolTip(QStringLiteral("Number of years or months to calculate"));
    label("&Period:", SETimeSpan);
    CBTimeSpan = new QComboBox(GraphPnl);
    CBTimeSpan->setObjectName(QStringLiteral("CBTimeSpan"));
    CBTimeSpan->addItems({QStringLiteral("Years"), QStringLiteral("Months")});
    CBTimeSpan->setToolTip(QStringLiteral("Select whether period is in years of months"));
    GraphPnl->addWidget(CBTimeSpan);
    CBInterval = new QComboBox(GraphPnl);
    CBInterval->setObjectName(QStringLiteral("CBInterval"));
    CBInterval->addItems({QStringLiteral("1/4 Day"), QStringLiteral("Daily"), QStringLiteral("Weekly"),
                          QStringLiteral("Monthly")});
    // Daily is the default; index 0 is the slow quarter-day interval that triggers the warning.
    CBInterval->setCurrentIndex(1);
    CBInterval->setToolTip(QStringLiteral("Select time interval to skip for each increment"));
    label("&Interval:", CBInterval);
    CBDial = new QComboBox(GraphPnl);
    CBDial->setObjectName(QStringLiteral("CBDial"));
    CBDial->addItems({QStringLiteral("360"), QStringLiteral("180"), QStringLiteral("90"), QStringLiteral("45")});
    // Index 2 selects the 90 degree dial in kDials.
    CBDial->setCurrentIndex(2);
    CBDial->setToolTip(QStringLiteral("Select to draw intervals of 360, 180 or 90 degrees"));
    label("Dia&l:", CBDial);
    // Leaving the date field validates the text, and changing the dial redraws any plot on screen.
    connect(EditDate, &QLineEdit::editingFinished, this, &TFormEphemeris::EditDateExit);
    connect(CBDial, &QComboBox::currentIndexChanged, this, &TFormEphemeris::CBDialChange);

    auto* bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("SBEphemeris"));
    // The glyph font lets the panels show the astrological symbols that may appear in readouts and
    // hints.
    QFont glyph = GlyphFont();
    glyph.setPointSize(9);
    bar->setFont(glyph);
    // Panel 0 shows the date under the pointer, panel 1 the degree and panel 2 the hint; only the
    // last one stretches.
    const int widths[3] = {110, 110, 50};
    for (int i = 0; i < 3; ++i) {
        fPanels[i] = new QLabel(bar);
        fPanels[i]->setObjectName(QStringLiteral("SBEphemerisPanel%1").arg(i));
        fPanels[i]->setMinimumWidth(widths[i]);
        fPanels[i]->setFont(glyph);
        bar->addWidget(fPanels[i], i == 2 ? 1 : 0);
    }
    // The progress bar and Cancel button stay hidden until StartSteps shows them and FinishDrawing
    // hides them again.
    fProgress = new QProgressBar(bar);
    fProgress->setObjectName(QStringLiteral("DrawingProgress"));
    fProgress->setMaximumWidth(220);
    fProgress->setVisible(false);
    fCancelButton = new QPushButton(QStringLiteral("Cancel"), bar);
    fCancelButton->setObjectName(QStringLiteral("CancelDrawing"));
    fCancelButton->setVisible(false);
    connect(fCancelButton, &QPushButton::clicked, this, &TFormEphemeris::CancelDrawing);
    bar->addPermanentWidget(fProgress);
    bar->addPermanentWidget(fCancelButton);
    setStatusBar(bar);
}

// The clear, save, export and print commands need a plot, while drawing is always allowed.
void TFormEphemeris::UpdateActions() {
    // Drawing again replaces the plot on screen.
    actDrawCanvas->setEnabled(true);
    actDrawHeliacal->setEnabled(true);
    actClearCanvas->setEnabled(FGraphExists);
    actSaveGifImageAs->setEnabled(FGraphExists);
    actExportGif->setEnabled(FGraphExists);
    actPrint->setEnabled(FGraphExists);
}

// The panel index must be 0, 1 or 2; it is not checked.
void TFormEphemeris::SetStatus(int panel, const QString& text) { fPanels[panel]->setText(text); }
QString TFormEphemeris::StatusText(int panel) const { return fPanels[panel]->text(); }

// Builds a fresh date holder, so the window's own date state is left untouched; the text follows
// the current date order.
QString TFormEphemeris::TodayText() const {
    TCMDateTime now(fServices.Clock);
    now.SetTimeZone(fServices.ZoneHours);
    now.SetJulianDate(fServices.Clock());
    now.SetDateOrder(Order());
    return Q(now.LocalDate());
}

// Empty when there is no chart hub.
QString TFormEphemeris::BirthChartName() const {
    return fServices.Hub ? Q(fServices.Hub->SEIChart1().ChartName()) : QString();
}

// Images go into a ChtImg folder under the report folder, or under Documents when no report folder
// is set.
QString TFormEphemeris::ImageFolder() const {
    QString root = Q(fServices.ReportFolder);
    if (root.isEmpty()) root = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(root).filePath(QStringLiteral("ChtImg"));
}

QString TFormEphemeris::DefaultImageFile() const {
    QString name = BirthChartName();
    // A chart name is free text: keep it from naming another folder.
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    // With no chart name the default file is "Chart Graph.png".
    if (name.isEmpty()) name = QStringLiteral("Chart");
    return QDir(ImageFolder()).filePath(name + QStringLiteral(" Graph.png"));
}

QString TFormEphemeris::PrintTitle() const {
    // Without a hub the title is only the prefix.
    if (!fServices.Hub) return QStringLiteral("Natal Chart: ");
    const TCMSwephInt& se = fServices.Hub->SEIChart1();
    return QStringLiteral("Natal Chart: ") + Q(se.ChartName()) + QStringLiteral(", ") + Q(se.ChartDate()) +
           QStringLiteral(", ") + Q(se.ChartTime()) + QStringLiteral(" ") + Q(se.ChartZone()) + QStringLiteral(", ") +
           Q(se.ChartPlace());
}

QImage TFormEphemeris::GraphImage() const { return GraphImg->Image(); }

// ---- Commands ------------------------------------------------------------------

void TFormEphemeris::actDrawCanvasExecute() {
    // When the warning is refused nothing changes and any plot on screen stays.
    if (CBInterval->currentIndex() == 0 &&
        AskSlowInterval(QString::fromLatin1(kSlowIntervalQuestion)) != QMessageBox::Yes)
        return;
    // DrawEphemeris returns at once while a graph exists, so the old one must be cleared first.
    actClearCanvasExecute();
    DrawEphemeris();
}

bool TFormEphemeris::RefuseChartWithFault() {
    // Returns true only when a hub exists and its chart in slot 1 has a fault; in that case the
    // refusal has already been shown.
    if (!fServices.Hub) return false;
    const auto fault = SlotChartFault(*fServices.Hub, 1, Order());
    if (!fault) return false;
    ShowError(Q(ChartFaultRefusal(fault->ErrorText())));
    return true;
}

void TFormEphemeris::actDrawHeliacalExecute() {
    // The birth date comes from the hub, so without one nothing happens.
    if (!fServices.Hub || RefuseChartWithFault()) return;
    actClearCanvasExecute();
    // The plot starts 30 days before the birth instant.
    fStartDate.SetJulianDate(fServices.Hub->DateTime1().JulianDate() - 30);
    fStartDate.SetDateOrder(Order());
    EditDate->setText(Q(fStartDate.LocalDate()));
    // The fields are set to 2 months in quarter-day steps, without asking the slow-interval
    // question.
    SETimeSpan->setValue(2);
    CBTimeSpan->setCurrentIndex(1);
    CBInterval->setCurrentIndex(0);
    // The preset is this drawing's alone: the options keep the natal lines
    // for the next "Draw".
    GraphicEphemerisOptions preset = *fOptions;
    // Natal points 0 to 10 are hidden; of the transit bodies only indexes 0 to 6 stay visible.
    for (int i = 0; i <= 10; ++i) preset.NatalVisible[static_cast<std::size_t>(i)] = false;
    for (int i = 0; i < kGraphTransitBodies; ++i) preset.TransitVisible[static_cast<std::size_t>(i)] = i <= 6;
    preset.ShowHeliacal = true;
    // The preset needs to live only through this call, because DrawEphemeris copies its fields
    // into the request.
    DrawEphemeris(&preset);
    // The preset changed the date, period and interval fields: say what it set.
    statusBar()->showMessage(QStringLiteral("Heliacal Phenomena: from %1 (a month before birth), 2 months, "
                                            "1/4 day steps; Sun to Saturn plotted, natal lines hidden for this "
                                            "drawing, heliacal marks on.")
                                 .arg(EditDate->text()),
                             20000);
}

void TFormEphemeris::FollowOptions(const GraphicEphemerisOptions& options) {
    // Options that are unchanged leave the plot alone, so an unrelated settings change costs no
    // redraw.
    if (fServices.Options || options == fOwnOptions) return;
    fOwnOptions = options;
    // A new drawing is made only when a plot was on screen.
    if (!FGraphExists) return;
    actClearCanvasExecute();
    DrawEphemeris();
}

void TFormEphemeris::FollowColors(const TGraphicEphColors& colors) {
    // Only the foreground, background and point colours are compared; a change in none of them is
    // ignored.
    if (colors.Foreground == fServices.Colors.Foreground && colors.Background == fServices.Colors.Background &&
        colors.Points == fServices.Colors.Points)
        return;
    fServices.Colors = colors;
    if (!FGraphExists) return;
    actClearCanvasExecute();
    DrawEphemeris();
}

void TFormEphemeris::actNowExecute() { EditDate->setText(TodayText()); }

void TFormEphemeris::actClearCanvasExecute() {
    // Cancels the drawing and joins the worker before the plot and samples are emptied, so no late
    // piece lands on a cleared plot.
    if (!FGraphExists) return;
    CancelDrawing();
    StopWorker();
    fPlot.Clear();
    fSamples.clear();
    // Reset to 0 so that the next drawing paints from its first primitive.
    fPainted = 0;
    GraphImg->SetImage(QImage());
    QPalette pal = GraphImg->palette();
    const TColor bg = fServices.Colors.Background;
    // The empty surface takes the chart's background colour.
    pal.setColor(QPalette::Window, QColor(ColorRed(bg), ColorGreen(bg), ColorBlue(bg)));
    GraphImg->setPalette(pal);
    GraphImg->setToolTip(QString());
    for (int i = 0; i < 3; ++i) SetStatus(i, QString());
    FGraphExists = false;
    UpdateActions();
}

void TFormEphemeris::EditDateExit() {
    if (fReportingDate) return;  // the message box takes the focus away again
    const std::string text = EditDate->text().trimmed().toStdString();
    const double before = fStartDate.JulianDate();
    std::optional<std::string> problem;
    // A range problem is reported only when the text parses in the current date order but the date
    // falls outside the allowed range.
    if (auto date = ParseDateText(text, Order())) problem = DateRangeProblem(*date);
    fStartDate.SetDateOrder(Order());
    // SetLocalDate raises DateException when the text cannot be read as a date.
    fStartDate.SetLocalDate(text);
    // A readable date within range is kept as the new start.
    if (!fStartDate.DateException() && !problem) return;
    if (!fStartDate.DateException()) fStartDate.SetJulianDate(before);  // a day the month does not have
    fReportingDate = true;
    // Shows the range problem when there is one, else the general message on the date format.
    ShowError(problem ? Q(*problem) : Q(std::string(kDateFormatMessage)));
    fReportingDate = false;
    // Only the field is reset to today; InitGraph reads the field again at the next drawing.
    EditDate->setText(TodayText());
    if (isVisible()) EditDate->setFocus();
    // Clears the flag so that the next date entry starts clean.
    fStartDate.SetDateException(false);
}

void TFormEphemeris::CBDialChange() {
    // The clamp keeps the index within kDials even when the combo reports -1 for no selection.
    const int i = std::clamp(CBDial->currentIndex(), 0, 3);
    // The dial is set on the graph at once, so readouts use it; ReadLayout also relies on this.
    fPlot.Graph1().SetHighDegree(kDials[i]);
    // A plot on screen is drawn again on the new dial.
    if (FGraphExists) {
        actClearCanvasExecute();
        DrawEphemeris();
    }
}

void TFormEphemeris::InitGraph() {
    // On unreadable text the start date keeps its previous value instead of failing the drawing.
    const double before = fStartDate.JulianDate();
    fStartDate.SetDateOrder(Order());
    fStartDate.SetLocalDate(EditDate->text().trimmed().toStdString());
    if (fStartDate.DateException()) {
        fStartDate.SetDateException(false);
        fStartDate.SetJulianDate(before);
    }
    const auto unit = CBTimeSpan->currentIndex() == 1 ? TGraphPeriodUnit::Months : TGraphPeriodUnit::Years;
    // The end date is the start plus the period's length in days; GraphImgMouseUp accepts only
    // clicks strictly between the two.
    fEndDate.SetJulianDate(fStartDate.JulianDate() + PeriodLengthDays(SETimeSpan->value(), unit));
    QPalette pal = GraphImg->palette();
    const TColor bg = fServices.Colors.Background;
    pal.setColor(QPalette::Window, QColor(ColorRed(bg), ColorGreen(bg), ColorBlue(bg)));
    GraphImg->setPalette(pal);
}

void TFormEphemeris::DrawEphemeris(const GraphicEphemerisOptions* preset) {
    const GraphicEphemerisOptions& options = preset ? *preset : *fOptions;
    // A plot already on screen blocks a new one, so callers clear first; a missing hub or a faulty
    // chart also draws nothing.
    if (FGraphExists || !fServices.Hub || RefuseChartWithFault()) return;
    // Makes sure no worker from an earlier drawing is still running.
    StopWorker();
    fSamples.clear();
    // Set before the plot begins, so Clear is available even when Begin fails.
    FGraphExists = true;
    UpdateActions();
    setWindowTitle(QStringLiteral("Graphic Ephemeris - ") + BirthChartName());
    InitGraph();

    TGraphicEphRequest req;
    req.DateOrder = Order();
    req.StartJD = fStartDate.JulianDate();
    req.ZoneHours = fServices.ZoneHours;
    req.PeriodValue = SETimeSpan->value();
    req.Unit = CBTimeSpan->currentIndex() == 1 ? TGraphPeriodUnit::Months : TGraphPeriodUnit::Years;
    req.Interval = static_cast<TGraphInterval>(std::clamp(CBInterval->currentIndex(), 0, 3));
    req.Dial = kDials[std::clamp(CBDial->currentIndex(), 0, 3)];
    // The options as they are now: later changes leave this plot alone.
    req.GlyphSeparation = options.GlyphSeparation;
    req.ShowHeliacal = options.ShowHeliacal;
    req.NatalVisible = options.NatalVisible;
    req.TransitVisible = options.TransitVisible;
    req.Natal = NatalLongitudes(fServices.Hub->BirthChart1());
    req.Colors = fServices.Colors;

    // Never smaller than 400 by 300, the surface's minimum size.
    const QSize size = GraphImg->size().expandedTo(QSize(400, 300));
    std::string error;
    const bool ok = fPlot.Begin(req, size.width(), size.height(), error);
    const qreal dpr = GraphImg->devicePixelRatioF();
    // The image has device pixels while painting stays in logical ones: a surface of 800 by 600 at
    // ratio 2 gives a 1600 by 1200 image painted in 800 by 600 coordinates.
    QImage image(size * dpr, QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        PaintGraphPrims(p, fPlot.Prims(), 0, fPlot.Prims().size());
    }
    // fPainted counts the primitives already on the image; TakeChunk paints from that index on.
    fPainted = fPlot.Prims().size();
    GraphImg->SetImage(std::move(image));
    // After a failed Begin the error is shown and no steps start, but FGraphExists stays true so
    // the partial image can be cleared.
    if (!ok) {
        ShowError(Q(error));
        emit DrawingFinished();
        return;
    }
    StartSteps(fPlot.StepDates());
}

void TFormEphemeris::StartSteps(std::vector<double> dates) {
    // Raising the generation makes any piece still queued from an earlier run fail TakeChunk's
    // check.
    fDrawing = true;
    fCancel = false;
    const unsigned generation = ++fGeneration;
    // The progress bar counts step dates, and TakeChunk sets it to the number of steps done.
    fProgress->setRange(0, static_cast<int>(dates.size()));
    fProgress->setValue(0);
    fProgress->setVisible(true);
    fCancelButton->setVisible(true);
    // The hub's values are copied here, so the worker never calls the hub.
    const TChartOptions options = fServices.Hub->Options();
    const double lon = fServices.Hub->DateTime1().DirectionalLong();
    const double lat = fServices.Hub->DateTime1().DecimalLatitude();
    // The worker reads only fCancel and its own captures, and all state changes happen in
    // TakeChunk on the window's thread.
    fWorker = std::thread([this, generation, dates = std::move(dates), options, lon, lat] {
        std::size_t first = 0;
        std::size_t chunk = kFirstChunk;
        // The loop ends when every date is computed or a cancel is asked for.
        while (first < dates.size() && !fCancel) {
            const std::size_t last = std::min(dates.size(), first + chunk);
            // Computes the series for the dates in [first, last); it is held by a shared pointer
            // so the queued lambda can be copied cheaply.
            auto series = std::make_shared<TEphemerisSeries>(ComputeEphemerisSeries(GraphicSeriesRequest(
                std::vector<double>(dates.begin() + static_cast<std::ptrdiff_t>(first),
                                    dates.begin() + static_cast<std::ptrdiff_t>(last)),
                options, lon, lat, 0)));
            // Checked again after the long computation, so a cancel asked meanwhile posts nothing.
            if (fCancel) break;
            // Handed to the window's thread (the window joins this thread before it goes);
            // dropped there when the drawing was cancelled or cleared meanwhile.
            QMetaObject::invokeMethod(
                this, [this, generation, first, series] { TakeChunk(generation, first, *series); },
                Qt::QueuedConnection);
            // After the first piece, every later one is kChunk steps long.
            first = last;
            chunk = kChunk;
        }
    });
}

void TFormEphemeris::TakeChunk(unsigned generation, std::size_t first, const TEphemerisSeries& series) {
    // A piece is dropped when its run was cancelled, cleared or replaced, when no drawing is going
    // on, or when it does not start at the step the plot expects next.
    if (generation != fGeneration || !fDrawing || first != fPlot.StepsDone()) return;
    // The mean-node choice is read when the piece is taken, not when it was computed.
    const bool meanNode = fServices.Hub->Options().MeanNode;
    for (std::size_t k = 0; k < series.Steps(); ++k) {
        // fSamples runs parallel to the step dates, which TransitLineHint relies on to find a line
        // under the pointer.
        fSamples.push_back(GraphSampleAt(series, k, meanNode));
        fPlot.AddStep(fSamples.back());
    }
    {
        // Paints only the primitives added since the last piece onto the image in place, not the
        // whole plot again.
        QPainter p(&GraphImg->Image());
        PaintGraphPrims(p, fPlot.Prims(), fPainted, fPlot.Prims().size());
    }
    fPainted = fPlot.Prims().size();
    GraphImg->update();
    fProgress->setValue(static_cast<int>(fPlot.StepsDone()));
    // The last piece ends the drawing and hides the progress controls.
    if (fPlot.Complete()) FinishDrawing();
}

void TFormEphemeris::FinishDrawing() {
    // FinishDrawing runs on the window's thread; its StopWorker join returns once the worker has
    // left its loop.
    fDrawing = false;
    fProgress->setVisible(false);
    fCancelButton->setVisible(false);
    StopWorker();
    emit DrawingFinished();
}

void TFormEphemeris::CancelDrawing() {
    if (!fDrawing) return;
    // The plot drawn so far stays; "&Clear" makes room for the next one.
    ++fGeneration;
    FinishDrawing();
}

void TFormEphemeris::StopWorker() {
    // Set before the join so the worker's loop exits after its current piece; cleared afterwards
    // so the next run starts clear.
    fCancel = true;
    if (fWorker.joinable()) fWorker.join();
    fCancel = false;
}

// Runs the event loop so queued pieces are taken, and returns whether the drawing ended within ms
// milliseconds.
bool TFormEphemeris::WaitForDrawing(int ms) {
    QElapsedTimer t;
    t.start();
    while (fDrawing && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return !fDrawing;
}

// ---- Pointer --------------------------------------------------------------------

void TFormEphemeris::GraphImgMouseMove(QPoint at) {
    if (!FGraphExists) return;
    // The pointer's x is turned into a date and kept in fNowDate.
    const double jd = fPlot.Graph1().GetJulianDate(at.x());
    fNowDate.SetJulianDate(jd);
    SetStatus(0, Q(fPlot.DateReadout(at.x())));
    SetStatus(1, Q(fPlot.DegreeReadout(at.y())));
    QString lineHint;
    // A hint item under the pointer comes first; only without one is the nearest transit line
    // looked for.
    const THintItem* h = fPlot.HintAt(at.x(), at.y());
    if (!h) lineHint = TransitLineHint(at);
    if (h || !lineHint.isEmpty()) {
        QString text = h ? Q(h->Hint) : lineHint;
        // The status line turns the CR separators into spaces, while the tooltip turns them into
        // new lines.
        SetStatus(2, QStringLiteral(" ") + QString(text).replace(QLatin1Char('\r'), QLatin1Char(' ')));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        GraphImg->setToolTip(text);
        if (GraphImg->isVisible()) QToolTip::showText(GraphImg->mapToGlobal(at), text, GraphImg);
    } else {
        SetStatus(2, QString());
        GraphImg->setToolTip(QString());
        QToolTip::hideText();
    }
}

QString TFormEphemeris::TransitLineHint(QPoint at) const {
    const std::vector<double>& steps = fPlot.StepDates();
    // Taking the smaller count lets hints work while a drawing is only partly done.
    const std::size_t n = std::min(steps.size(), fSamples.size());
    if (n == 0) return {};
    const TCMGraphicEph& g = fPlot.Graph1();
    // The step drawn nearest the pointer (the steps run left to right).
    std::size_t lo = 0, hi = n - 1;
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        // Binary search for the first step whose x is not left of the pointer.
        if (g.GetXCoord(steps[mid]) < at.x()) lo = mid + 1; else hi = mid;
    }
    std::size_t k = lo;
    // The step on the left wins a tie: with steps at x 100 and 104 and the pointer at 102, lo is
    // 1, the distances are both 2, and k becomes 0.
    if (k > 0 && std::abs(g.GetXCoord(steps[k - 1]) - at.x()) <= std::abs(g.GetXCoord(steps[k]) - at.x())) --k;
    // More than 6 pixels from the nearest step gives no line hint.
    if (std::abs(g.GetXCoord(steps[k]) - at.x()) > 6) return {};
    static constexpr const char* kSigns[] = {"Aries", "Taurus", "Gemini", "Cancer", "Leo", "Virgo", "Libra",
                                             "Scorpio", "Sagittarius", "Capricorn", "Aquarius", "Pisces"};
    const TGraphicEphRequest& req = fPlot.Request();
    int best = -1, bestDistance = 5;  // within a few pixels of the line
    for (int b = 0; b < kGraphTransitBodies; ++b) {
        const auto i = static_cast<std::size_t>(b);
        if (!req.TransitVisible[i]) continue;
        // The longitude is reduced to the dial before its y is found, just as the line was drawn.
        const int d = std::abs(g.GetYCoord(ReduceToDial(fSamples[k].Longitude[i], req.Dial)) - at.y());
        if (d < bestDistance) {
            best = b;
            bestDistance = d;
        }
    }
    if (best < 0) return {};
    const auto i = static_cast<std::size_t>(best);
    // fmod can return a negative value, so the longitude is brought into 0..360.
    double lon = std::fmod(fSamples[k].Longitude[i], 360.0);
    if (lon < 0) lon += 360.0;
    const int sign = std::clamp(static_cast<int>(lon / 30.0), 0, 11);
    // For a longitude of 75.5 the sign index is 2 (Gemini) and the minutes are (75.5 - 60) * 60 =
    // 930, shown as 15°30'; the small epsilon keeps rounding from losing a minute.
    const int minutes = static_cast<int>(std::floor((lon - 30.0 * sign) * 60.0 + 1e-9));
    const QString degree = QStringLiteral("%1%2%3' %4")
                               .arg(minutes / 60)
                               .arg(QChar(0x00B0))
                               .arg(minutes % 60, 2, 10, QLatin1Char('0'))
                               .arg(QLatin1String(kSigns[sign]));
    // Name, date, degree and an R for retrograde are joined by CR, which GraphImgMouseMove splits
    // into lines.
    return QString::fromLatin1(GraphPointInfo(best).Name) + QLatin1Char('\r') + Q(fPlot.LocalDateText(steps[k])) +
           QLatin1Char('\r') + degree + (fSamples[k].Retrograde[i] ? QStringLiteral(" R") : QString());
}

void TFormEphemeris::GraphImgMouseUp(QPoint at) {
    if (!FGraphExists) return;
    const double jd = fPlot.Graph1().GetJulianDate(at.x());
    // Only clicks strictly between the start and end dates ask for charts.
    if (!(fStartDate.JulianDate() < jd && jd < fEndDate.JulianDate())) return;
    // Remembers the hub's chart index in slot 1 at the moment of the click.
    if (fServices.Hub) FBaseChart = fServices.Hub->SlotChartIndex(1);
    emit AutoChartsRequested(jd);
}

// ---- Files and printing ------------------------------------------------------------

bool TFormEphemeris::WriteImage(const QString& file) {
    // The wait cursor is restored before any error box appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::string error;
    // mkpath also succeeds when the folder already exists.
    bool ok = QDir().mkpath(QFileInfo(file).absolutePath());
    if (!ok) error = "cannot write " + file.toStdString() + ": the folder " +
                     QFileInfo(file).absolutePath().toStdString() + " cannot be created";
    else ok = WriteGraphicEphFile(file, fPlot, error);
    QApplication::restoreOverrideCursor();
    if (!ok) ShowError(Q(error));
    return ok;
}

bool TFormEphemeris::SaveImageAs(const QString& fileName) {
    if (!FGraphExists) return false;
    QString file = fileName;
    // Without a given name the dialog opens at the default file, and cancelling it writes nothing.
    if (file.isEmpty()) {
        QDir().mkpath(ImageFolder());
        file = ChooseSaveFile(DefaultImageFile());
        if (file.isEmpty()) return false;
    }
    // A name with no known format gets ".png" appended, so "graph" becomes "graph.png" and
    // "graph.txt" becomes "graph.txt.png".
    if (GraphImageFormat(file).isEmpty()) file += QStringLiteral(".png");
    return WriteImage(file);
}

bool TFormEphemeris::ExportImage() {
    if (!FGraphExists) return false;
    const QString file = DefaultImageFile();
    if (!WriteImage(file)) return false;
    // Still returns true when no viewer opens, since the file was written.
    if (!OpenFile(file)) ShowError(QStringLiteral("No program is set to show %1; the picture is there.").arg(file));
    return true;
}

void TFormEphemeris::PaintPrintPage(QPrinter* printer) {
    QPainter p;
    // If the printer cannot be started, nothing is painted.
    if (!p.begin(printer)) return;
    // The page's printable rectangle is measured in printer pixels at its resolution.
    const QRect page = printer->pageLayout().paintRectPixels(printer->resolution());
    PaintGraphPage(p, fPlot, PrintTitle(), page.width(), page.height());
    p.end();  // the document is ended whatever was painted
}

void TFormEphemeris::PrintGraph() {
    if (!FGraphExists) return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(windowTitle());
    // The page orientation follows the plot's shape; a square plot prints in landscape.
    printer.setPageOrientation(fPlot.Width() >= fPlot.Height() ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPrintPreviewDialog preview(&printer, this);
    preview.setObjectName(QStringLiteral("PrintPreview"));
    // The preview calls PaintPrintPage each time it needs the pages.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, &TFormEphemeris::PaintPrintPage);
    preview.exec();
}

// ---- Showing, hiding, closing --------------------------------------------------------

void TFormEphemeris::ReadLayout() {
    SettingsStore* s = fServices.Store;
    if (!s) return;
    // The window's place and size are read only when it is not docked.
    if (!Docked()) {
        const int top = s->ReadInteger("", kSection, "Top", 0), left = s->ReadInteger("", kSection, "Left", 0);
        const int w = s->ReadInteger("", kSection, "Width", width());
        const int h = s->ReadInteger("", kSection, "Height", height());
        // A stored place from another screen or scale comes back whole on a screen.
        if (s->ValueExists("", kSection, "Left"))
            PlaceWindow(*this, QRect(left, top, std::max(w, 500), std::max(h, 400)));
        else
            PlaceWindowCentred(*this, QSize(std::max(w, 500), std::max(h, 400)));
    }
    // Tool bars: the one stored higher (or further left in the same row) comes first.
    const int tbTop = s->ReadInteger("", kSection, "tbFileTop", 0), tbLeft = s->ReadInteger("", kSection, "tbFileLeft", 0);
    const int pnTop = s->ReadInteger("", kSection, "GraphPnlTop", 0);
    // The defaults put both bars in the same row with the file bar first: with the tops equal at
    // 0, a panel left of 1 is not below 0.
    const int pnLeft = s->ReadInteger("", kSection, "GraphPnlLeft", 1);
    const bool panelFirst = pnTop < tbTop || (pnTop == tbTop && pnLeft < tbLeft);
    const bool ownRows = pnTop != tbTop;
    // Both bars are removed and added back in the chosen order.
    removeToolBar(tbFile);
    removeToolBar(GraphPnl);
    for (QToolBar* bar : panelFirst ? std::array<QToolBar*, 2>{GraphPnl, tbFile} : std::array<QToolBar*, 2>{tbFile, GraphPnl}) {
        addToolBar(Qt::TopToolBarArea, bar);
        // A break follows the first bar only when the two were stored in different rows.
        if (ownRows && bar != (panelFirst ? tbFile : GraphPnl)) addToolBarBreak(Qt::TopToolBarArea);
        bar->show();
    }
    const int dial = s->ReadInteger("", kSection, "DialIndex", CBDial->currentIndex());
    // A stored dial is used only when it is within 0..3.
    if (dial >= 0 && dial < 4) CBDial->setCurrentIndex(dial);
    // Called directly because setting the same index again emits no change signal, and the graph
    // still needs its dial.
    CBDialChange();
}

void TFormEphemeris::WriteLayout(bool closing) {
    SettingsStore* s = fServices.Store;
    if (!s) return;
    // Hiding writes only the window's place; the tool bar places and the dial are written only
    // when closing.
    if (!Docked()) {
        s->WriteInteger("", kSection, "Top", geometry().y());
        s->WriteInteger("", kSection, "Left", geometry().x());
        s->WriteInteger("", kSection, "Width", width());
        s->WriteInteger("", kSection, "Height", height());
    }
    if (!closing) return;
    s->WriteInteger("", kSection, "MenuTop", menuBar()->y());
    s->WriteInteger("", kSection, "MenuLeft", menuBar()->x());
    s->WriteInteger("", kSection, "tbFileTop", tbFile->y());
    s->WriteInteger("", kSection, "tbFileLeft", tbFile->x());
    s->WriteInteger("", kSection, "GraphPnlTop", GraphPnl->y());
    s->WriteInteger("", kSection, "GraphPnlLeft", GraphPnl->x());
    s->WriteInteger("", kSection, "DialIndex", CBDial->currentIndex());
}

void TFormEphemeris::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // Shows coming from the system, such as restoring from minimised, neither reread the layout
    // nor reset the date.
    if (e->spontaneous()) return;
    ReadLayout();
    EditDate->setText(TodayText());
}

void TFormEphemeris::hideEvent(QHideEvent* e) {
    QMainWindow::hideEvent(e);
    // Hides from the system are not saved, matching showEvent.
    if (!e->spontaneous()) WriteLayout(false);
}

void TFormEphemeris::closeEvent(QCloseEvent* e) {
    // The drawing is cancelled and the worker joined before the layout is written and Closed is
    // emitted.
    CancelDrawing();
    StopWorker();
    WriteLayout(true);
    QMainWindow::closeEvent(e);
    emit Closed();
}

}  // namespace quorvel
