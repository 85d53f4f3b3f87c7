/*
 * A toolbar that moves the moment of the hub's first chart slot earlier or later and recasts it.
 * The date and time fields show the hub's DateTime1. The arrows change that moment by a day or by
 * the step chosen in CBIncrement, and CommitDate and CommitTime read typed text into it.
 * UpdateChart casts slot 1 for that moment and redraws the wheel through the main window. The
 * stored chart changes only in KeepMoment, which writes the moment back. TDateTimeKeyFilter, which
 * the transit bar also uses, drops keystrokes that cannot belong to a date or time and turns Enter
 * into a callback.
 */
#include "ui/chartwindow/RectifyF.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include "calculation/SwEphF.h"
#include "chartfiles/ChartTextDate.h"
#include "settings/SettingsStore.h"
#include "ui/chartwindow/MainF.h"
#include "ui/common/WidgetNaming.h"

namespace quorvel {

// ---- Key filter ------------------------------------------------------------------

TDateTimeKeyFilter::TDateTimeKeyFilter(bool dateField, bool clipboard, bool beep, std::function<void()> onEnter,
                                       QObject* parent)
    : QObject(parent), fDate(dateField), fClipboard(clipboard), fBeep(beep), fOnEnter(std::move(onEnter)) {}

// Digits and spaces suit both fields. A date also takes - . / B C, and a time takes . : A M P in
// either case, so 'P' passes in a time field and 'x' passes in neither.
bool TDateTimeKeyFilter::Accepts(bool dateField, QChar c) {
    if (c.isDigit() || c == QLatin1Char(' ')) return true;
    const QString allowed = dateField ? QStringLiteral("-./BC") : QStringLiteral(".:AMPamp");
    return allowed.contains(c);
}

bool TDateTimeKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    // Enter is consumed after the callback runs, so the line edit never sees it.
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (fOnEnter) fOnEnter();
        return true;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false;  // editing and moving stay possible
    default:
        break;
    }
    // Copy, paste and cut pass here only when the filter was built with `clipboard`.
    if (fClipboard && (k->matches(QKeySequence::Copy) || k->matches(QKeySequence::Paste) || k->matches(QKeySequence::Cut)))
        return false;
    const QString t = k->text();
    // The checks run in order: an accepted character passes, then any key with Ctrl, Alt or Meta,
    // then keys that carry no text; only what is left is dropped.
    if (t.size() == 1 && Accepts(fDate, t.at(0))) return false;
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;  // shortcuts of the window
    if (t.isEmpty()) return false;  // modifier presses and the like
    // A dropped key beeps only when `beep` was set.
    if (fBeep) QApplication::beep();
    return true;
}

// ---- Bar ------------------------------------------------------------------------

namespace {
// kSteps and kStepDays pair by index: the third entry, "1 minute", is 1/1440 of a day.
constexpr std::array<const char*, 5> kSteps = {"1 second", "10 seconds", "1 minute", "10 minutes", "1 hour"};
constexpr std::array<double, 5> kStepDays = {1.0 / 86400, 10.0 / 86400, 1.0 / 1440, 1.0 / 144, 1.0 / 24};

// Auto-repeat lets a held arrow keep stepping.
QToolButton* Arrow(QWidget* parent, const char* name, Qt::ArrowType type, const QString& tip) {
    auto* b = Named(new QToolButton(parent), name, tip);
    b->setArrowType(type);
    b->setToolTip(tip);
    b->setAutoRepeat(true);
    return b;
}
}  // namespace

TFormRectify::TFormRectify(TFormMain& window, QWidget* parent) : QWidget(parent), fWindow(window) {
    setObjectName(QStringLiteral("FormRectify"));
    setWindowTitle(QStringLiteral("Rectify Chart - Date - Time - Increment"));
    EditDate = Named(new QLineEdit(this), "EditDate", QStringLiteral("Current rectified date"));
    EditTime = Named(new QLineEdit(this), "EditTime", QStringLiteral("Current rectified time"));
    EditDate->setToolTip(QStringLiteral("Current rectified date"));
    EditTime->setToolTip(QStringLiteral("Current rectified time"));
    // Each field is sized to the widest text it is meant to hold, plus a margin.
    EditDate->setFixedWidth(EditDate->fontMetrics().horizontalAdvance(QStringLiteral("12/31/-4713 BC")) + 10);
    EditTime->setFixedWidth(EditTime->fontMetrics().horizontalAdvance(QStringLiteral("12:00:00 AM")) + 14);
    UDDateUp = Arrow(this, "UDDateUp", Qt::UpArrow, QStringLiteral("A day later"));
    UDDateDown = Arrow(this, "UDDateDown", Qt::DownArrow, QStringLiteral("A day earlier"));
    UDTimeUp = Arrow(this, "UDTimeUp", Qt::UpArrow, QStringLiteral("One step later"));
    UDTimeDown = Arrow(this, "UDTimeDown", Qt::DownArrow, QStringLiteral("One step earlier"));
    CBIncrement = Named(new QComboBox(this), "CBIncrement", QStringLiteral("Step of the time arrows"));
    for (const char* s : kSteps) CBIncrement->addItem(QString::fromLatin1(s));
    // Index 2, one minute, is the starting step.
    CBIncrement->setCurrentIndex(2);
    CBAuto = Named(new QCheckBox(QStringLiteral("Auto"), this), "CBAuto", QStringLiteral("Redraw after every step"));
    btnUpdate = Named(new QPushButton(QStringLiteral("Update chart"), this), "btnUpdate",
                      QStringLiteral("Redraw the wheel for the rectified moment"));
    btnKeep = Named(new QPushButton(QStringLiteral("Keep in chart"), this), "btnKeep",
                    QStringLiteral("Give the open chart the rectified date and time"));
    btnClose = Named(new QPushButton(QStringLiteral("Close Toolbar"), this), "btnClose",
                     QStringLiteral("Close the rectification bar"));

    // The close button shows only the standard close icon, while its tip and accessible name keep
    // the text.
    btnClose->setText(QString());
    btnClose->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    btnClose->setToolTip(QStringLiteral("Close Toolbar"));
    btnClose->setAccessibleName(QStringLiteral("Close Toolbar"));
    btnClose->setFixedWidth(btnClose->iconSize().width() + 16);
    // Only as wide as its controls: the two bars share one row of the top bar.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    for (QPushButton* b : findChildren<QPushButton*>()) b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    CBIncrement->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(2, 0, 2, 0);
    l->setSpacing(3);
    l->addWidget(new QLabel(QStringLiteral("Rectify:"), this));
    for (QWidget* w : std::initializer_list<QWidget*>{EditDate, UDDateUp, UDDateDown, EditTime, UDTimeUp, UDTimeDown,
                                                      CBIncrement, CBAuto, btnUpdate, btnKeep, btnClose})
        l->addWidget(w);

    // Enter commits the typed text, and the chart is redrawn only when that commit succeeded.
    EditDate->installEventFilter(new TDateTimeKeyFilter(true, false, true, [this] {
        if (CommitDate()) UpdateChart();
    }, this));
    EditTime->installEventFilter(new TDateTimeKeyFilter(false, false, true, [this] {
        if (CommitTime()) UpdateChart();
    }, this));
    // Leaving a field commits it without redrawing, and only if it was edited; ShowMoment clears
    // the modified flag, so text it put there is not read back.
    connect(EditDate, &QLineEdit::editingFinished, this, [this] {
        if (EditDate->isModified()) CommitDate();
    });
    connect(EditTime, &QLineEdit::editingFinished, this, [this] {
        if (EditTime->isModified()) CommitTime();
    });
    connect(UDDateUp, &QToolButton::clicked, this, [this] { StepDate(true); });
    connect(UDDateDown, &QToolButton::clicked, this, [this] { StepDate(false); });
    connect(UDTimeUp, &QToolButton::clicked, this, [this] { StepTime(true); });
    connect(UDTimeDown, &QToolButton::clicked, this, [this] { StepTime(false); });
    connect(btnUpdate, &QPushButton::clicked, this, [this] { UpdateChart(); });
    connect(btnKeep, &QPushButton::clicked, this, [this] { KeepMoment(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { CloseBar(); });
    // The Auto box is stored on every toggle, and showEvent reads it back.
    connect(CBAuto, &QCheckBox::toggled, this, [this](bool on) {
        if (SettingsStore* s = fWindow.Services().Store) s->WriteBool("", "RectifyF", "Auto", on);
    });
}

double TFormRectify::Increment() const {
    // The index is clamped to 0–4, so the -1 of an empty combo reads as one second.
    const int i = std::clamp(CBIncrement->currentIndex(), 0, 4);
    return kStepDays[static_cast<size_t>(i)];
}

void TFormRectify::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (SettingsStore* s = fWindow.Services().Store) {
        // The blocker stops the value just read from being written straight back through the
        // toggled handler.
        QSignalBlocker block(CBAuto);
        CBAuto->setChecked(s->ReadBool("", "RectifyF", "Auto", true));
    }
    // Nothing cast yet: the first chart is, so the fields show its moment
    // (a chart with a fault is not cast and has none to show).
    if (!fWindow.ChartDrawn() && !fWindow.CastFirstChart() && !fWindow.ChartFault(fWindow.FirstChartRow()).isEmpty()) {
        EditDate->clear();
        EditTime->clear();
        return;
    }
    ShowMoment();
}

void TFormRectify::ShowMoment() {
    if (!fWindow.Services().Hub) return;
    TCMDateTime& dt = fWindow.Services().Hub->DateTime1();
    EditDate->setText(Q(dt.LocalDate()));
    EditTime->setText(Q(dt.TimeLMT()));
    EditDate->setModified(false);
    EditTime->setModified(false);
}

void TFormRectify::Step(double days) {
    if (!fWindow.Services().Hub) return;
    TCMDateTime& dt = fWindow.Services().Hub->DateTime1();
    // The step is added to the Julian date, so "1 hour" adds 1/24 of a day and the calendar fields
    // are derived from the result.
    dt.SetJulianDate(dt.JulianDate() + days);
    ShowMoment();
    // With Auto on, every step redraws; otherwise only the fields change until Update chart is
    // pressed.
    if (CBAuto->isChecked()) UpdateChart();
}

void TFormRectify::StepTime(bool up) { Step(up ? Increment() : -Increment()); }
void TFormRectify::StepDate(bool up) { Step(up ? 1.0 : -1.0); }

bool TFormRectify::CommitDate() {
    if (!fWindow.Services().Hub) return false;
    TCMDateTime& dt = fWindow.Services().Hub->DateTime1();
    // The date exception flag is reset before parsing and again on failure, so no error carries
    // over to the next call.
    dt.SetDateException(false);
    // The one reading of a typed date, in the chart's own date style.
    CalendarDate d;
    // TypedDateProblem gives a message when the text cannot be read in the chart's date order;
    // otherwise d holds the calendar date.
    auto problem = TypedDateProblem(EditDate->text().toStdString(), dt.DateOrder(), d);
    if (!problem) {
        try {
            // The typed date keeps the current local time, and an exception from the date class
            // counts as a problem too.
            dt.SetLDateTime(d.year, d.month, d.day, dt.TimeLMT());
        } catch (const std::exception& e) {
            problem = std::string(e.what());
        }
    }
    if (problem) {
        dt.SetDateException(false);
        fWindow.Messenger().Error(Q(DateFieldMessage(*problem)));
        // On refusal the hub's moment is unchanged, and the field shows today's date in the
        // chart's date order and zone, taken from the service clock when there is one.
        TCMDateTime today(fWindow.Services().Clock);
        today.SetDateOrder(dt.DateOrder());
        today.SetTimeZone(dt.TimeZone());
        today.SetJulianDate(fWindow.Services().Clock ? fWindow.Services().Clock() : SystemNowJulianDate());
        EditDate->setText(Q(today.LocalDate()));
        return false;
    }
    ShowMoment();
    return true;
}

bool TFormRectify::CommitTime() {
    if (!fWindow.Services().Hub) return false;
    TCMDateTime& dt = fWindow.Services().Hub->DateTime1();
    dt.SetTimeException(false);
    // Bad text is reported through the time exception flag, not by a return value; the flag was
    // cleared first, so only this call's result is read.
    dt.SetTimeLMT(EditTime->text().toStdString());
    if (dt.TimeException()) {
        dt.SetTimeException(false);
        fWindow.Messenger().Error(Q(kTimeFormatMessage));
        TCMDateTime now(fWindow.Services().Clock);
        now.SetTimeZone(dt.TimeZone());
        now.SetJulianDate(fWindow.Services().Clock ? fWindow.Services().Clock() : SystemNowJulianDate());
        // The field gets the current time in the chart's zone, and the hub's moment is left as it
        // was.
        EditTime->setText(Q(now.TimeLMT()));
        return false;
    }
    ShowMoment();
    return true;
}

void TFormRectify::UpdateChart() {
    TFormSwissEph* hub = fWindow.Services().Hub;
    if (!hub || fWindow.TellFirstChartFault()) return;
    // The UT moment of slot 1 is set from the hub's first moment before its positions are
    // computed.
    hub->SEIChart1().SetJulianDateUT(hub->DateTime1().JulianDate());
    // The wheel's information block tells the moment drawn, not the one stored.
    hub->SEIChart1().SetChartDate(hub->DateTime1().LocalDate());
    hub->SEIChart1().SetChartTime(hub->DateTime1().TimeLMT());
    try {
        hub->GetRectifiedPositions(hub->DateTime1(), hub->SEIChart1(), hub->BirthChart1(), 1);
    } catch (const std::exception& e) {
        fWindow.Messenger().Error(QStringLiteral("The chart could not be cast: %1").arg(QString::fromLocal8Bit(e.what())));
        return;
    }
    // Passing 0 keeps the number of charts last shown.
    fWindow.ShowCastWheel(0);
}

void TFormRectify::KeepMoment() {
    TFormSwissEph* hub = fWindow.Services().Hub;
    // The moment shown is not that chart's: it is never written into it.
    if (!hub || fWindow.TellFirstChartFault()) return;
    // Text that was typed but not yet committed is committed first; a refused date or time stops
    // the keep.
    if (EditDate->isModified() && !CommitDate()) return;
    if (EditTime->isModified() && !CommitTime()) return;
    // The rectified moment is written into the chart in the first shown slot, which is then
    // recast.
    fWindow.SetChartMoment(fWindow.FirstShownIndex(), hub->DateTime1().LocalDate(), hub->DateTime1().TimeLMT());
    UpdateChart();
}

void TFormRectify::CloseBar() {
    // In the top bar the bar's place is hidden with it.
    // The bar's tool bar goes with it and gives its place back.
    if (auto* bar = qobject_cast<QToolBar*>(parentWidget())) bar->hide();
    // Hiding does not destroy the bar, so it can be shown again.
    hide();
}

}  // namespace quorvel
