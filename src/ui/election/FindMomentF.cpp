#include "ui/election/FindMomentF.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFormLayout>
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

// A date and optional clock text on the place's clock as a Julian date (UT):
// the zone is the one in force at that instant, found in two rounds.
double LocalToJD(const CalendarDate& d, double dayFraction, const FindMomentZone& zone) {
    const double local = CalendarToJD(d.year, d.month, d.day + dayFraction);
    double jd = local;
    for (int i = 0; i < 3; ++i) jd = local + (zone.hoursAt ? zone.hoursAt(jd) : 0.0) / 24.0;
    return jd;
}

}  // namespace

TFormFindMoment::TFormFindMoment(FindMomentServices services, QWidget* parent)
    : QWidget(parent), fServices(std::move(services)) {
    setObjectName(QStringLiteral("FormFindMoment"));
    setWindowTitle(QStringLiteral("Find Moment"));
    BuildControls();
    UseMonitorPlace();
    // From now to thirty days on, on the place's clock.
    QString why;
    const double now = fServices.Clock ? fServices.Clock() : SystemNowJulianDate();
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
        fill(now + 30.0, EditToDate, EditToTime);
    }
}

TFormFindMoment::~TFormFindMoment() { StopWorker(); }

int TFormFindMoment::DateOrder() const {
    return DateOrderOfStyle(fServices.Settings ? fServices.Settings().DateStyle : MonitorSettings{}.DateStyle);
}

void TFormFindMoment::Say(const QString& text) {
    fMessages << text;
    if (!fServices.RecordMessages) QMessageBox::warning(this, windowTitle(), text);
}

void TFormFindMoment::BuildControls() {
    // ---- Conditions ----
    auto* conditions = new QGroupBox(QStringLiteral("Conditions (all must hold)"), this);
    conditions->setObjectName(QStringLiteral("GBConditions"));
    BtnAdd = Named(new QPushButton(QStringLiteral("&Add"), conditions), "BtnAdd",
                   QStringLiteral("Add the condition to the list"));
    BtnRemove = Named(new QPushButton(QStringLiteral("&Remove"), conditions), "BtnRemove",
                      QStringLiteral("Remove the selected condition"));
    BtnClear = Named(new QPushButton(QStringLiteral("Clear"), conditions), "BtnClear",
                     QStringLiteral("Remove every condition"));
    LBConditions = Named(new QListWidget(conditions), "LBConditions", QStringLiteral("The conditions; Del removes one"));
    LBConditions->setMinimumHeight(LBConditions->fontMetrics().height() * 4);
    LBConditions->installEventFilter(this);

    Chooser = new TConditionChooser({}, conditions);
    Chooser->setObjectName(QStringLiteral("ConditionChooser"));
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(BtnAdd);
    listButtons->addWidget(BtnRemove);
    listButtons->addWidget(BtnClear);
    listButtons->addStretch();
    auto* cv = new QVBoxLayout(conditions);
    cv->addWidget(Chooser);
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
    for (auto [layout, buddy] : {std::pair<QLayout*, QWidget*>{placeRow, EditPlace}, {coordRow, EditLatitude},
                                 {fromRow, EditFromDate}, {toRow, EditToDate}})
        if (auto* l = qobject_cast<QLabel*>(form->labelForField(layout))) l->setBuddy(buddy);

    // ---- Search and results ----
    BtnFind = Named(new QPushButton(QStringLiteral("&Find"), this), "BtnFind",
                    QStringLiteral("Search the range for the windows in which every condition holds"));
    BtnFind->setDefault(true);
    BtnCancel = Named(new QPushButton(QStringLiteral("&Cancel"), this), "BtnCancel", QStringLiteral("Stop the search"));
    BtnCancel->setEnabled(false);
    Progress = Named(new QProgressBar(this), "Progress");
    Progress->setVisible(false);
    Progress->setRange(0, 1000);
    LblStatus = Named(new QLabel(this), "LblStatus");
    LblStatus->setWordWrap(true);
    LblStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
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
    TblResults->installEventFilter(this);
    BtnExport = Named(new QPushButton(QStringLiteral("&Export CSV..."), this), "BtnExport",
                      QStringLiteral("Save the windows found as CSV"));
    BtnExport->setEnabled(false);
    BtnHelp = Named(new QPushButton(QStringLiteral("Help"), this), "BtnHelp", QStringLiteral("The guide's page of this window (F1)"));
    BtnHelp->setVisible(static_cast<bool>(fServices.Help));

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
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    split->setChildrenCollapsible(false);
    auto* v = new QVBoxLayout(this);
    v->addWidget(split);

    connect(BtnAdd, &QPushButton::clicked, this, [this] { AddCondition(); });
    connect(BtnRemove, &QPushButton::clicked, this, [this] { RemoveCondition(); });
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
    connect(CBLimit, &QCheckBox::toggled, SELimit, &QWidget::setEnabled);
    connect(BtnFind, &QPushButton::clicked, this, [this] { Find(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { Cancel(); });
    for (QLineEdit* e : {EditFromDate, EditFromTime, EditToDate, EditToTime})
        connect(e, &QLineEdit::returnPressed, this, [this] { Find(); });
    connect(TblResults, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { CastRow(row); });
    auto help = [this] {
        if (fServices.Help) fServices.Help(kHelpContext);
    };
    connect(BtnHelp, &QPushButton::clicked, this, help);
    auto* f1 = new QShortcut(QKeySequence::HelpContents, this, help);
    f1->setContext(Qt::WidgetWithChildrenShortcut);
    connect(BtnExport, &QPushButton::clicked, this, [this] {
        const QString file = fServices.ChooseExportFile
                                 ? fServices.ChooseExportFile()
                                 : QFileDialog::getSaveFileName(this, QStringLiteral("Export the Windows Found"), {},
                                                                QStringLiteral("CSV file (*.csv)"));
        if (!file.isEmpty()) ExportTo(file);
    });
}

bool TFormFindMoment::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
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

bool TFormFindMoment::AddCondition() {
    QString why;
    auto c = Chooser->Condition(&why);
    if (!c) {
        Say(why);
        return false;
    }
    AddCondition(*c);
    return true;
}

void TFormFindMoment::AddCondition(const ElectionCondition& c) {
    fConditions.push_back(c);
    LBConditions->addItem(Q(DescribeCondition(c)));
    LBConditions->setCurrentRow(LBConditions->count() - 1);
}

void TFormFindMoment::RemoveCondition() {
    const int row = LBConditions->currentRow();
    if (row < 0 || row >= static_cast<int>(fConditions.size())) return;
    fConditions.erase(fConditions.begin() + row);
    delete LBConditions->takeItem(row);
}

// ---- Place ------------------------------------------------------------------------

void TFormFindMoment::UseMonitorPlace() {
    fMonitor = fServices.Settings ? fServices.Settings() : MonitorSettings{};
    fMonitorZoneText = Q(fMonitor.ZoneInfo);
    fMonitorZoneHours = fMonitor.TimeZone;
    fMonitorLatitude = Q(fMonitor.Latitude);
    fMonitorLongitude = Q(fMonitor.Longitude);
    EditPlace->setText(Q(fMonitor.Place));
    EditLatitude->setText(fMonitorLatitude);
    EditLongitude->setText(fMonitorLongitude);
    EditZone->setText(fMonitorZoneText);
    if (fMonitor.HouseSys >= 0 && fMonitor.HouseSys < CBHouse->count()) CBHouse->setCurrentIndex(fMonitor.HouseSys);
}

bool TFormFindMoment::ChoosePlace(const QString& text) { return fPlaceField->Choose(text); }

std::optional<FindMomentZone> TFormFindMoment::ZoneOfFields(double longitudeEast, QString& why) const {
    const QString text = EditZone->text().trimmed();
    FindMomentZone z;
    const QString first = text.section(QLatin1Char(' '), 0, 0);
    if (text.startsWith(QLatin1String(kSystemZonePrefix))) {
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
    if (ok && std::fabs(hours) <= 24.0) {
        z.hoursAt = [hours](double) { return hours; };
        z.textAt = [hours](double) { return ZoneOffsetText(hours); };
        return z;
    }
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
    TCMDateTime place;
    place.SetLatitude(lat);
    place.SetLongitude(lon);
    const double latitude = place.DecimalLatitude(), longitude = place.DirectionalLong();
    QString why;
    auto zone = ZoneOfFields(longitude, why);
    if (!zone) return refuse(EditZone, why);
    const int order = DateOrder();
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
        jd = LocalToJD(d, fraction, *zone);
        return true;
    };
    ElectionRequest rq;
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
    rq.houseSystem = static_cast<THouseSystem>(std::clamp(CBHouse->currentIndex(), 0, 13));
    rq.limit = CBLimit->isChecked() ? SELimit->value() : 0;
    static constexpr TSunriseDefinition kSunrise[] = {TSunriseDefinition::UpperLimb, TSunriseDefinition::DiscCentre,
                                                      TSunriseDefinition::DiscCentreNoRefraction};
    rq.place.definition = kSunrise[std::clamp(CBSunrise->currentIndex(), 0, 2)];
    fResultZone = *zone;
    fResultPlace = {EditPlace->text().trimmed().toStdString(), lat, lon};
    fResultOrder = order;
    return rq;
}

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
    if (on) Progress->setRange(0, 0);  // busy until the first piece is done
}

void TFormFindMoment::StartWorker(const ElectionRequest& rq) {
    StopWorker();
    const unsigned generation = ++fGeneration;
    SetSearching(true);
    fWorker = std::thread([this, generation, rq] {
        // An ephemeris of its own: the library's state belongs to each thread.
        TCMSwephInt sei;
        auto outcome = std::make_shared<FindMomentOutcome>(FindWindowsInPieces(rq, sei, [this, generation](double done) {
            QMetaObject::invokeMethod(
                this, [this, generation, done] { TakeProgress(generation, done); }, Qt::QueuedConnection);
            return !fCancel;
        }));
        sei.CloseSweph();
        // Handed to the window's thread (the window joins this thread before it goes).
        QMetaObject::invokeMethod(
            this, [this, generation, outcome] { TakeOutcome(generation, *outcome); }, Qt::QueuedConnection);
    });
}

void TFormFindMoment::StopWorker() {
    fCancel = true;
    if (fWorker.joinable()) fWorker.join();
    fCancel = false;
}

void TFormFindMoment::TakeProgress(unsigned generation, double done) {
    if (generation != fGeneration || !fSearching) return;
    Progress->setRange(0, 1000);
    Progress->setValue(static_cast<int>(std::lround(std::clamp(done, 0.0, 1.0) * 1000.0)));
}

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

void TFormFindMoment::Cancel() {
    if (!fSearching) return;
    // The search stops after the piece in hand; what it found so far is shown.
    fCancel = true;
}

bool TFormFindMoment::WaitForSearch(int ms) {
    QElapsedTimer t;
    t.start();
    while (fSearching && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return !fSearching;
}

void TFormFindMoment::ShowResults() {
    const auto& windows = fResult.windows;
    TblResults->setUpdatesEnabled(false);
    TblResults->setRowCount(static_cast<int>(windows.size()));
    for (int r = 0; r < static_cast<int>(windows.size()); ++r) {
        const ElectionWindow& w = windows[static_cast<size_t>(r)];
        const ElectionMoment& m = w.atStart;
        const QStringList cells = {Q(FindMomentLocalText(w.start, fResultZone, fResultOrder)),
                                   Q(FindMomentLocalText(w.end, fResultZone, fResultOrder)),
                                   Q(ElectionDurationText(w.Seconds())),
                                   m.hourRuler.empty() ? QStringLiteral("-") : Q(m.hourRuler),
                                   m.dayRuler.empty() ? QStringLiteral("-") : Q(m.dayRuler),
                                   Q(FindMomentMoonText(m)),
                                   Q(ElectionSignName(m.risingSign))};
        for (int c = 0; c < cells.size(); ++c) TblResults->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    TblResults->setUpdatesEnabled(true);
    if (!windows.empty()) TblResults->selectRow(0);
    BtnExport->setEnabled(!windows.empty());
    QString text;
    if (windows.empty())
        text = QStringLiteral("No window in this range: the conditions never all hold together.");
    else
        text = QStringLiteral("%1 %2").arg(windows.size()).arg(windows.size() == 1 ? QStringLiteral("window")
                                                                                   : QStringLiteral("windows"));
    if (fResult.limitReached) text += QStringLiteral(" (the first %1)").arg(windows.size());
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
    if (row < 0 || row >= static_cast<int>(fResult.windows.size())) return std::nullopt;
    return FindMomentChart(fResult.windows[static_cast<size_t>(row)], fResultPlace, fResultZone, fResultOrder);
}

void TFormFindMoment::CastRow(int row) {
    auto chart = ChartOfRow(row);
    if (chart && fServices.CastChart) fServices.CastChart(*chart);
}

QString TFormFindMoment::ResultsCsv() const { return Q(FindMomentCsv(fResult.windows, fResultZone, fResultOrder)); }

bool TFormFindMoment::ExportTo(const QString& file) {
    const QByteArray bytes = ResultsCsv().toUtf8();
    // Under the file's lock and replaced whole, so a failed export leaves the old file as it was.
    UserFileLock lock;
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
