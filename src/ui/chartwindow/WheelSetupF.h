#pragma once
// TFormWheelSetup ("Wheel Setup"): which open charts make a wheel of one to
// four charts and in what order, which point stands on the eastern horizon,
// and how whole-sign houses are numbered. "&View" (and DisplayUniWheel, which
// the chart window and the present sky use) hands the choice to whoever
// draws: the chart window casts, prepares the renderer and shows the wheel.
#include <QDialog>
#include <QListWidget>
#include <array>
#include <functional>

#include "settings/MonitorSettings.h"
#include "ui/common/UtilitiesF.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace quorvel {

class SettingsStore;

inline constexpr const char* kWheelTypeItems[] = {"Uni-Wheel", "Bi-Wheel", "Tri-Wheel", "Quad-Wheel"};
inline constexpr const char* kWheelLimitMessage = "Please do not exceed the maximum count of the chart wheel type";

struct WheelSetupServices {
    SettingsStore* Store = nullptr;             // section "WheelSetupF" of the product key
    std::function<QStringList()> OpenCharts;    // the chart window's open-chart list, in order
    std::function<MonitorSettings()> Settings;  // the monitor's house system
    // Draws a wheel of `count` charts: display slot i shows open chart index[i].
    std::function<void(int count, const std::array<int, 4>& index, int horizonIndex, int houseNumIndex)> Draw;
    std::function<void(int context)> Help;
    bool RecordMessages = false;
};

// A list of charts that takes drops from list boxes only: from itself it
// reorders, from the other list it asks its owner to move the highlighted charts.
class TChartListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TChartListBox(QWidget* parent = nullptr);
    std::function<void(QListWidget* source)> OnDropFrom;
    // Moves the current item to `row` (-1 or past the end: the last place) and makes it current.
    void MoveCurrentTo(int row);

protected:
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
};

class TFormWheelSetup : public QDialog {
    Q_OBJECT
public:
    explicit TFormWheelSetup(WheelSetupServices services, QWidget* parent = nullptr);
    ~TFormWheelSetup() override;

    int ChartDisplayIndex(int i) const { return fDisplayIndex.at(static_cast<std::size_t>(i)); }
    void SetChartDisplayIndex(int i, int value) { fDisplayIndex.at(static_cast<std::size_t>(i)) = value; }
    int WheelCount() const { return fWheelCount; }
    void SetWheelCount(int n) { fWheelCount = n; }
    int HorizonIndex() const;
    int HouseNumIndex() const;

    // Opening: empties the selection and reloads both choices from the store.
    void Prepare();
    // bbClear: both lists refilled from the open charts, nothing selected.
    void ClearSelection();
    // "&>" (byDrag: a drop on "Selected Charts", limited by the chosen wheel type).
    bool SelectHighlighted(bool byDrag = false);
    // "&<" and drops on "Available Charts": no limit.
    void UnSelectHighlighted();
    // "&View": the chosen charts in order, drawn; the dialog closes.
    void View();
    // A one-chart wheel of ChartDisplayIndex(0) (the caller sets it and the count 1).
    void DisplayUniWheel();
    // Stores both choices (also done on closing).
    void StoreChoices();

    QComboBox* CBWheelType = nullptr;
    TChartListBox* LBUnSelected = nullptr;
    TChartListBox* LBSelected = nullptr;
    QPushButton* bbClear = nullptr;
    QPushButton* BtnSelect = nullptr;
    QPushButton* BtnUnSelect = nullptr;
    QComboBox* CBHorizon = nullptr;
    QComboBox* CBHouseNum = nullptr;
    QLabel* LblHouseNum = nullptr;
    QPushButton* bbView = nullptr;
    QPushButton* bbCancel = nullptr;
    TMessenger& Messenger() { return fMessenger; }

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void AfterMove();
    void EnableHouseNumbering();

    WheelSetupServices fServices;
    TMessenger fMessenger;
    std::array<int, 4> fDisplayIndex{{0, 0, 0, 0}};
    int fWheelCount = 0;
};

}  // namespace quorvel
