// The property inspector over a small object with one property of each kind.
#include <QColor>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFont>
#include <QLineEdit>
#include <QSpinBox>
#include <QStyleOptionViewItem>
#include <gtest/gtest.h>
#include <memory>

#include "ui/inspector/PropertyInspector.h"
#include "ui/monitor/UiTestSupport.h"

namespace quorvel {

// One property for each kind the inspector edits. Count2 is backed by the member Number, and rows
// are found by property name.
class TInspected : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool Flag MEMBER Flag)
    Q_PROPERTY(int Count2 MEMBER Number)
    Q_PROPERTY(double Radius MEMBER Radius)
    Q_PROPERTY(QString Title MEMBER Title)
    Q_PROPERTY(QColor Paint MEMBER Paint)
    Q_PROPERTY(QFont Face MEMBER Face)
    Q_PROPERTY(Shape Form MEMBER Form)
    Q_PROPERTY(QStringList Names MEMBER Names)
    Q_PROPERTY(QObject* Inner MEMBER Inner)
    Q_PROPERTY(int Secret MEMBER Secret)
    Q_PROPERTY(int Fixed READ Fixed)
    Q_PROPERTY(QDate Day MEMBER Day)
public:
    enum Shape { Round, Square, Star };
    Q_ENUM(Shape)
    bool Flag = false;
    int Number = 3;
    double Radius = 0.5;
    QString Title = QStringLiteral("old");
    QColor Paint = Qt::red;
    QFont Face;
    Shape Form = Round;
    QStringList Names{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    QObject* Inner = nullptr;
    int Secret = 0;
    int Fixed() const { return 7; }
    QDate Day{2024, 6, 21};
};

// A nested object with one property, reached through the path "Inner/InnerRingRadius".
class TInnerRing : public QObject {
    Q_OBJECT
    Q_PROPERTY(double InnerRingRadius MEMBER Inner)
public:
    double Inner = 0.25;
};

namespace {

// Members are built in declaration order: the application first, then the inner object, the
// inspected object and the view. They are destroyed in reverse, so the view goes before the
// objects it shows.
struct Rig {
    Rig() {
        object.Inner = &inner;
        object.setObjectName(QStringLiteral("probe"));
        // Secret and the inherited objectName are hidden, leaving 11 of the 12 declared
        // properties.
        view.SetHiddenNames({QStringLiteral("Secret"), QStringLiteral("objectName")});
        view.SetObject(&object);
    }
    QModelIndex Value(const QString& path) { return view.Model()->IndexOf(path); }
    // Edits a row through its editor as the view would.
    template <class Editor, class Fill>
    void Edit(const QString& path, Fill fill) {
        QModelIndex i = Value(path);
        EXPECT_TRUE(view.Model()->flags(i) & Qt::ItemIsEditable) << path.toStdString();
        std::unique_ptr<QWidget> w(view.Delegate()->createEditor(&view, QStyleOptionViewItem(), i));
        auto* e = qobject_cast<Editor*>(w.get());
        // A failed ASSERT here returns only from Edit. The caller's own checks still run.
        ASSERT_NE(e, nullptr) << path.toStdString();
        view.Delegate()->setEditorData(e, i);
        fill(e);
        view.Delegate()->setModelData(e, view.Model(), i);
    }
    QApplication& app = test::App();  // before any widget
    TInnerRing inner;
    TInspected object;
    TPropertyInspector view;
};

TEST(PropertyInspector, EditsEachKindAtOnce) {
    Rig r;
    int edits = 0;
    QObject::connect(r.view.Model(), &TPropertyModel::PropertyEdited, [&] { ++edits; });
    // The bool editor is a combo, and index 1 sets true.
    r.Edit<QComboBox>("Flag", [](QComboBox* c) { c->setCurrentIndex(1); });
    EXPECT_TRUE(r.object.Flag);
    r.Edit<QSpinBox>("Count2", [](QSpinBox* s) { s->setValue(42); });
    EXPECT_EQ(r.object.Number, 42);
    r.Edit<QDoubleSpinBox>("Radius", [](QDoubleSpinBox* s) { s->setValue(0.875); });
    EXPECT_DOUBLE_EQ(r.object.Radius, 0.875);
    r.Edit<QLineEdit>("Title", [](QLineEdit* l) { l->setText(QStringLiteral("new")); });
    EXPECT_EQ(r.object.Title, QStringLiteral("new"));
    r.Edit<TColorEditor>("Paint", [](TColorEditor* c) { c->SetColor(QColor(1, 2, 3)); });
    EXPECT_EQ(r.object.Paint, QColor(1, 2, 3));
    r.Edit<TFontEditor>("Face", [](TFontEditor* f) {
        QFont font(QStringLiteral("Serif"), 17);
        f->SetFont(font);
    });
    EXPECT_EQ(r.object.Face.pointSize(), 17);
    // The enum's editor lists its three keys in declaration order.
    r.Edit<QComboBox>("Form", [](QComboBox* c) {
        ASSERT_EQ(c->count(), 3);
        EXPECT_EQ(c->itemText(2), QStringLiteral("Star"));
        c->setCurrentIndex(2);
    });
    EXPECT_EQ(r.object.Form, TInspected::Star);
    // The row shows the enum key's name, not its number.
    EXPECT_EQ(r.Value("Form").data().toString(), QStringLiteral("Star"));
    r.Edit<QDoubleSpinBox>("Inner/InnerRingRadius", [](QDoubleSpinBox* s) { s->setValue(0.5); });
    EXPECT_DOUBLE_EQ(r.inner.Inner, 0.5);
    r.Edit<QDateEdit>("Day", [](QDateEdit* d) { d->setDate(QDate(1582, 10, 15)); });
    EXPECT_EQ(r.object.Day, QDate(1582, 10, 15));
    // One PropertyEdited signal for each of the nine edits.
    EXPECT_EQ(edits, 9);
    // A colour displays as its hex name, with a swatch as decoration.
    EXPECT_EQ(r.Value("Paint").data(Qt::DisplayRole).toString(), QStringLiteral("#010203"));
    EXPECT_FALSE(r.Value("Paint").data(Qt::DecorationRole).isNull());  // the swatch
}

TEST(PropertyInspector, NestedCollectionsHiddenAndReadOnly) {
    Rig r;
    // Hidden names never appear.
    EXPECT_FALSE(r.Value("Secret").isValid());
    EXPECT_FALSE(r.Value("objectName").isValid());
    // A nested object opens to its own properties; its value cannot be selected or edited.
    QModelIndex inner = r.Value("Inner");
    ASSERT_TRUE(inner.isValid());
    // The nested object's own row is only enabled: not selectable and not editable.
    EXPECT_EQ(r.view.Model()->flags(inner), Qt::ItemIsEnabled);
    // The nested row has one child, the inner object's single property.
    EXPECT_EQ(r.view.Model()->rowCount(r.view.Model()->IndexOf("Inner", 0)), 1);
    EXPECT_FALSE(r.view.Model()->setData(inner, QVariant()));
    // A collection shows its hint.
    EXPECT_EQ(r.Value("Names").data(Qt::ToolTipRole).toString(), QStringLiteral("QStringList (Count=3)"));
    // The hint is the type name and the element count.
    EXPECT_EQ(TPropertyModel::CollectionHint(QStringLiteral("THintSet"), 12), QStringLiteral("THintSet (Count=12)"));
    // A property without a setter is shown, not edited.
    EXPECT_EQ(r.Value("Fixed").data().toInt(), 7);
    // Fixed has a READ accessor and no setter, so its row is shown but cannot be edited.
    EXPECT_FALSE(r.view.Model()->flags(r.Value("Fixed")) & Qt::ItemIsEditable);
}

TEST(PropertyInspector, CategoriesGroupAndSwitchAtOnce) {
    Rig r;
    // One category takes Paint and Face. Every other shown property goes to "Other", whose tooltip
    // is the given text.
    r.view.SetCategories({{QStringLiteral("Looks"), {QStringLiteral("Paint"), QStringLiteral("Face")}, {}}},
                         QStringLiteral("Other"), QStringLiteral("Everything else"));
    // Flat, the rows are the 11 shown properties.
    EXPECT_EQ(r.view.Model()->rowCount(), 11);  // uncategorised: every shown property
    r.view.SetCategorized(true);
    ASSERT_EQ(r.view.Model()->rowCount(), 2);
    QModelIndex looks = r.view.Model()->index(0, 0);
    EXPECT_EQ(looks.data().toString(), QStringLiteral("Looks"));
    EXPECT_EQ(r.view.Model()->rowCount(looks), 2);
    EXPECT_EQ(r.view.Model()->index(1, 0).data(Qt::ToolTipRole).toString(), QStringLiteral("Everything else"));
    // Categories start out expanded.
    EXPECT_TRUE(r.view.isExpanded(looks));
    // Paths still find rows inside categories.
    EXPECT_TRUE(r.Value("Paint").isValid());
    r.view.SetCategorized(false);
    EXPECT_EQ(r.view.Model()->rowCount(), 11);
}

TEST(PropertyInspector, DynamicPropertiesAreListed) {
    Rig r;
    r.object.setProperty("Added", 5);
    // A property added after SetObject appears only after Rebuild.
    r.view.Model()->Rebuild();
    ASSERT_TRUE(r.Value("Added").isValid());
    // Setting a dynamic property's row writes through to the object.
    EXPECT_TRUE(r.view.Model()->setData(r.Value("Added"), 9));
    EXPECT_EQ(r.object.property("Added").toInt(), 9);
}

}  // namespace
}  // namespace quorvel

#include "PropertyInspectorTest.moc"
