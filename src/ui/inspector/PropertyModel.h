#pragma once
// A tree of the properties of any QObject, read from its meta-object
// (Q_PROPERTY) and its dynamic properties: one row per property with its
// name and value, optional grouping into named categories, hidden names, and
// nested objects (a property holding a QObject*) that open to their own
// properties and cannot be edited as values. Values are read live from the
// objects; an edit is written to the object at once.
#include <QAbstractItemModel>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <vector>

namespace quorvel {

class TPropertyModel : public QAbstractItemModel {
    Q_OBJECT
public:
    struct Category {
        QString Name;
        QStringList Properties;
        QString Hint;
    };
    enum Column { NameColumn = 0, ValueColumn = 1 };
    // The kind of a row's value, for the editors.
    enum class ValueKind { None, Bool, Int, Double, String, Color, Font, Enum, Date, DateTime, Object, Collection, Other };
    enum Role { KindRole = Qt::UserRole + 1, EnumKeysRole };

    explicit TPropertyModel(QObject* parent = nullptr);
    ~TPropertyModel() override;

    void SetObject(QObject* object);
    QObject* Object() const { return fObject; }
    void SetHiddenNames(const QStringList& names);
    // Categories in the order shown; properties named by none go to the
    // default category.
    void SetCategories(std::vector<Category> categories, QString defaultName, QString defaultHint = {});
    void SetCategorized(bool on);
    bool Categorized() const { return fCategorized; }
    // Rebuilds the rows (after the object gained or lost nested objects).
    void Rebuild();

    // The row of a property by its path ("PlanetWheel1/InnerRingRadius"), or invalid.
    QModelIndex IndexOf(const QString& path, int column = ValueColumn) const;
    // "%s (Count=%d)" for a collection value.
    static QString CollectionHint(const QString& className, int count);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // After an edit was written to `object`.
    void PropertyEdited(QObject* object, const QString& name);

private:
    struct Node;
    Node* NodeOf(const QModelIndex& index) const;
    QModelIndex IndexOfNode(Node* node, int column) const;
    void AddProperties(Node* parent, QObject* object, int depth, bool categorize);
    ValueKind KindOf(const Node& node, const QVariant& value) const;
    QString ValueText(const Node& node) const;
    void RefreshValues();

    QPointer<QObject> fObject;
    QStringList fHidden;
    std::vector<Category> fCategories;
    QString fDefaultCategory = QStringLiteral("Misc");
    QString fDefaultHint;
    bool fCategorized = false;
    std::unique_ptr<Node> fRoot;
};

}  // namespace quorvel
