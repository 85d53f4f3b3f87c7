#pragma once
// The property inspector: a tree view over TPropertyModel with in-place
// editors for each kind of value (colour with a swatch and QColorDialog,
// font with QFontDialog, enum names, bool, int, double, string, date). Any QObject
// can be inspected; an edit changes the object at once.
#include <QColor>
#include <QFont>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QWidget>

#include "ui/inspector/PropertyModel.h"

class QLabel;
class QToolButton;

namespace quorvel {

// A swatch with the colour's name and a button that opens the colour dialog.
class TColorEditor : public QWidget {
    Q_OBJECT
public:
    explicit TColorEditor(QWidget* parent = nullptr);
    QColor Color() const { return fColor; }
    void SetColor(const QColor& c);
    // Opens QColorDialog on the current colour; true when one was chosen.
    bool ChooseColor();
signals:
    void ColorChosen(const QColor& c);

private:
    QColor fColor;
    QLabel* fSwatch;
    QLabel* fText;
};

// The font's family and size with a button that opens the font dialog.
class TFontEditor : public QWidget {
    Q_OBJECT
public:
    explicit TFontEditor(QWidget* parent = nullptr);
    QFont Font() const { return fFont; }
    void SetFont(const QFont& f);
    bool ChooseFont();
signals:
    void FontChosen(const QFont& f);

private:
    QFont fFont;
    QLabel* fText;
};

class TPropertyDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};

class TPropertyInspector : public QTreeView {
    Q_OBJECT
public:
    explicit TPropertyInspector(QWidget* parent = nullptr);
    TPropertyModel* Model() const { return fModel; }
    TPropertyDelegate* Delegate() const { return fDelegate; }
    // Shows an object's properties (nullptr: none) and opens the categories.
    void SetObject(QObject* object);
    void SetHiddenNames(const QStringList& names) { fModel->SetHiddenNames(names); ExpandCategories(); }
    void SetCategories(std::vector<TPropertyModel::Category> categories, QString defaultName, QString defaultHint = {}) {
        fModel->SetCategories(std::move(categories), std::move(defaultName), std::move(defaultHint));
        ExpandCategories();
    }
    void SetCategorized(bool on) { fModel->SetCategorized(on); ExpandCategories(); }

private:
    void ExpandCategories();
    TPropertyModel* fModel;
    TPropertyDelegate* fDelegate;
};

}  // namespace quorvel
