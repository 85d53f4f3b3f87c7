#pragma once
// The "Ge&nerated" and "Docking" option pages: two lists each, moved between
// by buttons, double-clicks and dragging.
#include <QListWidget>
#include <functional>

#include "settings/MonitorLists.h"

class QPushButton;

namespace quorvel {

class SettingsStore;
class TMessenger;

// A list that hands drops (from itself or its partner) to its page.
class TDragList : public QListWidget {
    Q_OBJECT
public:
    explicit TDragList(QWidget* parent = nullptr);
    std::vector<int> SelectedRows() const;
    // source list, its dragged rows, the drop row (past the end = count).
    std::function<void(TDragList* source, const std::vector<int>& rows, int dropRow)> OnDropped;
    // Drops as the user makes them (tests).
    void DropFrom(TDragList* source, int dropRow);

protected:
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
};

class TGeneratedPage : public QWidget {
    Q_OBJECT
public:
    TGeneratedPage(SettingsStore& store, TMessenger& messenger, QWidget* parent = nullptr);
    void Show(const GeneratedChartLists& lists);
    const GeneratedChartLists& Lists() const { return fLists; }

    void SelectClicked();    // "&>"
    void UnSelectClicked();  // "&<"
    void ClearClicked();     // "Clear Selected List"
    void SaveClicked();      // "Save Selected Chart List"
    void RestoreClicked();   // "Restore Selected Chart List"

    TDragList* LBSelected;
    TDragList* LBUnSelected;
    QPushButton* BtnSelect;
    QPushButton* BtnUnSelect;
    QPushButton* BtnClear;
    QPushButton* BtnSave;
    QPushButton* BtnRestore;

private:
    void Report(ListMove m);
    void Refresh(int selectFirst = -1, int selectSecond = -1);
    void Dropped(TDragList* target, TDragList* source, const std::vector<int>& rows, int dropRow);
    SettingsStore& fStore;
    TMessenger& fMessenger;
    GeneratedChartLists fLists;
};

class TDockingPage : public QWidget {
    Q_OBJECT
public:
    TDockingPage(SettingsStore& store, QWidget* parent = nullptr);
    void Show(const DockingLists& lists);
    const DockingLists& Lists() const { return fLists; }

    void DockClicked();   // "&>"
    void FloatClicked();  // "&<"
    void ResetClicked();
    void SaveClicked();     // "Save Default Docking Options"
    void RestoreClicked();  // "Restore Default Docking Options"

    TDragList* LBFloat;
    TDragList* LBDocked;
    QPushButton* BtnDock;
    QPushButton* BtnFloat;
    QPushButton* BtnReset;
    QPushButton* BtnSave;
    QPushButton* BtnRestore;

private:
    void Refresh(int selectFloat = -1, int selectDocked = -1);
    void Dropped(TDragList* target, TDragList* source, const std::vector<int>& rows, int dropRow);
    SettingsStore& fStore;
    DockingLists fLists;
};

}  // namespace quorvel
