/*
 * Builds the "Select Time Zone" dialog from a fixed table of classic zones and the system's IANA
 * zone ids, and turns a selection in either list into one pending choice: hours west of Greenwich
 * and a zone text. Selecting in one list clears the other list's selection and overwrites fHours,
 * fZoneText and fHasChoice; ShowChoice then refreshes the summary label and enables OK. Transfer,
 * reached by OK or a double-click, emits ZoneChosen with the client mark that was set, resets that
 * mark to ChartEntry and accepts. An LMT choice needs SetSecLongitude beforehand, and IANA offsets
 * depend on the clock given at construction.
 */
#include "ui/chartentry/TimeZoneF.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimeZone>
#include <QVBoxLayout>
#include <cmath>

namespace quorvel {

// Row order here is the list's row order, so kLmtZoneIndex must stay the index of the last entry;
// hours are west positive and zoneText is the text the chart keeps.
const std::array<TimeZoneEntry, 57> kTimeZones = {{
    {"NZST", "New Zealand Std Summer Time", -13, "NZST -13.00"},
    {"NZT", "New Zealand Std Time", -12, "NZT -12.00"},
    {"NZS", "New Zealand Summer Time", -12.5, "NZS -12:30"},
    {"NZ", "New Zealand Time", -11.5, "NZ -11:30"},
    {"UZ10", "USSR Zone 10", -11, "UZ10 -11:00"},
    {"AEDT", "Australian Eastern Daylight Time", -11, "AEDT -11:00"},
    {"AEST", "Australian Eastern Standard Time", -10, "AEST -10.00"},
    {"ACDT", "Australian Central Daylight Time", -10.5, "ACDT -10:30"},
    {"ACST", "Australian Central Standard Time", -9.5, "ACST -9:30"},
    {"JST", "Japan Standard Time", -9, "JST -9:00"},
    {"MT", "Moluccas Time", -8.5, "MT -8:30"},
    {"AWDT", "Australian Western Daylight Time", -9, "AWDT -9:00"},
    {"AWST", "Australian Western Standard Time", -8, "AWST -8:00"},
    {"CCT", "China Coast Time", -8, "CCT -8:00"},
    {"JT", "Java Time", -7.5, "JT -7:30"},
    {"USZ6", "USSR Zone 6", -7, "USZ6 -7:00"},
    {"NST", "North Sumatra Time", -6.5, "NST -6:30"},
    {"USZ5", "USSR Zone 5", -6, "USZ5 -6:00"},
    {"IT", "Indian Time", -5.5, "IT -5:30"},
    {"USZ4", "USSR Zone 4", -5, "USZ4 -5:00"},
    {"USZ3", "USSR Zone 3", -4, "USZ3 -4:00"},
    {"IT", "Iran Time", -3.5, "IT -3:30"},
    {"BAT", "Baghdad Time", -3, "BAT -3:00"},
    {"EET", "Eastern European Time", -2, "EET -2:00"},
    {"CET", "Central European Time", -1, "CET -1:00"},
    {"BDST", "British Double Summer Time", -2, "BDST -2:00"},
    {"BST", "British Summer Time", -1, "BST -1:00"},
    {"UT", "Universal Time", 0, "UT 0:00"},
    {"WAT", "West Africa Time", 1, "WAT +1:00"},
    {"AT", "Azores Time", 2, "AT +2:00"},
    {"BZT2", "Brazil Zone 2", 3, "BZT2 +3:00"},
    {"NST", "Newfoundland Standard Time", 3.5, "NST +3:30"},
    {"AST", "Atlantic Standard Time", 4, "AST +4:00"},
    {"EST", "Eastern Standard Time", 5, "EST +5:00"},
    {"EDT", "Eastern Daylight Time", 4, "EDT +4:00"},
    {"EWT", "Eastern War Time", 4, "EWT +4:00"},
    {"CST", "Central Standard Time", 6, "CST +6:00"},
    {"CDT", "Central Daylight Time", 5, "CDT +5:00"},
    {"CWT", "Central War Time", 5, "CWT +5:00"},
    {"MST", "Mountain Standard Time", 7, "MST +7:00"},
    {"MDT", "Mountain Daylight Time", 6, "MDT +6:00"},
    {"MWT", "Mountain War Time", 6, "MWT +6:00"},
    {"PST", "Pacific Standard Time", 8, "PST +8:00"},
    {"PDT", "Pacific Daylight Time", 7, "PDT +7:00"},
    {"PWT", "Pacific War Time", 7, "PWT +7:00"},
    {"YST", "Yukon Standard Time", 9, "YST +9:00"},
    {"YDT", "Yukon Daylight Time", 8, "YDT +8:00"},
    {"YWT", "Yukon War Time", 8, "YWT +8:00"},
    {"AHST", "Alaska-Hawaii Standard Time", 10, "AHST +10:00"},
    {"AHDT", "Alaska-Hawaii Daylight Time", 9, "AHDT +9:00"},
    {"AHWT", "Alaska-Hawaii War Time", 9, "AHWT +9:00"},
    {"HST", "Hawaiian Standard Time", 10.5, "HST +10:30"},
    {"HDT", "Hawaiian Daylight Time", 9.5, "HDT +9:30"},
    {"HWT", "Hawaiian War Time", 9.5, "HWT +9:30"},
    {"BET", "Bering Standard Time", 11, "BET +11:00"},
    {"IDLW", "International Date Line West", 12, "IDLW +12:00"},
    {"LMT", "No Time Zone", 0, "LMT"},
}};

namespace {
QString OffsetText(double hours) {
    // Works in whole minutes of the absolute value and prefixes only a minus: -5.5 gives 330
    // minutes and "-5:30", while 3.5 gives "3:30".
    const int totalMinutes = static_cast<int>(std::lround(std::fabs(hours) * 60.0));
    return QStringLiteral("%1%2:%3")
        .arg(hours < 0 ? QStringLiteral("-") : QString())
        .arg(totalMinutes / 60)
        .arg(totalMinutes % 60, 2, 10, QLatin1Char('0'));
}
}  // namespace

QString TimeZoneListLine(int index) {
    if (index < 0 || index >= static_cast<int>(kTimeZones.size())) return {};
    const TimeZoneEntry& z = kTimeZones[index];
    // The LMT row has no fixed offset, so its offset column is left blank.
    QString offset = index == kLmtZoneIndex ? QString() : OffsetText(z.hours);
    // Negative field widths left-align the abbreviation in 8 characters and the name in 36, and
    // the offset is right-aligned in 6, so the columns line up in a fixed-pitch font.
    return QStringLiteral("%1 %2 %3")
        .arg(QString::fromLatin1(z.abbreviation), -8)
        .arg(QString::fromLatin1(z.name), -36)
        .arg(offset, 6);
}

TFormTimeZone::TFormTimeZone(std::function<double()> clockJD, QWidget* parent)
    : QDialog(parent), fClock(std::move(clockJD)) {
    setObjectName(QStringLiteral("FormTimeZone"));
    setWindowTitle(QStringLiteral("Select Time Zone"));
    auto* layout = new QVBoxLayout(this);

    fList = new QListWidget(this);
    fList->setObjectName(QStringLiteral("LBTimeZones"));
    // The fixed-pitch font keeps the padded columns from TimeZoneListLine aligned.
    fList->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    for (int i = 0; i < static_cast<int>(kTimeZones.size()); ++i) fList->addItem(TimeZoneListLine(i));
    // Wide enough for the longest line, plus 40 pixels of margin.
    fList->setMinimumWidth(fList->sizeHintForColumn(0) + 40);
    fList->setMinimumHeight(260);
    layout->addWidget(fList, 3);

    auto* box = new QGroupBox(QStringLiteral("Search the world's zones (offset for the present moment)"), this);
    auto* boxLayout = new QVBoxLayout(box);
    fSearch = new QLineEdit(box);
    fSearch->setObjectName(QStringLiteral("EditZoneSearch"));
    fSearch->setPlaceholderText(QStringLiteral("City or region, e.g. Paris, New_York, Tokyo"));
    fSearch->setClearButtonEnabled(true);
    fIana = new QListWidget(box);
    fIana->setObjectName(QStringLiteral("LBIanaZones"));
    fIana->setMinimumHeight(110);
    boxLayout->addWidget(fSearch);
    boxLayout->addWidget(fIana);
    layout->addWidget(box, 2);

    fChoice = new QLabel(this);
    fChoice->setObjectName(QStringLiteral("LblZoneChoice"));
    layout->addWidget(fChoice);

    auto* buttons = new QDialogButtonBox(this);
    fOK = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    fOK->setObjectName(QStringLiteral("BtnOK"));
    // OK stays disabled until a zone is selected in either list (see ShowChoice).
    fOK->setEnabled(false);
    auto* cancel = buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("BtnCancel"));
    layout->addWidget(buttons);

    // The id list is read once here; FilterIana searches this copy on each keystroke.
    for (const QByteArray& id : QTimeZone::availableTimeZoneIds()) fAllIana << QString::fromUtf8(id);

    connect(fList, &QListWidget::currentRowChanged, this, [this](int) { ClassicSelected(); });
    connect(fList, &QListWidget::itemDoubleClicked, this, [this] { Transfer(); });
    connect(fSearch, &QLineEdit::textChanged, this, &TFormTimeZone::FilterIana);
    connect(fIana, &QListWidget::currentRowChanged, this, [this](int) { IanaSelected(); });
    connect(fIana, &QListWidget::itemDoubleClicked, this, [this] { Transfer(); });
    connect(fOK, &QPushButton::clicked, this, &TFormTimeZone::Transfer);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The dialog starts with the "Choose a zone." prompt and OK disabled.
    ShowChoice();
}

void TFormTimeZone::SelectZone(int index) { fList->setCurrentRow(index); }

void TFormTimeZone::SetSearchText(const QString& text) { fSearch->setText(text); }

QStringList TFormTimeZone::IanaMatches() const {
    QStringList out;
    for (int i = 0; i < fIana->count(); ++i) out << fIana->item(i)->text();
    return out;
}

void TFormTimeZone::SelectIana(const QString& id) {
    const auto found = fIana->findItems(id, Qt::MatchExactly);
    if (!found.isEmpty()) fIana->setCurrentItem(found.first());
}

void TFormTimeZone::FilterIana(const QString& text) {
    fIana->clear();
    const QString needle = text.trimmed();
    // An empty or blank search leaves the match list empty rather than listing every zone.
    if (needle.isEmpty()) return;
    QString spaced = needle;
    // The needle is also tried with spaces turned into underscores, so "New York" finds
    // "America/New_York".
    spaced.replace(QLatin1Char(' '), QLatin1Char('_'));
    for (const QString& id : fAllIana)
        if (id.contains(needle, Qt::CaseInsensitive) || id.contains(spaced, Qt::CaseInsensitive)) fIana->addItem(id);
}

void TFormTimeZone::ClassicSelected() {
    const int row = fList->currentRow();
    // Without a current row, nothing changes.
    if (row < 0) return;
    fIana->clearSelection();
    // The LMT row takes its hours from the longitude in arc seconds set by SetSecLongitude, so
    // that value must be set before the dialog is used; the other rows take the table's fixed
    // hours.
    fHours = row == kLmtZoneIndex ? LmtZoneHours(fSecLongitude) : kTimeZones[row].hours;
    fZoneText = QString::fromLatin1(kTimeZones[row].zoneText);
    fHasChoice = true;
    ShowChoice();
}

void TFormTimeZone::IanaSelected() {
    QListWidgetItem* item = fIana->currentItem();
    if (!item) return;
    // Takes the zone's offset at the clock's moment, or at a fixed Julian date when no clock was
    // given; a zone without an offset leaves the previous choice and the classic selection
    // untouched.
    auto hours = IanaZoneHoursAt(item->text(), fClock ? fClock() : 2451545.0);
    if (!hours) return;
    fList->clearSelection();
    fHours = *hours;
    fZoneText = item->text();
    fHasChoice = true;
    ShowChoice();
}

void TFormTimeZone::ShowChoice() {
    fOK->setEnabled(fHasChoice);
    if (!fHasChoice) {
        fChoice->setText(QStringLiteral("Choose a zone."));
        return;
    }
    // E.g. fHours -5.5: 330 minutes give "5:30", and the negative sign gives "east of Greenwich";
    // 0 gives "at Greenwich".
    const int minutes = static_cast<int>(std::lround(std::fabs(fHours) * 60.0));
    const QString amount = QStringLiteral("%1:%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
    const QString side = fHours > 0   ? QStringLiteral("west of Greenwich")
                         : fHours < 0 ? QStringLiteral("east of Greenwich")
                                      : QStringLiteral("at Greenwich");
    fChoice->setText(QStringLiteral("Zone: %1   (%2 hours %3)").arg(fZoneText, amount, side));
}

void TFormTimeZone::Transfer() {
    // Without a choice, OK and double-clicks do nothing and the dialog stays open.
    if (!fHasChoice) return;
    // The client is read before the reset, so the signal still carries the mark that was set for
    // this use of the dialog.
    const TimeZoneClient client = fClient;
    fClient = TimeZoneClient::ChartEntry;  // the serving mark is cleared after each transfer
    emit ZoneChosen(fHours, fZoneText, client);
    accept();
}

}  // namespace quorvel
