#pragma once
// The "Time Lords" tool window: the periods of profections, firdaria,
// zodiacal releasing and the bound directions of the chart on screen, as a
// tree; the periods running on a chosen day (today by default) are set in
// bold and opened; the list exports as text or CSV. A year of the
// profections opens beside the chart as a bi-wheel: the profected chart, the
// solar return or the Hellenistic solar return of that year. The chart comes
// as a value from whoever hosts the window, which also casts the year's
// chart; the window never casts.
#include <QWidget>
#include <functional>
#include <string>
#include <optional>

#include "timelords/TimeLords.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace quorvel {

// The chart the periods are counted from, as the window is handed it.
struct TimeLordSubject {
    TTimeLordChart Chart;
    QString Name;
    // The Sun's longitude in the chart's zodiac at a Julian day (UT), for
    // years that begin at the solar returns; none: they begin on the birthdays.
    // It may throw when the day lies outside the ephemeris.
    std::function<double(double)> SunLongitude;
};

// What a year of the profections opens beside the chart (the order of the window's choice).
enum class TYearChartKind { Profected = 0, SolarReturn = 1, HellenisticReturn = 2 };

// A year of life asked for in the second wheel slot.
struct TYearChartRequest {
    TYearChartKind Kind = TYearChartKind::Profected;
    int Age = 0;             // the year of life counted from 0
    double StartJD = 0;      // its first day (UT), as the profections count it
    std::string Lord;        // the lord of the year: the Ascendant's profected sign's lord
    bool AtMonitorPlace = false;  // returns cast for the monitor's place, not the birthplace
};

struct TimeLordsServices {
    // The chart on screen; none when no chart is drawn.
    std::function<std::optional<TimeLordSubject>()> Chart;
    std::function<double()> Clock;  // the present moment, Julian date UT
    std::function<int()> DateOrder; // of the dates shown and typed
    bool RecordMessages = false;    // tests: messages logged, not shown
    // Puts the year's chart into the second wheel slot beside the chart on
    // screen and shows the bi-wheel; empty when done, else what went wrong.
    // None: the window offers no bi-wheel.
    std::function<QString(const TYearChartRequest&)> ShowYearChart;
    // Tests: replaces the save dialog.
    std::function<QString()> ChooseExportFile;
};

class TFormTimeLords : public QWidget {
    Q_OBJECT
public:
    explicit TFormTimeLords(TimeLordsServices services, QWidget* parent = nullptr);

    QLabel* LblChart = nullptr;
    QCheckBox* CBProfections = nullptr;
    QCheckBox* CBFirdaria = nullptr;
    QCheckBox* CBReleasing = nullptr;
    QCheckBox* CBBounds = nullptr;
    QSpinBox* SELevels = nullptr;   // 1 .. 4
    QSpinBox* SEYears = nullptr;    // the years of life listed
    QCheckBox* CBNodesAfterMars = nullptr;
    QCheckBox* CBSolarYear = nullptr;  // releasing years of 365.2422 days instead of 360
    QComboBox* CBYearStart = nullptr;  // years begin "on the birthday" or "at the solar return"
    QLineEdit* EditDate = nullptr;
    QPushButton* BtnToday = nullptr;
    QPushButton* BtnExport = nullptr;
    QTreeWidget* TreePeriods = nullptr;
    QLabel* LblRunning = nullptr;
    QComboBox* CBYearChart = nullptr;   // "Profected chart", "Solar return", "Hellenistic solar return"
    QCheckBox* CBReturnHere = nullptr;  // returns at the monitor's place
    QPushButton* BtnShowYear = nullptr;
    QAction* ActShowYear = nullptr;     // the tree's context menu

    // The chart on screen again (after a cast, a rectification step).
    void Refresh();
    // The day asked about: its running periods marked; false when the date does not read.
    bool ShowDate();
    const TTimeLordPeriods& Periods() const { return fPeriods; }
    // The conventions and span the window's choices ask of the periods.
    TTimeLordOptions Options() const;
    // Texts of the periods running at the date shown, deepest last.
    QStringList RunningTexts() const;
    // The periods as text (indented) or CSV, as exported.
    QString PeriodsText() const;
    QString PeriodsCsv() const;
    // Writes them; the format follows the name (".csv" or text). False on a fault, said.
    bool ExportTo(const QString& file);
    const QStringList& Messages() const { return fMessages; }
    // The tree's line of a period (index into Periods()).
    QTreeWidgetItem* PeriodItem(std::size_t index) const { return index < fItems.size() ? fItems[index] : nullptr; }
    // The year of the profections a line belongs to (the year itself, or one
    // of its months or days); none for a line of another technique.
    std::optional<TYearChartRequest> YearOf(QTreeWidgetItem* item) const;
    // The chart CBYearChart names for the year of `item` beside the chart on
    // screen (a double click, Enter, "Show in bi-wheel"). False, said, when it cannot be.
    bool ShowYear(QTreeWidgetItem* item);

private:
    void BuildTree();
    void MarkRunning();
    QString DateText(const TLocalMoment& m) const;
    QString PeriodLabel(const TTimeLordPeriod& p) const;
    QString PeriodNote(const TTimeLordPeriod& p) const;
    void Say(const QString& text);
    void FollowCurrent();

    TimeLordsServices fServices;
    std::optional<TimeLordSubject> fSubject;
    TTimeLordPeriods fPeriods;
    std::vector<QTreeWidgetItem*> fItems;  // one per period, in the order of fPeriods
    double fDayJD = 0;
    int fBuiltDateOrder = -1;  // of the dates in the tree
    QStringList fMessages;
    QStringList fRunning;
};

}  // namespace quorvel
