#pragma once
// The "&Hours" page: the schedule of the twelve planetary hours of a chosen
// day or night at a chosen place, and its export.
#include <QWidget>
#include <functional>

#include "hours/HourSchedule.h"

class QLineEdit;
class QRadioButton;
class QPushButton;
class QLabel;
class QTreeWidget;
class QListWidget;
class QToolButton;
class QAction;

namespace quorvel {

class TMessenger;
class THourIcons;

class TMonitorHoursPage : public QWidget {
    Q_OBJECT
public:
    TMonitorHoursPage(TMessenger& messenger, THourIcons& icons, QWidget* parent = nullptr);

    // Fills the search fields (the monitor's place and today, or a chart's).
    // A search filled for a chart (chosen) is kept as one the user typed.
    void FillSearch(const QString& date, const QString& latitude, const QString& longitude, double zoneHours,
                    const QString& zoneText, bool chosen = false);
    // True once the user changed the date, place or zone of the search (or a
    // chart filled it): opening the page again keeps that search.
    bool SearchChosen() const { return fSearchChosen; }
    void SetSearchZone(double hoursWest, const QString& zoneText);
    // The zone chooser's answer for the search: a change by the user.
    void ChooseSearchZone(double hoursWest, const QString& zoneText);
    double SearchZone() const { return fSearchTZ; }
    // Altitude, temperature and pressure of the monitor's place.
    void SetObserver(int height, double temperature, double pressure);
    // Today's date text, for a search date that does not read.
    std::function<QString()> TodayText;
    // The order of day, month and year the search date is read in (the
    // monitor's date style); American when not given.
    std::function<int()> DateOrder;

    // "O&K": clears both lists and computes the schedule; false when nothing could be listed.
    bool FindHours();
    const HourScheduleResult& Result() const { return fResult; }
    QStringList Lines() const;
    QString Heading() const;

    QLineEdit* EditSearchDate;
    QLineEdit* EditSearchLatitude;
    QLineEdit* EditSearchLongitude;
    QLineEdit* EditSearchZone;
    QToolButton* BtnSearchZone;
    QRadioButton* RBDay;
    QRadioButton* RBNight;
    QPushButton* BtnFindHours;
    QLabel* STHourList;
    QTreeWidget* LVHours;
    QListWidget* LBHours;
    QPushButton* BtnExport;
    QAction* actPrint;

signals:
    void ExportRequested(const QString& heading, const QStringList& lines);
    void ZoneButtonClicked();

private:
    bool CheckCoordinates();
    TMessenger& fMessenger;
    THourIcons& fIcons;
    TCMSwephInt fSEISearch;
    HourScheduleResult fResult;
    double fSearchTZ = 5.0;
    bool fSearchChosen = false;
    int fHeight = 100;
    double fTemperature = 21, fPressure = 1015;
    QString fLastLatitude = QStringLiteral("44N3 7"), fLastLongitude = QStringLiteral("123W5 12");
};

}  // namespace quorvel
