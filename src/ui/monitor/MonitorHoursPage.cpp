/*
 * Builds the page that lists the planetary hours of one day or night at a typed place. The left
 * side holds a search form and a Day/Night choice; the right side holds a two-column tree of
 * rulers and begin times, plus a hidden list of text lines. FillSearch, SetSearchZone,
 * ChooseSearchZone and SetObserver only store inputs. FindHours checks the place and date, builds
 * an HourScheduleRequest and fills both lists from its result, and it enables Export and Print
 * only when the result is valid. Both Export and Print emit ExportRequested with the heading and
 * the hidden lines, so what they send is whatever the last FindHours left.
 */
#include "ui/monitor/MonitorHoursPage.h"

#include <QAction>
#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "chartfiles/ChartTextDate.h"
#include "chartfiles/ChartTextPlace.h"
#include "atlas/ZoneText.h"
#include "ui/monitor/HourIcons.h"
#include "ui/common/KeyFilter.h"
#include "ui/common/UtilitiesF.h"
#include "ui/common/WidgetNaming.h"
#include "time/CMDateTime.h"

namespace quorvel {

TMonitorHoursPage::TMonitorHoursPage(TMessenger& messenger, THourIcons& icons, QWidget* parent)
    : QWidget(parent), fMessenger(messenger), fIcons(icons) {
    setObjectName(QStringLiteral("TabHours"));
    // Set up once here because every FindHours passes this same engine to RequestHourSchedule.
    fSEISearch.SetEphemerisPath();
    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    top->addLayout(left, 2);

    auto* search = new QGroupBox(QStringLiteral(" Search "), this);
    auto* form = new QFormLayout(search);
    EditSearchDate = Named(new QLineEdit(search), "EditSearchDate", QStringLiteral("Date of the hours"));
    TKeyFilter::Install(EditSearchDate, TKeyFilter::DateKeys());
    EditSearchLatitude = Named(new QLineEdit(search), "EditSearchLatitude");
    TKeyFilter::Install(EditSearchLatitude, TKeyFilter::LatitudeKeys());
    EditSearchLongitude = Named(new QLineEdit(search), "EditSearchLongitude");
    TKeyFilter::Install(EditSearchLongitude, TKeyFilter::LongitudeKeys());
    EditSearchZone = Named(new QLineEdit(search), "EditSearchZone", QStringLiteral("Zone of the listed times"));
    // The zone text is read-only: the button only emits ZoneButtonClicked, and the chosen zone
    // comes back through ChooseSearchZone.
    EditSearchZone->setReadOnly(true);
    BtnSearchZone = Named(new QToolButton(search), "BtnSearchZone", QStringLiteral("Choose the zone of the search"));
    BtnSearchZone->setText(QStringLiteral("..."));
    auto* zoneRow = new QHBoxLayout;
    zoneRow->addWidget(EditSearchZone);
    zoneRow->addWidget(BtnSearchZone);
    form->addRow(QStringLiteral("Date:"), EditSearchDate);
    form->addRow(QStringLiteral("Latitude:"), EditSearchLatitude);
    form->addRow(QStringLiteral("Longitude:"), EditSearchLongitude);
    form->addRow(QStringLiteral("Time Zone:"), zoneRow);
    left->addWidget(search);

    auto* which = Named(new QGroupBox(QStringLiteral(" Do Which Hours? "), this), "RGDoWhichHours");
    auto* whichLayout = new QHBoxLayout(which);
    RBDay = Named(new QRadioButton(QStringLiteral("Day"), which), "RBDay");
    RBNight = Named(new QRadioButton(QStringLiteral("Night"), which), "RBNight");
    RBDay->setChecked(true);
    whichLayout->addWidget(RBDay);
    whichLayout->addWidget(RBNight);
    left->addWidget(which);
    BtnFindHours = Named(new QPushButton(QStringLiteral("O&K"), this), "BtnFindHours",
                         QStringLiteral("List the hours of this date and place"));
    BtnExport = Named(new QPushButton(QStringLiteral("E&xport..."), this), "BtnExport",
                      QStringLiteral("Copy the schedule into the Export Editor"));
    // Stays disabled until a FindHours produces a valid schedule; a failed search disables it
    // again.
    BtnExport->setEnabled(false);
    left->addWidget(BtnFindHours);
    left->addWidget(BtnExport);
    left->addStretch();

    auto* right = new QVBoxLayout;
    top->addLayout(right, 3);
    STHourList = Named(new QLabel(this), "STHourList");
    QFont bold = STHourList->font();
    bold.setBold(true);
    STHourList->setFont(bold);
    right->addWidget(STHourList);
    LVHours = Named(new QTreeWidget(this), "LVHours");
    LVHours->setColumnCount(2);
    LVHours->setHeaderLabels({QStringLiteral("Hour Ruler"), QStringLiteral("Begins")});
    LVHours->setRootIsDecorated(false);
    LVHours->setIconSize(QSize(20, 20));
    LVHours->header()->setSectionResizeMode(QHeaderView::Stretch);
    // A right click on the list offers the Print action, which is likewise enabled only after a
    // valid schedule.
    LVHours->setContextMenuPolicy(Qt::ActionsContextMenu);
    actPrint = new QAction(QStringLiteral("&Print"), LVHours);
    actPrint->setObjectName(QStringLiteral("PopPrint"));
    actPrint->setEnabled(false);
    LVHours->addAction(actPrint);
    right->addWidget(LVHours);
    // The schedule as lines of text: what is exported.
    LBHours = Named(new QListWidget(this), "LBHours");
    // Never shown; Lines reads its items for the export, one item per line of the result.
    LBHours->hide();

    // textEdited fires only for the user's own edits, not for setText, so FillSearch filling these
    // fields does not mark the search as chosen.
    for (QLineEdit* e : {EditSearchDate, EditSearchLatitude, EditSearchLongitude})
        connect(e, &QLineEdit::textEdited, this, [this] { fSearchChosen = true; });
    connect(BtnFindHours, &QPushButton::clicked, this, &TMonitorHoursPage::FindHours);
    // Only RBDay is connected, but its toggled signal fires whether it becomes checked or
    // unchecked, so each Day/Night switch reruns the search exactly once.
    connect(RBDay, &QRadioButton::toggled, this, [this](bool) { FindHours(); });
    connect(BtnSearchZone, &QToolButton::clicked, this, &TMonitorHoursPage::ZoneButtonClicked);
    // Heading and Lines are read when the button or action fires, not when the lambda is made.
    auto exportNow = [this] { emit ExportRequested(Heading(), Lines()); };
    connect(BtnExport, &QPushButton::clicked, this, exportNow);
    connect(actPrint, &QAction::triggered, this, exportNow);
}

void TMonitorHoursPage::FillSearch(const QString& date, const QString& latitude, const QString& longitude,
                                   double zoneHours, const QString& zoneText, bool chosen) {
    // Set before the fields are filled; the setText calls below do not touch it.
    fSearchChosen = chosen;
    EditSearchDate->setText(date);
    EditSearchLatitude->setText(latitude);
    EditSearchLongitude->setText(longitude);
    // These become the values that CheckCoordinates puts back when a later typed coordinate does
    // not read.
    fLastLatitude = latitude;
    fLastLongitude = longitude;
    SetSearchZone(zoneHours, zoneText);
}

// Unlike ChooseSearchZone, this leaves fSearchChosen as it is, so the program can fill in a zone
// without it counting as the user's choice.
void TMonitorHoursPage::SetSearchZone(double hoursWest, const QString& zoneText) {
    fSearchTZ = hoursWest;
    EditSearchZone->setText(zoneText);
}

void TMonitorHoursPage::ChooseSearchZone(double hoursWest, const QString& zoneText) {
    SetSearchZone(hoursWest, zoneText);
    fSearchChosen = true;
}

// Only stored; the values take effect at the next FindHours.
void TMonitorHoursPage::SetObserver(int height, double temperature, double pressure) {
    fHeight = height;
    fTemperature = temperature;
    fPressure = pressure;
}

// Latitude is checked first, so only one error is reported at a time. A failing field gets back
// its last good text and the focus. Only when both fields read are their texts remembered as the
// new fallbacks.
bool TMonitorHoursPage::CheckCoordinates() {
    if (auto p = LatitudeTextProblem(EditSearchLatitude->text().toStdString())) {
        fMessenger.Error(QString::fromStdString(*p));
        EditSearchLatitude->setText(fLastLatitude);
        EditSearchLatitude->setFocus();
        return false;
    }
    if (auto p = LongitudeTextProblem(EditSearchLongitude->text().toStdString())) {
        fMessenger.Error(QString::fromStdString(*p));
        EditSearchLongitude->setText(fLastLongitude);
        EditSearchLongitude->setFocus();
        return false;
    }
    fLastLatitude = EditSearchLatitude->text();
    fLastLongitude = EditSearchLongitude->text();
    return true;
}

bool TMonitorHoursPage::FindHours() {
    // Both lists are emptied first, so any failure below leaves them empty and Lines returns
    // nothing.
    LVHours->clear();
    LBHours->clear();
    if (!CheckCoordinates()) return false;
    // The one reading of a typed date, with the command line's message.
    CalendarDate typed;
    // An unset DateOrder falls back to the American order. TypedDateProblem fills typed and
    // returns a problem only when the text does not read.
    const auto problem = TypedDateProblem(EditSearchDate->text().toStdString(),
                                          DateOrder ? DateOrder() : kDateOrderAmerican, typed);
    const std::optional<CalendarDate> date = problem ? std::nullopt : std::optional<CalendarDate>(typed);
    if (!date) {
        fMessenger.Error(QString::fromStdString(DateFieldMessage(*problem)));
        // Without a TodayText callback, the unreadable date text stays in the field.
        if (TodayText) EditSearchDate->setText(TodayText());
        EditSearchDate->setFocus();
        return false;
    }
    HourScheduleRequest rq;
    rq.dateOrder = DateOrder ? DateOrder() : kDateOrderAmerican;
    rq.latitude = EditSearchLatitude->text().toStdString();
    rq.longitude = EditSearchLongitude->text().toStdString();
    rq.zoneHours = fSearchTZ;
    // A named zone gives the offset that holds on the searched day, not
    // today's, and each time of a night with a change of clocks its own.
    if (ZoneTextFollowsZone(EditSearchZone->text())) {
        const QString zoneText = EditSearchZone->text();
        const double fixed = fSearchTZ;
        rq.zoneHours = ZoneHoursAt(zoneText, fixed, CalendarToJD(date->year, date->month, date->day + 0.5 + fixed / 24.0));
        rq.zoneAt = [zoneText, fixed](double jd) { return ZoneHoursAt(zoneText, fixed, jd); };
    }
    rq.year = date->year;
    rq.month = date->month;
    rq.day = date->day;
    rq.night = RBNight->isChecked();
    rq.height = fHeight;
    rq.temperature = fTemperature;
    rq.pressure = fPressure;
    // The result is kept even when it is invalid; Result() returns it either way.
    fResult = RequestHourSchedule(rq, fSEISearch);
    // The error takes the place of the heading, and export and print are switched off.
    if (!fResult.valid) {
        STHourList->setText(QString::fromStdString(fResult.error));
        BtnExport->setEnabled(false);
        actPrint->setEnabled(false);
        return false;
    }
    for (const auto& row : fResult.hours) {
        auto* item = new QTreeWidgetItem(LVHours, {QString::fromStdString(row.ruler), QString::fromStdString(row.begins)});
        // Each row shows the icon of its ruler in the Modern style, not highlighted.
        item->setIcon(0, fIcons.HourIcon(row.ruler, HourIconStyle::Modern, false));
    }
    for (const auto& line : fResult.lines) LBHours->addItem(QString::fromStdString(line));
    BtnExport->setEnabled(true);
    actPrint->setEnabled(true);
    // The heading is set only on success and reflects the Day/Night choice and the date text as
    // they are now.
    STHourList->setText(Heading());
    return true;
}

// Copies the hidden list in order; it is empty after a failed search.
QStringList TMonitorHoursPage::Lines() const {
    QStringList out;
    for (int i = 0; i < LBHours->count(); ++i) out << LBHours->item(i)->text();
    return out;
}

// The Day/Night choice and the date are read at call time, so an edit made after the search
// changes the exported heading.
QString TMonitorHoursPage::Heading() const {
    // The date as typed, as the heading of the original list shows it.
    return (RBNight->isChecked() ? QStringLiteral("Hours Since Sunset: ") : QStringLiteral("Hours Since Sunrise: ")) +
           EditSearchDate->text();
}

}  // namespace quorvel
