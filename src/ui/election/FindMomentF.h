#pragma once
// The "Find Moment" tool window: the windows of a range of dates in which
// every one of a list of conditions holds at a place. Conditions are picked
// from lists (a kind, then its planet, signs, aspects, orb); the place comes
// from the atlas or the monitor; the search runs on a thread of its own with
// its own ephemeris, and can be stopped. A double click (or Enter) on a
// window found casts its chart into the chart window; the results export as
// CSV.
#include <QWidget>
#include <array>
#include <atomic>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "chartfiles/CMBirthCharts.h"
#include "election/ElectionSearch.h"
#include "settings/MonitorSettings.h"
#include "ui/election/FindMomentSearch.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace quorvel {

class TAtlas;
class TPlaceField;

struct FindMomentServices {
    std::function<double()> Clock;              // the present moment, Julian date UT
    // The monitor's options: its place, observer, house system and date style.
    std::function<MonitorSettings()> Settings;
    std::function<const TAtlas*()> Atlas;       // places (opened on first use)
    // Shows the chart of a window's start in the chart window.
    std::function<void(const TBirthChartItem&)> CastChart;
    std::function<void(int context)> Help;      // the guide at a context number
    bool RecordMessages = false;                // tests: messages logged, not shown
    std::function<QString()> ChooseExportFile;  // tests: replaces the save dialog
};

// The kinds of condition offered, in the order of the list.
enum class EFindKind : int {
    HourRuler,
    DayRuler,
    DayOrNight,
    MoonInSigns,
    MoonPhase,
    MoonVoid,
    MoonApplying,
    RisingSigns,
    AscendantRange,
    Direct,
    NotCombust,
    NotUnderBeams,
    HouseKind,
    Dignified,
    DignityScore,
    Aspect,
    ApplyingAspect,
    Count
};

class TFormFindMoment : public QWidget {
    Q_OBJECT
public:
    // The guide's page of the window (F1).
    static constexpr int kHelpContext = 2880;

    explicit TFormFindMoment(FindMomentServices services, QWidget* parent = nullptr);
    ~TFormFindMoment() override;

    // ---- Conditions ----
    QComboBox* CBKind = nullptr;
    QComboBox* CBPlanet = nullptr;
    QComboBox* CBPlanet2 = nullptr;   // the other planet of an aspect
    QComboBox* CBTarget = nullptr;    // what the Moon applies to: a benefic or a planet
    QComboBox* CBChoice = nullptr;    // waxing/waning, day/night, angular/succedent/cadent...
    std::array<QCheckBox*, 12> CBSigns{};
    std::array<QCheckBox*, 5> CBAspects{};
    QDoubleSpinBox* SEOrb = nullptr;
    QSpinBox* SEScore = nullptr;
    QDoubleSpinBox* SEAscFrom = nullptr;
    QDoubleSpinBox* SEAscTo = nullptr;
    QPushButton* BtnAdd = nullptr;
    QPushButton* BtnRemove = nullptr;
    QPushButton* BtnClear = nullptr;
    QListWidget* LBConditions = nullptr;
    // ---- Place, range, options ----
    QLineEdit* EditPlace = nullptr;
    QPushButton* BtnMonitorPlace = nullptr;
    QLineEdit* EditLatitude = nullptr;
    QLineEdit* EditLongitude = nullptr;
    QLineEdit* EditZone = nullptr;
    QLineEdit* EditFromDate = nullptr;
    QLineEdit* EditFromTime = nullptr;
    QLineEdit* EditToDate = nullptr;
    QLineEdit* EditToTime = nullptr;
    QCheckBox* CBLimit = nullptr;
    QSpinBox* SELimit = nullptr;
    QComboBox* CBHouse = nullptr;
    QComboBox* CBSunrise = nullptr;  // the Sun's rising and setting that bound the hours
    // ---- Search and results ----
    QPushButton* BtnFind = nullptr;
    QPushButton* BtnCancel = nullptr;
    QProgressBar* Progress = nullptr;
    QLabel* LblStatus = nullptr;
    QTableWidget* TblResults = nullptr;
    QPushButton* BtnExport = nullptr;
    QPushButton* BtnHelp = nullptr;

    void SetKind(EFindKind kind);
    // The condition the controls describe now; nothing, with the reason, when
    // they describe none (no sign ticked, one planet twice...).
    std::optional<ElectionCondition> ConditionOfControls(QString* why = nullptr) const;
    // "&Add": that condition joins the list; false (said) when there is none.
    bool AddCondition();
    void AddCondition(const ElectionCondition& c);
    void RemoveCondition();
    const std::vector<ElectionCondition>& Conditions() const { return fConditions; }

    // The monitor's place, zone and observer into the fields.
    void UseMonitorPlace();
    // Takes a place from the atlas as if chosen from the field's list.
    bool ChoosePlace(const QString& text);

    // "&Find": starts the search; false (said) when the fields do not read.
    bool Find();
    void Cancel();
    bool Searching() const { return fSearching; }
    // Tests: waits for the search to end; false when it is still running.
    bool WaitForSearch(int ms);
    const ElectionResult& Result() const { return fResult; }
    // The request the fields make (what "&Find" searches); nothing, said, when they do not read.
    std::optional<ElectionRequest> RequestOfFields();

    // The chart of a row's window into the chart window.
    void CastRow(int row);
    std::optional<TBirthChartItem> ChartOfRow(int row) const;
    QString ResultsCsv() const;
    bool ExportTo(const QString& file);
    const QStringList& Messages() const { return fMessages; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void KindChanged();
    void StartWorker(const ElectionRequest& rq);
    void StopWorker();
    void TakeProgress(unsigned generation, double done);
    void TakeOutcome(unsigned generation, const FindMomentOutcome& outcome);
    void ShowResults();
    void SetSearching(bool on);
    void Say(const QString& text);
    int DateOrder() const;
    std::optional<FindMomentZone> ZoneOfFields(double longitudeEast, QString& why) const;

    FindMomentServices fServices;
    QFormLayout* fArgs = nullptr;
    TPlaceField* fPlaceField = nullptr;
    std::vector<ElectionCondition> fConditions;
    // The monitor's place as loaded: its zone text and hours, its observer.
    QString fMonitorZoneText;
    double fMonitorZoneHours = 0.0;
    QString fMonitorLatitude, fMonitorLongitude;
    MonitorSettings fMonitor;
    // The search running and the one shown.
    std::thread fWorker;
    std::atomic<bool> fCancel{false};
    unsigned fGeneration = 0;
    bool fSearching = false;
    ElectionResult fResult;
    bool fCancelled = false;
    FindMomentZone fResultZone;
    FindMomentPlace fResultPlace;
    int fResultOrder = 0;
    QStringList fMessages;
};

}  // namespace quorvel
