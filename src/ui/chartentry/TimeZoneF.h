#pragma once
// "Select Time Zone": the 57 classic zones (the last, "LMT", from the
// longitude) and a search over the IANA zones, whose offset is taken for the
// present moment. Offsets are hours, positive west of Greenwich.
#include <QDialog>
#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "atlas/ZoneText.h"

class QListWidget;
class QLineEdit;
class QPushButton;
class QLabel;

namespace quorvel {

struct TimeZoneEntry {
    const char* abbreviation;
    const char* name;
    double hours;          // west positive; the LMT entry's comes from the longitude
    const char* zoneText;  // "EST +5:00"
};
extern const std::array<TimeZoneEntry, 57> kTimeZones;
inline constexpr int kLmtZoneIndex = 56;

// "EST      Eastern Standard Time        5:00": abbreviation, name and offset with its sign.
QString TimeZoneListLine(int index);


enum class TimeZoneClient { ChartEntry, DefaultLoc, Search };

class TFormTimeZone : public QDialog {
    Q_OBJECT
public:
    // `clockJD` gives the present moment (Julian date UT) for the IANA offsets.
    explicit TFormTimeZone(std::function<double()> clockJD, QWidget* parent = nullptr);

    void SetClient(TimeZoneClient c) { fClient = c; }
    TimeZoneClient Client() const { return fClient; }
    bool FForDefaultLoc() const { return fClient == TimeZoneClient::DefaultLoc; }
    bool FForSearch() const { return fClient == TimeZoneClient::Search; }
    void SetSecLongitude(int arcSeconds) { fSecLongitude = arcSeconds; }
    int SecLongitude() const { return fSecLongitude; }

    // Selecting as the user does (tests use these).
    void SelectZone(int index);
    void SetSearchText(const QString& text);
    QStringList IanaMatches() const;
    void SelectIana(const QString& id);

    bool HasChoice() const { return fHasChoice; }
    double ChosenHours() const { return fHours; }
    const QString& ChosenZoneText() const { return fZoneText; }

    // "&OK": hands the choice over and closes.
    void Transfer();

signals:
    // The choice and whom it is for; the serving mark is cleared after it.
    void ZoneChosen(double hoursWest, const QString& zoneText, quorvel::TimeZoneClient client);

private:
    void ClassicSelected();
    void IanaSelected();
    void FilterIana(const QString& text);
    void ShowChoice();
    std::function<double()> fClock;
    TimeZoneClient fClient = TimeZoneClient::ChartEntry;
    int fSecLongitude = 0;
    bool fHasChoice = false;
    double fHours = 0.0;
    QString fZoneText;
    QListWidget* fList = nullptr;
    QLineEdit* fSearch = nullptr;
    QListWidget* fIana = nullptr;
    QLabel* fChoice = nullptr;
    QPushButton* fOK = nullptr;
    QStringList fAllIana;
};

}  // namespace quorvel
