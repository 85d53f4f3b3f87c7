// The wheel setup: the four-chart limit, drags limited by the wheel type,
// reordering, the stored choices and what they put on the horizon.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include "ui/chartwindow/WheelSetupF.h"
#include "ui/chartwindow/ChartWindowRig.h"

namespace quorvel::test {
namespace {

// SetupRig opens a number of sample charts, five by default, named C1 to Cn. It takes the window's
// wheel setup form and calls Prepare, so the lists are filled before any test touches them.
struct SetupRig : ChartWindowRig {
    TFormWheelSetup* setup;
    explicit SetupRig(int charts = 5) {
        for (int i = 0; i < charts; ++i) window->AddOpenChart(SampleChart("C" + std::to_string(i + 1)));
        setup = window->WheelSetup();
        setup->Prepare();
    }
    // Highlight clears the unselected list first, so only the given rows end up highlighted. Rows
    // index the list as it stands now, so charts moved out earlier shift the rows that follow.
    void Highlight(std::initializer_list<int> rows) {
        setup->LBUnSelected->clearSelection();
        for (int r : rows) setup->LBUnSelected->item(r)->setSelected(true);
    }
    // Selected reads the chosen list from top to bottom. Each entry is a position number followed
    // by the chart name, as in "1 C1".
    QStringList Selected() const {
        QStringList t;
        for (int r = 0; r < setup->LBSelected->count(); ++r) t << setup->LBSelected->item(r)->text();
        return t;
    }
};

TEST(WheelSetup, FourChartsAtMostByButton) {
    SetupRig rig;
    rig.Highlight({0, 1, 2});
    // Picking three charts by button sets the wheel type from the count, here Tri-Wheel, and
    // enables View.
    EXPECT_TRUE(rig.setup->SelectHighlighted());
    EXPECT_EQ(rig.setup->WheelCount(), 3);
    EXPECT_EQ(rig.setup->CBWheelType->currentText(), "Tri-Wheel");
    EXPECT_TRUE(rig.setup->bbView->isEnabled());
    // The first three charts have left the list, so row 0 is now C4 and it becomes the fourth
    // pick.
    rig.Highlight({0});
    EXPECT_TRUE(rig.setup->SelectHighlighted());
    EXPECT_EQ(rig.setup->WheelCount(), 4);
    // Row 0 is now C5. A fifth chart would pass the four-chart limit, so the call returns false,
    // logs the message and leaves the count at four.
    rig.Highlight({0});
    EXPECT_FALSE(rig.setup->SelectHighlighted());
    ASSERT_FALSE(rig.setup->Messenger().Log.empty());
    EXPECT_EQ(rig.setup->Messenger().Log.back().text, "Please do not exceed the maximum count of the chart wheel type");
    EXPECT_EQ(rig.setup->WheelCount(), 4);
    EXPECT_EQ(rig.Selected(), (QStringList{"1 C1", "2 C2", "3 C3", "4 C4"}));

    // Everything back: nothing to view.
    for (int r = 0; r < rig.setup->LBSelected->count(); ++r) rig.setup->LBSelected->item(r)->setSelected(true);
    // Moving all four back empties the wheel, disables View and puts all five charts back in the
    // unselected list.
    rig.setup->UnSelectHighlighted();
    EXPECT_EQ(rig.setup->WheelCount(), 0);
    EXPECT_FALSE(rig.setup->bbView->isEnabled());
    EXPECT_EQ(rig.setup->LBUnSelected->count(), 5);
}

TEST(WheelSetup, ADragIsLimitedByTheChosenWheelType) {
    SetupRig rig;
    rig.setup->CBWheelType->setCurrentIndex(1);  // "Bi-Wheel"
    rig.Highlight({0, 1, 2});
    // With the drag flag set, three charts are more than the Bi-Wheel allows, so nothing moves.
    // The same three by button are taken, and the wheel type moves up to index 2.
    EXPECT_FALSE(rig.setup->SelectHighlighted(true));
    EXPECT_EQ(rig.setup->WheelCount(), 0);
    EXPECT_TRUE(rig.setup->SelectHighlighted(false));
    EXPECT_EQ(rig.setup->CBWheelType->currentIndex(), 2);
}

TEST(WheelSetup, ReorderingMovesTheCurrentChart) {
    SetupRig rig;
    rig.Highlight({0, 1, 2});
    rig.setup->SelectHighlighted();
    rig.setup->LBSelected->setCurrentRow(0);
    rig.setup->LBSelected->MoveCurrentTo(-1);  // dropped below the last
    EXPECT_EQ(rig.Selected(), (QStringList{"2 C2", "3 C3", "1 C1"}));
    // The moved chart stays current at its new place, row 2 of 3.
    EXPECT_EQ(rig.setup->LBSelected->currentRow(), 2);
    // Moving it to row 0 puts the list back in its first order.
    rig.setup->LBSelected->MoveCurrentTo(0);
    EXPECT_EQ(rig.Selected(), (QStringList{"1 C1", "2 C2", "3 C3"}));
}

TEST(WheelSetup, ViewDrawsTheChosenChartsInOrder) {
    SetupRig rig;
    // Rows are highlighted as 3 then 1, yet the wheel takes them in list order. Position 0 shows
    // open chart 1 (C2) and position 1 shows open chart 3 (C4).
    rig.Highlight({3, 1});
    rig.setup->SelectHighlighted();
    rig.setup->View();
    EXPECT_EQ(rig.setup->ChartDisplayIndex(0), 1);
    EXPECT_EQ(rig.setup->ChartDisplayIndex(1), 3);
    EXPECT_EQ(rig.window->LastChartType(), 1);
    EXPECT_EQ(rig.hub.BirthChart(2).ChartName(), "C4");
    rig.window->close();
}

TEST(WheelSetup, HorizonChoicesMapToOrientations) {
    // Horizon indices 0 to 2 orient by the Ascendant and 3 to 5 by Fortune, each trio in the order
    // plain, 15, 0.
    const std::pair<int, TOrientationType> cases[] = {
        {0, TOrientationType::otAscendant}, {1, TOrientationType::otAscendant15},
        {2, TOrientationType::otAscendant0}, {3, TOrientationType::otFortune},
        {4, TOrientationType::otFortune15},  {5, TOrientationType::otFortune0}};
    for (auto [index, orientation] : cases) EXPECT_EQ(OrientationOfHorizonIndex(index), orientation) << index;
    EXPECT_EQ(HouseNumberStyleOfIndex(1), THouseNumberStyle::hnFortune);
    TCMDrawWheel wheel;
    // The whole-sign house index turns whole-sign houses on. Horizon 1 gives otAscendant15 and
    // house-number index 2 gives hnBoth, while house system 0 turns whole signs off again.
    TChartRenderers::SetOrientation(wheel, kWholeSignHouseIndex, 1, 2);
    EXPECT_TRUE(wheel.UseWholeSignHouses());
    EXPECT_EQ(wheel.Orientation(), TOrientationType::otAscendant15);
    EXPECT_EQ(wheel.HouseNumberStyle, THouseNumberStyle::hnBoth);
    TChartRenderers::SetOrientation(wheel, 0, 0, 0);
    EXPECT_FALSE(wheel.UseWholeSignHouses());
}

TEST(WheelSetup, ChoicesAreStoredAndHouseNumberingNeedsWholeSigns) {
    SetupRig rig;
    rig.setup->CBHorizon->setCurrentIndex(4);
    rig.setup->CBHouseNum->setCurrentIndex(2);
    // Rejecting the dialog still writes both choices under WheelSetupF, so cancelling keeps them.
    rig.setup->reject();
    EXPECT_EQ(rig.store->ReadInteger("", "WheelSetupF", "FEastHorizon", -1), 4);
    EXPECT_EQ(rig.store->ReadInteger("", "WheelSetupF", "FHouseNum", -1), 2);
    // A newly built window reads the stored horizon back. Its house-numbering box stays disabled
    // until the house system is whole-sign and Prepare runs again.
    auto next = rig.Build();
    next->WheelSetup()->Prepare();
    EXPECT_EQ(next->WheelSetup()->CBHorizon->currentIndex(), 4);
    EXPECT_FALSE(next->WheelSetup()->CBHouseNum->isEnabled());  // Porphyry
    rig.settings.HouseSys = kWholeSignHouseIndex;
    next->WheelSetup()->Prepare();
    EXPECT_TRUE(next->WheelSetup()->CBHouseNum->isEnabled());
}

TEST(WheelSetup, AChartShownAloneTakesItsOwnSignHouses) {
    // Whole-sign houses counted from Fortune: the uni-wheel numbers the chart
    // it shows, not the one drawn before it.
    SetupRig rig(0);
    rig.settings.HouseSys = kWholeSignHouseIndex;
    rig.window->AddOpenChart(SampleChart("Spring", 1990, 4, 15));
    rig.window->AddOpenChart(SampleChart("Autumn", 1990, 10, 3));
    // Chart 0 is shown, then chart 1. For each sign 1 to 12 the uni-wheel's tables, stored from
    // index 0, must match the hub's values.
    rig.window->ShowChartAlone(0);
    rig.window->ShowChartAlone(1);
    for (int s = 1; s <= 12; ++s) {
        EXPECT_EQ(rig.renderers.UniWheel().FortuneHouse[s - 1], rig.hub.FortuneHouse(s)) << s;
        EXPECT_EQ(rig.renderers.UniWheel().TopicHouse[s - 1], rig.hub.TopicHouse(s)) << s;
    }
    rig.window->close();
}

}  // namespace
}  // namespace quorvel::test
