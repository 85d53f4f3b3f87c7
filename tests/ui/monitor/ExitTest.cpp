// "Exit" never loses charts without a word: the chart window asks to save the
// open charts not saved, and the monitor stays when the answer is Cancel.
#include <QPushButton>
#include <gtest/gtest.h>

#include "ui/chartwindow/ChartWindowRig.h"
#include "ui/monitor/UiTestSupport.h"

namespace quorvel::test {
namespace {

TEST(Exit, ChartWindowAsksToSaveChartsNotSaved) {
    ChartWindowRig rig;
    auto& log = rig.window->Messenger().Log;
    EXPECT_TRUE(rig.window->ConfirmQuit());  // nothing open: nothing to ask
    TBirthChartItem saved = SampleChart("Kept");
    saved.SetSaved(true);
    rig.window->AddOpenChart(saved);
    TBirthChartItem sky = SampleChart("Current Transits");  // the present sky comes back by itself
    rig.window->AddOpenChart(sky);
    EXPECT_TRUE(rig.window->ConfirmQuit());
    EXPECT_TRUE(log.empty());

    rig.window->AddOpenChart(SampleChart("Anna"));
    const struct {
        QMessageBox::StandardButton answer;
        bool ends;
    } cases[] = {{QMessageBox::Cancel, false}, {QMessageBox::Discard, true}};
    for (const auto& c : cases) {
        log.clear();
        rig.window->Messenger().Answer = c.answer;
        EXPECT_EQ(rig.window->ConfirmQuit(), c.ends);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].kind, TMessenger::Kind::Question);
        EXPECT_TRUE(log[0].text.startsWith(QStringLiteral("Save changes to the open charts?")));
        EXPECT_TRUE(log[0].text.contains(QStringLiteral("Anna")));
        EXPECT_FALSE(log[0].text.contains(QStringLiteral("Kept")));
    }
    EXPECT_EQ(rig.window->UnsavedChartNames(), QStringList{QStringLiteral("Anna")});
}

TEST(Exit, MonitorExitStaysWhenTheAnswerIsCancel) {
    MonitorRig rig(JD(2024, 6, 21, 19.5));
    int asked = 0;
    bool allow = false;
    rig.confirmQuit = [&] {
        ++asked;
        return allow;
    };
    rig.Start();
    auto* exit = rig.form->findChild<QPushButton*>(QStringLiteral("BtnExit"));
    ASSERT_NE(exit, nullptr);
    exit->click();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(rig.form->isVisible());
    allow = true;
    exit->click();
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(rig.form->isVisible());
}

}  // namespace
}  // namespace quorvel::test
