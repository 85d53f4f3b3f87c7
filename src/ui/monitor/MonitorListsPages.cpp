/*
 * Implements the two option pages that each split items between a pair of lists, plus the
 * drag-enabled list they share. Each page keeps a model (GeneratedChartLists or DockingLists) as
 * the only record of which item sits where. Every button click, double-click or drop calls a model
 * method with row indices, and Refresh then rebuilds both list widgets from that model. TDragList
 * never moves items itself: its drop handler works out the target row and passes the source list,
 * the source's sorted selected rows and that row to the OnDropped callback the page installs. Show
 * replaces the model and redraws, and Lists hands it back for storing.
 */
#include "ui/monitor/MonitorListsPages.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/common/UtilitiesF.h"

namespace quorvel {

namespace {
// The status tip is set only for a non-empty tip, so buttons built without one keep the widget's
// default.
QPushButton* Button(const QString& text, const char* name, QWidget* parent, const QString& tip = {}) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    if (!tip.isEmpty()) b->setStatusTip(tip);
    return b;
}
// A select value outside 0..count-1 selects nothing, so the -1 that Refresh passes by default
// leaves the list unselected; with two items, select 2 also selects nothing.
void Fill(QListWidget* list, const std::vector<std::string>& items, int select) {
    list->clear();
    for (const auto& s : items) list->addItem(QString::fromStdString(s));
    if (select >= 0 && select < list->count()) list->item(select)->setSelected(true);
}
}  // namespace

// Extended selection lets several rows be dragged or moved at once; whatever default drop action
// is set here, dropEvent overrides it.
TDragList::TDragList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
}

// Rows come back in ascending order whatever order they were clicked in: picking row 4 and then
// row 1 gives {1, 4}. Dropped relies on front() being the lowest selected row.
std::vector<int> TDragList::SelectedRows() const {
    std::vector<int> rows;
    for (QListWidgetItem* item : selectedItems()) rows.push_back(row(item));
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Only drags that start in a TDragList are accepted; drags from other widgets or other programs
// are refused.
void TDragList::dragEnterEvent(QDragEnterEvent* e) {
    if (qobject_cast<TDragList*>(e->source()))
        e->acceptProposedAction();
    else
        e->ignore();
}

// The same check is repeated as the drag moves, so the drop indicator agrees with what dropEvent
// will take.
void TDragList::dragMoveEvent(QDragMoveEvent* e) {
    if (qobject_cast<TDragList*>(e->source()))
        e->acceptProposedAction();
    else
        e->ignore();
}

void TDragList::dropEvent(QDropEvent* e) {
    auto* source = qobject_cast<TDragList*>(e->source());
    if (!source) return e->ignore();
    // With no item under the cursor, the drop counts as past the end: dropping into the empty
    // space of a three-row list gives dropRow 3.
    QListWidgetItem* at = itemAt(e->position().toPoint());
    const int dropRow = at ? row(at) : count();
    // The page rebuilds both lists from its model: the view must not move items itself.
    e->setDropAction(Qt::IgnoreAction);
    e->accept();
    // The event is accepted before the page is called back, and the page's Refresh rebuilds both
    // lists.
    DropFrom(source, dropRow);
}

// The source's selection is read when this is called, so selecting rows in the source and then
// calling this behaves like a real drop. Nothing happens when no callback is installed.
void TDragList::DropFrom(TDragList* source, int dropRow) {
    if (OnDropped) OnDropped(source, source->SelectedRows(), dropRow);
}

// ---- "Ge&nerated" -----------------------------------------------------------

TGeneratedPage::TGeneratedPage(SettingsStore& store, TMessenger& messenger, QWidget* parent)
    : QWidget(parent), fStore(store), fMessenger(messenger) {
    setObjectName(QStringLiteral("TabGenerated"));
    auto* grid = new QGridLayout(this);
    LBUnSelected = new TDragList(this);
    LBUnSelected->setObjectName(QStringLiteral("LBUnSelected"));
    LBSelected = new TDragList(this);
    LBSelected->setObjectName(QStringLiteral("LBSelected"));
    LBSelected->setStatusTip(QStringLiteral("At most three; the top entry is drawn closest to the centre"));
    grid->addWidget(new QLabel(QStringLiteral("Available:"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Selected"), this), 0, 2);
    grid->addWidget(LBUnSelected, 1, 0);
    grid->addWidget(LBSelected, 1, 2);
    auto* mid = new QVBoxLayout;
    BtnSelect = Button(QStringLiteral("&>"), "BtnSelect", this, QStringLiteral("Select the chosen charts"));
    BtnUnSelect = Button(QStringLiteral("&<"), "BtnUnSelect", this, QStringLiteral("Unselect the chosen charts"));
    mid->addStretch();
    mid->addWidget(BtnSelect);
    mid->addWidget(BtnUnSelect);
    mid->addStretch();
    grid->addLayout(mid, 1, 1);
    BtnClear = Button(QStringLiteral("Clear Selected List"), "BtnClearSelected", this);
    BtnSave = Button(QStringLiteral("Save Selected Chart List"), "BtnSaveSelected", this);
    BtnRestore = Button(QStringLiteral("Restore Selected Chart List"), "BtnRestoreSelected", this);
    auto* row = new QHBoxLayout;
    row->addWidget(BtnClear);
    row->addWidget(BtnSave);
    row->addWidget(BtnRestore);
    grid->addLayout(row, 2, 0, 1, 3);
    auto* note = new QLabel(QStringLiteral("The charts generated around the chart in the first slot of the wheel, "
                                           "from the centre outwards."),
                            this);
    note->setWordWrap(true);
    grid->addWidget(note, 3, 0, 1, 3);

    connect(BtnSelect, &QPushButton::clicked, this, &TGeneratedPage::SelectClicked);
    connect(BtnUnSelect, &QPushButton::clicked, this, &TGeneratedPage::UnSelectClicked);
    connect(BtnClear, &QPushButton::clicked, this, &TGeneratedPage::ClearClicked);
    connect(BtnSave, &QPushButton::clicked, this, &TGeneratedPage::SaveClicked);
    connect(BtnRestore, &QPushButton::clicked, this, &TGeneratedPage::RestoreClicked);
    // A double-click moves just that row, through the same model call as the button, so the limit
    // check and its error message apply here too.
    connect(LBUnSelected, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        Report(fLists.Select({LBUnSelected->row(item)}));
        Refresh();
    });
    connect(LBSelected, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        Report(fLists.UnSelect({LBSelected->row(item)}));
        Refresh();
    });
    // Each callback passes its own list as the target, so Dropped can tell a reorder within one
    // list from a move between the two.
    LBSelected->OnDropped = [this](TDragList* s, const std::vector<int>& r, int d) { Dropped(LBSelected, s, r, d); };
    LBUnSelected->OnDropped = [this](TDragList* s, const std::vector<int>& r, int d) {
        Dropped(LBUnSelected, s, r, d);
    };
    // Before Show is called, this shows the default-constructed model.
    Refresh();
}

// The page works on its own copy; changes reach the caller only when Lists() is read back.
void TGeneratedPage::Show(const GeneratedChartLists& lists) {
    fLists = lists;
    Refresh();
}

// Only LimitReached produces a message; every other outcome of a move is silent.
void TGeneratedPage::Report(ListMove m) {
    if (m == ListMove::LimitReached) fMessenger.Error(QString::fromUtf8(kGeneratedLimitMessage.data()));
}

// selectFirst picks a row in the Selected list and selectSecond one in the UnSelected list; -1
// selects none.
void TGeneratedPage::Refresh(int selectFirst, int selectSecond) {
    Fill(LBSelected, fLists.Selected(), selectFirst);
    Fill(LBUnSelected, fLists.UnSelected(), selectSecond);
}

void TGeneratedPage::SelectClicked() {
    Report(fLists.Select(LBUnSelected->SelectedRows()));
    Refresh();
}

void TGeneratedPage::UnSelectClicked() {
    Report(fLists.UnSelect(LBSelected->SelectedRows()));
    Refresh();
}

void TGeneratedPage::ClearClicked() {
    fLists.Clear();
    Refresh();
}

// No Refresh is needed, because saving does not change the model.
void TGeneratedPage::SaveClicked() { fLists.Save(fStore); }

void TGeneratedPage::RestoreClicked() {
    fLists.Restore(fStore);
    Refresh();
}

// An empty selection, such as a drag that carries no selected rows, changes nothing.
void TGeneratedPage::Dropped(TDragList* target, TDragList* source, const std::vector<int>& rows, int dropRow) {
    if (rows.empty()) return;
    if (source == target) {
        // Within one list, only the lowest selected row is moved to dropRow. The row the model
        // returns is then reselected, so the moved entry stays highlighted.
        const int moved = target == LBSelected ? fLists.ReorderFirst(rows.front(), dropRow)
                                               : fLists.ReorderSecond(rows.front(), dropRow);
        target == LBSelected ? Refresh(moved, -1) : Refresh(-1, moved);
        return;
    }
    // Between lists, the target decides the operation: a drop onto LBSelected selects the rows,
    // and a drop onto LBUnSelected unselects them. Here dropRow plays no part.
    Report(target == LBSelected ? fLists.Select(rows) : fLists.UnSelect(rows));
    Refresh();
}

// ---- "Docking" --------------------------------------------------------------

TDockingPage::TDockingPage(SettingsStore& store, QWidget* parent) : QWidget(parent), fStore(store) {
    setObjectName(QStringLiteral("TabDocking"));
    auto* grid = new QGridLayout(this);
    LBFloat = new TDragList(this);
    LBFloat->setObjectName(QStringLiteral("LBFloat"));
    LBDocked = new TDragList(this);
    LBDocked->setObjectName(QStringLiteral("LBDocked"));
    grid->addWidget(new QLabel(QStringLiteral("Floating"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Docked"), this), 0, 2);
    grid->addWidget(LBFloat, 1, 0);
    grid->addWidget(LBDocked, 1, 2);
    auto* mid = new QVBoxLayout;
    BtnDock = Button(QStringLiteral("&>"), "BtnDock", this, QStringLiteral("Dock the chosen windows"));
    BtnFloat = Button(QStringLiteral("&<"), "BtnFloat", this, QStringLiteral("Let the chosen windows float"));
    mid->addStretch();
    mid->addWidget(BtnDock);
    mid->addWidget(BtnFloat);
    mid->addStretch();
    grid->addLayout(mid, 1, 1);
    BtnReset = Button(QStringLiteral("Reset"), "BtnResetDocking", this, QStringLiteral("Dock all six windows"));
    BtnSave = Button(QStringLiteral("Save Default Docking Options"), "BtnSaveDocking", this);
    BtnRestore = Button(QStringLiteral("Restore Default Docking Options"), "BtnRestoreDocking", this);
    auto* row = new QHBoxLayout;
    row->addWidget(BtnReset);
    row->addWidget(BtnSave);
    row->addWidget(BtnRestore);
    grid->addLayout(row, 2, 0, 1, 3);
    auto* note = new QLabel(QStringLiteral("A change takes effect at the next start of the program."), this);
    grid->addWidget(note, 3, 0, 1, 3);

    connect(BtnDock, &QPushButton::clicked, this, &TDockingPage::DockClicked);
    connect(BtnFloat, &QPushButton::clicked, this, &TDockingPage::FloatClicked);
    connect(BtnReset, &QPushButton::clicked, this, &TDockingPage::ResetClicked);
    connect(BtnSave, &QPushButton::clicked, this, &TDockingPage::SaveClicked);
    connect(BtnRestore, &QPushButton::clicked, this, &TDockingPage::RestoreClicked);
    connect(LBFloat, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // A double-click on a floating entry docks that one entry; on LBDocked it floats it.
        fLists.Dock({LBFloat->row(item)});
        Refresh();
    });
    connect(LBDocked, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        fLists.Float({LBDocked->row(item)});
        Refresh();
    });
    // As on the Generated page, each list names itself as the target for Dropped.
    LBFloat->OnDropped = [this](TDragList* s, const std::vector<int>& r, int d) { Dropped(LBFloat, s, r, d); };
    LBDocked->OnDropped = [this](TDragList* s, const std::vector<int>& r, int d) { Dropped(LBDocked, s, r, d); };
    Refresh();
}

void TDockingPage::Show(const DockingLists& lists) {
    fLists = lists;
    Refresh();
}

// selectFloat and selectDocked are rows to highlight after the rebuild; -1 selects none.
void TDockingPage::Refresh(int selectFloat, int selectDocked) {
    Fill(LBFloat, fLists.Floating(), selectFloat);
    Fill(LBDocked, fLists.Docked(), selectDocked);
}

void TDockingPage::DockClicked() {
    fLists.Dock(LBFloat->SelectedRows());
    Refresh();
}

void TDockingPage::FloatClicked() {
    fLists.Float(LBDocked->SelectedRows());
    Refresh();
}

void TDockingPage::ResetClicked() {
    fLists.Reset();
    Refresh();
}

// Saving writes the current model to the store and leaves the lists as they are.
void TDockingPage::SaveClicked() { fLists.Save(fStore); }

void TDockingPage::RestoreClicked() {
    fLists.Restore(fStore);
    Refresh();
}

// Works like the Generated page's Dropped, but the model's move calls return nothing here, so no
// result is reported.
void TDockingPage::Dropped(TDragList* target, TDragList* source, const std::vector<int>& rows, int dropRow) {
    if (rows.empty()) return;
    if (source == target) {
        const int moved = target == LBFloat ? fLists.ReorderFirst(rows.front(), dropRow)
                                            : fLists.ReorderSecond(rows.front(), dropRow);
        target == LBFloat ? Refresh(moved, -1) : Refresh(-1, moved);
        return;
    }
    // A drop onto LBDocked docks the rows; a drop onto LBFloat floats them.
    target == LBDocked ? fLists.Dock(rows) : fLists.Float(rows);
    Refresh();
}

}  // namespace quorvel
