/*
 * Exposes a QObject's properties as a two-column tree of names and values, built from its static
 * (Q_PROPERTY) properties and its dynamic properties. Rebuild discards the whole tree and rebuilds
 * it from the object, the hidden names and the optional categories. Nested QObject values become
 * expandable rows of their own. Each Node reads its value live through a QPointer, so data()
 * always shows the current value. setData writes through the QMetaProperty or setProperty and then
 * signals every row as changed, because one write may alter other properties.
 */
#include "ui/inspector/PropertyModel.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QPixmap>
#include <QSequentialIterable>
#include <algorithm>
#include <functional>

#include "ui/common/HumanNames.h"

namespace quorvel {

namespace {
// Depth starts at 0 for the inspected object, so nested objects are expanded down to depth 7; a
// row at depth 7 that holds an object is shown but not opened.
constexpr int kMaxDepth = 8;  // a nested object that holds itself stops here

QObject* NestedObject(const QVariant& v) {
    // Only variants whose type is a pointer to a QObject count; a null pointer of that type also
    // gives nullptr.
    if (!(v.metaType().flags() & QMetaType::PointerToQObject)) return nullptr;
    return qvariant_cast<QObject*>(v);
}

bool IsCollection(const QVariant& v) {
    const int id = v.metaType().id();
    if (id == QMetaType::QStringList || id == QMetaType::QVariantList) return true;
    const QByteArray name(v.metaType().name());
    // Other container types are recognised by the prefix of their type name, for example
    // "QList<int>" or "std::vector<double>".
    return name.startsWith("QList<") || name.startsWith("std::vector<");
}

int CollectionCount(const QVariant& v) {
    // Types registered as sequential containers are counted through the iterable; otherwise the
    // count comes from conversion to a QVariantList.
    if (v.canConvert<QSequentialIterable>()) return static_cast<int>(v.value<QSequentialIterable>().size());
    return static_cast<int>(v.toList().size());
}
}  // namespace

struct TPropertyModel::Node {
    Node* parent = nullptr;
    std::vector<std::unique_ptr<Node>> children;
    bool category = false;
    QString name;
    QString hint;
    QPointer<QObject> object;
    QMetaProperty meta;
    bool isStatic = false;
    int row = 0;

    QVariant Read() const {
        // A property whose object has been destroyed reads as an invalid variant, because the
        // QPointer is then null.
        if (!object) return {};
        // Static properties are read through their QMetaProperty; dynamic ones are looked up by
        // name.
        return isStatic ? meta.read(object) : object->property(name.toUtf8().constData());
    }
    Node* Add(std::unique_ptr<Node> n) {
        n->parent = this;
        // The row is the node's position under its parent; createIndex and parent() depend on it
        // staying correct.
        n->row = static_cast<int>(children.size());
        children.push_back(std::move(n));
        return children.back().get();
    }
};

TPropertyModel::TPropertyModel(QObject* parent) : QAbstractItemModel(parent), fRoot(std::make_unique<Node>()) {}
TPropertyModel::~TPropertyModel() = default;

QString TPropertyModel::CollectionHint(const QString& className, int count) {
    // For example "QStringList (Count=3)".
    return QStringLiteral("%1 (Count=%2)").arg(className).arg(count);
}

void TPropertyModel::SetObject(QObject* object) {
    fObject = object;
    Rebuild();
}

void TPropertyModel::SetHiddenNames(const QStringList& names) {
    fHidden = names;
    Rebuild();
}

void TPropertyModel::SetCategories(std::vector<Category> categories, QString defaultName, QString defaultHint) {
    fCategories = std::move(categories);
    fDefaultCategory = std::move(defaultName);
    fDefaultHint = std::move(defaultHint);
    // Categories affect only a categorized tree, so no rebuild is needed otherwise.
    if (fCategorized) Rebuild();
}

void TPropertyModel::SetCategorized(bool on) {
    if (fCategorized == on) return;
    fCategorized = on;
    Rebuild();
}

void TPropertyModel::Rebuild() {
    beginResetModel();
    // A model reset: any index held by the view or by callers is invalid after it.
    fRoot = std::make_unique<Node>();
    if (fObject) AddProperties(fRoot.get(), fObject, 0, fCategorized);
    endResetModel();
}

void TPropertyModel::AddProperties(Node* parent, QObject* object, int depth, bool categorize) {
    std::vector<std::unique_ptr<Node>> rows;
    const QMetaObject* mo = object->metaObject();
    // propertyCount includes inherited properties, objectName among them, unless hidden.
    for (int i = 0; i < mo->propertyCount(); ++i) {
        QMetaProperty p = mo->property(i);
        if (!p.isReadable() || fHidden.contains(QLatin1String(p.name()))) continue;
        auto n = std::make_unique<Node>();
        n->name = QLatin1String(p.name());
        n->object = object;
        n->meta = p;
        n->isStatic = true;
        rows.push_back(std::move(n));
    }
    for (const QByteArray& dyn : object->dynamicPropertyNames()) {
        QString name = QString::fromUtf8(dyn);
        // Names starting with "_q_" are reserved for Qt's internal use and are left out.
        if (name.startsWith(QLatin1String("_q_")) || fHidden.contains(name)) continue;
        auto n = std::make_unique<Node>();
        n->name = name;
        n->object = object;
        rows.push_back(std::move(n));
    }
    // The sort ignores case. Being stable, it keeps a static property ahead of a dynamic one that
    // compares equal.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a->name.compare(b->name, Qt::CaseInsensitive) < 0; });

    auto addRow = [&](Node* to, std::unique_ptr<Node> n) {
        Node* added = to->Add(std::move(n));
        QVariant v = added->Read();
        // Nested objects are listed flat, without categories. The recursion is bounded by depth,
        // since an object may hold itself.
        if (QObject* nested = NestedObject(v); nested && depth + 1 < kMaxDepth)
            AddProperties(added, nested, depth + 1, false);
        if (QObject* nested = NestedObject(v)) {
            // A nested object with a "Count" property gets a hint such as "TRingList (Count=4)".
            QVariant count = nested->property("Count");
            if (count.isValid()) added->hint = CollectionHint(QLatin1String(nested->metaObject()->className()), count.toInt());
        } else if (IsCollection(v)) {
            added->hint = CollectionHint(QLatin1String(v.metaType().name()), CollectionCount(v));
        }
    };
    if (!categorize) {
        for (auto& n : rows) addRow(parent, std::move(n));
        return;
    }
    std::vector<Node*> categories;
    for (const Category& c : fCategories) {
        auto cat = std::make_unique<Node>();
        cat->category = true;
        cat->name = c.Name;
        cat->hint = c.Hint;
        categories.push_back(parent->Add(std::move(cat)));
    }
    auto other = std::make_unique<Node>();
    other->category = true;
    other->name = fDefaultCategory;
    other->hint = fDefaultHint;
    Node* otherNode = parent->Add(std::move(other));
    for (auto& n : rows) {
        Node* to = otherNode;
        for (std::size_t c = 0; c < fCategories.size(); ++c)
            if (fCategories[c].Properties.contains(n->name)) to = categories[c];
        addRow(to, std::move(n));
    }
    // Empty categories are not shown.
    std::vector<std::unique_ptr<Node>> kept;
    // This drops empty categories, the default one included; the kept rows are then renumbered so
    // their row matches their new position.
    for (auto& c : parent->children)
        if (!c->children.empty()) kept.push_back(std::move(c));
    parent->children = std::move(kept);
    for (std::size_t i = 0; i < parent->children.size(); ++i) parent->children[i]->row = static_cast<int>(i);
}

TPropertyModel::Node* TPropertyModel::NodeOf(const QModelIndex& index) const {
    // The invalid index stands for the root, so top-level rows have the root as parent.
    return index.isValid() ? static_cast<Node*>(index.internalPointer()) : fRoot.get();
}

QModelIndex TPropertyModel::IndexOfNode(Node* node, int column) const {
    if (!node || node == fRoot.get()) return {};
    return createIndex(node->row, column, node);
}

int TPropertyModel::rowCount(const QModelIndex& parent) const {
    // Only column 0 has children, as tree views expect.
    if (parent.isValid() && parent.column() != 0) return 0;
    return static_cast<int>(NodeOf(parent)->children.size());
}

int TPropertyModel::columnCount(const QModelIndex&) const { return 2; }

QModelIndex TPropertyModel::index(int row, int column, const QModelIndex& parent) const {
    Node* p = NodeOf(parent);
    if (row < 0 || row >= static_cast<int>(p->children.size()) || column < 0 || column > 1) return {};
    return createIndex(row, column, p->children[row].get());
}

QModelIndex TPropertyModel::parent(const QModelIndex& child) const {
    if (!child.isValid()) return {};
    return IndexOfNode(NodeOf(child)->parent, 0);
}

// Parts of a path such as "Ring/Color" name properties only: category rows are searched through
// depth-first, and the first property with that name wins. A missing part gives an invalid index.
QModelIndex TPropertyModel::IndexOf(const QString& path, int column) const {
    Node* n = fRoot.get();
    for (const QString& part : path.split(QLatin1Char('/'))) {
        Node* found = nullptr;
        std::function<Node*(Node*)> find = [&](Node* in) -> Node* {
            for (auto& c : in->children) {
                if (!c->category && c->name == part) return c.get();
                if (c->category)
                    if (Node* f = find(c.get())) return f;
            }
            return nullptr;
        };
        found = find(n);
        if (!found) return {};
        n = found;
    }
    return IndexOfNode(n, column);
}

TPropertyModel::ValueKind TPropertyModel::KindOf(const Node& n, const QVariant& v) const {
    if (n.category) return ValueKind::None;
    // The order matters: an object pointer wins over everything else, and a static enum wins over
    // its underlying int type.
    if (NestedObject(v)) return ValueKind::Object;
    if (n.isStatic && n.meta.isEnumType()) return ValueKind::Enum;
    switch (v.metaType().id()) {
        case QMetaType::Bool: return ValueKind::Bool;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Short: return ValueKind::Int;
        case QMetaType::Double:
        case QMetaType::Float: return ValueKind::Double;
        case QMetaType::QString: return ValueKind::String;
        case QMetaType::QColor: return ValueKind::Color;
        case QMetaType::QFont: return ValueKind::Font;
        case QMetaType::QDate: return ValueKind::Date;
        case QMetaType::QDateTime: return ValueKind::DateTime;
        default: break;
    }
    if (IsCollection(v)) return ValueKind::Collection;
    return ValueKind::Other;
}

QString TPropertyModel::ValueText(const Node& n) const {
    QVariant v = n.Read();
    switch (KindOf(n, v)) {
        case ValueKind::None: return {};
        case ValueKind::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        // 15 significant digits show a double without the noise of the last digit.
        case ValueKind::Double: return QString::number(v.toDouble(), 'g', 15);
        case ValueKind::Enum: {
            const char* key = n.meta.enumerator().valueToKey(v.toInt());
            // A value with no key in the enum is shown as its number.
            return key ? HumanEnumKey(QLatin1String(key)) : QString::number(v.toInt());
        }
        case ValueKind::Color: return v.value<QColor>().name().toUpper();
        case ValueKind::Font: {
            QFont f = v.value<QFont>();
            return QStringLiteral("%1, %2 pt").arg(f.family()).arg(f.pointSize());
        }
        case ValueKind::Date: return v.toDate().toString(Qt::ISODate);
        case ValueKind::DateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        case ValueKind::Object: {
            // The kind of object in words: "(Aspect ring)" for TAspectRingProperties.
            return QStringLiteral("(%1)").arg(HumanClassName(QLatin1String(NestedObject(v)->metaObject()->className())));
        }
        case ValueKind::Collection: return QStringLiteral("(%1)").arg(QLatin1String(v.metaType().name()));
        default: return v.toString();
    }
}

QVariant TPropertyModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const Node& n = *NodeOf(index);
    // The hint, such as a collection's count or a category's description, serves as both tooltip
    // and status tip.
    if (role == Qt::ToolTipRole || role == Qt::StatusTipRole) return n.hint.isEmpty() ? QVariant() : n.hint;
    if (index.column() == NameColumn) {
        // Property names are turned into words for display; category names are shown as given.
        if (role == Qt::DisplayRole) return n.category ? n.name : HumanWords(n.name);
        if (role == Qt::FontRole && n.category) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    }
    if (n.category) return {};
    QVariant v = n.Read();
    ValueKind kind = KindOf(n, v);
    switch (role) {
        case Qt::DisplayRole: return ValueText(n);
        // Enums are edited as plain ints, so the delegate's findData matches the values it stored
        // on the combo items.
        case Qt::EditRole: return kind == ValueKind::Enum ? QVariant(v.toInt()) : v;
        case Qt::DecorationRole:
            if (kind == ValueKind::Color) {
                QPixmap swatch(12, 12);
                swatch.fill(v.value<QColor>());
                return swatch;
            }
            return {};
        case KindRole: return static_cast<int>(kind);
        case EnumKeysRole: {
            if (kind != ValueKind::Enum) return {};
            QStringList keys;
            QMetaEnum e = n.meta.enumerator();
            QVariantList values;
            for (int i = 0; i < e.keyCount(); ++i) {
                keys << HumanEnumKey(QLatin1String(e.key(i)));
                values << e.value(i);
            }
            // Keys and values in the same order, the pair the delegate reads by position.
            return QVariantList{keys, values};
        }
        default: return {};
    }
}

bool TPropertyModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() != ValueColumn || role != Qt::EditRole) return false;
    Node& n = *NodeOf(index);
    if (n.category || !n.object) return false;
    ValueKind kind = KindOf(n, n.Read());
    // Nested objects, collections and categories have no value of their own to write.
    if (kind == ValueKind::Object || kind == ValueKind::Collection || kind == ValueKind::None) return false;
    // For a dynamic property, setProperty returns false even when it stores the value, so its
    // result is not used.
    bool ok = n.isStatic ? n.meta.write(n.object, value) : (n.object->setProperty(n.name.toUtf8().constData(), value), true);
    if (!ok) return false;
    // One property may move others (an automatic size, a clamp): show them all anew.
    RefreshValues();
    // Emitted after the refresh, with the object and name of the row edited.
    emit PropertyEdited(n.object, n.name);
    return true;
}

void TPropertyModel::RefreshValues() {
    std::function<void(Node*)> walk = [&](Node* p) {
        if (p->children.empty()) return;
        // One dataChanged per parent, from the first child's name cell to the last child's value
        // cell, then the same for each child in turn.
        emit dataChanged(IndexOfNode(p->children.front().get(), 0), IndexOfNode(p->children.back().get(), 1));
        for (auto& c : p->children) walk(c.get());
    };
    walk(fRoot.get());
}

Qt::ItemFlags TPropertyModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    const Node& n = *NodeOf(index);
    if (n.category) return Qt::ItemIsEnabled;
    if (index.column() == NameColumn) return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    ValueKind kind = KindOf(n, n.Read());
    // Rows of nested objects and collections open; their value is no value to edit.
    if (kind == ValueKind::Object || kind == ValueKind::Collection) return Qt::ItemIsEnabled;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    bool writable = n.isStatic ? n.meta.isWritable() : true;
    // Values of no known kind are shown as text but cannot be edited; dynamic properties are
    // always writable.
    if (writable && kind != ValueKind::Other) f |= Qt::ItemIsEditable;
    return f;
}

QVariant TPropertyModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    // Column 0 is headed "Property" and column 1 "Value".
    return section == NameColumn ? QStringLiteral("Property") : QStringLiteral("Value");
}

}  // namespace quorvel
