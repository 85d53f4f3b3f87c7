/*
 * A toolbar that picks a moment, casts the charts chosen in the monitor settings for it, and
 * animates that moment in steps. FJulianDate holds the bar's moment: UpdateDate sets it and shows
 * it in the monitor's zone, and Step moves it by the interval and recasts through
 * CalculateAutoCharts. That cast puts the first chart, or its rectified moment while the
 * rectification bar is shown, in slot 1. The selected transits, progressions and directions go in
 * slots 2 onward, then the wheel is redrawn. A timer drives the animation, and losing focus,
 * deactivating or hiding the bar stops it.
 */
#include "ui/chartwindow/TLTransitsF.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "calculation/SwEphF.h"
#include "chartfiles/ChartTextDate.h"
#include "atlas/ZoneText.h"
#include "settings/MonitorSettings.h"
#include "time/CMDateTime.h"
#include "time/TimeText.h"
#include "ui/chartwindow/MainF.h"
#include "ui/chartentry/TimeZoneF.h"
#include "ui/chartwindow/RectifyF.h"
#include "ui/common/WidgetNaming.h"

namespace quorvel {

namespace {
// These pair by index with kStepDays; a month counts as 30 days, and index 2, one day, is the
// default.
constexpr std::array<const char*, 5> kSteps = {"1 month", "1 week", "1 day", "1 hour", "1 minute"};
constexpr std::array<double, 5> kStepDays = {30.0, 7.0, 1.0, 1.0 / 24, 1.0 / 1440};
}  // namespace

TFormTLTransits::TFormTLTransits(TFormMain& window, QWidget* parent) : QWidget(parent), fWindow(window) {
    setObjectName(QStringLiteral("FormTLTransits"));
    setWindowTitle(QStringLiteral("Date - Time - Transit Interval - Animation Interval"));
    EditDate = Named(new QLineEdit(this), "EditDate", QStringLiteral("Date input for finding current time lords, transits"));
    EditTime = Named(new QLineEdit(this), "EditTime", QStringLiteral("Time input for finding current time lords, transits"));
    EditDate->setToolTip(EditDate->statusTip());
    EditTime->setToolTip(EditTime->statusTip());
    EditDate->setFixedWidth(EditDate->fontMetrics().horizontalAdvance(QStringLiteral("12/31/-4713 BC")) + 10);
    EditTime->setFixedWidth(EditTime->fontMetrics().horizontalAdvance(QStringLiteral("12:00:00 AM")) + 14);
    UDUp = Named(new QToolButton(this), "UDUp", QStringLiteral("One step later"));
    UDUp->setArrowType(Qt::UpArrow);
    UDDown = Named(new QToolButton(this), "UDDown", QStringLiteral("One step earlier"));
    UDDown->setArrowType(Qt::DownArrow);
    CBIncrement = Named(new QComboBox(this), "CBIncrement", QStringLiteral("Transit interval"));
    for (const char* s : kSteps) CBIncrement->addItem(QString::fromLatin1(s));
    CBIncrement->setCurrentIndex(2);
    SEAnimateInt = Named(new QSpinBox(this), "SEAnimateInt", QStringLiteral("Animation interval in seconds"));
    // The spin box counts seconds from 1 to 999 and the timer counts milliseconds, so 5 gives 5000
    // ms.
    SEAnimateInt->setRange(1, 999);
    SEAnimateInt->setValue(5);
    SEAnimateInt->setSuffix(QStringLiteral(" s"));
    btnShowTransits = Named(new QPushButton(QStringLiteral("Show current transits"), this), "btnShowTransits");
    btnLoadNow = Named(new QPushButton(QStringLiteral("Now"), this), "btnLoadNow",
                       QStringLiteral("Load current date and time"));
    btnLoadNow->setToolTip(QStringLiteral("Load current date and time"));
    btnForeward = Named(new QPushButton(QStringLiteral(">>"), this), "btnForeward",
                        QStringLiteral("Start animation foreward in time"));
    btnForeward->setToolTip(btnForeward->statusTip());
    btnBackward = Named(new QPushButton(QStringLiteral("<<"), this), "btnBackward",
                        QStringLiteral("Start animation backward in time"));
    btnBackward->setToolTip(btnBackward->statusTip());
    btnStop = Named(new QPushButton(QStringLiteral("Stop"), this), "btnStop", QStringLiteral("Stop Animation"));
    btnStop->setToolTip(QStringLiteral("Stop Animation"));
    btnStop->setEnabled(false);
    btnClose = Named(new QPushButton(QStringLiteral("Close Toolbar"), this), "btnClose");
    TransitTimer = new QTimer(this);
    TransitTimer->setObjectName(QStringLiteral("TransitTimer"));
    TransitTimer->setInterval(5000);

    // Icons keep the bar short enough to sit beside the rectification bar.
    auto iconOnly = [this](QPushButton* b, QStyle::StandardPixmap icon, const QString& tip) {
        b->setText(QString());
        b->setIcon(style()->standardIcon(icon));
        b->setToolTip(tip);
        b->setAccessibleName(tip);
        b->setFixedWidth(b->iconSize().width() + 16);
    };
    iconOnly(btnBackward, QStyle::SP_MediaSeekBackward, QStringLiteral("Start animation backward in time"));
    iconOnly(btnStop, QStyle::SP_MediaStop, QStringLiteral("Stop Animation"));
    iconOnly(btnForeward, QStyle::SP_MediaSeekForward, QStringLiteral("Start animation foreward in time"));
    iconOnly(btnLoadNow, QStyle::SP_BrowserReload, QStringLiteral("Load current date and time"));
    iconOnly(btnClose, QStyle::SP_TitleBarCloseButton, QStringLiteral("Close Toolbar"));
    // Only as wide as its controls: the two bars share one row of the top bar.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    for (QPushButton* b : findChildren<QPushButton*>()) b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    CBIncrement->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(2, 0, 2, 0);
    l->setSpacing(3);
    l->addWidget(new QLabel(QStringLiteral("Transits:"), this));
    l->addSpacing(6);
    for (QWidget* w : std::initializer_list<QWidget*>{EditDate, EditTime, UDUp, UDDown, CBIncrement, SEAnimateInt,
                                                      btnShowTransits, btnLoadNow, btnBackward, btnStop, btnForeward,
                                                      btnClose})
        l->addWidget(w);

    // Both fields let copy, paste and cut through and drop other keys silently; Enter reads the
    // typed moment and casts it.
    EditDate->installEventFilter(new TDateTimeKeyFilter(true, true, false, [this] { ShowCurrentTransits(); }, this));
    EditTime->installEventFilter(new TDateTimeKeyFilter(false, true, false, [this] { ShowCurrentTransits(); }, this));
    connect(UDUp, &QToolButton::clicked, this, [this] { Step(true); });
    connect(UDDown, &QToolButton::clicked, this, [this] { Step(false); });
    connect(SEAnimateInt, &QSpinBox::valueChanged, this, [this](int s) { TransitTimer->setInterval(s * 1000); });
    connect(btnShowTransits, &QPushButton::clicked, this, [this] { ShowCurrentTransits(); });
    connect(btnLoadNow, &QPushButton::clicked, this, [this] { LoadCurrentDateTime(); });
    connect(btnForeward, &QPushButton::clicked, this, [this] { StartAnimation(true); });
    connect(btnBackward, &QPushButton::clicked, this, [this] { StartAnimation(false); });
    connect(btnStop, &QPushButton::clicked, this, [this] { StopAnimation(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { CloseBar(); });
    // Each tick steps in the direction that StartAnimation stored.
    connect(TransitTimer, &QTimer::timeout, this, [this] { Step(FForeward); });
    connect(EditDate, &QLineEdit::textChanged, this, [this](const QString& date) {
        btnShowTransits->setToolTip(QStringLiteral("Show current transits for ") + date + QStringLiteral("..."));
    });
    // Focus changes anywhere in the application are watched, so the animation stops when focus
    // leaves this bar.
    connect(qApp, &QApplication::focusChanged, this, &TFormTLTransits::FocusChanged);
}

double TFormTLTransits::Increment() const {
    // The index is clamped as in the rectification bar, so the -1 of an empty combo reads as one
    // month.
    return kStepDays[static_cast<size_t>(std::clamp(CBIncrement->currentIndex(), 0, 4))];
}

double TFormTLTransits::MonitorZoneAt(double jd) const {
    // Without a settings source the zone is 0 hours.
    if (!fWindow.Services().Settings) return 0.0;
    const MonitorSettings s = fWindow.Services().Settings();
    // An IANA or system zone follows daylight saving; a fixed offset stays as it is.
    return ZoneHoursAt(Q(s.ZoneInfo), s.TimeZone, jd);
}

void TFormTLTransits::ShowMoment(double jd) {
    // The moment is shown in the monitor's date style and in the zone in force at jd, so a
    // daylight-saving change shows in the time; FJulianDate is not changed.
    const MonitorSettings s = fWindow.Services().Settings ? fWindow.Services().Settings() : MonitorSettings{};
    TCMDateTime tr(fWindow.Services().Clock);
    tr.SetDateOrder(DateOrderOfStyle(s.DateStyle));
    tr.SetTimeZone(MonitorZoneAt(jd));
    tr.SetJulianDate(jd);
    EditDate->setText(Q(tr.LocalDate()));
    EditTime->setText(Q(tr.TimeLMT()));
}

void TFormTLTransits::UpdateDate(double jd) {
    FJulianDate = jd;
    ShowMoment(jd);
}

void TFormTLTransits::Step(bool forward) {
    // Steps start from FJulianDate, not from the fields: one week forward from 2460000.5 gives
    // 2460007.5, and the fields are overwritten with it.
    UpdateDate(FJulianDate + (forward ? Increment() : -Increment()));
    CalculateAutoCharts(FJulianDate);
}

bool TFormTLTransits::CalculateAutoCharts(double jd) {
    TFormSwissEph* hub = fWindow.Services().Hub;
    if (!hub) return false;
    try {
        // While the rectification bar is shown, slot 1 is recast from its rectified moment;
        // otherwise the stored first chart is cast. A failure on either path stops the animation.
        if (fRectify && fRectify->isVisible()) {
            if (fWindow.TellFirstChartFault()) {
                StopAnimation();
                return false;
            }
            hub->SEIChart1().SetJulianDateUT(hub->DateTime1().JulianDate());
            hub->GetRectifiedPositions(hub->DateTime1(), hub->SEIChart1(), hub->BirthChart1(), 1);
        } else if (!fWindow.CastFirstChart()) {
            StopAnimation();
            return false;
        }
        const MonitorSettings settings = fWindow.Services().Settings ? fWindow.Services().Settings() : MonitorSettings{};
        const auto& selected = settings.Generated.Selected();
        // At most kMaxSelected generated charts are cast, however long the settings list is.
        const int n = std::min<int>(static_cast<int>(selected.size()), GeneratedChartLists::kMaxSelected);
        // Transits are cast at the monitor's place, progressions and
        // directions at the natal place; each in the zone in force at its
        // own moment. The hub's place is given back afterwards.
        const THubPlace monitorPlace = hub->MonitorPlace();
        struct PlaceBack {
            TFormSwissEph* hub;
            THubPlace place;
            ~PlaceBack() { hub->SetMonitorPlace(place); }
        } placeBack{hub, monitorPlace};
        const int natalRow = fWindow.FirstShownIndex();
        const bool haveNatal = natalRow >= 0 && natalRow < fWindow.OpenCollection().Count();
        // `at` copies a place and sets its zone to the offset in force at the given moment, read
        // from the place's zone text.
        auto at = [&](const THubPlace& base, double moment) {
            THubPlace p = base;
            p.TimeZone = ZoneHoursAt(Q(p.ZoneText), p.TimeZone, moment);
            return p;
        };
        // When there is no valid natal row, the monitor's place stands in for the natal place.
        THubPlace natalPlace = monitorPlace;
        if (haveNatal) {
            const TBirthChartItem& natal = fWindow.OpenCollection().GetBirthChartItem(natalRow);
            natalPlace = THubPlace{natal.Latitude(), natal.Longitude(), natal.TimeZone(), natal.PlaceName(),
                                   natal.ZoneInfo()};
        }
        // base is the moment of slot 1, from which the progressed moments are found.
        const double base = hub->DateTime1().JulianDate();
        for (int i = 0; i < n; ++i) {
            // Generated chart i goes into slot i + 2, so the first one selected fills slot 2.
            const int slot = i + 2;
            const std::string& kind = selected[static_cast<size_t>(i)];
            auto& dt = hub->DateTime(slot);
            auto& se = hub->SEIChart(slot);
            auto& bc = hub->BirthChart(slot);
            const char* progression = kind == "Secondary Progressions" ? "Secondary"
                                      : kind == "Tertiary Progressions" ? "Tertiary"
                                      : kind == "Solar Arc Directions"  ? "Solar Arc"
                                                                        : nullptr;
            // A kind that is neither Transits nor one of the three progressions leaves its slot as
            // it was.
            if (kind == "Transits") {
                hub->SetMonitorPlace(at(monitorPlace, jd));
                hub->GetPlanetTransits(dt, se, bc, jd, slot);
            } else if (progression) {
                hub->SetMonitorPlace(at(natalPlace, ProgressedMoment(base, jd, progression)));
                hub->GetPlanetProgressed(dt, se, bc, jd, progression, slot);
            }
        }
        // With nothing selected, only slot 1 is cast and the wheel is not redrawn.
        if (n == 0) return false;
        // The wheel shows slot 1 plus the n generated charts, so two selected give three.
        fWindow.ShowCastWheel(n + 1);
        return true;
    } catch (const std::exception& e) {
        // Any exception stops the animation and is reported, so the timer does not repeat the
        // failing cast.
        StopAnimation();
        fWindow.Messenger().Error(QStringLiteral("The charts could not be cast: %1").arg(QString::fromLocal8Bit(e.what())));
        return false;
    }
}

std::optional<double> TFormTLTransits::TypedMoment() {
    const MonitorSettings s = fWindow.Services().Settings ? fWindow.Services().Settings() : MonitorSettings{};
    TCMDateTime tr(fWindow.Services().Clock);
    tr.SetDateOrder(DateOrderOfStyle(s.DateStyle));
    // The zone at FJulianDate gives the starting offset for reading the typed text.
    tr.SetTimeZone(MonitorZoneAt(FJulianDate));
    tr.SetJulianDate(FJulianDate);
    // The one reading of a typed date, with the command line's message.
    CalendarDate d;
    if (auto problem = TypedDateProblem(EditDate->text().toStdString(), tr.DateOrder(), d)) {
        fWindow.Messenger().Error(Q(DateFieldMessage(*problem)));
        // A refused date or time reports its message and puts the current moment in the fields.
        LoadCurrentDateTime();
        return std::nullopt;
    }
    const auto time = ParseTimeText(EditTime->text().toStdString());
    if (!time) {
        fWindow.Messenger().Error(Q(kTimeFormatMessage));
        LoadCurrentDateTime();
        return std::nullopt;
    }
    // The zone in force at the typed moment: read once with the offset of
    // the step before, then again with the offset then in force.
    const double local = CalendarToJDOn(d.year, d.month, d.day + *time, d.day);
    double zone = MonitorZoneAt(local + tr.TimeZone() / 24.0);
    // Example: from a starting offset of 1 hour, the first reading finds 2 hours in force; the
    // second reading, taken at local + 2/24, confirms 2, and local + 2/24 is returned.
    zone = MonitorZoneAt(local + zone / 24.0);
    return local + zone / 24.0;
}

void TFormTLTransits::ShowCurrentTransits() {
    auto moment = TypedMoment();
    // Nothing is cast when the text was refused or there is no hub.
    if (!moment || !fWindow.Services().Hub) return;
    // Transits before the chart's own moment mean nothing: the chart's moment is used.
    if (!(fRectify && fRectify->isVisible()) && !fWindow.CastFirstChart()) return;
    const double first = fWindow.Services().Hub->DateTime1().JulianDate();
    // A typed moment earlier than the moment of slot 1 is raised to it, and the fields show the
    // raised moment.
    if (first > *moment) {
        moment = first;
        ShowMoment(first);
    }
    fWindow.CheckFormVisibility();
    // The cast uses this moment without storing it in FJulianDate.
    CalculateAutoCharts(*moment);
}

void TFormTLTransits::LoadCurrentDateTime() {
    // Only the fields change, and FJulianDate keeps its value.
    ShowMoment(fWindow.Services().Clock ? fWindow.Services().Clock() : SystemNowJulianDate());
}

bool TFormTLTransits::Animating() const { return TransitTimer->isActive(); }

void TFormTLTransits::StartAnimation(bool forward) {
    // FForeward is stored so that later timer ticks step the same way.
    FForeward = forward;
    btnForeward->setEnabled(false);
    btnBackward->setEnabled(false);
    btnStop->setEnabled(true);
    TransitTimer->setInterval(SEAnimateInt->value() * 1000);
    // The first step happens at once, and the timer gives the next ones at the interval set in the
    // spin box.
    Step(forward);
    TransitTimer->start();
}

void TFormTLTransits::StopAnimation() {
    TransitTimer->stop();
    btnForeward->setEnabled(true);
    btnBackward->setEnabled(true);
    btnStop->setEnabled(false);
}

void TFormTLTransits::FocusChanged(QWidget* old, QWidget* now) {
    // Focus leaving the bar and its children stops the animation; moving focus between widgets
    // inside the bar does not.
    const bool wasIn = old && (old == this || isAncestorOf(old));
    const bool isIn = now && (now == this || isAncestorOf(now));
    if (wasIn && !isIn && Animating()) StopAnimation();
}

void TFormTLTransits::changeEvent(QEvent* e) {
    // The whole window left: the bar lost the focus with it.
    if (e->type() == QEvent::ActivationChange && !isActiveWindow() && Animating()) StopAnimation();
    QWidget::changeEvent(e);
}

bool TFormTLTransits::event(QEvent* e) {
    // On activation, Stop stays enabled only while the animation runs.
    if (e->type() == QEvent::WindowActivate && !Animating()) btnStop->setEnabled(false);
    return QWidget::event(e);
}

void TFormTLTransits::hideEvent(QHideEvent* e) {
    // Hiding always stops the timer and puts the buttons back to their idle state.
    TransitTimer->stop();
    StopAnimation();
    QWidget::hideEvent(e);
}

void TFormTLTransits::CloseBar() {
    // The animation stops before the bar is hidden.
    StopAnimation();
    // The bar's tool bar goes with it and gives its place back.
    if (auto* bar = qobject_cast<QToolBar*>(parentWidget())) bar->hide();
    hide();
}

}  // namespace quorvel
