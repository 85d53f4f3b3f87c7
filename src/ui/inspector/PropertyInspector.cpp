/*
 * Provides the editing side of the property inspector: a tree view over TPropertyModel, and a
 * delegate that chooses an editor from the kind the model reports under KindRole rather than from
 * the value's own type. The delegate loads the model's EditRole value into the editor and writes
 * it back with setModelData. Combo boxes, the colour editor and the font editor commit as soon as
 * a choice is made, so the change reaches the object at once. After each change of object, hidden
 * names, categories or grouping, the view opens every category row.
 */
#include "ui/inspector/PropertyInspector.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>
#include <limits>

namespace quorvel {

namespace {
using Kind = TPropertyModel::ValueKind;

// Editors are chosen by this kind; the model computes it from the property's metadata and current
// value.
Kind KindAt(const QModelIndex& index) {
    return static_cast<Kind>(index.data(TPropertyModel::KindRole).toInt());
}

// The shared "..." button of the colour and font editors; auto-raise keeps it flat inside the
// cell.
QToolButton* DialogButton(QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setText(QStringLiteral("..."));
    b->setAutoRaise(true);
    return b;
}
}  // namespace

// ---- colour and font editors ---------------------------------------------------------

TColorEditor::TColorEditor(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 0, 0, 0);
    row->setSpacing(4);
    fSwatch = new QLabel(this);
    fSwatch->setFixedSize(14, 14);
    fText = new QLabel(this);
    auto* button = DialogButton(this);
    button->setToolTip(tr("Choose a colour"));
    row->addWidget(fSwatch);
    row->addWidget(fText, 1);
    row->addWidget(button);
    // The editor fills its background, so the item text painted under the cell does not show
    // through it.
    setAutoFillBackground(true);
    // Focus given to the editor goes to the button, so the keyboard can press it.
    setFocusProxy(button);
    // A click opens the dialog; a colour chosen there is emitted as ColorChosen, which the
    // delegate turns into commitData.
    connect(button, &QToolButton::clicked, this, [this] { ChooseColor(); });
}

void TColorEditor::SetColor(const QColor& c) {
    fColor = c;
    QPixmap p(14, 14);
    p.fill(c);
    fSwatch->setPixmap(p);
    // The "#RRGGBB" name in upper case, the same text the model shows for a colour that is not
    // being edited.
    fText->setText(c.name().toUpper());
}

bool TColorEditor::ChooseColor() {
    QColor c = QColorDialog::getColor(fColor, this, tr("Colour"));
    // Cancelling the dialog gives an invalid colour: the editor keeps its colour and nothing is
    // emitted.
    if (!c.isValid()) return false;
    SetColor(c);
    emit ColorChosen(c);
    return true;
}

TFontEditor::TFontEditor(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 0, 0, 0);
    fText = new QLabel(this);
    auto* button = DialogButton(this);
    button->setToolTip(tr("Choose a font"));
    row->addWidget(fText, 1);
    row->addWidget(button);
    setAutoFillBackground(true);
    setFocusProxy(button);
    connect(button, &QToolButton::clicked, this, [this] { ChooseFont(); });
}

void TFontEditor::SetFont(const QFont& f) {
    fFont = f;
    // The same "family, size pt" text the model shows for a font.
    fText->setText(QStringLiteral("%1, %2 pt").arg(f.family()).arg(f.pointSize()));
}

bool TFontEditor::ChooseFont() {
    bool ok = false;
    QFont f = QFontDialog::getFont(&ok, fFont, this, tr("Font"));
    // A cancelled dialog leaves the font as it was and emits nothing.
    if (!ok) return false;
    SetFont(f);
    emit FontChosen(f);
    return true;
}

// ---- delegate ----------------------------------------------------------------------------

QWidget* TPropertyDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
    switch (KindAt(index)) {
        case Kind::Bool: {
            auto* c = new QComboBox(parent);
            c->addItems({QStringLiteral("False"), QStringLiteral("True")});
            // Committing on activated writes the choice at once, without leaving the cell. The
            // const_cast is needed because createEditor is const while emitting a signal is not.
            connect(c, &QComboBox::activated, this, [this, c] { emit const_cast<TPropertyDelegate*>(this)->commitData(c); });
            return c;
        }
        case Kind::Enum: {
            auto* c = new QComboBox(parent);
            // EnumKeysRole gives two parallel lists, display keys and values; value() yields empty
            // lists when one is missing, and the box then stays empty.
            const QVariantList kv = index.data(TPropertyModel::EnumKeysRole).toList();
            const QStringList keys = kv.value(0).toStringList();
            const QVariantList values = kv.value(1).toList();
            // Each item carries its enum value as data: setEditorData looks it up with findData,
            // and setModelData reads it back through currentData.
            for (int i = 0; i < keys.size(); ++i) c->addItem(keys[i], values.value(i));
            connect(c, &QComboBox::activated, this, [this, c] { emit const_cast<TPropertyDelegate*>(this)->commitData(c); });
            return c;
        }
        case Kind::Int: {
            auto* s = new QSpinBox(parent);
            // The full int range, so the spin box never clamps a stored value; its own default
            // range is only 0 to 99.
            s->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
            return s;
        }
        case Kind::Double: {
            auto* s = new QDoubleSpinBox(parent);
            s->setDecimals(6);
            s->setRange(-1e12, 1e12);
            s->setSingleStep(0.01);
            return s;
        }
        case Kind::String: return new QLineEdit(parent);
        case Kind::Date: {
            auto* d = new QDateEdit(parent);
            d->setMinimumDate(QDate(100, 1, 1));  // Qt's default minimum is 1752
            d->setCalendarPopup(true);
            d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
            return d;
        }
        case Kind::DateTime: {
            auto* d = new QDateTimeEdit(parent);
            d->setMinimumDate(QDate(100, 1, 1));
            d->setCalendarPopup(true);
            d->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            return d;
        }
        case Kind::Color: {
            auto* e = new TColorEditor(parent);
            connect(e, &TColorEditor::ColorChosen, this, [this, e] { emit const_cast<TPropertyDelegate*>(this)->commitData(e); });
            return e;
        }
        case Kind::Font: {
            auto* e = new TFontEditor(parent);
            connect(e, &TFontEditor::FontChosen, this, [this, e] { emit const_cast<TPropertyDelegate*>(this)->commitData(e); });
            return e;
        }
        // Kinds with no editor of their own get Qt's default editor.
        default: return QStyledItemDelegate::createEditor(parent, option, index);
    }
}

void TPropertyDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QVariant v = index.data(Qt::EditRole);
    if (auto* c = qobject_cast<QComboBox*>(editor)) {
        // Index 0 is "False" and 1 is "True", the order in which the items were added.
        if (KindAt(index) == Kind::Bool) c->setCurrentIndex(v.toBool() ? 1 : 0);
        else c->setCurrentIndex(std::max(0, c->findData(v.toInt())));
    } else if (auto* s = qobject_cast<QSpinBox*>(editor)) {
        s->setValue(v.toInt());
    } else if (auto* d = qobject_cast<QDoubleSpinBox*>(editor)) {
        d->setValue(v.toDouble());
    } else if (auto* l = qobject_cast<QLineEdit*>(editor)) {
        l->setText(v.toString());
    } else if (auto* de = qobject_cast<QDateEdit*>(editor)) {
        de->setDate(v.toDate());
    } else if (auto* dt = qobject_cast<QDateTimeEdit*>(editor)) {
        dt->setDateTime(v.toDateTime());
    } else if (auto* ce = qobject_cast<TColorEditor*>(editor)) {
        ce->SetColor(v.value<QColor>());
    } else if (auto* fe = qobject_cast<TFontEditor*>(editor)) {
        fe->SetFont(v.value<QFont>());
    } else {
        QStyledItemDelegate::setEditorData(editor, index);
    }
}

void TPropertyDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    if (auto* c = qobject_cast<QComboBox*>(editor)) {
        // Bool rows store a bool; enum rows store the int value carried by the selected item.
        if (KindAt(index) == Kind::Bool) model->setData(index, c->currentIndex() == 1);
        else model->setData(index, c->currentData().toInt());
    } else if (auto* s = qobject_cast<QSpinBox*>(editor)) {
        // Parses text typed but not yet accepted, so value() holds what the user sees.
        s->interpretText();
        model->setData(index, s->value());
    } else if (auto* d = qobject_cast<QDoubleSpinBox*>(editor)) {
        d->interpretText();
        model->setData(index, d->value());
    } else if (auto* l = qobject_cast<QLineEdit*>(editor)) {
        model->setData(index, l->text());
    } else if (auto* de = qobject_cast<QDateEdit*>(editor)) {
        model->setData(index, de->date());
    } else if (auto* dt = qobject_cast<QDateTimeEdit*>(editor)) {
        model->setData(index, dt->dateTime());
    } else if (auto* ce = qobject_cast<TColorEditor*>(editor)) {
        model->setData(index, ce->Color());
    } else if (auto* fe = qobject_cast<TFontEditor*>(editor)) {
        model->setData(index, fe->Font());
    } else {
        QStyledItemDelegate::setModelData(editor, model, index);
    }
}

// ---- the view -------------------------------------------------------------------------------

TPropertyInspector::TPropertyInspector(QWidget* parent)
    : QTreeView(parent), fModel(new TPropertyModel(this)), fDelegate(new TPropertyDelegate(this)) {
    setModel(fModel);
    setItemDelegate(fDelegate);
    setAlternatingRowColors(true);
    setUniformRowHeights(true);
    // Any trigger opens an editor, including a single click on a value cell.
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    header()->setSectionResizeMode(QHeaderView::Interactive);
    // The name column starts 170 pixels wide, and the value column takes the rest of the width.
    header()->resizeSection(0, 170);
    header()->setStretchLastSection(true);
}

void TPropertyInspector::SetObject(QObject* object) {
    fModel->SetObject(object);
    ExpandCategories();
}

void TPropertyInspector::ExpandCategories() {
    for (int r = 0; r < fModel->rowCount(); ++r) {
        QModelIndex i = fModel->index(r, 0);
        // Only category rows lack ItemIsSelectable in the model's flags. Only top-level rows are
        // checked because nested objects are added without categories.
        if (!(fModel->flags(i) & Qt::ItemIsSelectable)) setExpanded(i, true);  // a category
    }
}

}  // namespace quorvel
