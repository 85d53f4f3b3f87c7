#pragma once
// The "Time Lords" tool window: the periods of profections, firdaria,
// zodiacal releasing and the bound directions of the chart on screen, as a
// tree; the periods running on a chosen day (today by default) are set in
// bold and opened; the list exports as text or CSV. The chart comes as a
// value from whoever hosts the window; the window never casts.
#include <QWidget>
#include <functional>
#include <optional>

#include "timelords/TimeLords.h"

class QCheckBox;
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
};

struct TimeLordsServices {
    // The chart on screen; none when no chart is drawn.
    std::function<std::optional<TimeLordSubject>()> Chart;
    std::function<double()> Clock;  // the present moment, Julian date UT
    std::function<int()> DateOrder; // of the dates shown and typed
    bool RecordMessages = false;    // tests: messages logged, not shown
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
    QLineEdit* EditDate = nullptr;
    QPushButton* BtnToday = nullptr;
    QPushButton* BtnExport = nullptr;
    QTreeWidget* TreePeriods = nullptr;
    QLabel* LblRunning = nullptr;

    // The chart on screen again (after a cast, a rectification step).
    void Refresh();
    // The day asked about: its running periods marked; false when the date does not read.
    bool ShowDate();
    const TTimeLordPeriods& Periods() const { return fPeriods; }
    // Texts of the periods running at the date shown, deepest last.
    QStringList RunningTexts() const;
    // The periods as text (indented) or CSV, as exported.
    QString PeriodsText() const;
    QString PeriodsCsv() const;
    // Writes them; the format follows the name (".csv" or text). False on a fault, said.
    bool ExportTo(const QString& file);
    const QStringList& Messages() const { return fMessages; }

private:
    void BuildTree();
    void MarkRunning();
    QString DateText(const TLocalMoment& m) const;
    QString PeriodLabel(const TTimeLordPeriod& p) const;
    QString PeriodNote(const TTimeLordPeriod& p) const;
    void Say(const QString& text);

    TimeLordsServices fServices;
    std::optional<TimeLordSubject> fSubject;
    TTimeLordPeriods fPeriods;
    std::vector<QTreeWidgetItem*> fItems;  // one per period, in the order of fPeriods
    double fDayJD = 0;
    QStringList fMessages;
    QStringList fRunning;
};

}  // namespace quorvel
