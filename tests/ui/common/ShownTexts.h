/*
 * Collects the texts a widget tree shows, so tests can check what is on screen. ShownTexts takes
 * labels, buttons, group titles, tab titles and combo entries from every descendant. It hands each
 * item view's model to ModelTexts, which walks the rows under the view's root index. Views whose
 * parent widget is a combo box are skipped, since their entries were already taken from the combo
 * itself. Empty texts are dropped before the list is returned.
 */
#pragma once
// Every text a window shows: captions, labels, buttons, list and combo
// entries, tab titles, tree rows (a property grid opened to its leaves).
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QWidget>

namespace quorvel::test {

inline void ModelTexts(const QAbstractItemModel& m, const QModelIndex& parent, QStringList& out) {
    for (int r = 0; r < m.rowCount(parent); ++r)
        for (int c = 0; c < m.columnCount(parent); ++c) {
            const QModelIndex i = m.index(r, c, parent);
            out << i.data(Qt::DisplayRole).toString();
            // Only column 0 is descended into, where a tree model's child rows hang, while every
            // column's text is kept.
            if (c == 0) ModelTexts(m, i, out);
        }
}

inline QStringList ShownTexts(const QWidget& root) {
    QStringList out;
    for (auto* l : root.findChildren<QLabel*>()) out << l->text();
    for (auto* b : root.findChildren<QAbstractButton*>()) out << b->text();
    for (auto* g : root.findChildren<QGroupBox*>()) out << g->title();
    for (auto* t : root.findChildren<QTabWidget*>())
        for (int i = 0; i < t->count(); ++i) out << t->tabText(i);
    for (auto* c : root.findChildren<QComboBox*>())
        for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    for (auto* v : root.findChildren<QAbstractItemView*>())
        if (v->model() && !qobject_cast<QComboBox*>(v->parentWidget())) ModelTexts(*v->model(), v->rootIndex(), out);
    out.removeAll(QString());
    return out;
}

}  // namespace quorvel::test
