#pragma once
// The program's objects and how they are wired: the settings store, the sky,
// the monitor's options as a value, the monitor, and the chart workbench
// (designer, renderers, chart window and its tool windows). main() builds one
// and runs the event loop; tests build one on a temporary profile.
//
// The workbench is built on first use (the tray double click, "&Sky...", a
// chart file handed over, the export editor docking): a monitor that only
// follows the hours never pays for it.
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "settings/UserFolders.h"

class QWidget;

namespace quorvel {

class SettingsStore;
class TAtlas;
class TChartRenderers;
class TFormChartDesign;
class TFormEphemeris;
class TFormFindMoment;
class TFormMain;
class TFormQuorvel;
class TFormSwissEph;
class TFormTimeLords;
class TMonitorSettingsValue;
class TSingleInstance;

struct ProgramOptions {
    std::string SettingsFile;                  // empty: the user's own
    std::optional<UserFolderPaths> Folders;    // none: below the user's documents folder
    std::string ProgramFolder;                 // where the executable lies (its data beside it)
    std::function<double()> Clock;             // none: the system clock
    bool UseTray = true;
    bool RecordMessages = false;               // tests: messages are logged, not shown
    bool KeepRetainedCharts = true;            // pictures come from fixed charts only
    QString Version;
    QString AutostartExec;
};

class TQuorvelProgram {
public:
    explicit TQuorvelProgram(ProgramOptions options);
    ~TQuorvelProgram();
    TQuorvelProgram(const TQuorvelProgram&) = delete;
    TQuorvelProgram& operator=(const TQuorvelProgram&) = delete;

    TFormQuorvel& Monitor() { return *fMonitor; }
    SettingsStore& Store() { return *fStore; }
    // The monitor's present sky; the workbench casts with a hub of its own,
    // made when a workbench window first needs it (a hub holds six charts).
    TFormSwissEph& Hub() { return *fHub; }
    TFormSwissEph& WorkbenchHub();
    TMonitorSettingsValue& MonitorSettingsValue() { return *fMonitorSettings; }

    // The chart window, built with the designer and renderers the first time it is asked for.
    TFormMain& Workbench();
    bool WorkbenchBuilt() const { return fChartWindow != nullptr; }
    TFormChartDesign& Designer();
    // The graphic ephemeris once the chart window has opened it.
    TFormEphemeris* GraphicEphemeris() const;
    // The time-lords window once the chart window has opened it.
    TFormTimeLords* TimeLords() const;
    // The find-moment window once the chart window has opened it.
    TFormFindMoment* FindMoment() const;

    // The chart window comes to the front with these chart files open.
    void OpenChartFiles(const QStringList& files);
    // The running program is asked again from the desktop.
    void Follow(TSingleInstance& instance);

private:
    // The atlas of places, read on first use (the built-in one takes a moment).
    const TAtlas* Atlas();
    QWidget* MakeGraphicEphemeris();
    QWidget* MakeTimeLords();
    QWidget* MakeFindMoment();
    void DesignApplied();

    ProgramOptions fOptions;
    std::unique_ptr<SettingsStore> fStore;
    std::unique_ptr<TFormSwissEph> fHub;
    std::unique_ptr<TFormSwissEph> fWorkbenchHub;
    std::unique_ptr<TMonitorSettingsValue> fMonitorSettings;
    std::unique_ptr<TAtlas> fAtlas;
    UserFolderPaths fFolders;
    std::unique_ptr<TFormQuorvel> fMonitor;
    QPointer<TFormChartDesign> fDesigner;
    std::unique_ptr<TChartRenderers> fRenderers;
    std::unique_ptr<TFormMain> fChartWindow;
    QPointer<TFormEphemeris> fEphemeris;
    QPointer<TFormTimeLords> fTimeLords;
    QPointer<TFormFindMoment> fFindMoment;
};

}  // namespace quorvel
