/*
 * Builds the Wheel Setup dialog and the two drag-and-drop chart lists it uses. Charts move between
 * "Available Charts" and "Selected Charts" by the arrow buttons, by double-clicks or by drops.
 * Every move ends in AfterMove, which sets the wheel-type combo to match the selected count and
 * enables View only when the two agree. View maps each selected chart's text to its place in the
 * open-chart list, stores the horizon and house-numbering choices, closes the dialog and hands the
 * result to Draw. All outside work goes through the WheelSetupServices callbacks, and any of them
 * may be empty, in which case that step is skipped.
 */
#include "ui/chartwindow/WheelSetupF.h"

#include <QComboBox>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "settings/SettingsStore.h"
#include "ui/chartwindow/ChartDrawing.h"

namespace quorvel {

namespace {
// Settings section under which FEastHorizon and FHouseNum are read and written.
constexpr std::string_view kSection = "WheelSetupF";
constexpr int kHelpContext = 2110;
}  // namespace

// ---- TChartListBox ------------------------------------------------------------

TChartListBox::TChartListBox(QWidget* parent) : QListWidget(parent) {
    // Several charts can be highlighted at once, so one button press or drag moves them all
    // together.
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
    setDropIndicatorShown(true);
}

// Moves only the current item, not every highlighted one. Example: with items A,B,C,D, current row
// 0 and row 2, A is taken out so C sits at row 1, then A goes in at row 2, giving B,C,A,D. A drop
// on a lower item places the chart after it, and a drop on a higher item places it before.
void TChartListBox::MoveCurrentTo(int row) {
    const int from = currentRow();
    // Nothing is current, so there is nothing to move.
    if (from < 0) return;
    // A row of -1 (a drop on empty space) or one past the end sends the item to the last place.
    if (row < 0 || row >= count()) row = count() - 1;
    if (row == from) return;
    QListWidgetItem* item = takeItem(from);
    insertItem(row, item);
    setCurrentItem(item);
}

// Only drags that come from a list widget are accepted; anything else is refused here and in
// dragMoveEvent, so no drop indicator appears for it.
void TChartListBox::dragEnterEvent(QDragEnterEvent* e) {
    if (qobject_cast<QListWidget*>(e->source())) {
        e->setDropAction(Qt::CopyAction);
        e->accept();
    } else {
        e->ignore();
    }
}

void TChartListBox::dragMoveEvent(QDragMoveEvent* e) {
    if (qobject_cast<QListWidget*>(e->source())) {
        e->setDropAction(Qt::CopyAction);
        e->accept();
    } else {
        e->ignore();
    }
}

void TChartListBox::dropEvent(QDropEvent* e) {
    auto* source = qobject_cast<QListWidget*>(e->source());
    if (!source) {
        e->ignore();
        return;
    }
    // A copy action: the source list never deletes rows by itself; the
    // owner moves them (or refuses).
    e->setDropAction(Qt::CopyAction);
    e->accept();
    // A drop on the same list reorders it at the row under the cursor; a drop on empty space gives
    // -1, which moves the item to the end.
    if (source == this) {
        QListWidgetItem* target = itemAt(e->position().toPoint());
        MoveCurrentTo(target ? row(target) : -1);
    } else if (OnDropFrom) {
        OnDropFrom(source);
    }
}

// ---- TFormWheelSetup -------------------------------------------------------------

TFormWheelSetup::TFormWheelSetup(WheelSetupServices services, QWidget* parent)
    : QDialog(parent), fServices(std::move(services)), fMessenger(this) {
    setObjectName(QStringLiteral("FormWheelSetup"));
    setWindowTitle(QStringLiteral("Wheel Setup"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(true);
    fMessenger.Recording = fServices.RecordMessages;

    auto* layout = new QVBoxLayout(this);
    CBWheelType = new QComboBox(this);
    CBWheelType->setObjectName(QStringLiteral("CBWheelType"));
    CBWheelType->setToolTip(QStringLiteral("Select Chart Type"));
    // Items are added in order, so combo index i stands for a wheel of i+1 charts. AfterMove and
    // SelectHighlighted both rely on this.
    for (const char* t : kWheelTypeItems) CBWheelType->addItem(QString::fromLatin1(t));
    layout->addWidget(CBWheelType);

    auto* grid = new QGridLayout;
    auto* lblAvail = new QLabel(QStringLiteral("Available Charts"), this);
    auto* lblSel = new QLabel(QStringLiteral("Selected Charts"), this);
    LBUnSelected = new TChartListBox(this);
    LBUnSelected->setObjectName(QStringLiteral("LBUnSelected"));
    LBSelected = new TChartListBox(this);
    LBSelected->setObjectName(QStringLiteral("LBSelected"));
    LBSelected->setToolTip(QStringLiteral("Click and drag to set chart order"));
    lblAvail->setBuddy(LBUnSelected);
    lblSel->setBuddy(LBSelected);
    auto* middle = new QVBoxLayout;
    BtnSelect = new QPushButton(QStringLiteral("&>"), this);
    BtnSelect->setObjectName(QStringLiteral("BtnSelect"));
    BtnSelect->setToolTip(QStringLiteral("Bring selected charts over to the right"));
    BtnUnSelect = new QPushButton(QStringLiteral("&<"), this);
    BtnUnSelect->setObjectName(QStringLiteral("BtnUnSelect"));
    BtnUnSelect->setToolTip(QStringLiteral("Bring selected charts to the left"));
    bbClear = new QPushButton(style()->standardIcon(QStyle::SP_DialogResetButton), QStringLiteral("C&lear"), this);
    bbClear->setObjectName(QStringLiteral("bbClear"));
    bbClear->setToolTip(QStringLiteral("Empty the selection"));
    // These buttons are not auto-default, so pressing Enter while one has focus still triggers
    // bbView, the dialog's default button.
    for (QPushButton* b : {BtnSelect, BtnUnSelect, bbClear}) b->setAutoDefault(false);
    middle->addStretch();
    middle->addWidget(BtnSelect);
    middle->addWidget(BtnUnSelect);
    middle->addSpacing(12);
    middle->addWidget(bbClear);
    middle->addStretch();
    grid->addWidget(lblAvail, 0, 0);
    grid->addWidget(lblSel, 0, 2);
    grid->addWidget(LBUnSelected, 1, 0);
    grid->addLayout(middle, 1, 1);
    grid->addWidget(LBSelected, 1, 2);
    layout->addLayout(grid, 1);

    auto* choices = new QGridLayout;
    CBHorizon = new QComboBox(this);
    CBHorizon->setObjectName(QStringLiteral("CBHorizon"));
    for (const char* t : kHorizonItems) CBHorizon->addItem(QString::fromLatin1(t));
    CBHouseNum = new QComboBox(this);
    CBHouseNum->setObjectName(QStringLiteral("CBHouseNum"));
    for (const char* t : kHouseNumItems) CBHouseNum->addItem(QString::fromLatin1(t));
    auto* lblHorizon = new QLabel(QStringLiteral("On Eastern Horizon, Show..."), this);
    lblHorizon->setBuddy(CBHorizon);
    LblHouseNum = new QLabel(QStringLiteral("House Numbering Style:"), this);
    LblHouseNum->setBuddy(CBHouseNum);
    choices->addWidget(lblHorizon, 0, 0);
    choices->addWidget(CBHorizon, 1, 0);
    choices->addWidget(LblHouseNum, 0, 1);
    choices->addWidget(CBHouseNum, 1, 1);
    layout->addLayout(choices);

    auto* buttons = new QHBoxLayout;
    bbView = new QPushButton(QStringLiteral("&View"), this);
    bbView->setObjectName(QStringLiteral("bbView"));
    bbView->setDefault(true);
    bbCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    bbCancel->setObjectName(QStringLiteral("bbCancel"));
    buttons->addStretch();
    buttons->addWidget(bbView);
    buttons->addWidget(bbCancel);
    layout->addLayout(buttons);

    connect(BtnSelect, &QPushButton::clicked, this, [this] { SelectHighlighted(false); });
    connect(BtnUnSelect, &QPushButton::clicked, this, [this] { UnSelectHighlighted(); });
    connect(bbClear, &QPushButton::clicked, this, [this] { ClearSelection(); });
    connect(bbView, &QPushButton::clicked, this, [this] { View(); });
    connect(bbCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(LBUnSelected, &QListWidget::itemDoubleClicked, this, [this] { SelectHighlighted(false); });
    connect(LBSelected, &QListWidget::itemDoubleClicked, this, [this] { UnSelectHighlighted(); });
    // Only a choice made by hand clears the selection; code sets it with signals blocked.
    connect(CBWheelType, &QComboBox::activated, this, [this] { ClearSelection(); });
    // A drop on "Selected Charts" passes byDrag=true, which limits it to the chosen wheel type.
    // The "&>" button always allows up to four charts.
    LBSelected->OnDropFrom = [this](QListWidget* source) {
        if (source == LBUnSelected) SelectHighlighted(true);
    };
    LBUnSelected->OnDropFrom = [this](QListWidget* source) {
        if (source == LBSelected) UnSelectHighlighted();
    };
    // View stays disabled until AfterMove finds a selected count that matches the wheel type.
    bbView->setEnabled(false);
    setFixedSize(sizeHint().expandedTo(QSize(520, 400)));
}

TFormWheelSetup::~TFormWheelSetup() = default;

// An empty combo reports -1, which is clamped to 0 before it is passed to Draw.
int TFormWheelSetup::HorizonIndex() const { return std::max(0, CBHorizon->currentIndex()); }
int TFormWheelSetup::HouseNumIndex() const { return std::max(0, CBHouseNum->currentIndex()); }

// Stored values outside a combo's range are ignored, and the current index is kept. The current
// index is also the default when no value is stored.
void TFormWheelSetup::Prepare() {
    ClearSelection();
    if (fServices.Store) {
        const int h = fServices.Store->ReadInteger("", kSection, "FEastHorizon", CBHorizon->currentIndex());
        const int n = fServices.Store->ReadInteger("", kSection, "FHouseNum", CBHouseNum->currentIndex());
        if (h >= 0 && h < CBHorizon->count()) CBHorizon->setCurrentIndex(h);
        if (n >= 0 && n < CBHouseNum->count()) CBHouseNum->setCurrentIndex(n);
    }
    EnableHouseNumbering();
}

void TFormWheelSetup::EnableHouseNumbering() {
    // House numbering applies only to whole-sign houses; with no Settings callback it stays
    // disabled.
    const bool wholeSign = fServices.Settings && fServices.Settings().HouseSys == kWholeSignHouseIndex;
    CBHouseNum->setEnabled(wholeSign);
    LblHouseNum->setEnabled(wholeSign);
}

// The wheel-type combo is left as it is; only the lists and the count reset, and Available is
// refilled in open-chart order.
void TFormWheelSetup::ClearSelection() {
    bbView->setEnabled(false);
    fWheelCount = 0;
    LBUnSelected->clear();
    LBSelected->clear();
    if (fServices.OpenCharts) LBUnSelected->addItems(fServices.OpenCharts());
}

// Example: wheel type Bi-Wheel (limit 2) with one chart already selected; dragging two more gives
// 2+1 > 2, so an error is shown and nothing moves. Pressing the button with the same charts uses
// limit 4, so they move and the combo becomes Tri-Wheel.
bool TFormWheelSetup::SelectHighlighted(bool byDrag) {
    // Items are collected before any are taken, because takeItem shifts the rows that follow.
    QList<QListWidgetItem*> items;
    for (int r = 0; r < LBUnSelected->count(); ++r)
        if (LBUnSelected->item(r)->isSelected()) items << LBUnSelected->item(r);
    if (items.isEmpty()) return false;
    const int limit = byDrag ? CBWheelType->currentIndex() + 1 : 4;
    if (items.size() + fWheelCount > limit) {
        fMessenger.Error(QString::fromLatin1(kWheelLimitMessage));
        return false;
    }
    for (QListWidgetItem* item : items) {
        LBUnSelected->takeItem(LBUnSelected->row(item));
        // The highlight is cleared so the chart does not arrive highlighted in the other list,
        // where the next button press would move it straight back.
        item->setSelected(false);
        LBSelected->addItem(item);
    }
    AfterMove();
    return true;
}

// There is no limit here. With nothing highlighted this just runs AfterMove again.
void TFormWheelSetup::UnSelectHighlighted() {
    QList<QListWidgetItem*> items;
    for (int r = 0; r < LBSelected->count(); ++r)
        if (LBSelected->item(r)->isSelected()) items << LBSelected->item(r);
    for (QListWidgetItem* item : items) {
        LBSelected->takeItem(LBSelected->row(item));
        item->setSelected(false);
        LBUnSelected->addItem(item);
    }
    AfterMove();
}

void TFormWheelSetup::AfterMove() {
    fWheelCount = LBSelected->count();
    // With no chart selected, the combo keeps its value and View stays disabled.
    if (fWheelCount > 0) {
        const QSignalBlocker block(CBWheelType);
        CBWheelType->setCurrentIndex(fWheelCount - 1);
    }
    bbView->setEnabled(fWheelCount >= 1 && CBWheelType->currentIndex() + 1 == fWheelCount);
}

// Example: open charts A,B,C with C,A selected gives fDisplayIndex {2,0,…} and a count of 2. A
// chart name that is no longer open gives indexOf -1, which becomes 0. Slots past the count keep
// their old values.
void TFormWheelSetup::View() {
    if (fWheelCount < 1) return;
    const QStringList open = fServices.OpenCharts ? fServices.OpenCharts() : QStringList();
    for (int i = 0; i < fWheelCount && i < 4; ++i)
        fDisplayIndex[static_cast<std::size_t>(i)] = std::max(0, static_cast<int>(open.indexOf(LBSelected->item(i)->text())));
    const int count = std::min(fWheelCount, 4);
    StoreChoices();
    accept();
    // Draw runs after accept, so the dialog is already hidden when the wheel is drawn.
    if (fServices.Draw) fServices.Draw(count, fDisplayIndex, HorizonIndex(), HouseNumIndex());
}

// Draws a wheel of slot 0 only; fWheelCount and the lists are left unchanged.
void TFormWheelSetup::DisplayUniWheel() {
    {
        // Signals are blocked so the wheel-type change does not count as a choice made by hand.
        const QSignalBlocker block(CBWheelType);
        CBWheelType->setCurrentIndex(0);
    }
    // The stored choices hold even when the dialog was never opened.
    if (fServices.Store) {
        const int h = fServices.Store->ReadInteger("", kSection, "FEastHorizon", CBHorizon->currentIndex());
        const int n = fServices.Store->ReadInteger("", kSection, "FHouseNum", CBHouseNum->currentIndex());
        if (h >= 0 && h < CBHorizon->count()) CBHorizon->setCurrentIndex(h);
        if (n >= 0 && n < CBHouseNum->count()) CBHouseNum->setCurrentIndex(n);
    }
    if (fServices.Draw) fServices.Draw(1, fDisplayIndex, HorizonIndex(), HouseNumIndex());
}

void TFormWheelSetup::StoreChoices() {
    if (!fServices.Store) return;
    // The current index is written even when it is -1 for an empty combo; Prepare later ignores
    // such an out-of-range value.
    fServices.Store->WriteInteger("", kSection, "FEastHorizon", CBHorizon->currentIndex());
    fServices.Store->WriteInteger("", kSection, "FHouseNum", CBHouseNum->currentIndex());
}

void TFormWheelSetup::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Checked on every show, because the monitor's house system can change between openings.
    EnableHouseNumbering();
}

void TFormWheelSetup::done(int r) {
    // done covers View, Cancel, Escape and closing the window, so the choices are stored whichever
    // way the dialog ends.
    StoreChoices();
    QDialog::done(r);
}

void TFormWheelSetup::keyPressEvent(QKeyEvent* e) {
    // F1 goes to Help when one is set; other keys, such as Escape, get the dialog's usual
    // handling.
    if (e->key() == Qt::Key_F1 && fServices.Help) {
        fServices.Help(kHelpContext);
        return;
    }
    QDialog::keyPressEvent(e);
}

}  // namespace quorvel
