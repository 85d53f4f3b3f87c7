/*
 * Keeps what is typed into an entry field within an allowed set. Install parents the filter to the
 * edit and hooks it in. eventFilter drops key presses that carry a refused character and lets
 * shortcuts and non-printing keys through.
 */
#include "ui/common/KeyFilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace quorvel {

TKeyFilter* TKeyFilter::Install(QLineEdit* edit, const QString& allowed) {
    auto* f = new TKeyFilter(allowed, edit);
    edit->installEventFilter(f);
    return f;
}

bool TKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    // Events other than key presses go to the base filter unchanged.
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut))
        return false;
    const QString text = key->text();
    // Navigation, editing and other non-character keys are not the filter's business.
    if (text.isEmpty() || key->key() == Qt::Key_Backspace || !text.at(0).isPrint()) return false;
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    for (QChar c : text) {
        if (!Accepts(c)) {
            QApplication::beep();
            // Returning true consumes the whole event, so text of several characters is dropped if
            // any one of them is refused.
            return true;
        }
    }
    return false;
}

}  // namespace quorvel
