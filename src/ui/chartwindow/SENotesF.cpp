/*
 * A read-only window that shows the ephemeris notes the hub collects. The constructor gives the
 * hub's notes a callback that queues ShowNotes, and the destructor takes that callback back.
 * Closing the window through done or closeEvent empties the memo and calls the hub's FormClose.
 */
#include "ui/chartwindow/SENotesF.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "calculation/SwEphF.h"

namespace quorvel {

TFormSENotes::TFormSENotes(TFormSwissEph& hub, QWidget* parent) : QDialog(parent), fHub(hub) {
    setObjectName(QStringLiteral("FormSwissEph"));
    setWindowTitle(QStringLiteral("Swiss Ephemeris Notifications"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    fMemo = new QPlainTextEdit(this);
    fMemo->setObjectName(QStringLiteral("SENotes"));
    fMemo->setReadOnly(true);
    layout->addWidget(fMemo);
    resize(520, 260);
    // A cast may report in the middle of other work: the window comes up
    // once that work has returned to the event loop.
    fHub.SENotes().SetOnShow([this] { QTimer::singleShot(0, this, [this] { ShowNotes(); }); });
}

// Removing the callback means the hub never calls into a destroyed window.
TFormSENotes::~TFormSENotes() { fHub.SENotes().SetOnShow({}); }

void TFormSENotes::ShowNotes() {
    if (fHub.SENotes().Lines().empty()) return;
    QStringList lines;
    for (const std::string& l : fHub.SENotes().Lines()) lines << QString::fromStdString(l);
    fMemo->setPlainText(lines.join(QLatin1Char('\n')));
    // Only a window that is not yet visible is centred on its parent's top-level window, so a
    // window already open keeps its place.
    if (parentWidget() && !isVisible()) {
        const QRect p = parentWidget()->window()->geometry();
        if (p.isValid()) move(p.center() - rect().center());
    }
    show();
    raise();
}

void TFormSENotes::Cleared() {
    fMemo->clear();
    fHub.FormClose();
}

void TFormSENotes::done(int r) {
    Cleared();
    QDialog::done(r);
}

void TFormSENotes::closeEvent(QCloseEvent* e) {
    Cleared();
    QDialog::closeEvent(e);
}

}  // namespace quorvel
