// Windows come back whole on a screen: stored places off every screen, sizes
// larger than the screen, and the first start with nothing stored.
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

#include "ui/chartwindow/ChartWindowRig.h"
#include "ui/common/WindowPlacement.h"
#include "ui/monitor/UiTestSupport.h"

namespace quorvel::test {
namespace {

TEST(WindowPlacement, FitsTheWindowAndItsTitleBarOnTheArea) {
    const QRect area(0, 0, 1920, 1040);
    const QMargins frame(4, 30, 4, 4);
    struct Case {
        QRect want;
        QRect expected;
    } cases[] = {
        {{100, 100, 800, 600}, {100, 100, 800, 600}},       // already fits: kept
        {{0, 0, 800, 600}, {4, 30, 800, 600}},              // title bar above the screen
        {{-5000, 3000, 800, 600}, {4, 436, 800, 600}},      // a screen since unplugged
        {{1800, 900, 800, 600}, {1116, 436, 800, 600}},     // hanging over the far corner
        {{0, 0, 4000, 3000}, {4, 30, 1912, 1006}},          // larger than the screen (scale changed)
    };
    for (const Case& c : cases) EXPECT_EQ(FitOnArea(c.want, area, frame), c.expected) << c.want.x() << "," << c.want.y();
    // The least size wins over the wanted one, never over the screen.
    EXPECT_EQ(FitOnArea({10, 40, 100, 100}, area, frame, {400, 300}).size(), QSize(400, 300));
    EXPECT_EQ(FitOnArea({10, 40, 100, 100}, {0, 0, 300, 200}, {}, {400, 300}).size(), QSize(300, 200));
}

bool Inside(const QWidget& w) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The whole window with its frame (the title bar on a desktop) on the screen.
    return area.contains(w.frameGeometry()) && area.contains(w.geometry()) && w.geometry().top() > area.top();
}

TEST(WindowPlacement, MonitorStoredOffScreenOrFirstStartComesBackOnTheScreen) {
    for (const QRect stored : {QRect(-3000, -2000, 700, 500), QRect(0, 0, 5000, 4000)}) {
        MonitorRig rig(JD(2024, 6, 21, 19.5));
        rig.store->WriteInteger({}, "QuorvelF", "MfLeft", stored.left());
        rig.store->WriteInteger({}, "QuorvelF", "MfTop", stored.top());
        rig.store->WriteInteger({}, "QuorvelF", "MfWidth", stored.width());
        rig.store->WriteInteger({}, "QuorvelF", "MfHeight", stored.height());
        rig.form->show();
        EXPECT_TRUE(Inside(*rig.form)) << stored.x() << " -> " << rig.form->geometry().x() << "," << rig.form->geometry().y();
    }
    MonitorRig first(JD(2024, 6, 21, 19.5));
    first.form->show();
    EXPECT_TRUE(Inside(*first.form));
    EXPECT_GT(first.form->geometry().top(), 0);  // not at (0,0) under the title bar
}

TEST(WindowPlacement, ChartWindowStoredOversizedComesBackOnTheScreen) {
    ChartWindowRig rig;
    rig.store->WriteInteger("", "MainF", "MfLeft", 2500);
    rig.store->WriteInteger("", "MainF", "MfTop", -400);
    rig.store->WriteInteger("", "MainF", "MfWidth", 3000);
    rig.store->WriteInteger("", "MainF", "MfHeight", 2000);
    rig.window->show();
    EXPECT_TRUE(Inside(*rig.window)) << rig.window->geometry().x() << "," << rig.window->geometry().y() << " "
                                     << rig.window->width() << "x" << rig.window->height();
}

}  // namespace
}  // namespace quorvel::test
