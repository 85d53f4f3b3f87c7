#pragma once
// The "&Monitor" page: the present location, the update and sound choices,
// and the saved locations.
#include <QWidget>
#include <functional>

#include "settings/MonitorSettings.h"

class QLineEdit;
class QSpinBox;
class QCheckBox;
class QComboBox;
class QRadioButton;
class QListWidget;
class QPushButton;
class QToolButton;

namespace quorvel {

class LocationList;
class TMessenger;
class TAtlas;
class TPlaceField;

class TMonitorPage : public QWidget {
    Q_OBJECT
public:
    TMonitorPage(LocationList& locations, TMessenger& messenger, QWidget* parent = nullptr);

    void Load(const MonitorSettings& s);
    void Store(MonitorSettings& s) const;
    // "Play Sound at Planetary Hour Start" enables the three sound choices.
    void EnableSoundChoices();
    // Reloads the saved-locations list (whenever the page is opened).
    void ReloadLocations();
    // The place field's add button, the list's click and the remove button.
    void AddLocation();
    void RestoreSelectedLocation();
    void RemoveLocation();
    // Leaving the latitude or longitude field: false when the text was refused (and reset).
    bool CheckLatitude();
    bool CheckLongitude();
    void SetZone(double hoursWest, const QString& zoneText);
    double ZoneHours() const { return fZoneHours; }
    // The place field completes from the atlas: a chosen town gives the
    // latitude, longitude and its IANA zone, followed across daylight saving.
    void AttachAtlas(std::function<const TAtlas*()> atlas);
    TPlaceField* PlaceField() const { return fPlaceField; }

    QLineEdit* EditPlace;
    QToolButton* BtnAddLocation;
    QLineEdit* EditLatitude;
    QLineEdit* EditLongitude;
    QSpinBox* SEAltitude;
    QSpinBox* SETemp;
    QSpinBox* SEPress;
    QLineEdit* EditTimeZone;
    QToolButton* BtnTimeZone;
    QToolButton* BtnSystemZone;
    QCheckBox* CBXpIcon;
    QComboBox* CBUpdateFreq;
    QComboBox* CBUpdatePlanets;
    QCheckBox* CBSoundAlert;
    QRadioButton* RBBeep;
    QRadioButton* RBTheme;
    QRadioButton* RBChimes;
    QCheckBox* CBMute;
    QListWidget* LBLocations;
    QPushButton* BtnRemoveLocation;

signals:
    void ZoneButtonClicked();
    void MuteToggled(bool on);

private:
    LocationList& fLocations;
    TMessenger& fMessenger;
    double fZoneHours = 5.0;
    TPlaceField* fPlaceField = nullptr;
    QString fLastLatitude = QStringLiteral("44N3 7");
    QString fLastLongitude = QStringLiteral("123W5 12");
};

}  // namespace quorvel
