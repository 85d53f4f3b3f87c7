/*
 * Builds the page for the monitor's present place: the place, coordinates, atmosphere values for
 * refraction and time zone on the left, the update and sound choices below, and the saved
 * locations on the right. Load and Store copy between the widgets and MonitorSettings. The zone
 * itself is fZoneHours (hours west), while EditTimeZone holds only its text, and SetZone changes
 * both together. The last accepted latitude and longitude texts are kept so that a refused edit
 * can be put back, and every path that fills those fields (load, atlas choice, saved location)
 * refreshes them too.
 */
#include "ui/monitor/MonitorPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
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
#include <QTimeZone>

#include "atlas/Atlas.h"
#include "chartfiles/ChartTextPlace.h"
#include "ui/chartentry/TimeZoneF.h"
#include "ui/chartentry/PlaceField.h"
#include "ui/common/KeyFilter.h"
#include "settings/Locations.h"
#include "ui/common/UtilitiesF.h"
#include "ui/common/WidgetNaming.h"

namespace quorvel {

// Builds and wires every widget; the location list and messenger are references that the caller
// must keep alive for as long as the page exists.
TMonitorPage::TMonitorPage(LocationList& locations, TMessenger& messenger, QWidget* parent)
    : QWidget(parent), fLocations(locations), fMessenger(messenger) {
    setObjectName(QStringLiteral("TabMonitor"));
    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    // The left column gets stretch 3 and the saved locations get 2, so the left side takes three
    // fifths of the spare width.
    top->addLayout(left, 3);

    auto* place = new QGroupBox(QStringLiteral(" Location "), this);
    auto* form = new QFormLayout(place);
    EditPlace = Named(new QLineEdit(place), "EditPlace", QStringLiteral("The place of the monitor"));
    BtnAddLocation = Named(new QToolButton(place), "BtnAddLocation",
                           QStringLiteral("Save this place, latitude and longitude as a location"));
    BtnAddLocation->setText(QStringLiteral("+"));
    auto* placeRow = new QHBoxLayout;
    placeRow->addWidget(EditPlace);
    placeRow->addWidget(BtnAddLocation);
    form->addRow(QStringLiteral("City + State:"), placeRow);
    EditLatitude = Named(new QLineEdit(place), "EditLatitude", QStringLiteral("Latitude such as 44N3 7"));
    EditLongitude = Named(new QLineEdit(place), "EditLongitude", QStringLiteral("Longitude such as 123W5 12"));
    // The key filters limit what can be typed; the full check of the text runs on editingFinished
    // in CheckLatitude and CheckLongitude.
    TKeyFilter::Install(EditLatitude, TKeyFilter::LatitudeKeys());
    TKeyFilter::Install(EditLongitude, TKeyFilter::LongitudeKeys());
    form->addRow(QStringLiteral("Latitude:"), EditLatitude);
    form->addRow(QStringLiteral("Longitude:"), EditLongitude);
    SEAltitude = Named(new QSpinBox(place), "SEAltitude", QStringLiteral("Height above sea level"));
    // QSpinBox clamps setValue to its range, so Load quietly brings a stored value outside these
    // ranges back inside them.
    SEAltitude->setRange(-1000, 10000);
    SETemp = Named(new QSpinBox(place), "SETemp", QStringLiteral("Air temperature, for refraction"));
    SETemp->setRange(-75, 60);
    SEPress = Named(new QSpinBox(place), "SEPress", QStringLiteral("Air pressure, for refraction"));
    SEPress->setRange(800, 1200);
    auto* atmo = new QHBoxLayout;
    // Each label sits above its box, which gives three columns in one form row.
    for (auto [label, box] : {std::pair{"Altitude (meters)", SEAltitude}, std::pair{"Temp (celsius)", SETemp},
                              std::pair{"Press (mBar/hPa)", SEPress}}) {
        auto* col = new QVBoxLayout;
        col->addWidget(new QLabel(QString::fromLatin1(label), place));
        col->addWidget(box);
        atmo->addLayout(col);
    }
    form->addRow(atmo);
    EditTimeZone = Named(new QLineEdit(place), "EditTimeZone", QStringLiteral("Zone of the present moment"));
    // Read-only so that the zone changes only through SetZone, from the chooser, the System
    // button, an atlas pick or a saved location.
    EditTimeZone->setReadOnly(true);
    BtnTimeZone = Named(new QToolButton(place), "BtnTimeZone", QStringLiteral("Choose the time zone"));
    BtnTimeZone->setText(QStringLiteral("..."));
    BtnSystemZone = Named(new QToolButton(place), "BtnSystemZone",
                          QStringLiteral("Follow the computer's time zone, daylight saving included"));
    BtnSystemZone->setText(QStringLiteral("System"));
    auto* zoneRow = new QHBoxLayout;
    zoneRow->addWidget(EditTimeZone);
    zoneRow->addWidget(BtnTimeZone);
    zoneRow->addWidget(BtnSystemZone);
    form->addRow(QStringLiteral("Time Zone:"), zoneRow);
    left->addWidget(place);

    auto* update = new QGroupBox(QStringLiteral(" Monitor "), this);
    auto* grid = new QGridLayout(update);
    CBUpdateFreq = Named(new QComboBox(update), "CBUpdateFreq",
                         QStringLiteral("How often the clock, the hour and the tray icons are refreshed"));
    // The items are added in index order because Load and Store keep the combo index as the
    // setting.
    for (auto item : kHourUpdateItems) CBUpdateFreq->addItem(Q(item));
    CBUpdatePlanets = Named(new QComboBox(update), "CBUpdatePlanets",
                            QStringLiteral("How often the planets of the present sky are recomputed"));
    for (auto item : kPlanetUpdateItems) CBUpdatePlanets->addItem(Q(item));
    grid->addWidget(new QLabel(QStringLiteral("Update Planetary Hour Stats:"), update), 0, 0);
    grid->addWidget(CBUpdateFreq, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Update Planet Positions:"), update), 1, 0);
    grid->addWidget(CBUpdatePlanets, 1, 1);
    CBXpIcon = Named(new QCheckBox(QStringLiteral("Use Modern Tray Icons"), update), "CBXpIcon",
                     QStringLiteral("Modern tiles instead of the classic medallions in the tray"));
    grid->addWidget(CBXpIcon, 2, 0, 1, 2);
    CBSoundAlert = Named(new QCheckBox(QStringLiteral("Play Sound at Planetary Hour Start"), update), "CBSoundAlert");
    grid->addWidget(CBSoundAlert, 3, 0, 1, 2);
    // The three radio buttons share the group box as parent, so Qt's auto-exclusivity keeps at
    // most one of them checked.
    RBBeep = Named(new QRadioButton(QStringLiteral("System Beep"), update), "RBBeep");
    RBTheme = Named(new QRadioButton(QStringLiteral("Original Theme Sounds"), update), "RBTheme");
    RBChimes = Named(new QRadioButton(QStringLiteral("Tibetan Chimes"), update), "RBChimes");
    auto* sounds = new QHBoxLayout;
    sounds->addSpacing(20);
    sounds->addWidget(RBBeep);
    sounds->addWidget(RBTheme);
    sounds->addWidget(RBChimes);
    sounds->addStretch();
    grid->addLayout(sounds, 4, 0, 1, 2);
    CBMute = Named(new QCheckBox(QStringLiteral("Temporarily Mute Custom Alerts"), update), "CBMute");
    grid->addWidget(CBMute, 5, 0, 1, 2);
    left->addWidget(update);
    left->addStretch();

    auto* saved = new QGroupBox(QStringLiteral(" Saved Locations "), this);
    auto* savedLayout = new QVBoxLayout(saved);
    LBLocations = Named(new QListWidget(saved), "LBLocations", QStringLiteral("Click a location to use it"));
    BtnRemoveLocation = Named(new QPushButton(QStringLiteral("Remove"), saved), "BtnRemoveLocation",
                              QStringLiteral("Remove the selected location"));
    savedLayout->addWidget(LBLocations);
    savedLayout->addWidget(BtnRemoveLocation);
    top->addWidget(saved, 2);

    connect(CBSoundAlert, &QCheckBox::toggled, this, [this] { EnableSoundChoices(); });
    connect(BtnAddLocation, &QToolButton::clicked, this, &TMonitorPage::AddLocation);
    connect(LBLocations, &QListWidget::itemClicked, this, &TMonitorPage::RestoreSelectedLocation);
    connect(BtnRemoveLocation, &QPushButton::clicked, this, &TMonitorPage::RemoveLocation);
    connect(EditLatitude, &QLineEdit::editingFinished, this, &TMonitorPage::CheckLatitude);
    connect(EditLongitude, &QLineEdit::editingFinished, this, &TMonitorPage::CheckLongitude);
    connect(BtnTimeZone, &QToolButton::clicked, this, &TMonitorPage::ZoneButtonClicked);
    // System keeps fZoneHours as it is and only swaps the text for the computer's zone text.
    connect(BtnSystemZone, &QToolButton::clicked, this, [this] { SetZone(fZoneHours, SystemZoneText()); });
    connect(CBMute, &QCheckBox::toggled, this, &TMonitorPage::MuteToggled);
}

// The remembered coordinate texts are taken from the fields just filled, so a later refused edit
// falls back to the loaded value and not to the constructor's defaults.
void TMonitorPage::Load(const MonitorSettings& s) {
    EditPlace->setText(QString::fromStdString(s.Place));
    EditLatitude->setText(QString::fromStdString(s.Latitude));
    EditLongitude->setText(QString::fromStdString(s.Longitude));
    fLastLatitude = EditLatitude->text();
    fLastLongitude = EditLongitude->text();
    SEAltitude->setValue(s.Alt);
    SETemp->setValue(s.Temp);
    SEPress->setValue(s.Press);
    fZoneHours = s.TimeZone;
    EditTimeZone->setText(QString::fromStdString(s.ZoneInfo));
    CBXpIcon->setChecked(s.XpIcon);
    CBUpdateFreq->setCurrentIndex(s.UpdateFreq);
    CBUpdatePlanets->setCurrentIndex(s.UpdatePlanets);
    CBSoundAlert->setChecked(s.SoundAlert);
    // There is no default branch: a value outside the three kinds leaves the radio buttons as they
    // were.
    switch (s.HourSound()) {
    case HourSoundKind::SystemBeep: RBBeep->setChecked(true); break;
    case HourSoundKind::ThemeSounds: RBTheme->setChecked(true); break;
    case HourSoundKind::TibetanChimes: RBChimes->setChecked(true); break;
    }
    {
        // Without the blocker this programmatic change would emit toggled and reach MuteToggled as
        // if the user had clicked.
        const QSignalBlocker block(CBMute);
        CBMute->setChecked(s.Mute);
    }
    // This is called explicitly because toggled fires only on a change, and a loaded state equal
    // to the old one would otherwise leave the enabling stale.
    EnableSoundChoices();
}

void TMonitorPage::Store(MonitorSettings& s) const {
    s.Place = EditPlace->text().toStdString();
    s.Latitude = EditLatitude->text().toStdString();
    s.Longitude = EditLongitude->text().toStdString();
    s.Alt = SEAltitude->value();
    s.Temp = SETemp->value();
    s.Press = SEPress->value();
    s.TimeZone = fZoneHours;
    s.ZoneInfo = EditTimeZone->text().toStdString();
    s.XpIcon = CBXpIcon->isChecked();
    // currentIndex is -1 when the combo has no selection, and max turns that into the first item.
    s.UpdateFreq = std::max(0, CBUpdateFreq->currentIndex());
    s.UpdatePlanets = std::max(0, CBUpdatePlanets->currentIndex());
    s.SoundAlert = CBSoundAlert->isChecked();
    // Chimes is the fallback whenever neither of the first two is checked, including when no
    // button is checked at all.
    s.SetHourSound(RBBeep->isChecked()    ? HourSoundKind::SystemBeep
                   : RBTheme->isChecked() ? HourSoundKind::ThemeSounds
                                          : HourSoundKind::TibetanChimes);
    s.Mute = CBMute->isChecked();
}

void TMonitorPage::EnableSoundChoices() {
    const bool on = CBSoundAlert->isChecked();
    RBBeep->setEnabled(on);
    RBTheme->setEnabled(on);
    RBChimes->setEnabled(on);
}

void TMonitorPage::AttachAtlas(std::function<const TAtlas*()> atlas) {
    // This attaches only once and only with a callable; a second call or an empty function is
    // ignored.
    if (fPlaceField || !atlas) return;
    fPlaceField = new TPlaceField(EditPlace, std::move(atlas), this);
    EditPlace->setToolTip(QStringLiteral("The name of the place: type a town to choose it from the atlas"));
    connect(fPlaceField, &TPlaceField::PlaceChosen, this, [this](const AtlasPlace& place) {
        EditLatitude->setText(QString::fromStdString(place.LatitudeText()));
        EditLongitude->setText(QString::fromStdString(place.LongitudeText()));
        fLastLatitude = EditLatitude->text();
        fLastLongitude = EditLongitude->text();
        // An unknown or empty zone name gives an invalid QTimeZone, and the zone in use is then
        // kept.
        const QTimeZone tz(QByteArray::fromStdString(place.Zone));
        // offsetFromUtc is seconds east at this moment, daylight saving included, so negating and
        // dividing gives hours west: a zone now at UTC-8 gives -(-28800) / 3600 = 8.
        if (tz.isValid())
            SetZone(-tz.offsetFromUtc(QDateTime::currentDateTimeUtc()) / 3600.0, QString::fromStdString(place.Zone));
    });
}

// This is the single setter of both the hours and the text, which keeps them in step.
void TMonitorPage::SetZone(double hoursWest, const QString& zoneText) {
    fZoneHours = hoursWest;
    EditTimeZone->setText(zoneText);
}

// Rereads the stored list and rebuilds the widget in the order Names returns, so the widget
// mirrors the store after each opening of the page.
void TMonitorPage::ReloadLocations() {
    fLocations.Reload();
    LBLocations->clear();
    for (const auto& name : fLocations.Names()) LBLocations->addItem(QString::fromStdString(name));
}

void TMonitorPage::AddLocation() {
    SavedLocation loc;
    loc.Place = EditPlace->text().toStdString();
    loc.Latitude = EditLatitude->text().toStdString();
    loc.Longitude = EditLongitude->text().toStdString();
    loc.Alt = SEAltitude->value();
    loc.Temp = SETemp->value();
    loc.Press = SEPress->value();
    // A blank zone text stores HasZone false, so restoring this location later leaves the zone in
    // use.
    loc.HasZone = !EditTimeZone->text().trimmed().isEmpty();
    loc.TimeZone = fZoneHours;
    loc.ZoneInfo = EditTimeZone->text().toStdString();
    // Add returns a problem text when it refuses, and the widget is then left alone, so it only
    // gains entries that the store accepted.
    if (auto problem = fLocations.Add(loc)) {
        fMessenger.Error(Q(*problem));
        return;
    }
    LBLocations->addItem(QString::fromStdString(loc.Place));
}

void TMonitorPage::RestoreSelectedLocation() {
    // Only the first selected item is used, and nothing happens when nothing is selected.
    const auto selected = LBLocations->selectedItems();
    if (selected.isEmpty()) return;
    // The location is looked up by the name shown in the list.
    const SavedLocation loc = fLocations.Restore(selected.first()->text().toStdString());
    // A stored coordinate gets the checks of a typed one; the fields keep the place in use.
    if (auto problem = SavedLocationProblem(loc)) {
        fMessenger.Error(QString::fromStdString(*problem));
        return;
    }
    EditPlace->setText(QString::fromStdString(loc.Place));
    EditLatitude->setText(QString::fromStdString(loc.Latitude));
    EditLongitude->setText(QString::fromStdString(loc.Longitude));
    // The fallback texts follow the restored coordinates, so a later refused edit returns to this
    // location.
    fLastLatitude = EditLatitude->text();
    fLastLongitude = EditLongitude->text();
    SEAltitude->setValue(loc.Alt);
    SETemp->setValue(loc.Temp);
    SEPress->setValue(loc.Press);
    // A location saved without a zone leaves the zone in use.
    if (loc.HasZone) SetZone(loc.TimeZone, QString::fromStdString(loc.ZoneInfo));
}

void TMonitorPage::RemoveLocation() {
    const auto selected = LBLocations->selectedItems();
    // With no selection the error comes from RemovePrompt(false); with one, RemovePrompt(true) is
    // asked as a question and only Yes goes on.
    if (selected.isEmpty()) {
        fMessenger.Error(Q(LocationList::RemovePrompt(false)));
        return;
    }
    if (fMessenger.Question(Q(LocationList::RemovePrompt(true)), true) != QMessageBox::Yes) return;
    // The item is deleted only when the store actually removed the name, which keeps list and
    // store in step; deleting a QListWidgetItem takes it out of its list.
    if (fLocations.Remove(selected.first()->text().toStdString())) delete selected.first();
}

// On a refused text the field returns to the last accepted text and takes the focus again, and
// false tells the caller. An accepted text becomes the new fallback.
bool TMonitorPage::CheckLatitude() {
    if (auto problem = LatitudeTextProblem(EditLatitude->text().toStdString())) {
        fMessenger.Error(QString::fromStdString(*problem));
        EditLatitude->setText(fLastLatitude);
        EditLatitude->setFocus();
        return false;
    }
    fLastLatitude = EditLatitude->text();
    return true;
}

// Works like CheckLatitude, for the longitude field and its own fallback text.
bool TMonitorPage::CheckLongitude() {
    if (auto problem = LongitudeTextProblem(EditLongitude->text().toStdString())) {
        fMessenger.Error(QString::fromStdString(*problem));
        EditLongitude->setText(fLastLongitude);
        EditLongitude->setFocus();
        return false;
    }
    fLastLongitude = EditLongitude->text();
    return true;
}

}  // namespace quorvel
