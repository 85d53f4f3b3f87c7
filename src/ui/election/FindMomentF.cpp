/*
 * A window that searches a date range at one place for the stretches of time in which every listed
 * election condition holds. The user builds each condition from the argument controls, which
 * KindChanged shows or hides by kind; ConditionOfControls turns them into an ElectionCondition
 * kept in fConditions, in step with the list box. Find turns the fields into an ElectionRequest
 * and runs FindWindowsInPieces on a worker thread with its own ephemeris. Progress and the outcome
 * come back as queued calls tagged with a generation number, so calls from an earlier search are
 * dropped. The zone, place and date order of a search are kept with its result, so the table,
 * charts and CSV export show times as they were searched.
 */
#include "ui/election/FindMomentF.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSpinBox>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "atlas/PlaceZone.h"
#include "atlas/ZoneText.h"
#include "chartfiles/ChartText.h"
#include "chartfiles/ChartTextDate.h"
#include "chartfiles/ChartTextPlace.h"
#include "time/CMDateTime.h"
#include "time/DateText.h"
#include "time/TimeText.h"
#include "ui/chartentry/PlaceField.h"
#include "ui/common/WidgetNaming.h"

namespace quorvel {

namespace {

// Text and tooltip of one kind in CBKind. The combo row index is cast straight to EFindKind, so
// entries must follow that enum's order.
struct KindSpec {
    const char* text;
    const char* tip;
};
// Sized by EFindKind::Count; KindChanged indexes it by the current kind to set CBKind's tooltip.
constexpr std::array<KindSpec, static_cast<size_t>(EFindKind::Count)> kKinds = {{
    {"Planetary hour ruled by", "The planetary hour's ruler"},
    {"Planetary day ruled by", "The day's ruler; the planetary day runs from sunrise to sunrise"},
    {"Hours of the day or of the night", "Sunrise to sunset, or sunset to sunrise"},
    {"Moon in signs", "The Moon in one of the signs ticked"},
    {"Moon waxing or waning", "From the new Moon to the full, or from the full to the new"},
    {"Moon void of course or not",
     "Void: no complete Ptolemaic aspect to one of the six other planets before the Moon leaves its sign"},
    {"Moon applying to a planet", "The Moon applying by one of the aspects, perfecting before it leaves its sign"},
    {"Rising sign", "The Ascendant in one of the signs ticked"},
    {"Ascendant within degrees", "The Ascendant from one degree of longitude forward to another"},
    {"Planet direct", "The planet not retrograde"},
    {"Planet not combust", "Farther than 8 1/2 degrees from the Sun, or cazimi (within 17 minutes)"},
    {"Planet not under the beams", "Farther than 17 degrees from the Sun"},
    {"Planet angular, succedent or cadent", "Houses 1 4 7 10, 2 5 8 11 or 3 6 9 12 by the house system chosen"},
    {"Planet in domicile or exaltation", "The planet in its own sign or in its exaltation"},
    {"Planet's dignity score at least",
     "Domicile 5, exaltation 4, each triplicity lord (Dorotheus) 3, Egyptian bound 2, decan 1"},
    {"Aspect between two planets", "The two planets within the orb of one of the aspects"},
    {"Applying aspect between two planets", "Within the orb, and the distance from exact shrinking"},
}};

// Box index a is cast to EAspect in ConditionOfControls, so this order must follow EAspect's.
constexpr std::array<const char*, 5> kAspectTexts = {"Conjunction", "Sextile", "Square", "Trine", "Opposition"};

// Turns the election library's names into QString for the widgets.
QString Words(std::string_view s) { return Q(s); }

// A date and optional clock text on the place's clock as a Julian date (UT):
// the zone is the one in force at that instant, found in two rounds.
double LocalToJD(const CalendarDate& d, double dayFraction, const FindMomentZone& zone) {
    // The date plus the day fraction, read as if it were Greenwich time; the zone offset is added
    // below.
    const double local = CalendarToJD(d.year, d.month, d.day + dayFraction);
    double jd = local;
    // Zone hours count west of Greenwich, so UT = local + hours. Each pass asks the zone for its
    // offset at the latest UT estimate; the first pass asks at the local time taken as UT, and
    // later passes ask at the corrected instant, which changes the answer only near a change of
    // offset. Example: noon local in zone 5 gives 17:00 UT. Without hoursAt the zone counts as 0.
    for (int i = 0; i < 3; ++i) jd = local + (zone.hoursAt ? zone.hoursAt(jd) : 0.0) / 24.0;
    return jd;
}

}  // namespace

// Builds the controls and fills the place fields from the monitor settings. It then fills the
// range from now to thirty days on, on the zone's clock. The kind is set last, when every argument
// row exists.
TFormFindMoment::TFormFindMoment(FindMomentServices services, QWidget* parent)
    : QWidget(parent), fServices(std::move(services)) {
    setObjectName(QStringLiteral("FormFindMoment"));
    setWindowTitle(QStringLiteral("Find Moment"));
    BuildControls();
    UseMonitorPlace();
    // From now to thirty days on, on the place's clock.
    QString why;
    // A Clock service lets the caller fix "now"; otherwise the system clock is used.
    const double now = fServices.Clock ? fServices.Clock() : SystemNowJulianDate();
    // Only the offset near now is needed, so longitude 0 is passed. When the zone text is not
    // understood, the range fields are left as they are.
    if (auto zone = ZoneOfFields(0.0, why)) {
        const int order = DateOrder();
        auto fill = [&](double jd, QLineEdit* date, QLineEdit* time) {
            const double z = zone->hoursAt(jd);
            TCMDateTime local;
            local.SetTimeZone(z);
            local.SetJulianDate(jd);
            date->setText(Q(FormatDateText({local.LocalYear(), local.LocalMonth(), local.LocalDay()}, order)));
            // To the minute: a search need not start at an odd second.
            const double minute = std::floor((jd - z / 24.0 + 0.5) * 1440.0 + 1e-6);
            time->setText(Q(FormatLongTime(std::fmod(minute, 1440.0) / 1440.0)));
        };
        fill(now, EditFromDate, EditFromTime);
        // Thirty days after now, at the same time of day unless the zone's offset changes in
        // between.
        fill(now + 30.0, EditToDate, EditToTime);
    }
    // Starts on the first kind; SetKind makes sure its argument rows are shown even though the
    // index does not change.
    SetKind(EFindKind::HourRuler);
}

// Joins any running search first, since the worker thread uses this pointer.
TFormFindMoment::~TFormFindMoment() { StopWorker(); }

int TFormFindMoment::DateOrder() const {
    // The date order follows the monitor settings' date style, or a default MonitorSettings' style
    // when there is no Settings service.
    return DateOrderOfStyle(fServices.Settings ? fServices.Settings().DateStyle : MonitorSettings{}.DateStyle);
}

void TFormFindMoment::Say(const QString& text) {
    // Every message is recorded. The warning box appears only when RecordMessages is unset, so a
    // caller that records messages gets no modal box.
    fMessages << text;
    if (!fServices.RecordMessages) QMessageBox::warning(this, windowTitle(), text);
}

// Creates every widget as a child of this window or a group box, and lays them out in a vertical
// splitter: conditions and place above, search and results below. It then connects the signals.
// Which argument rows are visible is left to KindChanged.
void TFormFindMoment::BuildControls() {
    // ---- Conditions ----
    auto* conditions = new QGroupBox(QStringLiteral("Conditions (all must hold)"), this);
    conditions->setObjectName(QStringLiteral("GBConditions"));
    CBKind = Named(new QComboBox(conditions), "CBKind", QStringLiteral("The kind of condition to add"));
    // Item i is kind i; each item's tooltip is stored in ToolTipRole.
    for (size_t i = 0; i < kKinds.size(); ++i) {
        CBKind->addItem(QString::fromLatin1(kKinds[i].text));
        CBKind->setItemData(static_cast<int>(i), QString::fromLatin1(kKinds[i].tip), Qt::ToolTipRole);
    }
    CBPlanet = Named(new QComboBox(conditions), "CBPlanet");
    CBPlanet2 = Named(new QComboBox(conditions), "CBPlanet2", QStringLiteral("The other planet of the aspect"));
    // Item data holds the EPlanet value, which ConditionOfControls reads back through currentData;
    // KindChanged treats item 0 as the Sun.
    for (int p = 0; p < kElectionPlanets; ++p) {
        CBPlanet->addItem(Words(ElectionPlanetName(static_cast<EPlanet>(p))), p);
        CBPlanet2->addItem(Words(ElectionPlanetName(static_cast<EPlanet>(p))), p);
    }
    CBTarget = Named(new QComboBox(conditions), "CBTarget", QStringLiteral("What the Moon applies to"));
    // -1 stands for a benefic: ConditionOfControls then leaves CondMoonApplying's planet unset.
    CBTarget->addItem(QStringLiteral("a benefic (Venus or Jupiter)"), -1);
    // The Moon is left out as its own target, so item indices here differ from EPlanet values; the
    // item data carries the value.
    for (int p = 0; p < kElectionPlanets; ++p)
        if (p != static_cast<int>(EPlanet::Moon)) CBTarget->addItem(Words(ElectionPlanetName(static_cast<EPlanet>(p))), p);
    CBChoice = Named(new QComboBox(conditions), "CBChoice");
    auto* signs = new QWidget(conditions);
    auto* signGrid = new QGridLayout(signs);
    signGrid->setContentsMargins(0, 0, 0, 0);
    // Twelve sign boxes in three rows of four, at row s/4 and column s%4. ConditionOfControls
    // passes index s to SignBit.
    for (int s = 0; s < 12; ++s) {
        const QString name = Words(ElectionSignName(s));
        CBSigns[static_cast<size_t>(s)] = new QCheckBox(name, signs);
        CBSigns[static_cast<size_t>(s)]->setObjectName(QStringLiteral("CBSign") + name);
        signGrid->addWidget(CBSigns[static_cast<size_t>(s)], s / 4, s % 4);
    }
    auto* aspects = new QWidget(conditions);
    auto* aspectRow = new QGridLayout(aspects);
    aspectRow->setContentsMargins(0, 0, 0, 0);
    // Five aspect boxes, all ticked at first, in rows of three: the opposition (a = 4) sits at row
    // 1, column 1.
    for (int a = 0; a < 5; ++a) {
        auto* c = new QCheckBox(QString::fromLatin1(kAspectTexts[static_cast<size_t>(a)]), aspects);
        c->setObjectName(QStringLiteral("CBAspect") + QString::fromLatin1(kAspectTexts[static_cast<size_t>(a)]));
        c->setChecked(true);
        CBAspects[static_cast<size_t>(a)] = c;
        aspectRow->addWidget(c, a / 3, a % 3);
    }
    SEOrb = Named(new QDoubleSpinBox(conditions), "SEOrb");
    SEOrb->setDecimals(1);
    SEOrb->setSuffix(QStringLiteral("\u00B0"));
    SEScore = Named(new QSpinBox(conditions), "SEScore", QStringLiteral("The least essential dignity score"));
    // The dignity score runs from 1 to 20 and starts at 4.
    SEScore->setRange(1, 20);
    SEScore->setValue(4);
    SEAscFrom = Named(new QDoubleSpinBox(conditions), "SEAscFrom", QStringLiteral("From this degree of longitude"));
    SEAscTo = Named(new QDoubleSpinBox(conditions), "SEAscTo", QStringLiteral("Forward to this degree (350 to 10 passes 0 Aries)"));
    for (QDoubleSpinBox* s : {SEAscFrom, SEAscTo}) {
        // Both ends reach 359.9. A range may wrap past 0, so ConditionOfControls refuses only
        // equal ends.
        s->setRange(0.0, 359.9);
        s->setDecimals(1);
        s->setSuffix(QStringLiteral("\u00B0"));
    }
    // The range starts as 0 to 30 degrees.
    SEAscTo->setValue(30.0);
    auto* degrees = new QWidget(conditions);
    auto* degreeRow = new QHBoxLayout(degrees);
    degreeRow->setContentsMargins(0, 0, 0, 0);
    degreeRow->addWidget(SEAscFrom);
    degreeRow->addWidget(new QLabel(QStringLiteral("to"), degrees));
    degreeRow->addWidget(SEAscTo);
    degreeRow->addStretch();

    BtnAdd = Named(new QPushButton(QStringLiteral("&Add"), conditions), "BtnAdd",
                   QStringLiteral("Add the condition to the list"));
    BtnRemove = Named(new QPushButton(QStringLiteral("&Remove"), conditions), "BtnRemove",
                      QStringLiteral("Remove the selected condition"));
    BtnClear = Named(new QPushButton(QStringLiteral("Clear"), conditions), "BtnClear",
                     QStringLiteral("Remove every condition"));
    LBConditions = Named(new QListWidget(conditions), "LBConditions", QStringLiteral("The conditions; Del removes one"));
    LBConditions->setMinimumHeight(LBConditions->fontMetrics().height() * 4);
    // Filtered so that Delete in the list removes the selected condition (see eventFilter).
    LBConditions->installEventFilter(this);

    // Kept as a member so KindChanged can hide rows by their field. The signs, aspects and degrees
    // rows are found through their container widgets.
    fArgs = new QFormLayout;
    fArgs->addRow(QStringLiteral("&Kind:"), CBKind);
    fArgs->addRow(QStringLiteral("&Planet:"), CBPlanet);
    fArgs->addRow(QStringLiteral("Wit&h:"), CBPlanet2);
    fArgs->addRow(QStringLiteral("Appl&ying to:"), CBTarget);
    fArgs->addRow(QStringLiteral("&Which:"), CBChoice);
    fArgs->addRow(QStringLiteral("Signs:"), signs);
    fArgs->addRow(QStringLiteral("Aspects:"), aspects);
    fArgs->addRow(QStringLiteral("Or&b:"), SEOrb);
    fArgs->addRow(QStringLiteral("&Score:"), SEScore);
    fArgs->addRow(QStringLiteral("&Degrees:"), degrees);
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(BtnAdd);
    listButtons->addWidget(BtnRemove);
    listButtons->addWidget(BtnClear);
    listButtons->addStretch();
    auto* cv = new QVBoxLayout(conditions);
    cv->addLayout(fArgs);
    cv->addLayout(listButtons);
    cv->addWidget(LBConditions, 1);

    // ---- Place and range ----
    auto* where = new QGroupBox(QStringLiteral("Place and dates"), this);
    where->setObjectName(QStringLiteral("GBPlace"));
    EditPlace = Named(new QLineEdit(where), "EditPlace", QStringLiteral("Type a town to choose it from the atlas"));
    BtnMonitorPlace = Named(new QPushButton(QStringLiteral("&Monitor's Place"), where), "BtnMonitorPlace",
                            QStringLiteral("The monitor's place and zone"));
    EditLatitude = Named(new QLineEdit(where), "EditLatitude", QStringLiteral("Latitude such as 48N51 24"));
    EditLongitude = Named(new QLineEdit(where), "EditLongitude", QStringLiteral("Longitude such as 2E21 8"));
    EditZone = Named(new QLineEdit(where), "EditZone",
                     QStringLiteral("A zone name such as Europe/Paris, or hours west of Greenwich such as 5 or -1"));
    EditFromDate = Named(new QLineEdit(where), "EditFromDate", QStringLiteral("The first day searched"));
    EditFromTime = Named(new QLineEdit(where), "EditFromTime", QStringLiteral("Blank: from midnight"));
    EditToDate = Named(new QLineEdit(where), "EditToDate", QStringLiteral("The last day searched"));
    EditToTime = Named(new QLineEdit(where), "EditToTime", QStringLiteral("Blank: to the end of that day"));
    CBLimit = Named(new QCheckBox(QStringLiteral("Only the ne&xt"), where), "CBLimit");
    SELimit = Named(new QSpinBox(where), "SELimit", QStringLiteral("How many windows"));
    SELimit->setRange(1, 1000);
    SELimit->setValue(3);
    SELimit->setSuffix(QStringLiteral(" windows"));
    SELimit->setEnabled(false);
    CBHouse = Named(new QComboBox(where), "CBHouse", QStringLiteral("The houses of angular, succedent and cadent"));
    for (std::string_view h : kHouseSystemItems) CBHouse->addItem(Q(h));
    CBSunrise = Named(new QComboBox(where), "CBSunrise", QStringLiteral("The Sun's rising and setting that bound the hours"));
    CBSunrise->addItem(QStringLiteral("Upper limb, refracted (the almanac's)"));
    CBSunrise->addItem(QStringLiteral("Centre of the disc, refracted"));
    CBSunrise->addItem(QStringLiteral("Centre of the disc, no refraction"));
    // TPlaceField watches EditPlace; its PlaceChosen signal, connected below, fills latitude,
    // longitude and zone from the atlas place.
    fPlaceField = new TPlaceField(EditPlace, fServices.Atlas, this);

    auto* placeRow = new QHBoxLayout;
    placeRow->addWidget(EditPlace, 1);
    placeRow->addWidget(BtnMonitorPlace);
    auto* coordRow = new QHBoxLayout;
    coordRow->addWidget(EditLatitude);
    coordRow->addWidget(EditLongitude);
    auto* fromRow = new QHBoxLayout;
    fromRow->addWidget(EditFromDate, 3);
    fromRow->addWidget(EditFromTime, 2);
    auto* toRow = new QHBoxLayout;
    toRow->addWidget(EditToDate, 3);
    toRow->addWidget(EditToTime, 2);
    auto* limitRow = new QHBoxLayout;
    limitRow->addWidget(CBLimit);
    limitRow->addWidget(SELimit);
    limitRow->addStretch();
    auto* form = new QFormLayout(where);
    form->addRow(QStringLiteral("P&lace:"), placeRow);
    form->addRow(QStringLiteral("Lat&itude, longitude:"), coordRow);
    form->addRow(QStringLiteral("&Zone:"), EditZone);
    form->addRow(QStringLiteral("Fr&om:"), fromRow);
    form->addRow(QStringLiteral("&To:"), toRow);
    form->addRow(QStringLiteral("Ho&uses:"), CBHouse);
    form->addRow(QStringLiteral("Su&nrise:"), CBSunrise);
    form->addRow(QString(), limitRow);
    // Rows whose field is a layout get no buddy from QFormLayout. Each such label is pointed at
    // the row's first edit, so its & shortcut moves focus there.
    for (auto [layout, buddy] : {std::pair<QLayout*, QWidget*>{placeRow, EditPlace}, {coordRow, EditLatitude},
                                 {fromRow, EditFromDate}, {toRow, EditToDate}})
        if (auto* l = qobject_cast<QLabel*>(form->labelForField(layout))) l->setBuddy(buddy);

    // ---- Search and results ----
    BtnFind = Named(new QPushButton(QStringLiteral("&Find"), this), "BtnFind",
                    QStringLiteral("Search the range for the windows in which every condition holds"));
    // The default button, so Enter in the window starts a search.
    BtnFind->setDefault(true);
    BtnCancel = Named(new QPushButton(QStringLiteral("&Cancel"), this), "BtnCancel", QStringLiteral("Stop the search"));
    BtnCancel->setEnabled(false);
    Progress = Named(new QProgressBar(this), "Progress");
    Progress->setVisible(false);
    // The bar counts in thousandths; SetSearching makes it a busy bar until the first progress
    // report.
    Progress->setRange(0, 1000);
    LblStatus = Named(new QLabel(this), "LblStatus");
    LblStatus->setWordWrap(true);
    LblStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Seven columns, in the order of the cells ShowResults builds.
    TblResults = Named(new QTableWidget(0, 7, this), "TblResults",
                       QStringLiteral("The windows found; double click or Enter shows the chart of a window's start"));
    TblResults->setHorizontalHeaderLabels({QStringLiteral("Start"), QStringLiteral("End"), QStringLiteral("Duration"),
                                           QStringLiteral("Hour"), QStringLiteral("Day"), QStringLiteral("Moon"),
                                           QStringLiteral("Rising")});
    TblResults->setSelectionBehavior(QAbstractItemView::SelectRows);
    TblResults->setSelectionMode(QAbstractItemView::SingleSelection);
    TblResults->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TblResults->verticalHeader()->setVisible(false);
    TblResults->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    TblResults->horizontalHeader()->setStretchLastSection(true);
    // Filtered so that Enter on a row casts its chart.
    TblResults->installEventFilter(this);
    BtnExport = Named(new QPushButton(QStringLiteral("&Export CSV..."), this), "BtnExport",
                      QStringLiteral("Save the windows found as CSV"));
    BtnExport->setEnabled(false);
    BtnHelp = Named(new QPushButton(QStringLiteral("Help"), this), "BtnHelp", QStringLiteral("The guide's page of this window (F1)"));
    // Hidden when no Help service is given; the F1 shortcut then does nothing.
    BtnHelp->setVisible(static_cast<bool>(fServices.Help));

    // Created without a parent; setWidget reparents it into the scroll area.
    auto* top = new QWidget;
    auto* tv = new QVBoxLayout(top);
    tv->setContentsMargins(0, 0, 0, 0);
    tv->addWidget(conditions, 1);
    tv->addWidget(where);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("ScrollConditions"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(top);
    auto* bottom = new QWidget;
    auto* bv = new QVBoxLayout(bottom);
    bv->setContentsMargins(0, 0, 0, 0);
    auto* findRow = new QHBoxLayout;
    findRow->addWidget(BtnFind);
    findRow->addWidget(BtnCancel);
    findRow->addWidget(Progress, 1);
    findRow->addStretch();
    findRow->addWidget(BtnExport);
    findRow->addWidget(BtnHelp);
    bv->addLayout(findRow);
    bv->addWidget(LblStatus);
    bv->addWidget(TblResults, 1);
    auto* split = new QSplitter(Qt::Vertical, this);
    split->setObjectName(QStringLiteral("SplitFindMoment"));
    split->addWidget(scroll);
    split->addWidget(bottom);
    // The upper pane gets three parts of extra height and the results two.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    split->setChildrenCollapsible(false);
    auto* v = new QVBoxLayout(this);
    v->addWidget(split);

    // Connected only after all the controls exist, because adding the kind items earlier changes
    // the current index.
    connect(CBKind, &QComboBox::currentIndexChanged, this, [this] { KindChanged(); });
    connect(BtnAdd, &QPushButton::clicked, this, [this] { AddCondition(); });
    connect(BtnRemove, &QPushButton::clicked, this, [this] { RemoveCondition(); });
    // Clears the vector and the list together, so list row i stays fConditions[i].
    connect(BtnClear, &QPushButton::clicked, this, [this] {
        fConditions.clear();
        LBConditions->clear();
    });
    connect(BtnMonitorPlace, &QPushButton::clicked, this, [this] { UseMonitorPlace(); });
    connect(fPlaceField, &TPlaceField::PlaceChosen, this, [this](const AtlasPlace& place) {
        EditLatitude->setText(Q(place.LatitudeText()));
        EditLongitude->setText(Q(place.LongitudeText()));
        EditZone->setText(Q(place.Zone));
    });
    // The window count can be edited only while Only the next is ticked.
    connect(CBLimit, &QCheckBox::toggled, SELimit, &QWidget::setEnabled);
    connect(BtnFind, &QPushButton::clicked, this, [this] { Find(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { Cancel(); });
    for (QLineEdit* e : {EditFromDate, EditFromTime, EditToDate, EditToTime})
        connect(e, &QLineEdit::returnPressed, this, [this] { Find(); });
    connect(TblResults, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { CastRow(row); });
    // Shared by the Help button and the F1 shortcut.
    auto help = [this] {
        if (fServices.Help) fServices.Help(kHelpContext);
    };
    connect(BtnHelp, &QPushButton::clicked, this, help);
    auto* f1 = new QShortcut(QKeySequence::HelpContents, this, help);
    // F1 works wherever focus is inside this window.
    f1->setContext(Qt::WidgetWithChildrenShortcut);
    connect(BtnExport, &QPushButton::clicked, this, [this] {
        // A ChooseExportFile service takes the place of the file dialog; an empty name means no
        // export.
        const QString file = fServices.ChooseExportFile
                                 ? fServices.ChooseExportFile()
                                 : QFileDialog::getSaveFileName(this, QStringLiteral("Export the Windows Found"), {},
                                                                QStringLiteral("CSV file (*.csv)"));
        if (!file.isEmpty()) ExportTo(file);
    });
}

// Handles keys on the two filtered widgets. Enter on a result row casts that row's chart, and
// Delete in the condition list removes the selected condition. Returning true keeps the key from
// the widget; everything else goes to the base class.
bool TFormFindMoment::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // currentRow is -1 when no row is current, and then Enter passes through.
        if (watched == TblResults && (key == Qt::Key_Return || key == Qt::Key_Enter) && TblResults->currentRow() >= 0) {
            CastRow(TblResults->currentRow());
            return true;
        }
        if (watched == LBConditions && key == Qt::Key_Delete) {
            RemoveCondition();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Conditions ----------------------------------------------------------------

void TFormFindMoment::SetKind(EFindKind kind) {
    CBKind->setCurrentIndex(static_cast<int>(kind));
    // setCurrentIndex emits nothing when the index is already kind, so the rows are updated
    // directly.
    KindChanged();
}

// Shows only the argument rows the chosen kind reads and refills the choice list. It also disables
// the Sun for the combust and beams kinds, and resets the orb's range, value and tooltip. Any orb
// the user typed is lost on a change of kind.
void TFormFindMoment::KindChanged() {
    const auto kind = static_cast<EFindKind>(CBKind->currentIndex());
    using K = EFindKind;
    // The planet row shows for the two ruler kinds and for every kind from Direct to
    // ApplyingAspect. This relies on those kinds being contiguous in EFindKind.
    const bool planet = kind == K::HourRuler || kind == K::DayRuler || (kind >= K::Direct && kind <= K::ApplyingAspect);
    const bool aspect = kind == K::Aspect || kind == K::ApplyingAspect;
    QStringList choices;
    switch (kind) {
    // The choice order is read back by index in ConditionOfControls: index 0 is day hours, 0 is
    // waxing, 1 is void of course.
    case K::DayOrNight: choices = {QStringLiteral("hours of the day"), QStringLiteral("hours of the night")}; break;
    case K::MoonPhase: choices = {QStringLiteral("waxing"), QStringLiteral("waning")}; break;
    case K::MoonVoid: choices = {QStringLiteral("not void of course"), QStringLiteral("void of course")}; break;
    case K::HouseKind:
        choices = {QStringLiteral("angular"), QStringLiteral("succedent"), QStringLiteral("cadent")};
        break;
    case K::Dignified:
        choices = {QStringLiteral("domicile or exaltation"), QStringLiteral("domicile"), QStringLiteral("exaltation")};
        break;
    default: break;
    }
    CBChoice->clear();
    // Refilling leaves the choice at index 0, or at -1 when the kind has no choices.
    CBChoice->addItems(choices);
    fArgs->setRowVisible(CBPlanet, planet);
    fArgs->setRowVisible(CBPlanet2, aspect);
    fArgs->setRowVisible(CBTarget, kind == K::MoonApplying);
    fArgs->setRowVisible(CBChoice, !choices.isEmpty());
    // The signs row is found through the first box's parent, the container that holds all twelve
    // boxes.
    fArgs->setRowVisible(CBSigns[0]->parentWidget(), kind == K::MoonInSigns || kind == K::RisingSigns);
    fArgs->setRowVisible(CBAspects[0]->parentWidget(), aspect || kind == K::MoonApplying);
    fArgs->setRowVisible(SEOrb, aspect || kind == K::MoonApplying || kind == K::MoonVoid);
    fArgs->setRowVisible(SEScore, kind == K::DignityScore);
    fArgs->setRowVisible(SEAscFrom->parentWidget(), kind == K::AscendantRange);
    // The Sun is never combust nor under its own beams.
    const bool noSun = kind == K::NotCombust || kind == K::NotUnderBeams;
    // Disabling item 0 only stops it being picked. A Sun already chosen is moved to Venus on the
    // next line.
    if (auto* model = qobject_cast<QStandardItemModel*>(CBPlanet->model())) model->item(0)->setEnabled(!noSun);
    if (noSun && CBPlanet->currentIndex() == 0) CBPlanet->setCurrentIndex(static_cast<int>(EPlanet::Venus));
    // An orb of 0: the Moon's course by perfection alone; an application at any distance.
    if (aspect) {
        // Aspect kinds need a positive orb, from 0.1 to 29.9 with 6 to start. Clearing the special
        // text means no word stands in for the minimum.
        SEOrb->setRange(0.1, 29.9);
        SEOrb->setSpecialValueText({});
        SEOrb->setValue(6.0);
        SEOrb->setToolTip(QStringLiteral("Degrees from exact"));
    } else {
        SEOrb->setRange(0.0, 29.9);
        // Other kinds start at 0, shown as "none" for void of course and "any distance" otherwise.
        SEOrb->setSpecialValueText(kind == K::MoonVoid ? QStringLiteral("none") : QStringLiteral("any distance"));
        SEOrb->setValue(0.0);
        SEOrb->setToolTip(kind == K::MoonVoid
                              ? QStringLiteral("None: aspects perfecting in the sign only; else also those within the orb")
                              : QStringLiteral("Any distance, or within these degrees of the perfection"));
    }
    // Both combos list the same planets, so equal indices mean the same planet. The second is
    // moved one on: both at 3 gives 4, and the last index wraps to 0.
    if (aspect && CBPlanet2->currentIndex() == CBPlanet->currentIndex())
        CBPlanet2->setCurrentIndex((CBPlanet->currentIndex() + 1) % kElectionPlanets);
    // The tooltip is the chosen kind's explanation.
    CBKind->setToolTip(QString::fromLatin1(kKinds[static_cast<size_t>(kind)].tip));
}

// Reads every control, shown or not, and builds the condition of the current kind. On refusal it
// returns nullopt with the reason in *why, when why is given.
std::optional<ElectionCondition> TFormFindMoment::ConditionOfControls(QString* why) const {
    auto fail = [why](const QString& text) -> std::optional<ElectionCondition> {
        if (why) *why = text;
        return std::nullopt;
    };
    using K = EFindKind;
    const auto kind = static_cast<EFindKind>(CBKind->currentIndex());
    const auto planet = static_cast<EPlanet>(CBPlanet->currentData().toInt());
    const auto other = static_cast<EPlanet>(CBPlanet2->currentData().toInt());
    // Clamped to 0 because an empty choice list has current index -1.
    const int choice = std::max(0, CBChoice->currentIndex());
    SignSet signs = 0;
    for (int s = 0; s < 12; ++s)
        if (CBSigns[static_cast<size_t>(s)]->isChecked()) signs |= SignBit(s);
    AspectSet aspects = 0;
    for (int a = 0; a < 5; ++a)
        if (CBAspects[static_cast<size_t>(a)]->isChecked()) aspects |= AspectBit(static_cast<EAspect>(a));
    // Read for every kind; the kinds that take no orb ignore it.
    const double orb = SEOrb->value();
    switch (kind) {
    case K::HourRuler: return CondHourRuler{planet};
    case K::DayRuler: return CondDayRuler{planet};
    // Choice 0 is the hours of the day.
    case K::DayOrNight: return CondDayHours{choice == 0};
    case K::MoonInSigns:
        if (!signs) return fail(QStringLiteral("Tick at least one sign for the Moon."));
        return CondMoonInSigns{signs};
    case K::MoonPhase: return CondMoonPhase{choice == 0};
    // Choice 1 is void of course; an orb of 0 means none.
    case K::MoonVoid: return CondMoonVoid{choice == 1, orb};
    case K::MoonApplying: {
        if (!aspects) return fail(QStringLiteral("Tick at least one aspect."));
        CondMoonApplying c;
        const int target = CBTarget->currentData().toInt();
        // With target -1 (a benefic), c.planet keeps its default.
        if (target >= 0) c.planet = static_cast<EPlanet>(target);
        c.aspects = aspects;
        c.orb = orb;
        return c;
    }
    case K::RisingSigns:
        if (!signs) return fail(QStringLiteral("Tick at least one rising sign."));
        return CondRisingSign{signs};
    case K::AscendantRange:
        // Only equal ends are refused: from 350 to 10 is a range across 0 Aries.
        if (SEAscFrom->value() == SEAscTo->value())
            return fail(QStringLiteral("The Ascendant's range needs two different degrees."));
        return CondAscendantRange{SEAscFrom->value(), SEAscTo->value()};
    case K::Direct: return CondDirect{planet};
    case K::NotCombust:
        if (planet == EPlanet::Sun) return fail(QStringLiteral("The Sun cannot be combust."));
        return CondNotCombust{planet};
    case K::NotUnderBeams:
        if (planet == EPlanet::Sun) return fail(QStringLiteral("The Sun cannot be under its own beams."));
        return CondNotUnderBeams{planet};
    // The choice is capped at 2, the last house kind.
    case K::HouseKind: return CondHouseKind{planet, static_cast<EHouseKind>(std::min(choice, 2))};
    // Choice 0 allows both, 1 domicile only, 2 exaltation only: the first flag is false only for
    // 2, the second only for 1.
    case K::Dignified: return CondDignified{planet, choice != 2, choice != 1};
    case K::DignityScore: return CondDignityScore{planet, SEScore->value()};
    case K::Aspect:
    case K::ApplyingAspect:
        if (planet == other) return fail(QStringLiteral("An aspect needs two different planets."));
        if (!aspects) return fail(QStringLiteral("Tick at least one aspect."));
        // The last flag asks for the applying form.
        return CondAspect{planet, other, aspects, orb, kind == K::ApplyingAspect};
    // Count is no real kind, so it falls through to the refusal below.
    case K::Count: break;
    }
    return fail(QStringLiteral("Choose a kind of condition."));
}

// On refusal it says why and returns false, leaving the list unchanged.
bool TFormFindMoment::AddCondition() {
    QString why;
    auto c = ConditionOfControls(&why);
    if (!c) {
        Say(why);
        return false;
    }
    AddCondition(*c);
    return true;
}

void TFormFindMoment::AddCondition(const ElectionCondition& c) {
    // The vector and the list grow together, keeping their rows aligned. The new row is selected,
    // so Delete removes it next.
    fConditions.push_back(c);
    LBConditions->addItem(Q(DescribeCondition(c)));
    LBConditions->setCurrentRow(LBConditions->count() - 1);
}

void TFormFindMoment::RemoveCondition() {
    const int row = LBConditions->currentRow();
    // With no selection, or a row beyond the vector, nothing is removed.
    if (row < 0 || row >= static_cast<int>(fConditions.size())) return;
    fConditions.erase(fConditions.begin() + row);
    // takeItem only detaches the item from the list, so it is deleted here.
    delete LBConditions->takeItem(row);
}

// ---- Place ------------------------------------------------------------------------

void TFormFindMoment::UseMonitorPlace() {
    // Reads the settings afresh and remembers the monitor's zone, latitude and longitude texts.
    // ZoneOfFields and RequestOfFields compare the fields with them to recognise the monitor's own
    // place.
    fMonitor = fServices.Settings ? fServices.Settings() : MonitorSettings{};
    fMonitorZoneText = Q(fMonitor.ZoneInfo);
    fMonitorZoneHours = fMonitor.TimeZone;
    fMonitorLatitude = Q(fMonitor.Latitude);
    fMonitorLongitude = Q(fMonitor.Longitude);
    EditPlace->setText(Q(fMonitor.Place));
    EditLatitude->setText(fMonitorLatitude);
    EditLongitude->setText(fMonitorLongitude);
    EditZone->setText(fMonitorZoneText);
    // The house system is set only when the stored index names an item of the combo.
    if (fMonitor.HouseSys >= 0 && fMonitor.HouseSys < CBHouse->count()) CBHouse->setCurrentIndex(fMonitor.HouseSys);
}

// Picks a place by its text through the place field; the result says whether one was chosen.
bool TFormFindMoment::ChoosePlace(const QString& text) { return fPlaceField->Choose(text); }

// Turns EditZone's text into two functions of the instant: hours west and a display text. It tries
// in turn the system-zone prefix, a named zone, a plain number of hours and the monitor's stored
// zone text. Otherwise it sets why and returns nullopt; longitudeEast is used only for a named
// zone.
std::optional<FindMomentZone> TFormFindMoment::ZoneOfFields(double longitudeEast, QString& why) const {
    const QString text = EditZone->text().trimmed();
    FindMomentZone z;
    const QString first = text.section(QLatin1Char(' '), 0, 0);
    if (text.startsWith(QLatin1String(kSystemZonePrefix))) {
        // The system-zone case also passes the monitor's fixed hours to ZoneHoursAt.
        const double fixed = fMonitorZoneHours;
        z.hoursAt = [text, fixed](double jd) { return ZoneHoursAt(text, fixed, jd); };
        z.textAt = [text, fixed](double jd) { return ZoneOffsetText(ZoneHoursAt(text, fixed, jd)); };
        return z;
    }
    if (ZoneTextFollowsZone(text)) {
        // A named zone: its offset at each instant, local mean time before its first change.
        const std::string name = first.toStdString();
        z.hoursAt = [name, longitudeEast](double jd) { return ZoneAtInstant(name, longitudeEast, jd).HoursWest; };
        z.textAt = [name, longitudeEast](double jd) { return ZoneAtInstant(name, longitudeEast, jd).ZoneText; };
        return z;
    }
    bool ok = false;
    const double hours = text.toDouble(&ok);
    // "5" gives five hours west at every instant and "-1" one hour east; 25 fails and falls
    // through.
    if (ok && std::fabs(hours) <= 24.0) {
        z.hoursAt = [hours](double) { return hours; };
        z.textAt = [hours](double) { return ZoneOffsetText(hours); };
        return z;
    }
    // Tried last, so it catches only texts not understood above; an empty field never matches.
    if (!text.isEmpty() && text == fMonitorZoneText) {
        // The monitor's fixed zone, as it stores it ("EST +5").
        const double fixed = fMonitorZoneHours;
        const std::string stored = text.toStdString();
        z.hoursAt = [fixed](double) { return fixed; };
        z.textAt = [stored](double) { return stored; };
        return z;
    }
    why = QStringLiteral("'%1' is no zone: give a zone name such as Europe/Paris, or hours west of Greenwich such "
                         "as 5 or -1.")
              .arg(text);
    return std::nullopt;
}

// ---- Search -------------------------------------------------------------------------

std::optional<ElectionRequest> TFormFindMoment::RequestOfFields() {
    // Returns nullopt so a check can return it directly.
    auto refuse = [this](QLineEdit* field, const QString& text) -> std::optional<ElectionRequest> {
        Say(text);
        field->setFocus();
        field->selectAll();
        return std::nullopt;
    };
    if (fConditions.empty())
        return refuse(EditFromDate, QStringLiteral("Add a condition first: say what must hold."));
    const std::string lat = EditLatitude->text().trimmed().toStdString();
    const std::string lon = EditLongitude->text().trimmed().toStdString();
    if (auto p = LatitudeTextProblem(lat)) return refuse(EditLatitude, Q(*p));
    if (auto p = LongitudeTextProblem(lon)) return refuse(EditLongitude, Q(*p));
    // TCMDateTime is used here only to convert the coordinate texts to numbers.
    TCMDateTime place;
    place.SetLatitude(lat);
    place.SetLongitude(lon);
    const double latitude = place.DecimalLatitude(), longitude = place.DirectionalLong();
    QString why;
    // Given the place's longitude, which a named zone's offset may need.
    auto zone = ZoneOfFields(longitude, why);
    if (!zone) return refuse(EditZone, why);
    const int order = DateOrder();
    // Reads one date and its optional time into jd. On a problem it calls refuse and returns
    // false.
    auto moment = [&](QLineEdit* date, QLineEdit* time, bool end, double& jd) {
        CalendarDate d;
        if (auto p = TypedDateProblem(date->text().trimmed().toStdString(), order, d)) {
            refuse(date, Q(DateFieldMessage(*p)));
            return false;
        }
        double fraction = end ? 1.0 : 0.0;  // a day alone: from its midnight, to its end
        if (!time->text().trimmed().isEmpty()) {
            auto t = ParseTimeText(time->text().trimmed().toStdString());
            if (!t) {
                refuse(time, Q(kTimeFormatMessage));
                return false;
            }
            fraction = *t;
        }
        // A To date alone takes fraction 1.0, which is the next local midnight.
        jd = LocalToJD(d, fraction, *zone);
        return true;
    };
    ElectionRequest rq;
    // The To fields are read only when From succeeded, so one message is shown at a time.
    if (!moment(EditFromDate, EditFromTime, false, rq.fromJD) || !moment(EditToDate, EditToTime, true, rq.toJD))
        return std::nullopt;
    rq.conditions = fConditions;
    rq.place.latitude = latitude;
    rq.place.longitude = longitude;
    // The monitor's observer at the monitor's place; elsewhere the standard atmosphere, as the command line does.
    if (EditLatitude->text().trimmed() == fMonitorLatitude && EditLongitude->text().trimmed() == fMonitorLongitude) {
        rq.place.height = fMonitor.Alt;
        rq.place.pressure = fMonitor.Press;
        rq.place.temperature = fMonitor.Temp;
    }
    rq.zoneAt = zone->hoursAt;
    // The combo index is clamped to 0..13 before the cast.
    rq.houseSystem = static_cast<THouseSystem>(std::clamp(CBHouse->currentIndex(), 0, 13));
    // 0 when the box is unticked.
    rq.limit = CBLimit->isChecked() ? SELimit->value() : 0;
    static constexpr TSunriseDefinition kSunrise[] = {TSunriseDefinition::UpperLimb, TSunriseDefinition::DiscCentre,
                                                      TSunriseDefinition::DiscCentreNoRefraction};
    // Combo index 0..2 maps to the sunrise definition, in the order the items were added.
    rq.place.definition = kSunrise[std::clamp(CBSunrise->currentIndex(), 0, 2)];
    fResultZone = *zone;
    fResultPlace = {EditPlace->text().trimmed().toStdString(), lat, lon};
    fResultOrder = order;
    return rq;
}

// Refuses while a search runs or when the fields fail. Otherwise it clears the last result, table
// and export, and starts the worker; it returns whether a search started.
bool TFormFindMoment::Find() {
    if (fSearching) return false;
    auto rq = RequestOfFields();
    if (!rq) return false;
    fResult = ElectionResult{};
    fCancelled = false;
    TblResults->setRowCount(0);
    BtnExport->setEnabled(false);
    LblStatus->setText(QStringLiteral("Searching..."));
    StartWorker(*rq);
    return true;
}

void TFormFindMoment::SetSearching(bool on) {
    fSearching = on;
    BtnFind->setEnabled(!on);
    BtnCancel->setEnabled(on);
    Progress->setVisible(on);
    // A 0..0 range makes a busy bar.
    if (on) Progress->setRange(0, 0);  // busy until the first piece is done
}

// Joins any older worker first, then increments fGeneration. Calls the older run still has queued
// carry the old number and are dropped.
void TFormFindMoment::StartWorker(const ElectionRequest& rq) {
    StopWorker();
    const unsigned generation = ++fGeneration;
    SetSearching(true);
    // rq is captured by value, so the thread works on its own copy.
    fWorker = std::thread([this, generation, rq] {
        // An ephemeris of its own: the library's state belongs to each thread.
        TCMSwephInt sei;
        // Each report is posted to the window's thread. The return value is false once Cancel or
        // StopWorker has set fCancel.
        auto outcome = std::make_shared<FindMomentOutcome>(FindWindowsInPieces(rq, sei, [this, generation](double done) {
            QMetaObject::invokeMethod(
                this, [this, generation, done] { TakeProgress(generation, done); }, Qt::QueuedConnection);
            return !fCancel;
        }));
        // The ephemeris is closed before the outcome is posted.
        sei.CloseSweph();
        // Handed to the window's thread (the window joins this thread before it goes).
        QMetaObject::invokeMethod(
            this, [this, generation, outcome] { TakeOutcome(generation, *outcome); }, Qt::QueuedConnection);
    });
}

void TFormFindMoment::StopWorker() {
    // Set first so a running search stops after its current piece, then reset so the next search
    // is not cancelled at once.
    fCancel = true;
    if (fWorker.joinable()) fWorker.join();
    fCancel = false;
}

// Drops reports from an old generation or after the search ended. The first report turns the busy
// bar into 0..1000: done 0.4567 shows 457.
void TFormFindMoment::TakeProgress(unsigned generation, double done) {
    if (generation != fGeneration || !fSearching) return;
    Progress->setRange(0, 1000);
    Progress->setValue(static_cast<int>(std::lround(std::clamp(done, 0.0, 1.0) * 1000.0)));
}

// Joins the thread, which has posted its last call, and leaves the searching state. An invalid
// result shows its error in the status line and as a message. A valid one fills the table, even
// when cancelled.
void TFormFindMoment::TakeOutcome(unsigned generation, const FindMomentOutcome& outcome) {
    if (generation != fGeneration) return;
    StopWorker();
    SetSearching(false);
    fResult = outcome.result;
    fCancelled = outcome.cancelled;
    if (!fResult.valid) {
        const QString text = QStringLiteral("Cannot search: %1.").arg(Q(fResult.error));
        LblStatus->setText(text);
        Say(text);
        return;
    }
    ShowResults();
}

// Does nothing unless a search runs.
void TFormFindMoment::Cancel() {
    if (!fSearching) return;
    // The search stops after the piece in hand; what it found so far is shown.
    fCancel = true;
}

// Runs the event loop until the search ends or ms milliseconds pass, so queued progress and
// outcome calls get delivered. Returns whether no search is running.
bool TFormFindMoment::WaitForSearch(int ms) {
    QElapsedTimer t;
    t.start();
    while (fSearching && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return !fSearching;
}

void TFormFindMoment::ShowResults() {
    const auto& windows = fResult.windows;
    // Updates are off while the rows are filled, then on again.
    TblResults->setUpdatesEnabled(false);
    TblResults->setRowCount(static_cast<int>(windows.size()));
    for (int r = 0; r < static_cast<int>(windows.size()); ++r) {
        const ElectionWindow& w = windows[static_cast<size_t>(r)];
        const ElectionMoment& m = w.atStart;
        const QStringList cells = {Q(FindMomentLocalText(w.start, fResultZone, fResultOrder)),
                                   Q(FindMomentLocalText(w.end, fResultZone, fResultOrder)),
                                   Q(FindMomentDurationText(w.Seconds())),
                                   m.hourRuler.empty() ? QStringLiteral("-") : Q(m.hourRuler),
                                   m.dayRuler.empty() ? QStringLiteral("-") : Q(m.dayRuler),
                                   Q(FindMomentMoonText(m)),
                                   Q(ElectionSignName(m.risingSign))};
        // The table takes ownership of each new item.
        for (int c = 0; c < cells.size(); ++c) TblResults->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    TblResults->setUpdatesEnabled(true);
    // The first row is selected so Enter casts it at once.
    if (!windows.empty()) TblResults->selectRow(0);
    BtnExport->setEnabled(!windows.empty());
    QString text;
    if (windows.empty())
        text = QStringLiteral("No window in this range: the conditions never all hold together.");
    else
        text = QStringLiteral("%1 %2").arg(windows.size()).arg(windows.size() == 1 ? QStringLiteral("window")
                                                                                   : QStringLiteral("windows"));
    // A limited search reads, for example, "3 windows (the first 3)".
    if (fResult.limitReached) text += QStringLiteral(" (the first %1)").arg(windows.size());
    // A cancelled search is led by where it stopped: "Stopped at ...: 2 windows before it."
    // Otherwise a list that is not empty gets the clock note.
    if (fCancelled)
        text = QStringLiteral("Stopped at %1: ").arg(Q(FindMomentLocalText(fResult.searchedTo, fResultZone, fResultOrder))) +
               (windows.empty() ? QStringLiteral("no window before it.") : text + QStringLiteral(" before it."));
    else if (!windows.empty())
        text += QStringLiteral(", on the clock of %1. Double click one for its chart.")
                    .arg(fResultPlace.name.empty() ? QStringLiteral("the place") : Q(fResultPlace.name));
    LblStatus->setText(text);
}

// ---- Charts and export -------------------------------------------------------------

std::optional<TBirthChartItem> TFormFindMoment::ChartOfRow(int row) const {
    // A row outside the result gives nullopt.
    if (row < 0 || row >= static_cast<int>(fResult.windows.size())) return std::nullopt;
    // The chart uses the place, zone and date order stored with the search, not the current
    // fields.
    return FindMomentChart(fResult.windows[static_cast<size_t>(row)], fResultPlace, fResultZone, fResultOrder);
}

void TFormFindMoment::CastRow(int row) {
    auto chart = ChartOfRow(row);
    // Nothing happens without a CastChart service.
    if (chart && fServices.CastChart) fServices.CastChart(*chart);
}

// The CSV uses the search's zone and date order.
QString TFormFindMoment::ResultsCsv() const { return Q(FindMomentCsv(fResult.windows, fResultZone, fResultOrder)); }

// Returns false and says why when the lock or the write fails.
bool TFormFindMoment::ExportTo(const QString& file) {
    const QByteArray bytes = ResultsCsv().toUtf8();
    // Under the file's lock and replaced whole, so a failed export leaves the old file as it was.
    UserFileLock lock;
    // Waits up to two seconds for the lock; a returned error means failure.
    auto e = lock.Acquire(file.toStdString(), std::chrono::milliseconds(2000));
    if (!e)
        e = WriteFileAtomically(file.toStdString(),
                                std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    if (e) {
        Say(QStringLiteral("Cannot export to %1: %2").arg(file, Q(e->ErrorText())));
        return false;
    }
    return true;
}

}  // namespace quorvel
