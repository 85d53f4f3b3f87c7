#pragma once
// The chart entry form ("New Chart Entry" / "Edit Chart Entry"): validates the
// texts of one chart, previews its Ascendant and Midheaven and hands the
// finished record to whoever keeps the open charts (the chart window).
#include <QDialog>
#include <functional>
#include <string>

#include "chartfiles/CMBirthCharts.h"

namespace quorvel {

class SettingsStore;
class TFormSwissEph;
struct MonitorSettings;

struct NewChartServices {
    SettingsStore* Store = nullptr;          // section "NewChartF": default location, floating position
    TFormSwissEph* Hub = nullptr;            // the Ascendant/Midheaven preview
    std::function<double()> Clock;           // the present moment, Julian date UT ("now")
    // The monitor's options as they are now (date style, house system, place).
    std::function<MonitorSettings()> Settings;
    std::function<void(int context)> Help;   // opens the guide at a context number
    bool RecordMessages = false;             // tests: message boxes recorded instead of shown
};

// The monitor's place as the present-sky chart takes it.
struct CurrentChartPlace {
    std::string PlaceName;
    std::string Latitude;   // "44N3 7"
    std::string Longitude;  // "123W5 12"
    double TimeZone = 0;    // hours, west positive
    std::string ZoneInfo;
};

class TFormNewChart : public QDialog {
    Q_OBJECT
public:
    explicit TFormNewChart(NewChartServices services, QWidget* parent = nullptr);
    ~TFormNewChart() override;

    // "&New...": title "New Chart Entry", notes "Enter Notes Here", empty
    // source, type "Natal", the present moment and the stored default location.
    void PrepareNew();
    // "&Edit...": title "Edit Chart Entry" and every field from the chart.
    void PrepareEdit(const TBirthChartItem& chart);
    // The monitor's "Current Sky": the present moment at this place, added
    // at once without validation (FDoCurrentChart); emits ChartEntered.
    void AddCurrentChart(const CurrentChartPlace& place);

    // "OK &More" (actLoadChart): validates, emits ChartEntered and keeps the
    // form open. False when a field was refused (its message was shown).
    bool LoadChart();
    // "&OK": LoadChart, then close when it succeeded.
    bool AcceptChart();

    // Message boxes recorded while services.RecordMessages is set.
    const QStringList& RecordedMessages() const { return fMessages; }

signals:
    // A finished chart record for the open charts.
    void ChartEntered(const quorvel::TBirthChartItem& chart);

private:
    NewChartServices fServices;
    QStringList fMessages;
    struct Controls;
    Controls* fUi = nullptr;
};

}  // namespace quorvel
