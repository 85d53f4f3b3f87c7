/*
 * Provides a sample natal chart and a rig that builds the chart window through
 * ChartWindowServices. The services reach the rig's members through lambdas at each call, so a
 * test may change now or settings after construction and the window sees the change. Requests to
 * show a monitor page are recorded in routes rather than carried out. The window is declared last,
 * so it is destroyed before the store, hub and renderers it points to.
 */
#pragma once
// The chart window on a temporary profile: its own settings file and
// documents folder, a fixed clock, the monitor's options as a plain value,
// message boxes recorded.
#include <QDir>
#include <QListWidget>
#include <QTemporaryDir>
#include <memory>

#include "calculation/SwEphF.h"
#include "chartfiles/CMBirthCharts.h"
#include "settings/MonitorSettings.h"
#include "settings/SettingsStore.h"
#include "settings/UserFolders.h"
#include "time/CMDateTime.h"
#include "time/DateText.h"
#include "ui/chartwindow/ChartDrawing.h"
#include "ui/chartwindow/MainF.h"
#include "ui/monitor/UiTestSupport.h"

namespace quorvel::test {

// The date is written in American order with the style named to match, so the default chart's
// Date() is "4/15/1990". The zone follows the east-negative sign: -2 for Paris in summer.
inline TBirthChartItem SampleChart(const std::string& name, int year = 1990, int month = 4, int day = 15) {
    TBirthChartItem c;
    c.SetChartName(name);
    c.SetChartType(kChartTypeNatal);
    c.SetDate(FormatDateText(CalendarDate{year, month, day}, kDateOrderAmerican));
    c.SetDateStyle(DateStyleName(kDateOrderAmerican));
    c.SetTime("2:20:00 PM");
    c.SetPlaceName("Paris, France");
    c.SetLatitude("48N51 24");
    c.SetLongitude("2E21 8");
    c.SetTimeZone(-2.0);
    c.SetZoneInfo("CEST -2");
    return c;
}

struct ChartWindowRig {
    QTemporaryDir dir;
    std::unique_ptr<SettingsStore> store;
    TFormSwissEph hub;
    TChartRenderers renderers;
    MonitorSettings settings;
    // Hour 12.0 of 3/20/2024 serves as the rig's present for every clock read.
    double now = JD(2024, 3, 20, 12.0);
    UserFolderPaths folders;
    std::vector<std::pair<MonitorRoute, bool>> routes;
    std::unique_ptr<TFormMain> window;

    ChartWindowRig() {
        App();
        store = std::make_unique<SettingsStore>(dir.filePath(QStringLiteral("settings.ini")).toStdString());
        folders = GetDefaultPaths(dir.filePath(QStringLiteral("Documents")).toStdString());
        // The product folder under the documents path is created on disk before the window is
        // built.
        QDir().mkpath(QString::fromStdString(folders.Product));
        settings.Place = "Eugene, Oregon";
        settings.Latitude = "44N3 7";
        settings.Longitude = "123W5 12";
        // West of Greenwich is positive, so Oregon's Pacific zone is +8.
        settings.TimeZone = 8.0;
        settings.ZoneInfo = "PST +8";
        window = Build();
    }
    // follow stays null unless a test passes a settings value. A second window can be built on the
    // same rig.
    std::unique_ptr<TFormMain> Build(TMonitorSettingsValue* follow = nullptr) {
        ChartWindowServices s;
        s.SettingsValue = follow;
        s.Store = store.get();
        s.Hub = &hub;
        s.Renderers = &renderers;
        s.Clock = [this] { return now; };
        s.Folders = folders;
        s.Settings = [this] { return settings; };
        s.ShowMonitorPage = [this](MonitorRoute r, const TBirthChartItem* chart) {
            routes.emplace_back(r, chart != nullptr);
        };
        s.RecordMessages = true;
        return std::make_unique<TFormMain>(s);
    }
    QStringList Lines() const { return window->OpenChartTexts(); }
    // Clears the selection first, so only the given rows end up selected. Each row must exist in
    // the list.
    void Select(std::initializer_list<int> rows) {
        window->LBChartData->clearSelection();
        for (int r : rows) window->LBChartData->item(r)->setSelected(true);
    }
};

}  // namespace quorvel::test
