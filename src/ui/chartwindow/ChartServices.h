#pragma once
// What main() builds and hands to the chart window: the hub that casts, the
// settings store, the clock, the user's folders, the wheel renderers, and
// the ways back to the monitor (its options, its place, its pages).
#include <QString>
#include <functional>

#include "settings/MonitorSettings.h"
#include "settings/UserFolders.h"
#include "ui/chartentry/NewChartF.h"

namespace quorvel {

class SettingsStore;
class TFormSwissEph;
class TAtlas;
class TChartRenderers;
class TMonitorSettingsValue;

// The monitor pages the chart window's commands open.
enum class MonitorRoute { Options, Locations, Dignities, Alerts, Generated, Hours, SunriseSunset, About };

struct ChartWindowServices {
    SettingsStore* Store = nullptr;
    TFormSwissEph* Hub = nullptr;
    TChartRenderers* Renderers = nullptr;
    std::function<double()> Clock;             // the present moment, Julian date UT
    UserFolderPaths Folders;                   // "Charts.ret" and the chart files
    std::function<MonitorSettings()> Settings;  // the monitor's options as they are now
    // Tells of each change of the monitor's options (not owned; none: no following).
    TMonitorSettingsValue* SettingsValue = nullptr;
    // The monitor's place and present zone for "Current Sky"; none: from Settings().
    std::function<CurrentChartPlace()> MonitorPlace;
    // Opens a monitor page; the chart is given for "&Planetary Hours..." (may be null).
    std::function<void(MonitorRoute route, const TBirthChartItem* chart)> ShowMonitorPage;
    std::function<void(int context)> Help;     // the guide at a context number
    std::function<const TAtlas*()> Atlas;      // places for the entry form (opened on first use)
    QString Version = QStringLiteral("8.0.0");
    bool RecordMessages = false;               // tests: message boxes recorded, not shown
};

}  // namespace quorvel
