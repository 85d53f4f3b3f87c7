/*
 * A dialog for typing a new chart or editing an existing one; each accepted entry goes out as a
 * TBirthChartItem through the ChartEntered signal. Every widget, plus the moment NewDateTime and
 * the chosen offset ZoneHours, lives in one Controls block that all methods share. The form is
 * filled from the clock, from the stored default location or from an existing chart. Edits to the
 * date, time or coordinates recompute the ascendant and midheaven preview through the services'
 * hub, and with an atlas a chosen place also sets the zone for the typed moment. ValidateFields
 * runs before ChartOfFields builds the record, except for the current-transits chart, which
 * AddCurrentChart builds beside the form.
 */
#include "ui/chartentry/NewChartF.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>
#include <cmath>
#include <optional>

#include "atlas/Atlas.h"
#include "calculation/SwEphF.h"
#include "chartfiles/ChartTextDate.h"
#include "chartfiles/ChartTextPlace.h"
#include "doctrine/GlyphTable.h"
#include "drawing/GlyphFont.h"
#include "settings/MonitorSettings.h"
#include "settings/SettingsStore.h"
#include "time/CMDateTime.h"
#include "time/DateText.h"
#include "time/TimeText.h"
#include "ui/chartentry/MSDecCoordF.h"
#include "ui/chartentry/PlaceField.h"
#include "ui/chartentry/TimeZoneF.h"
#include "ui/common/KeyFilter.h"
#include "ui/common/UtilitiesF.h"
#include "ui/common/WidgetNaming.h"
#include "ui/common/WindowPlacement.h"

namespace quorvel {

namespace {

// Settings section under which the default location and the window placement are stored.
constexpr std::string_view kSection = "NewChartF";
constexpr std::string_view kProduct = "";  // the product key itself

// These values are the fallback location RestoreDefaultLocation uses when there is no store or a
// stored value does not read; the zone text and place name are never checked against each other.
constexpr double kDefaultZone = 5.0;
constexpr std::string_view kDefaultZoneText = "EST";
constexpr std::string_view kDefaultLatitude = "43N2 53";
constexpr std::string_view kDefaultLongitude = "76W8 52";
constexpr std::string_view kDefaultPlace = "Syracuse, NY";
constexpr const char* kCurrentName = "Current Transits";
constexpr const char* kDefaultNotes = "Enter Notes Here";
// Passed to fServices.Help when the Help button is clicked.
constexpr int kHelpContext = 20;
// The size the form is given on construction, and the stored width and height fallbacks in
// showEvent.
constexpr int kDesignWidth = 420;
constexpr int kDesignHeight = 470;

// Each type's index here is stored as its combo item data, and ChartTypeIndex reads that data
// back; SelectChartType trims the combo back to this many items.
constexpr std::array<const char*, 3> kEntryTypes = {"Event", "Natal", "Horary"};
// Only suggestions for an editable combo: the chart stores whatever text the box holds, so a typed
// source not in this list is kept too.
constexpr std::array<const char*, 8> kSources = {
    "AAA - Direct Observation",     "AA - from birth record",        "A - from memory / news report",
    "B - from biography",           "C - source unknown / rectified", "DD - dirty data / unverified",
    "X - time unknown",             "XX - undetermined"};

// The name field takes letters of any script, digits, space and "-". The
// shared filter works on a fixed set of characters, so this one asks QChar.
class TNameKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    // Only key presses are filtered. The chart name is checked key by key, so copy, paste and cut
    // pass untouched and pasted text is not checked here. Backspace, empty or non-printing text
    // and Ctrl or Alt combinations also pass. If any character of the key's text is refused, the
    // whole key is swallowed with a beep; for example "é" is accepted as a letter while "." is
    // refused.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste) ||
            key->matches(QKeySequence::Cut))
            return false;
        const QString text = key->text();
        if (text.isEmpty() || key->key() == Qt::Key_Backspace || !text.at(0).isPrint()) return false;
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
        for (QChar c : text) {
            if (!NewChartNameKeyAllowed(c)) {
                QApplication::beep();
                return true;
            }
        }
        return false;
    }
};

// An out-of-range style falls back to item 1, so a style of -1 or one past the table's size names
// kDateStyleItems[1].
std::string StyleName(int dateStyle) {
    if (dateStyle < 0 || dateStyle >= static_cast<int>(kDateStyleItems.size())) dateStyle = 1;
    return std::string(kDateStyleItems[static_cast<size_t>(dateStyle)]);
}

}  // namespace

// Apostrophes, periods and commas are refused because they are neither letters nor digits.
bool NewChartNameKeyAllowed(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('-'); }

// The problem text is written only when the date is refused and only when a pointer is given;
// otherwise *problem is left as it was.
std::optional<CalendarDate> ReadEntryDate(std::string_view text, int dateOrder, std::string* problem) {
    // The one reading of a typed date, as the command line reads it: a date
    // no calendar has (31 February) is refused, not rolled over.
    CalendarDate d;
    if (auto p = TypedDateProblem(text, dateOrder, d)) {
        if (problem) *problem = *p;
        return std::nullopt;
    }
    return d;
}

QString AnglePreviewText(std::string_view angleGlyph, double longitude, bool euroGlyph) {
    double lon = std::fmod(longitude, 360.0);
    if (lon < 0) lon += 360.0;
    int sign = static_cast<int>(lon / 30.0);
    int degree = static_cast<int>(lon - 30.0 * sign);
    if (sign > 11) sign = 11;
    return Q(angleGlyph) + QString::number(degree) + QLatin1Char(' ') + Q(SignGlyph(sign + 1, euroGlyph));
}

// Owned through the raw fUi pointer and deleted in the destructor; the widgets it points to are
// children of the dialog.
struct TFormNewChart::Controls {
    QLineEdit* EditName = nullptr;
    QComboBox* CBChartType = nullptr;
    QLineEdit* EditDate = nullptr;
    QLineEdit* EditTime = nullptr;
    QPushButton* BtnTime = nullptr;
    QLineEdit* EditZone = nullptr;
    QPushButton* BtnZone = nullptr;
    QLineEdit* EditPlace = nullptr;
    QLineEdit* EditLatitude = nullptr;
    QPushButton* BtnLatitude = nullptr;
    QLineEdit* EditLongitude = nullptr;
    QComboBox* CBSource = nullptr;
    QPlainTextEdit* MemoNotes = nullptr;
    QCheckBox* CBSaved = nullptr;
    QLabel* As = nullptr;
    QLabel* Mc = nullptr;
    QLabel* DateNote = nullptr;  // why the date does not read yet
    TPlaceField* PlaceField = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnOKMore = nullptr;
    QPushButton* BtnCancel = nullptr;
    QPushButton* BtnHelp = nullptr;
    QToolButton* BtnLocation = nullptr;
    QAction* actLoadChart = nullptr;
    QAction* actNow = nullptr;
    QAction* actSaveDefaultLocation = nullptr;
    QAction* actRestoreDefaultLocation = nullptr;

    // The moment behind "now" and the preview. UpdatePreview overwrites its place and date, and
    // SetZone, RestoreDefaultLocation and PrepareEdit set its zone.
    TCMDateTime NewDateTime;
    // The offset as chosen: the moment component keeps it in days, and the
    // round trip through days would not give back the stored hours exactly.
    double ZoneHours = 0;
    // True only while AddCurrentChart emits. During that time LoadChart skips validation and
    // PrepareNew keeps the fields' location.
    bool FDoCurrentChart = false;

    // An empty clock falls back to SystemNowJulianDate, so the moment always has a time source.
    explicit Controls(std::function<double()> clock)
        : NewDateTime(clock ? std::move(clock) : std::function<double()>(SystemNowJulianDate)) {}
};

// The services keep their own clock fallback below, because the date fields, the probes and the
// zone chooser call fServices.Clock directly.
TFormNewChart::TFormNewChart(NewChartServices services, QWidget* parent)
    : QDialog(parent), fServices(std::move(services)), fUi(new Controls(fServices.Clock)) {
    if (!fServices.Clock) fServices.Clock = SystemNowJulianDate;
    setObjectName(QStringLiteral("FormNewChart"));
    setWindowTitle(QStringLiteral("New Chart Entry"));
    Controls& u = *fUi;

    // The name starts as the current-transits name. The 255 limit is repeated in ChartOfFields,
    // because setText and code paths bypass a max length typed by hand.
    u.EditName = Named(new QLineEdit(QString::fromLatin1(kCurrentName), this), "EditName",
                       QStringLiteral("The name of the chart"));
    u.EditName->setMaxLength(255);
    // The filter is parented to the edit, so it is deleted along with it.
    u.EditName->installEventFilter(new TNameKeyFilter(u.EditName));

    u.CBChartType = Named(new QComboBox(this), "CBChartType", QStringLiteral("The kind of chart"));
    for (int i = 0; i < static_cast<int>(kEntryTypes.size()); ++i)
        u.CBChartType->addItem(QString::fromLatin1(kEntryTypes[static_cast<size_t>(i)]), i);
    // The index equals the item data here because the items were added in kEntryTypes order.
    u.CBChartType->setCurrentIndex(kChartTypeNatal);

    u.EditDate = Named(new QLineEdit(this), "EditDate", QStringLiteral("The local date of the chart"));
    TKeyFilter::Install(u.EditDate, TKeyFilter::DateKeys());
    u.EditTime = Named(new QLineEdit(this), "EditTime", QStringLiteral("The local clock time of the chart"));
    u.BtnTime = Named(new QPushButton(QStringLiteral("Now"), this), "BtnTime",
                      QStringLiteral("Set the date and time to the present moment"));
    // Auto-default is off on every button except OK, so Enter in a field triggers only BtnOK.
    u.BtnTime->setAutoDefault(false);

    u.EditZone = Named(new QLineEdit(this), "EditZone", QStringLiteral("The time zone of the chart"));
    // Read-only: the zone text changes only through the chooser, an atlas place, the default
    // location or PrepareEdit, which keeps it in step with ZoneHours.
    u.EditZone->setReadOnly(true);
    u.BtnZone = Named(new QPushButton(QStringLiteral("..."), this), "BtnZone", QStringLiteral("Choose the time zone"));
    u.BtnZone->setAutoDefault(false);

    u.EditPlace = Named(new QLineEdit(this), "EditPlace", QStringLiteral("The name of the place"));
    u.EditLatitude = Named(new QLineEdit(this), "EditLatitude", QStringLiteral("Latitude, for example 43N2 53"));
    TKeyFilter::Install(u.EditLatitude, TKeyFilter::LatitudeKeys());
    u.BtnLatitude = Named(new QPushButton(QStringLiteral("..."), this), "BtnLatitude",
                          QStringLiteral("Enter the latitude and longitude as decimal degrees"));
    u.BtnLatitude->setAutoDefault(false);
    u.EditLongitude = Named(new QLineEdit(this), "EditLongitude", QStringLiteral("Longitude, for example 76W8 52"));
    TKeyFilter::Install(u.EditLongitude, TKeyFilter::LongitudeKeys());

    u.CBSource = Named(new QComboBox(this), "CBSource", QStringLiteral("Where the birth data comes from"));
    u.CBSource->setEditable(true);
    for (const char* s : kSources) u.CBSource->addItem(QString::fromLatin1(s));
    // No selection and empty text, so a new chart's source stays empty unless one is chosen or
    // typed.
    u.CBSource->setCurrentIndex(-1);
    u.CBSource->setEditText(QString());

    u.MemoNotes = Named(new QPlainTextEdit(QString::fromLatin1(kDefaultNotes), this), "MemoNotes",
                        QStringLiteral("Notes on the chart"));
    // A hidden carrier of the chart's saved flag: PrepareEdit copies it from the chart, while
    // LoadChart and hideEvent clear it.
    u.CBSaved = Named(new QCheckBox(this), "CBSaved");
    u.CBSaved->setVisible(false);

    QFont glyphs = GlyphFont();
    glyphs.setPointSize(14);
    u.As = Named(new QLabel(this), "As", QStringLiteral("Ascendant"));
    u.Mc = Named(new QLabel(this), "Mc", QStringLiteral("Midheaven"));
    // Hidden until UpdatePreview finds a date that does not read.
    u.DateNote = Named(new QLabel(this), "LblDateNote", QStringLiteral("Why the date does not read"));
    u.DateNote->setWordWrap(true);
    u.DateNote->setVisible(false);
    for (QLabel* l : {u.As, u.Mc}) {
        l->setFont(glyphs);
        l->setMinimumWidth(70);
    }

    u.BtnOKMore = Named(new QPushButton(QStringLiteral("OK &More"), this), "BtnOKMore",
                        QStringLiteral("Add the chart and keep this form open"));
    u.BtnOK = Named(new QPushButton(QStringLiteral("&OK"), this), "BtnOK", QStringLiteral("Add the chart and close"));
    u.BtnOK->setDefault(true);
    u.BtnCancel = Named(new QPushButton(QStringLiteral("&Cancel"), this), "BtnCancel");
    u.BtnHelp = Named(new QPushButton(QStringLiteral("&Help"), this), "BtnHelp");
    for (QPushButton* b : {u.BtnOKMore, u.BtnCancel, u.BtnHelp}) b->setAutoDefault(false);

    u.BtnLocation = Named(new QToolButton(this), "BtnLocation", QStringLiteral("Save or restore the default location"));
    u.BtnLocation->setText(QStringLiteral("Location"));
    u.BtnLocation->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(u.BtnLocation);
    u.actSaveDefaultLocation = Named(menu->addAction(QStringLiteral("&Save")), "actSaveDefaultLocation",
                                     QStringLiteral("Keep this place as the default location"));
    u.actRestoreDefaultLocation = Named(menu->addAction(QStringLiteral("&Restore")), "actRestoreDefaultLocation",
                                        QStringLiteral("Put the default location into the form"));
    u.BtnLocation->setMenu(menu);
    // Restore is enabled only when a latitude has been stored; SaveDefaultLocation enables it
    // after writing.
    u.actRestoreDefaultLocation->setEnabled(fServices.Store &&
                                            fServices.Store->ValueExists(kProduct, kSection, "FLatitude"));

    // The OK More and Now buttons trigger these actions, so a button and an action trigger run the
    // same slot.
    u.actLoadChart = Named(new QAction(QStringLiteral("OK &More"), this), "actLoadChart");
    u.actNow = Named(new QAction(QStringLiteral("Now"), this), "actNow");
    addAction(u.actLoadChart);
    addAction(u.actNow);

    // Layout: the fields in a grid with their buttons, the preview and the commands below.
    auto* grid = new QGridLayout;
    int row = 0;
    // A field without a button spans both the field and button columns.
    auto addRow = [&](const QString& caption, QWidget* field, QWidget* button = nullptr) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1, 1, button ? 1 : 2);
        if (button) grid->addWidget(button, row, 2);
        ++row;
    };
    addRow(QStringLiteral("Chart &Name:"), u.EditName);
    addRow(QStringLiteral("Chart Type:"), u.CBChartType);
    addRow(QStringLiteral("&Date:"), u.EditDate);
    // The date note takes its own row directly under the date, across columns 1 and 2.
    grid->addWidget(u.DateNote, row++, 1, 1, 2);
    addRow(QStringLiteral("&Time:"), u.EditTime, u.BtnTime);
    addRow(QStringLiteral("Time Zone:"), u.EditZone, u.BtnZone);
    addRow(QStringLiteral("&Place:"), u.EditPlace);
    addRow(QStringLiteral("Latitude:"), u.EditLatitude, u.BtnLatitude);
    addRow(QStringLiteral("Longitude:"), u.EditLongitude);
    addRow(QStringLiteral("Source:"), u.CBSource);
    grid->setColumnStretch(1, 1);

    auto* preview = new QHBoxLayout;
    preview->addWidget(u.As);
    preview->addWidget(u.Mc);
    preview->addStretch(1);
    preview->addWidget(u.BtnLocation);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(u.BtnHelp);
    buttons->addStretch(1);
    buttons->addWidget(u.BtnOKMore);
    buttons->addWidget(u.BtnOK);
    buttons->addWidget(u.BtnCancel);

    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addWidget(u.MemoNotes, 1);
    top->addLayout(preview);
    top->addWidget(u.CBSaved);
    top->addLayout(buttons);
    resize(kDesignWidth, kDesignHeight);

    connect(u.actLoadChart, &QAction::triggered, this, [this] { LoadChart(); });
    connect(u.BtnOKMore, &QPushButton::clicked, u.actLoadChart, &QAction::trigger);
    connect(u.BtnOK, &QPushButton::clicked, this, [this] { AcceptChart(); });
    connect(u.BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(u.BtnHelp, &QPushButton::clicked, this, [this] {
        if (fServices.Help) fServices.Help(kHelpContext);
    });
    connect(u.actNow, &QAction::triggered, this, [this] { SetNow(); });
    connect(u.BtnTime, &QPushButton::clicked, u.actNow, &QAction::trigger);
    connect(u.BtnZone, &QPushButton::clicked, this, [this] { OpenZoneChooser(); });
    connect(u.BtnLatitude, &QPushButton::clicked, this, [this] { OpenDecimalCoordinates(); });
    connect(u.actSaveDefaultLocation, &QAction::triggered, this, [this] { SaveDefaultLocation(); });
    connect(u.actRestoreDefaultLocation, &QAction::triggered, this, [this] { RestoreDefaultLocation(); });
    // Without an atlas there is no place field, so the zone changes only by hand or by restoring
    // the default.
    if (fServices.Atlas) {
        u.PlaceField = new TPlaceField(u.EditPlace, fServices.Atlas, this);
        u.EditPlace->setToolTip(QStringLiteral("The name of the place: type a town to choose it from the atlas"));
        connect(u.PlaceField, &TPlaceField::PlaceChosen, this, [this](const AtlasPlace& p) { ApplyAtlasPlace(p); });
        // A new date or time may fall in another season of the place's zone.
        for (QLineEdit* e : {u.EditDate, u.EditTime})
            connect(e, &QLineEdit::editingFinished, this, [this] { ZoneFromPlace(); });
        // Coordinates typed by hand are no longer the atlas place's.
        for (QLineEdit* e : {u.EditLatitude, u.EditLongitude})
            connect(e, &QLineEdit::textEdited, u.PlaceField, &TPlaceField::Forget);
    }
    // The preview follows each accepted change of the moment or the place.
    for (QLineEdit* e : {u.EditDate, u.EditTime, u.EditLatitude, u.EditLongitude})
        connect(e, &QLineEdit::editingFinished, this, [this] { UpdatePreview(); });

    // The location comes first because SetDateTimeNow reads the local date and time in the zone
    // the moment already holds.
    RestoreDefaultLocation();
    SetDateTimeNow();
}

// Only the Controls block is deleted here; Qt's parent ownership removes the widgets.
TFormNewChart::~TFormNewChart() { delete fUi; }

// With no settings function, every reading uses a default-constructed MonitorSettings.
MonitorSettings TFormNewChart::CurrentSettings() const {
    return fServices.Settings ? fServices.Settings() : MonitorSettings{};
}

int TFormNewChart::EntryDateOrder() const { return DateOrderOfStyle(CurrentSettings().DateStyle); }

// In recording mode the message is only appended to fMessages, so nothing modal blocks.
void TFormNewChart::ShowError(const QString& text) {
    if (fServices.RecordMessages) {
        fMessages.push_back(text);
        return;
    }
    TMessenger messenger(this);
    messenger.Error(text);
}

// ---- Field access --------------------------------------------------------

QLineEdit* TFormNewChart::EditName() const { return fUi->EditName; }
QComboBox* TFormNewChart::CBChartType() const { return fUi->CBChartType; }
QLineEdit* TFormNewChart::EditDate() const { return fUi->EditDate; }
QLineEdit* TFormNewChart::EditTime() const { return fUi->EditTime; }
QLineEdit* TFormNewChart::EditZone() const { return fUi->EditZone; }
QLineEdit* TFormNewChart::EditPlace() const { return fUi->EditPlace; }
QLineEdit* TFormNewChart::EditLatitude() const { return fUi->EditLatitude; }
QLineEdit* TFormNewChart::EditLongitude() const { return fUi->EditLongitude; }
QComboBox* TFormNewChart::CBSource() const { return fUi->CBSource; }
QPlainTextEdit* TFormNewChart::MemoNotes() const { return fUi->MemoNotes; }
QLabel* TFormNewChart::AscendantPreview() const { return fUi->As; }
QLabel* TFormNewChart::MidheavenPreview() const { return fUi->Mc; }
QAction* TFormNewChart::RestoreAction() const { return fUi->actRestoreDefaultLocation; }
bool TFormNewChart::Saved() const { return fUi->CBSaved->isChecked(); }
double TFormNewChart::ZoneHours() const { return fUi->ZoneHours; }

// The hours are kept both in ZoneHours and in the moment, since the moment's day-based value does
// not round-trip exactly. The preview is redone for the new offset.
void TFormNewChart::SetZone(double hoursWest, const QString& zoneText) {
    fUi->ZoneHours = hoursWest;
    fUi->NewDateTime.SetTimeZone(hoursWest);
    fUi->EditZone->setText(zoneText);
    UpdatePreview();
}

// Falls back to natal when the combo has no current item with data.
int TFormNewChart::ChartTypeIndex() const {
    const QVariant v = fUi->CBChartType->currentData();
    return v.isValid() ? v.toInt() : kChartTypeNatal;
}

// An extra item for a type outside the three is appended, labelled by ChartTypeText or by the bare
// number when that text is empty. The next call removes it first, so at most one extra item exists
// at a time.
void TFormNewChart::SelectChartType(int type) {
    QComboBox* cb = fUi->CBChartType;
    // Kinds made elsewhere (transits, returns) keep their kind when edited.
    while (cb->count() > static_cast<int>(kEntryTypes.size())) cb->removeItem(cb->count() - 1);
    int i = cb->findData(type);
    if (i < 0) {
        std::string text = ChartTypeText(type);
        cb->addItem(text.empty() ? QString::number(type) : Q(text), type);
        i = cb->count() - 1;
    }
    cb->setCurrentIndex(i);
}

// ---- Preparing the form --------------------------------------------------

void TFormNewChart::SetDateTimeNow() {
    // The local date and time are taken in whatever zone the moment holds, so callers set the zone
    // first. The preview is left to the caller.
    TCMDateTime& dt = fUi->NewDateTime;
    dt.SetJulianDate(fServices.Clock());
    const CalendarDate local{dt.LocalYear(), dt.LocalMonth(), dt.LocalDay()};
    fUi->EditDate->setText(Q(FormatDateText(local, EntryDateOrder())));
    fUi->EditTime->setText(Q(dt.TimeLMT()));
}

// Besides the moment, the name goes back to the current-transits name, because a chart of the
// present sky is what "Now" produces.
void TFormNewChart::SetNow() {
    SetDateTimeNow();
    fUi->EditName->setText(QString::fromLatin1(kCurrentName));
    UpdatePreview();
}

// The name, date order and coordinates typed before stay unless the default location is restored
// below; only notes, source, type and saved flag are reset here.
void TFormNewChart::PrepareNew() {
    Controls& u = *fUi;
    setWindowTitle(QStringLiteral("New Chart Entry"));
    u.MemoNotes->setPlainText(QString::fromLatin1(kDefaultNotes));
    u.CBSource->setCurrentIndex(-1);
    u.CBSource->setEditText(QString());
    SelectChartType(kChartTypeNatal);
    u.CBSaved->setChecked(false);
    // The place first, so "now" is read on the default location's clock.
    if (!u.FDoCurrentChart) RestoreDefaultLocation();
    SetDateTimeNow();
    UpdatePreview();
}

// ZoneHours takes the chart's stored offset directly. The place field forgets any atlas place
// before the place text is set, so editing the date or time does not replace the chart's zone.
void TFormNewChart::PrepareEdit(const TBirthChartItem& chart) {
    Controls& u = *fUi;
    setWindowTitle(QStringLiteral("Edit Chart Entry"));
    u.EditName->setText(Q(chart.ChartName()));
    SelectChartType(chart.ChartType());
    u.EditDate->setText(Q(chart.Date()));
    u.EditTime->setText(Q(chart.Time()));
    u.ZoneHours = chart.TimeZone();
    u.NewDateTime.SetTimeZone(chart.TimeZone());
    u.EditZone->setText(Q(chart.ZoneInfo()));
    if (u.PlaceField) u.PlaceField->Forget();
    u.EditPlace->setText(Q(chart.PlaceName()));
    u.EditLatitude->setText(Q(chart.Latitude()));
    u.EditLongitude->setText(Q(chart.Longitude()));
    u.CBSource->setEditText(Q(chart.RoddenRating()));
    u.MemoNotes->setPlainText(Q(chart.Notes()));
    u.CBSaved->setChecked(chart.Saved());
    UpdatePreview();
}

// ---- Default location ----------------------------------------------------

void TFormNewChart::SaveDefaultLocation() {
    // Without a store nothing is written and the restore action stays as it was.
    if (!fServices.Store) return;
    SettingsStore& s = *fServices.Store;
    // The five keys written here are the ones RestoreDefaultLocation reads back; Sync flushes them
    // before Restore is enabled.
    s.WriteString(kProduct, kSection, "FTimeZone", SettingsFloatText(fUi->ZoneHours));
    s.WriteString(kProduct, kSection, "FZoneInfo", fUi->EditZone->text().toStdString());
    s.WriteString(kProduct, kSection, "FLatitude", fUi->EditLatitude->text().toStdString());
    s.WriteString(kProduct, kSection, "FLongitude", fUi->EditLongitude->text().toStdString());
    s.WriteString(kProduct, kSection, "FPlaceName", fUi->EditPlace->text().toStdString());
    s.Sync();
    fUi->actRestoreDefaultLocation->setEnabled(true);
}

// Defaults are used without a store. A stored offset that is not finite or exceeds 24 hours, such
// as 30, falls back to 5.0. Latitude and longitude texts that do not read fall back one by one,
// while the zone text and place name are taken as stored.
void TFormNewChart::RestoreDefaultLocation() {
    double zone = kDefaultZone;
    std::string zoneText(kDefaultZoneText), lat(kDefaultLatitude), lon(kDefaultLongitude), place(kDefaultPlace);
    if (fServices.Store) {
        const SettingsStore& s = *fServices.Store;
        zone = s.ReadFloat(kProduct, kSection, "FTimeZone", kDefaultZone);
        // A stored offset no zone has is a damaged value: the default is safer.
        if (!std::isfinite(zone) || std::fabs(zone) > 24.0) zone = kDefaultZone;
        zoneText = s.ReadString(kProduct, kSection, "FZoneInfo", kDefaultZoneText);
        lat = s.ReadString(kProduct, kSection, "FLatitude", kDefaultLatitude);
        lon = s.ReadString(kProduct, kSection, "FLongitude", kDefaultLongitude);
        place = s.ReadString(kProduct, kSection, "FPlaceName", kDefaultPlace);
        if (LatitudeTextProblem(lat)) lat = kDefaultLatitude;
        if (LongitudeTextProblem(lon)) lon = kDefaultLongitude;
    }
    // The stored place replaces the one in the field, so an atlas place
    // chosen before no longer gives the zone.
    if (fUi->PlaceField) fUi->PlaceField->Forget();
    fUi->ZoneHours = zone;
    fUi->NewDateTime.SetTimeZone(zone);
    fUi->EditZone->setText(Q(zoneText));
    fUi->EditLatitude->setText(Q(lat));
    fUi->EditLongitude->setText(Q(lon));
    fUi->EditPlace->setText(Q(place));
    UpdatePreview();
}

// ---- Buttons ---------------------------------------------------------------

int TFormNewChart::SecondsLongitudeOfField() const {
    // The longitude in arc seconds, west positive and east negative, or 0 when the text does not
    // read. For a text the probe reads as 76°8'52" west this gives 76*3600 + 8*60 + 52 = 274132.
    const std::string text = fUi->EditLongitude->text().toStdString();
    if (LongitudeTextProblem(text)) return 0;
    TCMDateTime probe(fServices.Clock);
    probe.SetLongitude(text);
    const int seconds = probe.LongDeg() * 3600 + probe.LongMin() * 60 + probe.LongSec();
    return probe.LongDir() == "E" ? -seconds : seconds;
}

void TFormNewChart::OpenZoneChooser() {
    // Delete-on-close is off because the chooser is deleted explicitly after it returns. The
    // ChartEntry client tag lets the handler ignore choices made for other clients.
    auto* chooser = new TFormTimeZone(fServices.Clock, this);
    chooser->setAttribute(Qt::WA_DeleteOnClose, false);
    chooser->SetClient(TimeZoneClient::ChartEntry);
    chooser->SetSecLongitude(SecondsLongitudeOfField());
    connect(chooser, &TFormTimeZone::ZoneChosen, this,
            [this](double hours, const QString& text, TimeZoneClient client) {
                if (client != TimeZoneClient::ChartEntry) return;
                // A zone chosen by hand stays, whatever the date.
                if (fUi->PlaceField) fUi->PlaceField->Forget();
                SetZone(hours, text);
            });
    // The OnZoneChooser hook replaces the modal exec, for example so a test can choose a zone
    // itself.
    if (OnZoneChooser) OnZoneChooser(*chooser);
    else chooser->exec();
    delete chooser;
}

TPlaceField* TFormNewChart::PlaceField() const { return fUi->PlaceField; }

// SetZone already redoes the preview, so the preview is redone here only when no zone came from
// the place.
void TFormNewChart::ApplyAtlasPlace(const AtlasPlace& place) {
    fUi->EditLatitude->setText(Q(place.LatitudeText()));
    fUi->EditLongitude->setText(Q(place.LongitudeText()));
    if (!ZoneFromPlace()) UpdatePreview();
}

// Returns true only when the zone was set. It needs a chosen atlas place and a date and time that
// both read; the time's day fraction times 86400 gives seconds, for example 0.5 gives 43200.
bool TFormNewChart::ZoneFromPlace() {
    if (!fUi->PlaceField || !fUi->PlaceField->Chosen()) return false;
    const AtlasPlace& place = *fUi->PlaceField->Chosen();
    const auto date = ReadEntryDate(fUi->EditDate->text().toStdString(), EntryDateOrder());
    const auto time = ParseTimeText(fUi->EditTime->text().toStdString());
    if (!date || !time) return false;
    const QDate civil(date->year, date->month, date->day);
    if (!civil.isValid()) return false;
    const double seconds = *time * 86400.0;
    ZoneReading r = ZoneForLocalTime(place.Zone, place.Longitude, civil.toJulianDay(), seconds);
    // A local time that falls in a gap or an overlap has two readings. Asked by the hook or a
    // message box, a cancel leaves DstChoice::Ask and the zone unchanged. In recording mode the
    // message is only stored and the zone also stays.
    if (r.Status == ZoneReadingStatus::Gap || r.Status == ZoneReadingStatus::Overlap) {
        DstChoice choice = DstChoice::Ask;
        if (OnAskDst) {
            choice = OnAskDst(r);
        } else if (!fServices.RecordMessages) {
            QMessageBox box(QMessageBox::Question, windowTitle(),
                            Q(r.Message) + QStringLiteral(".\nWhich reading of the time is meant?"),
                            QMessageBox::NoButton, this);
            QAbstractButton* daylight = box.addButton(Q("Daylight time (" + r.Choices[1].ZoneText + ")"),
                                                      QMessageBox::AcceptRole);
            QAbstractButton* standard = box.addButton(Q("Standard time (" + r.Choices[0].ZoneText + ")"),
                                                      QMessageBox::AcceptRole);
            box.addButton(QMessageBox::Cancel);
            box.exec();
            choice = box.clickedButton() == daylight ? DstChoice::On
                     : box.clickedButton() == standard ? DstChoice::Off
                                                       : DstChoice::Ask;
        } else {
            fMessages.push_back(Q(r.Message));
        }
        if (choice == DstChoice::Ask) return false;  // the zone stays as it was
        r = ZoneForLocalTime(place.Zone, place.Longitude, civil.toJulianDay(), seconds, choice);
    }
    // UnknownZone is reported and leaves the zone as it was.
    if (r.Status == ZoneReadingStatus::UnknownZone) {
        ShowError(Q("The atlas gives the zone \"" + place.Zone + "\", which this system does not know: choose the zone by hand."));
        return false;
    }
    SetZone(r.HoursWest, Q(r.ZoneText));
    return true;
}

// The dialog is prefilled only when both texts read, as decimal degrees with four places. It lives
// on the stack, so a hook that replaces exec must finish with it before this method returns.
void TFormNewChart::OpenDecimalCoordinates() {
    TFormMSDecCoord dialog(this);
    const std::string lat = fUi->EditLatitude->text().toStdString();
    const std::string lon = fUi->EditLongitude->text().toStdString();
    if (!LatitudeTextProblem(lat) && !LongitudeTextProblem(lon)) {
        TCMDateTime probe(fServices.Clock);
        probe.SetLatitude(lat);
        probe.SetLongitude(lon);
        dialog.SetDecimalTexts(QString::number(probe.DecimalLatitude(), 'f', 4),
                               QString::number(probe.DirectionalLong(), 'f', 4));
    }
    connect(&dialog, &TFormMSDecCoord::CoordinatesChosen, this, [this](const QString& la, const QString& lo) {
        fUi->EditLatitude->setText(la);
        fUi->EditLongitude->setText(lo);
        UpdatePreview();
    });
    if (OnDecimalCoordinates) OnDecimalCoordinates(dialog);
    else dialog.exec();
}

// ---- Preview ---------------------------------------------------------------

bool TFormNewChart::UpdatePreview() {
    Controls& u = *fUi;
    const std::string date = u.EditDate->text().toStdString();
    const std::string time = u.EditTime->text().toStdString();
    const std::string lat = u.EditLatitude->text().toStdString();
    const std::string lon = u.EditLongitude->text().toStdString();
    std::string dateProblem;
    const auto d = ReadEntryDate(date, EntryDateOrder(), &dateProblem);
    // Said at once, not discovered on OK: the preview and an atlas place's
    // zone wait for a date that reads.
    QString note = d ? QString() : Q(dateProblem.substr(0, dateProblem.find('\n')));
    if (!d && u.PlaceField && u.PlaceField->Chosen())
        note += QStringLiteral(" (the zone of %1 waits for a date that reads)").arg(Q(u.PlaceField->Chosen()->Label()));
    u.DateNote->setText(note);
    u.DateNote->setVisible(!note.isEmpty());
    const auto t = ParseTimeText(time);
    if (!fServices.Hub || !d || !t || LatitudeTextProblem(lat) || LongitudeTextProblem(lon)) {
        // Half-typed texts leave the preview empty rather than showing a stale chart's angles.
        u.As->clear();
        u.Mc->clear();
        return false;
    }
    TCMDateTime& dt = u.NewDateTime;
    // This writes the typed place and date into the shared moment itself, so a later
    // SetDateTimeNow or zone change starts from these values.
    dt.SetLatitude(lat);
    dt.SetLongitude(lon);
    try {
        dt.SetLDateTime(d->year, d->month, d->day, time);
    } catch (const std::exception&) {
        u.As->clear();
        u.Mc->clear();
        return false;
    }
    dt.CalculateAll();
    const MonitorSettings settings = CurrentSettings();
    fServices.Hub->GetAscMc(settings.HouseSys, dt.TimeLST(), dt.JulianDate(), dt.DecimalLatitude(),
                            dt.DirectionalLong());
    // Style 0 also chooses the alternative sign glyphs.
    const bool euro = settings.DateStyle == 0;
    u.As->setText(AnglePreviewText(glyph::AscendantAlt, fServices.Hub->AscPos(), euro));
    u.Mc->setText(AnglePreviewText(glyph::MidheavenAlt, fServices.Hub->McPos(), euro));
    return true;
}

// ---- Adding a chart --------------------------------------------------------

bool TFormNewChart::ValidateFields() {
    Controls& u = *fUi;
    const int order = EntryDateOrder();
    std::string dateProblem;
    if (!ReadEntryDate(u.EditDate->text().toStdString(), order, &dateProblem)) {
        ShowError(Q(DateFieldMessage(dateProblem)));
        TCMDateTime today(fServices.Clock);
        today.SetTimeZone(u.ZoneHours);
        today.SetJulianDate(fServices.Clock());
        u.EditDate->setText(Q(FormatDateText({today.LocalYear(), today.LocalMonth(), today.LocalDay()}, order)));
        u.EditDate->setFocus();
        return false;
    }
    if (!ParseTimeText(u.EditTime->text().toStdString())) {
        ShowError(Q(kTimeFormatMessage));
        TCMDateTime now(fServices.Clock);
        now.SetTimeZone(u.ZoneHours);
        now.SetJulianDate(fServices.Clock());
        u.EditTime->setText(Q(now.TimeLMT()));
        u.EditTime->setFocus();
        return false;
    }
    if (LatitudeTextProblem(u.EditLatitude->text().toStdString())) {
        ShowError(Q(kLatitudeFormatMessage));
        u.EditLatitude->setText(QStringLiteral("0N0 0"));
        u.EditLatitude->setFocus();
        return false;
    }
    if (LongitudeTextProblem(u.EditLongitude->text().toStdString())) {
        ShowError(Q(kLongitudeFormatMessage));
        u.EditLongitude->setText(QStringLiteral("0W0 0"));
        u.EditLongitude->setFocus();
        return false;
    }
    return true;
}

// Texts are trimmed except the name, zone text, place and source. The moon degree, lord of year,
// database name and chart index are left zero or empty.
TBirthChartItem TFormNewChart::ChartOfFields() const {
    const Controls& u = *fUi;
    TBirthChartItem c;
    c.SetChartName(u.EditName->text().left(255).toStdString());
    c.SetChartType(ChartTypeIndex());
    c.SetDateStyle(StyleName(CurrentSettings().DateStyle));
    c.SetNotes(u.MemoNotes->toPlainText().toStdString());
    c.SetSaved(u.CBSaved->isChecked());
    c.SetLongitude(u.EditLongitude->text().trimmed().toStdString());
    c.SetLatitude(u.EditLatitude->text().trimmed().toStdString());
    c.SetZoneInfo(u.EditZone->text().toStdString());
    c.SetTimeZone(u.ZoneHours);
    c.SetTime(u.EditTime->text().trimmed().toStdString());
    // A date typed year first in another style is kept in the chart's own
    // style, so that every reader of the record reads the same day.
    const std::string dateText = u.EditDate->text().trimmed().toStdString();
    // When ReadEntryDate accepts a text that ParseDateText reads differently or not at all, the
    // date is stored reformatted in the style's order; otherwise it is stored as typed.
    const int order = DateOrderOfStyle(CurrentSettings().DateStyle);
    const auto typed = ReadEntryDate(dateText, order);
    c.SetDate(typed && ParseDateText(dateText, order) != typed ? FormatDateText(*typed, order) : dateText);
    c.SetPlaceName(u.EditPlace->text().toStdString());
    c.SetMoonDeg(0);
    c.SetLordOfYear({});
    c.SetDataBaseName({});
    c.SetRoddenRating(u.CBSource->currentText().toStdString());
    c.SetChartIndex(0);
    return c;
}

// The saved flag is cleared only after the chart was built, so the emitted chart still carries it.
bool TFormNewChart::LoadChart() {
    if (!fUi->FDoCurrentChart && !ValidateFields()) return false;
    const TBirthChartItem chart = ChartOfFields();
    fUi->CBSaved->setChecked(false);
    emit ChartEntered(chart);
    return true;
}

// The dialog closes only when the chart was accepted and emitted.
bool TFormNewChart::AcceptChart() {
    if (!LoadChart()) return false;
    accept();
    return true;
}

// The date and time come from the clock in the given place's zone, and FDoCurrentChart makes a
// LoadChart or PrepareNew reached from a ChartEntered slot skip validation and keep the form's
// location.
void TFormNewChart::AddCurrentChart(const CurrentChartPlace& place) {
    // Built beside the form rather than in it: a chart half-typed in the
    // open form survives the monitor asking for the present sky.
    TCMDateTime now(fServices.Clock);
    now.SetTimeZone(place.TimeZone);
    now.SetJulianDate(fServices.Clock());
    const int style = CurrentSettings().DateStyle;
    TBirthChartItem c;
    c.SetChartName(kCurrentName);
    c.SetChartType(kChartTypeNatal);
    c.SetDateStyle(StyleName(style));
    c.SetNotes(kDefaultNotes);
    c.SetSaved(false);
    c.SetLongitude(place.Longitude);
    c.SetLatitude(place.Latitude);
    c.SetZoneInfo(place.ZoneInfo);
    c.SetTimeZone(place.TimeZone);
    c.SetTime(now.TimeLMT());
    c.SetDate(FormatDateText({now.LocalYear(), now.LocalMonth(), now.LocalDay()}, DateOrderOfStyle(style)));
    c.SetPlaceName(place.PlaceName);
    c.SetChartIndex(0);
    fUi->FDoCurrentChart = true;
    emit ChartEntered(c);
    fUi->FDoCurrentChart = false;
}

// ---- Showing and hiding ----------------------------------------------------

void TFormNewChart::showEvent(QShowEvent* event) {
    // Each showing as a window of its own: where it was last left floating.
    if (isWindow() && fServices.Store) {
        const SettingsStore& s = *fServices.Store;
        // Placement is restored only once a width has been stored, with width and height at least
        // 200.
        if (s.ValueExists(kProduct, kSection, "Width")) {
            const int left = s.ReadInteger(kProduct, kSection, "Left", 0);
            const int top = s.ReadInteger(kProduct, kSection, "Top", 0);
            const int w = std::max(200, s.ReadInteger(kProduct, kSection, "Width", kDesignWidth));
            const int h = std::max(200, s.ReadInteger(kProduct, kSection, "Height", kDesignHeight));
            PlaceWindow(*this, QRect(left, top, w, h));
        }
    }
    QDialog::showEvent(event);
    // Focus goes to the name, and the preview is redone in case the settings or the clock moved
    // while the form was hidden.
    fUi->EditName->setFocus();
    UpdatePreview();
}

// Hiding clears the saved flag and stores the placement.
void TFormNewChart::hideEvent(QHideEvent* event) {
    fUi->CBSaved->setChecked(false);
    StorePosition();
    QDialog::hideEvent(event);
}

void TFormNewChart::changeEvent(QEvent* event) {
    // The preview is redone when the form becomes active, so a house system or date style changed
    // elsewhere shows at once.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) UpdatePreview();
    QDialog::changeEvent(event);
}

void TFormNewChart::StorePosition() {
    // Nothing is stored for an embedded form or without a store.
    if (!isWindow() || !fServices.Store) return;
    SettingsStore& s = *fServices.Store;
    // The client area, as the placement takes it back, so it does not creep by the frame.
    const QRect g = geometry();
    s.WriteInteger(kProduct, kSection, "Top", geometry().y());
    s.WriteInteger(kProduct, kSection, "Left", geometry().x());
    s.WriteInteger(kProduct, kSection, "Width", g.width());
    s.WriteInteger(kProduct, kSection, "Height", g.height());
}

}  // namespace quorvel
