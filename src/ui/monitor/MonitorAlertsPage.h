#pragma once
// The "&Alerts" page: alerts when a transiting planet, or a chosen degree,
// crosses an angle of the present sky, or when a set of conditions chosen
// from lists ("Venus hour", "Moon not void of course") begins to hold.
#include <QWidget>

#include <vector>

#include "election/ElectionCondition.h"
#include "settings/AlertCollection.h"

class QRadioButton;
class QComboBox;
class QSpinBox;
class QListWidget;
class QLineEdit;
class QPushButton;
class QToolButton;
class QLabel;
class QCheckBox;

namespace quorvel {

class TMessenger;
class TSoundPlayer;

class TMonitorAlertsPage : public QWidget {
    Q_OBJECT
public:
    TMonitorAlertsPage(AlertBook& book, TMessenger& messenger, TSoundPlayer& sounds, QWidget* parent = nullptr);

    // Opening the page: planet "Sun", sign "Aries", angle "crosses ascendant",
    // sound controls as the notification type says.
    void ResetEditor();
    // The list rebuilt from the collection (after the file was read).
    void ShowAlerts();
    AlertChoice Choice() const;

    void AddClicked();
    void DeleteClicked();
    void ClearClicked();
    void PlayClicked();
    void UpdateButtons();
    // "Add Condition": the kind and its planet or sign, read through the
    // condition grammar (a refusal, such as a combust Sun, is said).
    void AddConditionClicked();
    void RemoveConditionClicked();
    // The --when text of the kind and arguments chosen now.
    QString ConditionTextChosen() const;
    const std::vector<ElectionCondition>& PendingConditions() const { return fPending; }

    QRadioButton* RBPlanetAlert;
    QRadioButton* RBDegreeAlert;
    QRadioButton* RBConditionsAlert;
    QComboBox* CBConditionKind;
    QComboBox* CBConditionPlanet;
    QComboBox* CBConditionSign;
    QPushButton* BtnAddCondition;
    QPushButton* BtnRemoveCondition;
    QListWidget* LBConditions;
    QLabel* LblPlanet;
    QComboBox* CBPlanet;
    QLabel* LblSign;
    QComboBox* CBSign;
    QLabel* LblDegree;
    QSpinBox* SEDegree;
    QComboBox* CBAngle;
    QComboBox* CBAlertType;
    QLabel* LblSound;
    QListWidget* LBSounds;
    QToolButton* BtnPlay;
    QLineEdit* EditAlertName;
    QPushButton* BtnAdd;
    QPushButton* BtnDelete;
    QPushButton* BtnClear;
    QListWidget* LBAlert;
    // An alert also raises a desktop notification (stored with the "&Monitor" settings).
    QCheckBox* CBAlertNotify;

signals:
    // "Add" stops the update timers while it runs.
    void EditingStarted();
    void EditingFinished();

private:
    void ModeChanged();
    void TypeChanged();
    void ConditionKindChanged();
    void ReportFileError(const std::optional<ChartFileError>& e);
    AlertBook& fBook;
    TMessenger& fMessenger;
    TSoundPlayer& fSounds;
    std::vector<ElectionCondition> fPending;  // the conditions of the alert being made
    QWidget* fConditionsBox = nullptr;
};

}  // namespace quorvel
