#pragma once
// A QApplication for the window tests (offscreen), and a monitor built on a
// temporary profile with a fixed clock.
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

#include "calculation/SwEphF.h"
#include "drawing/GlyphFont.h"
#include "ui/monitor/QuorvelF.h"
#include "settings/SettingsStore.h"
#include "settings/UserFolders.h"

namespace quorvel::test {

// The application lives from the first test that needs it until the test
// program's environment is torn down: destroyed later, during exit, it would
// outlive Qt's per-thread data and crash.
class AppEnvironment : public ::testing::Environment {
public:
    static QApplication*& Instance() {
        static QApplication* app = nullptr;
        return app;
    }
    void TearDown() override {
        delete Instance();
        Instance() = nullptr;
    }
};

inline QApplication& App() {
    static int argc = 1;
    static char arg0[] = "test_ui";
    static char* argv[] = {arg0, nullptr};
    QApplication*& app = AppEnvironment::Instance();
    if (!app) {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        app = new QApplication(argc, argv);
        ::testing::AddGlobalTestEnvironment(new AppEnvironment);
        LoadGlyphFont();
    }
    return *app;
}

// Julian date (UT) of a calendar moment in UT.
inline double JD(int y, int m, int d, double hoursUT) {
    // Meeus, for Gregorian dates.
    if (m <= 2) {
        y -= 1;
        m += 12;
    }
    const int a = y / 100;
    const int b = 2 - a + a / 4;
    return static_cast<int>(365.25 * (y + 4716)) + static_cast<int>(30.6001 * (m + 1)) + d + b - 1524.5 +
           hoursUT / 24.0;
}

// The monitor on an empty profile: its own settings file, documents folder
// and autostart folder, a clock that reads `now`, message boxes recorded.
struct MonitorRig {
    QTemporaryDir dir;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<TFormSwissEph> hub;
    double now = 0.0;
    bool trayPresent = true;  // the notification area, while tray is asked for
    // Where the export editor is shown (none: a window of its own).
    std::function<void(QWidget*)> hostEditor;
    std::unique_ptr<TFormQuorvel> form;
    // What the chart window answers before "Exit" ends the program (empty: nothing to ask).
    std::function<bool()> confirmQuit;

    // zoneText/zoneHours: the monitor's stored zone (empty: the computer's).
    explicit MonitorRig(double jd, const std::string& zoneText = "PDT +7:00", double zoneHours = 7.0,
                        bool withHub = true, bool tray = false)
        : now(jd) {
        App();
        store = std::make_unique<SettingsStore>(dir.filePath(QStringLiteral("settings.ini")).toStdString());
        if (!zoneText.empty()) {
            store->WriteString("QuorvelF", "Settings", "fZoneInfo", zoneText);
            store->WriteFloat("QuorvelF", "Settings", "fTimeZone", zoneHours);
        }
        if (withHub) hub = std::make_unique<TFormSwissEph>();
        MonitorServices s;
        s.Clock = [this] { return now; };
        s.Store = store.get();
        s.Hub = hub.get();
        s.Folders = GetDefaultPaths(dir.filePath(QStringLiteral("Documents")).toStdString());
        s.DataFolder = ProgramDataFolder();
        s.ProgramFolder = dir.path().toStdString();
        s.AutostartFolder = dir.filePath(QStringLiteral("autostart"));
        s.AutostartExec = QStringLiteral("/usr/bin/quorvel");
        s.UseTray = tray;
        s.AssumeTray = tray;
        if (tray) s.TrayAvailable = [this] { return trayPresent; };
        s.RecordMessages = true;
        s.SilentSounds = true;
        s.HostExportEditor = [this](QWidget* editor) {
            if (hostEditor)
                hostEditor(editor);
            else
                editor->show();
        };
        s.ConfirmQuit = [this] { return !confirmQuit || confirmQuit(); };
        form = std::make_unique<TFormQuorvel>(s);
    }
    ~MonitorRig() {
        if (form) {
            form->HideForm().stop();
            form.reset();
        }
    }
    // Shows the window as the program does at start and lets the start-up timer run.
    void Start() {
        form->show();
        QTest::qWait(250);
    }
};

}  // namespace quorvel::test
