/*
 * Builds the Alerts tab: an editor for one alert on the left and the list of monitored alerts on
 * the right, both working against a shared AlertBook. Radio buttons choose a planet, degree or
 * conditions alert, and ModeChanged shows only the pickers that mode uses. Conditions are built
 * one at a time into fPending, which LBConditions mirrors row for row. Add packs the editor into
 * an AlertChoice for the book. Delete and Clear ask first, change the book and redraw the list
 * from it, and errors are shown through the messenger.
 */
#include "ui/monitor/MonitorAlertsPage.h"

#include <QComboBox>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "election/ConditionText.h"
#include "settings/AlertConditions.h"
#include "ui/common/UtilitiesF.h"
#include "ui/common/WidgetNaming.h"

namespace quorvel {

namespace {
// N is deduced from the array, so any fixed-size table of names fills a combo box in its own
// order.
template <std::size_t N>
void AddItems(QComboBox* c, const std::array<std::string_view, N>& items) {
    for (auto item : items) c->addItem(Q(item));
}

// The kinds of condition offered, with the text each makes: PLANET and SIGN
// stand for the choices beside the list.
struct ConditionKindItem {
    const char* caption;
    const char* text;
};
// Row i of the kind box is entry i here, so ConditionKindChanged and ConditionTextChosen index
// this array directly. PLANET and SIGN are replaced by the current texts of the planet and sign
// boxes: with X chosen, "PLANET=direct" becomes "X=direct".
constexpr ConditionKindItem kConditionKinds[] = {
    {"Hour ruled by the planet", "hour=PLANET"},
    {"Day ruled by the planet", "day=PLANET"},
    {"Hours of the day", "hours=day"},
    {"Hours of the night", "hours=night"},
    {"Moon waxing", "moon=waxing"},
    {"Moon waning", "moon=waning"},
    {"Moon not void of course", "moon=not-void"},
    {"Moon void of course", "moon=void"},
    {"Moon in the sign", "moon-in=SIGN"},
    {"Moon applying to the planet", "moon-applying=PLANET"},
    {"Moon applying to a benefic", "moon-applying=benefic"},
    {"Sign rising", "rising=SIGN"},
    {"Planet direct", "PLANET=direct"},
    {"Planet not combust", "PLANET=not-combust"},
    {"Planet out of the Sun's beams", "PLANET=not-under-beams"},
    {"Planet angular", "PLANET=angular"},
    {"Planet succedent", "PLANET=succedent"},
    {"Planet cadent", "PLANET=cadent"},
    {"Planet in its domicile or exaltation", "PLANET=dignified"},
};
}  // namespace

TMonitorAlertsPage::TMonitorAlertsPage(AlertBook& book, TMessenger& messenger, TSoundPlayer& sounds, QWidget* parent)
    : QWidget(parent), fBook(book), fMessenger(messenger), fSounds(sounds) {
    setObjectName(QStringLiteral("TabAlerts"));
    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    top->addLayout(left, 1);

    auto* mode = new QGroupBox(QStringLiteral(" Set alerts for Quorvel to notify you when ... "), this);
    auto* modeLayout = new QVBoxLayout(mode);
    RBPlanetAlert = Named(new QRadioButton(QStringLiteral("Transiting Planet crosses an Angle"), mode), "RBPlanetAlert");
    RBDegreeAlert = Named(new QRadioButton(QStringLiteral("Specific Degree crosses an Angle"), mode), "RBDegreeAlert");
    RBConditionsAlert = Named(new QRadioButton(QStringLiteral("All these Conditions begin to hold"), mode),
                              "RBConditionsAlert");
    // Planet mode is the starting mode, and the ModeChanged call at the end of the constructor
    // hides the other pickers to match.
    RBPlanetAlert->setChecked(true);
    modeLayout->addWidget(RBPlanetAlert);
    modeLayout->addWidget(RBDegreeAlert);
    modeLayout->addWidget(RBConditionsAlert);
    auto* what = new QGridLayout;
    LblPlanet = new QLabel(QStringLiteral("Transiting Planet:"), mode);
    CBPlanet = Named(new QComboBox(mode), "CBPlanet");
    AddItems(CBPlanet, kAlertPlanetItems);
    LblSign = new QLabel(QStringLiteral("Sign:"), mode);
    CBSign = Named(new QComboBox(mode), "CBSign");
    AddItems(CBSign, kAlertSignItems);
    LblDegree = new QLabel(QStringLiteral("Degree:"), mode);
    SEDegree = Named(new QSpinBox(mode), "SEDegree");
    // A degree within a sign, 0 to 29.
    SEDegree->setRange(0, 29);
    what->addWidget(LblPlanet, 0, 0);
    what->addWidget(CBPlanet, 0, 1, 1, 3);
    what->addWidget(LblSign, 1, 0);
    what->addWidget(CBSign, 1, 1);
    what->addWidget(LblDegree, 1, 2);
    what->addWidget(SEDegree, 1, 3);
    modeLayout->addLayout(what);

    // The conditions of an alert, each chosen from the lists.
    auto* conditions = new QWidget(mode);
    fConditionsBox = conditions;
    auto* condLayout = new QGridLayout(conditions);
    condLayout->setContentsMargins(0, 0, 0, 0);
    CBConditionKind = Named(new QComboBox(conditions), "CBConditionKind", QStringLiteral("What must hold"));
    for (const auto& k : kConditionKinds) CBConditionKind->addItem(QString::fromUtf8(k.caption));
    CBConditionPlanet = Named(new QComboBox(conditions), "CBConditionPlanet", QStringLiteral("The planet"));
    // Planets are listed in EPlanet order, from 0 up to kElectionPlanets.
    for (int i = 0; i < kElectionPlanets; ++i)
        CBConditionPlanet->addItem(Q(ElectionPlanetName(static_cast<EPlanet>(i))));
    CBConditionSign = Named(new QComboBox(conditions), "CBConditionSign", QStringLiteral("The sign"));
    AddItems(CBConditionSign, kAlertSignItems);
    BtnAddCondition = Named(new QPushButton(QStringLiteral("Add &Condition"), conditions), "BtnAddCondition",
                            QStringLiteral("Add this condition to the alert"));
    LBConditions = Named(new QListWidget(conditions), "LBConditions",
                         QStringLiteral("The conditions of the alert: it fires when all of them begin to hold"));
    LBConditions->setMaximumHeight(90);
    BtnRemoveCondition = Named(new QPushButton(QStringLiteral("&Remove Condition"), conditions), "BtnRemoveCondition",
                               QStringLiteral("Remove the selected condition"));
    condLayout->addWidget(CBConditionKind, 0, 0, 1, 2);
    condLayout->addWidget(CBConditionPlanet, 1, 0);
    condLayout->addWidget(CBConditionSign, 1, 1);
    condLayout->addWidget(BtnAddCondition, 0, 2);
    condLayout->addWidget(BtnRemoveCondition, 1, 2);
    condLayout->addWidget(LBConditions, 2, 0, 1, 3);
    modeLayout->addWidget(conditions);
    left->addWidget(mode);

    auto* form = new QFormLayout;
    CBAngle = Named(new QComboBox(this), "CBAngle");
    AddItems(CBAngle, kAlertAngleItems);
    form->addRow(QStringLiteral("Notify me when this planet/degree ..."), CBAngle);
    CBAlertType = Named(new QComboBox(this), "CBAlertType");
    AddItems(CBAlertType, kAlertTypeItems);
    form->addRow(QStringLiteral("Type of Notification:"), CBAlertType);
    EditAlertName = Named(new QLineEdit(this), "EditAlertName", QStringLiteral("Shown in the list and in the tray tip"));
    form->addRow(QStringLiteral("Name for Alert:"), EditAlertName);
    left->addLayout(form);

    LblSound = new QLabel(QStringLiteral("Sound to Play:"), this);
    LBSounds = Named(new QListWidget(this), "LBSounds");
    // There are 43 sounds, numbered 0 to 42. A row's index is the number passed to
    // AlertSoundToPlay when playing and stored as the alert's sound.
    for (int i = 0; i <= 42; ++i) LBSounds->addItem(QString::fromStdString(AlertSoundToPlay(i)));
    BtnPlay = Named(new QToolButton(this), "BtnPlay", QStringLiteral("Play this sound now"));
    BtnPlay->setText(QStringLiteral("\u25B6"));
    BtnPlay->setToolTip(QStringLiteral("Play this sound now"));
    auto* soundRow = new QHBoxLayout;
    soundRow->addWidget(LblSound);
    soundRow->addStretch();
    soundRow->addWidget(BtnPlay);
    left->addLayout(soundRow);
    left->addWidget(LBSounds, 1);
    CBAlertNotify = Named(new QCheckBox(QStringLiteral("Also show a desktop notification when an alert fires"), this),
                          "CBAlertNotify",
                          QStringLiteral("A message beside the notification area, once each time an alert becomes active"));
    left->addWidget(CBAlertNotify);

    auto* right = new QVBoxLayout;
    top->addLayout(right, 1);
    right->addWidget(new QLabel(QStringLiteral("Alerts currently being monitored:"), this));
    LBAlert = Named(new QListWidget(this), "LBAlert");
    // Several alerts can be selected at once for Delete.
    LBAlert->setSelectionMode(QAbstractItemView::ExtendedSelection);
    right->addWidget(LBAlert, 1);
    auto* buttons = new QHBoxLayout;
    BtnAdd = Named(new QPushButton(QStringLiteral("Add"), this), "BtnAddAlert", QStringLiteral("Add this alert"));
    BtnDelete = Named(new QPushButton(QStringLiteral("Delete ..."), this), "BtnDeleteAlert",
                      QStringLiteral("Remove the selected alerts"));
    BtnClear = Named(new QPushButton(QStringLiteral("Clear ..."), this), "BtnClearAlerts",
                     QStringLiteral("Remove every alert"));
    buttons->addWidget(BtnAdd);
    buttons->addWidget(BtnDelete);
    buttons->addWidget(BtnClear);
    right->addLayout(buttons);

    // This is set before the signal is connected, so TypeChanged is called explicitly at the end.
    CBAlertType->setCurrentIndex(1);  // "Theme Sound"
    // Only two of the three exclusive radios are connected, yet every switch reaches ModeChanged:
    // the planet or the conditions button is always either the old choice or the new one.
    connect(RBPlanetAlert, &QRadioButton::toggled, this, [this] { ModeChanged(); });
    connect(RBConditionsAlert, &QRadioButton::toggled, this, [this] { ModeChanged(); });
    connect(CBConditionKind, &QComboBox::currentIndexChanged, this, [this] { ConditionKindChanged(); });
    connect(BtnAddCondition, &QPushButton::clicked, this, &TMonitorAlertsPage::AddConditionClicked);
    connect(BtnRemoveCondition, &QPushButton::clicked, this, &TMonitorAlertsPage::RemoveConditionClicked);
    connect(LBConditions, &QListWidget::itemSelectionChanged, this,
            [this] { BtnRemoveCondition->setEnabled(!LBConditions->selectedItems().isEmpty()); });
    connect(CBAlertType, &QComboBox::currentIndexChanged, this, [this] { TypeChanged(); });
    connect(BtnPlay, &QToolButton::clicked, this, &TMonitorAlertsPage::PlayClicked);
    connect(BtnAdd, &QPushButton::clicked, this, &TMonitorAlertsPage::AddClicked);
    connect(BtnDelete, &QPushButton::clicked, this, &TMonitorAlertsPage::DeleteClicked);
    connect(BtnClear, &QPushButton::clicked, this, &TMonitorAlertsPage::ClearClicked);
    connect(LBAlert, &QListWidget::itemSelectionChanged, this, &TMonitorAlertsPage::UpdateButtons);
    // Bring the visible pickers, sound controls and condition boxes in line with the starting
    // values.
    ModeChanged();
    TypeChanged();
    ConditionKindChanged();
    // No condition is selected yet, so removal starts disabled; the selection signal enables it
    // later.
    BtnRemoveCondition->setEnabled(false);
    UpdateButtons();
}

void TMonitorAlertsPage::ModeChanged() {
    const bool planet = RBPlanetAlert->isChecked();
    const bool conditions = RBConditionsAlert->isChecked();
    LblPlanet->setVisible(planet);
    CBPlanet->setVisible(planet);
    // The sign and degree pickers belong only to degree mode.
    LblSign->setVisible(!planet && !conditions);
    CBSign->setVisible(!planet && !conditions);
    LblDegree->setVisible(!planet && !conditions);
    SEDegree->setVisible(!planet && !conditions);
    fConditionsBox->setVisible(conditions);
    // The angle is the planet's or degree's; conditions carry their own.
    CBAngle->setEnabled(!conditions);
}

void TMonitorAlertsPage::ConditionKindChanged() {
    // std::max guards against the -1 index of an empty or unset box. Each box is enabled only when
    // the kind's text holds its placeholder, so "hours=day" disables both.
    const QString text = QString::fromUtf8(kConditionKinds[std::max(0, CBConditionKind->currentIndex())].text);
    CBConditionPlanet->setEnabled(text.contains(QStringLiteral("PLANET")));
    CBConditionSign->setEnabled(text.contains(QStringLiteral("SIGN")));
}

QString TMonitorAlertsPage::ConditionTextChosen() const {
    QString text = QString::fromUtf8(kConditionKinds[std::max(0, CBConditionKind->currentIndex())].text);
    // Every occurrence is replaced, even when that box is disabled; kinds without a placeholder
    // are left unchanged.
    text.replace(QStringLiteral("PLANET"), CBConditionPlanet->currentText());
    text.replace(QStringLiteral("SIGN"), CBConditionSign->currentText());
    return text;
}

void TMonitorAlertsPage::AddConditionClicked() {
    std::string error;
    std::vector<ElectionCondition> read;
    // One text may read as several conditions. On a read error the message is shown and nothing is
    // added.
    if (!ReadElectionCondition(ConditionTextChosen().toStdString(), read, error)) {
        fMessenger.Error(Q(error));
        return;
    }
    // Conditions already pending are skipped, and adding stops once kMaxAlertConditions are
    // pending. Each condition goes to fPending and to the list together, so row i always describes
    // fPending[i].
    for (const ElectionCondition& c : read) {
        if (std::find(fPending.begin(), fPending.end(), c) != fPending.end()) continue;
        if (fPending.size() >= static_cast<size_t>(kMaxAlertConditions)) break;
        fPending.push_back(c);
        LBConditions->addItem(Q(DescribeCondition(c)));
    }
}

void TMonitorAlertsPage::RemoveConditionClicked() {
    const int row = LBConditions->currentRow();
    // currentRow is -1 when no row is current, and the check also keeps the row inside fPending.
    if (row < 0 || row >= static_cast<int>(fPending.size())) return;
    fPending.erase(fPending.begin() + row);
    // takeItem hands ownership of the item back to the caller, so it is deleted here.
    delete LBConditions->takeItem(row);
}

void TMonitorAlertsPage::TypeChanged() {
    // Only notification type 1 uses a sound, so the sound controls follow it, and choosing it
    // again resets the sound to row 0.
    const bool theme = CBAlertType->currentIndex() == 1;
    LBSounds->setEnabled(theme);
    LblSound->setEnabled(theme);
    BtnPlay->setEnabled(theme);
    if (theme) LBSounds->setCurrentRow(0);
}

// Resets the planet, sign and angle pickers to their first entries; the name, mode, type and
// pending conditions are kept.
void TMonitorAlertsPage::ResetEditor() {
    CBPlanet->setCurrentIndex(0);
    CBSign->setCurrentIndex(0);
    CBAngle->setCurrentIndex(0);
    TypeChanged();
}

void TMonitorAlertsPage::ShowAlerts() {
    // The list is rebuilt wholly from the book, which drops any selection, so the buttons are
    // updated afterwards.
    LBAlert->clear();
    for (const auto& line : fBook.ListLines()) LBAlert->addItem(QString::fromStdString(line));
    UpdateButtons();
}

void TMonitorAlertsPage::UpdateButtons() {
    // The book decides whether Delete is allowed, given only whether anything is selected.
    BtnDelete->setEnabled(AlertBook::DeleteEnabled(!LBAlert->selectedItems().isEmpty()));
    BtnClear->setEnabled(fBook.ClearEnabled());
}

AlertChoice TMonitorAlertsPage::Choice() const {
    AlertChoice c;
    c.name = EditAlertName->text().toStdString();
    c.planetAlert = RBPlanetAlert->isChecked();
    // Each index is raised to at least 0, so an unset box never gives -1.
    c.planet = std::max(0, CBPlanet->currentIndex());
    c.sign = std::max(0, CBSign->currentIndex());
    c.degree = SEDegree->value();
    c.angle = std::max(0, CBAngle->currentIndex());
    c.type = std::max(0, CBAlertType->currentIndex());
    c.sound = std::max(0, LBSounds->currentRow());
    c.conditionsAlert = RBConditionsAlert->isChecked();
    // A conditions alert is never also a planet alert, and only it carries the pending conditions;
    // in degree mode both flags are false.
    if (c.conditionsAlert) {
        c.planetAlert = false;
        c.conditions = fPending;
    }
    return c;
}

void TMonitorAlertsPage::ReportFileError(const std::optional<ChartFileError>& e) {
    // An empty optional means there is nothing to report.
    if (e) fMessenger.Error(QString::fromStdString(e->message));
}

void TMonitorAlertsPage::AddClicked() {
    // EditingStarted and EditingFinished bracket every click, including one where the book refuses
    // the alert.
    emit EditingStarted();
    std::optional<ChartFileError> fileError;
    // Add returns a message when it refuses the alert. After an accepted alert a file error may
    // still be set, and it is reported once the new line is listed.
    if (auto problem = fBook.Add(Choice(), &fileError)) {
        fMessenger.Error(Q(*problem));
    } else {
        // Only the new last alert's line is appended; the list is not rebuilt.
        LBAlert->addItem(QString::fromStdString(fBook.ListLine(fBook.Alerts().Count() - 1)));
        ReportFileError(fileError);
        // The next alert starts from no conditions.
        if (RBConditionsAlert->isChecked()) {
            fPending.clear();
            LBConditions->clear();
        }
    }
    UpdateButtons();
    emit EditingFinished();
}

void TMonitorAlertsPage::DeleteClicked() {
    // When the book treats a delete as clearing everything, the clear path is taken with its own
    // question.
    if (fBook.DeleteMeansClear()) return ClearClicked();
    if (fMessenger.Question(Q(fBook.DeletePrompt())) != QMessageBox::Yes) return;
    std::vector<int> rows;
    // Rows are passed in the order the list returns its selected items.
    for (QListWidgetItem* item : LBAlert->selectedItems()) rows.push_back(LBAlert->row(item));
    ReportFileError(fBook.DeleteSelected(rows));
    ShowAlerts();
}

void TMonitorAlertsPage::ClearClicked() {
    // Nothing changes unless the answer is Yes.
    if (fMessenger.Question(Q(kRemoveAllAlertsQuestion)) != QMessageBox::Yes) return;
    ReportFileError(fBook.Clear());
    ShowAlerts();
}

void TMonitorAlertsPage::PlayClicked() {
    const int row = LBSounds->currentRow();
    // A row of -1 means no sound is current, so nothing plays.
    if (row < 0) return;
    fSounds.PlayFile(QString::fromStdString(AlertSoundToPlay(row)));
}

}  // namespace quorvel
