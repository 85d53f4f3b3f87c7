/*
 * Builds a form for picking one electional condition: a list of kinds, then only the argument rows
 * that kind takes, and turns the current control values into a typed ElectionCondition. The
 * constructor creates every control and row once. ShowArguments runs on each kind change: it hides
 * rows, refills the choice list and resets the orb's range, value and wording. Condition reads all
 * controls, hidden or not, and uses only those the kind takes; when the input cannot form a
 * condition it returns nothing and gives a reason. The kind list, kKinds and EConditionKind must
 * share one order, since indexes and enum values are cast into each other.
 */
#include "ui/common/ConditionChooser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QStandardItemModel>
#include <algorithm>

#include "ui/common/WidgetNaming.h"

namespace quorvel {

namespace {

// One entry of the kind list: the text shown in the combo box and the tooltip for that item.
struct KindSpec {
    const char* text;
    const char* tip;
};
// Indexed by EConditionKind value, so entries must stay in the enum's order; the array's size
// follows Count.
constexpr std::array<KindSpec, static_cast<size_t>(EConditionKind::Count)> kKinds = {{
    {"Planetary hour ruled by", "The planetary hour's ruler"},
    {"Planetary day ruled by", "The day's ruler; the planetary day runs from sunrise to sunrise"},
    {"Hours of the day or of the night", "Sunrise to sunset, or sunset to sunrise"},
    {"Moon in signs", "The Moon in one of the signs ticked"},
    {"Moon waxing or waning", "From the new Moon to the full, or from the full to the new"},
    {"Moon void of course or not",
     "Void: no complete Ptolemaic aspect to one of the six other planets before the Moon leaves its sign"},
    {"Moon applying to a planet", "The Moon applying by one of the aspects, perfecting before it leaves its sign"},
    {"Rising sign", "The Ascendant in one of the signs ticked"},
    {"Ascendant within degrees", "The Ascendant from one degree of longitude forward to another"},
    {"Planet direct", "The planet not retrograde"},
    {"Planet not combust", "Farther than 8 1/2 degrees from the Sun, or cazimi (within 17 minutes)"},
    {"Planet not under the beams", "Farther than 17 degrees from the Sun"},
    {"Planet angular, succedent or cadent", "Houses 1 4 7 10, 2 5 8 11 or 3 6 9 12 by the house system chosen"},
    {"Planet in domicile or exaltation", "The planet in its own sign or in its exaltation"},
    {"Planet's dignity score at least",
     "Domicile 5, exaltation 4, each triplicity lord (Dorotheus) 3, Egyptian bound 2, decan 1"},
    {"Aspect between two planets", "The two planets within the orb of one of the aspects"},
    {"Applying aspect between two planets", "Within the orb, and the distance from exact shrinking"},
}};

// The box order is taken as EAspect order, because Condition casts each box index 0..4 to EAspect.
constexpr std::array<const char*, 5> kAspectTexts = {"Conjunction", "Sextile", "Square", "Trine", "Opposition"};

}  // namespace

// Every child widget is parented to this widget or to one of its containers, so Qt deletes them
// along with it.
TConditionChooser::TConditionChooser(const QString& namePrefix, QWidget* parent) : QWidget(parent) {
    CBKind = Named(new QComboBox(this), "CBKind", QStringLiteral("The kind of condition to add"));
    // Item i is kind i. Each item gets its own tooltip from kKinds, shown while the list is open.
    for (size_t i = 0; i < kKinds.size(); ++i) {
        CBKind->addItem(QString::fromLatin1(kKinds[i].text));
        CBKind->setItemData(static_cast<int>(i), QString::fromLatin1(kKinds[i].tip), Qt::ToolTipRole);
    }
    CBPlanet = Named(new QComboBox(this), "CBPlanet");
    CBPlanet2 = Named(new QComboBox(this), "CBPlanet2", QStringLiteral("The other planet of the aspect"));
    // Each item carries its planet number as data, and Condition reads that data rather than the
    // row index.
    for (int p = 0; p < kElectionPlanets; ++p) {
        CBPlanet->addItem(Q(ElectionPlanetName(static_cast<EPlanet>(p))), p);
        CBPlanet2->addItem(Q(ElectionPlanetName(static_cast<EPlanet>(p))), p);
    }
    CBTarget = Named(new QComboBox(this), "CBTarget", QStringLiteral("What the Moon applies to"));
    // Data -1 stands for the benefic choice. The Moon is skipped here, so row indexes in this box
    // do not match planet numbers.
    CBTarget->addItem(QStringLiteral("a benefic (Venus or Jupiter)"), -1);
    for (int p = 0; p < kElectionPlanets; ++p)
        if (p != static_cast<int>(EPlanet::Moon)) CBTarget->addItem(Q(ElectionPlanetName(static_cast<EPlanet>(p))), p);
    CBChoice = Named(new QComboBox(this), "CBChoice");
    auto* signs = new QWidget(this);
    auto* signGrid = new QGridLayout(signs);
    signGrid->setContentsMargins(0, 0, 0, 0);
    // Twelve boxes in three rows of four: sign s goes to row s / 4 and column s % 4, so sign 5
    // lands in row 1, column 1.
    for (int s = 0; s < 12; ++s) {
        const QString name = Q(ElectionSignName(s));
        CBSigns[static_cast<size_t>(s)] = new QCheckBox(name, signs);
        CBSigns[static_cast<size_t>(s)]->setObjectName(QStringLiteral("CBSign") + name);
        signGrid->addWidget(CBSigns[static_cast<size_t>(s)], s / 4, s % 4);
    }
    auto* aspects = new QWidget(this);
    auto* aspectRow = new QGridLayout(aspects);
    aspectRow->setContentsMargins(0, 0, 0, 0);
    for (int a = 0; a < 5; ++a) {
        auto* c = new QCheckBox(QString::fromLatin1(kAspectTexts[static_cast<size_t>(a)]), aspects);
        c->setObjectName(QStringLiteral("CBAspect") + QString::fromLatin1(kAspectTexts[static_cast<size_t>(a)]));
        // All aspects start ticked, so an aspect condition is valid without touching the boxes.
        c->setChecked(true);
        CBAspects[static_cast<size_t>(a)] = c;
        // Three boxes per row, so the five boxes fill rows 0 and 1.
        aspectRow->addWidget(c, a / 3, a % 3);
    }
    // The orb's range, value and tooltip depend on the kind, so ShowArguments sets them rather
    // than the constructor.
    SEOrb = Named(new QDoubleSpinBox(this), "SEOrb");
    SEOrb->setDecimals(1);
    SEOrb->setSuffix(QStringLiteral("\u00B0"));
    SEScore = Named(new QSpinBox(this), "SEScore", QStringLiteral("The least essential dignity score"));
    SEScore->setRange(1, 20);
    SEScore->setValue(4);
    SEAscFrom = Named(new QDoubleSpinBox(this), "SEAscFrom", QStringLiteral("From this degree of longitude"));
    SEAscTo = Named(new QDoubleSpinBox(this), "SEAscTo", QStringLiteral("Forward to this degree (350 to 10 passes 0 Aries)"));
    // Both ends cover 0 to 359.9. No order is enforced between them, because a start above the
    // end, such as 350 to 10, is a range across 0 Aries.
    for (QDoubleSpinBox* s : {SEAscFrom, SEAscTo}) {
        s->setRange(0.0, 359.9);
        s->setDecimals(1);
        s->setSuffix(QStringLiteral("\u00B0"));
    }
    // The defaults 0 to 30 form a valid range without any editing; Condition rejects equal ends.
    SEAscTo->setValue(30.0);
    auto* degrees = new QWidget(this);
    auto* degreeRow = new QHBoxLayout(degrees);
    degreeRow->setContentsMargins(0, 0, 0, 0);
    degreeRow->addWidget(SEAscFrom);
    degreeRow->addWidget(new QLabel(QStringLiteral("to"), degrees));
    degreeRow->addWidget(SEAscTo);
    degreeRow->addStretch();

    // Rows are later shown and hidden through their field widget. The sign, aspect and degree rows
    // are reached through their container widgets.
    fArgs = new QFormLayout(this);
    fArgs->setContentsMargins(0, 0, 0, 0);
    fArgs->addRow(QStringLiteral("&Kind:"), CBKind);
    fArgs->addRow(QStringLiteral("&Planet:"), CBPlanet);
    fArgs->addRow(QStringLiteral("Wit&h:"), CBPlanet2);
    fArgs->addRow(QStringLiteral("Appl&ying to:"), CBTarget);
    fArgs->addRow(QStringLiteral("&Which:"), CBChoice);
    fArgs->addRow(QStringLiteral("Signs:"), signs);
    fArgs->addRow(QStringLiteral("Aspects:"), aspects);
    fArgs->addRow(QStringLiteral("Or&b:"), SEOrb);
    fArgs->addRow(QStringLiteral("&Score:"), SEScore);
    fArgs->addRow(QStringLiteral("&Degrees:"), degrees);
    // Connected after the items are added, so filling the list does not fire this handler.
    connect(CBKind, &QComboBox::currentIndexChanged, this, [this] {
        ShowArguments();
        emit KindChanged();
    });
    // "CBKind" -> "CBConditionKind" with the prefix "Condition".
    if (!namePrefix.isEmpty())
        for (QWidget* w : findChildren<QWidget*>())
            if (const QString name = w->objectName(); name.startsWith(QLatin1String("CB")) || name.startsWith(QLatin1String("SE")))
                w->setObjectName(name.left(2) + namePrefix + name.mid(2));
    // The index is already 0 at this point, so no signal fires; the ShowArguments call inside
    // SetKind is what first hides the unused rows.
    SetKind(EConditionKind::HourRuler);
}

// setCurrentIndex emits only when the index changes, so the rows are refreshed directly as well.
// On a real change ShowArguments runs twice with the same result, and KindChanged is emitted once.
void TConditionChooser::SetKind(EConditionKind kind) {
    CBKind->setCurrentIndex(static_cast<int>(kind));
    ShowArguments();
}

// Clamped so that an empty selection (-1) reads as the first kind instead of a value outside the
// enum.
EConditionKind TConditionChooser::Kind() const {
    return static_cast<EConditionKind>(std::clamp(CBKind->currentIndex(), 0, static_cast<int>(EConditionKind::Count) - 1));
}

// Resets only the arguments that depend on the kind: the choice list, the orb's range and value,
// and for aspects the second planet. The other controls keep their values across kind changes.
void TConditionChooser::ShowArguments() {
    const auto kind = static_cast<EConditionKind>(CBKind->currentIndex());
    using K = EConditionKind;
    // Relies on the enum's order: every kind from Direct through ApplyingAspect takes a planet.
    const bool planet = kind == K::HourRuler || kind == K::DayRuler || (kind >= K::Direct && kind <= K::ApplyingAspect);
    const bool aspect = kind == K::Aspect || kind == K::ApplyingAspect;
    // Choice texts are listed in the order Condition decodes them: for day/night and phase the
    // first item means true, and for void the second item means void.
    QStringList choices;
    switch (kind) {
    case K::DayOrNight: choices = {QStringLiteral("hours of the day"), QStringLiteral("hours of the night")}; break;
    case K::MoonPhase: choices = {QStringLiteral("waxing"), QStringLiteral("waning")}; break;
    case K::MoonVoid: choices = {QStringLiteral("not void of course"), QStringLiteral("void of course")}; break;
    case K::HouseKind:
        choices = {QStringLiteral("angular"), QStringLiteral("succedent"), QStringLiteral("cadent")};
        break;
    case K::Dignified:
        choices = {QStringLiteral("domicile or exaltation"), QStringLiteral("domicile"), QStringLiteral("exaltation")};
        break;
    default: break;
    }
    // The list is refilled on every call, so the earlier choice resets to the first item.
    CBChoice->clear();
    CBChoice->addItems(choices);
    fArgs->setRowVisible(CBPlanet, planet);
    fArgs->setRowVisible(CBPlanet2, aspect);
    fArgs->setRowVisible(CBTarget, kind == K::MoonApplying);
    fArgs->setRowVisible(CBChoice, !choices.isEmpty());
    // A container row is found through the parent of its first box, which is the widget the row
    // was added with.
    fArgs->setRowVisible(CBSigns[0]->parentWidget(), kind == K::MoonInSigns || kind == K::RisingSigns);
    fArgs->setRowVisible(CBAspects[0]->parentWidget(), aspect || kind == K::MoonApplying);
    fArgs->setRowVisible(SEOrb, aspect || kind == K::MoonApplying || kind == K::MoonVoid);
    fArgs->setRowVisible(SEScore, kind == K::DignityScore);
    fArgs->setRowVisible(SEAscFrom->parentWidget(), kind == K::AscendantRange);
    // The Sun is never combust nor under its own beams.
    const bool noSun = kind == K::NotCombust || kind == K::NotUnderBeams;
    // Disables only the first planet entry, which the code treats as the Sun. The cast skips this
    // step if the model is not a standard item model.
    if (auto* model = qobject_cast<QStandardItemModel*>(CBPlanet->model())) model->item(0)->setEnabled(!noSun);
    // A disabled entry can still be the current one, so the selection is moved off it. Condition
    // also refuses the Sun for these kinds.
    if (noSun && CBPlanet->currentIndex() == 0) CBPlanet->setCurrentIndex(static_cast<int>(EPlanet::Venus));
    // An orb of 0: the Moon's course by perfection alone; an application at any distance.
    if (aspect) {
        // The range is set before the value so that 6.0 is not clamped. An aspect needs an orb, so
        // 0 is not allowed and no special text is shown.
        SEOrb->setRange(0.1, 29.9);
        SEOrb->setSpecialValueText({});
        SEOrb->setValue(6.0);
        SEOrb->setToolTip(QStringLiteral("Degrees from exact"));
    } else {
        // At the minimum of 0 the box shows the special text instead of 0.0.
        SEOrb->setRange(0.0, 29.9);
        SEOrb->setSpecialValueText(kind == K::MoonVoid ? QStringLiteral("none") : QStringLiteral("any distance"));
        SEOrb->setValue(0.0);
        SEOrb->setToolTip(kind == K::MoonVoid
                              ? QStringLiteral("None: aspects perfecting in the sign only; else also those within the orb")
                              : QStringLiteral("Any distance, or within these degrees of the perfection"));
    }
    // Keeps the two planets apart by moving the second one to the next row, wrapping around. For
    // example, both on row 2 puts the second on row 3, and both on the last row puts it on row 0.
    if (aspect && CBPlanet2->currentIndex() == CBPlanet->currentIndex())
        CBPlanet2->setCurrentIndex((CBPlanet->currentIndex() + 1) % kElectionPlanets);
    // The kind box's own tooltip follows the selected kind, matching its item tooltips.
    CBKind->setToolTip(QString::fromLatin1(kKinds[static_cast<size_t>(kind)].tip));
}

// Builds every set and value first, then the switch picks the ones the kind uses. On failure the
// reason goes to why when a pointer is given.
std::optional<ElectionCondition> TConditionChooser::Condition(QString* why) const {
    auto fail = [why](const QString& text) -> std::optional<ElectionCondition> {
        if (why) *why = text;
        return std::nullopt;
    };
    using K = EConditionKind;
    const auto kind = static_cast<EConditionKind>(CBKind->currentIndex());
    const auto planet = static_cast<EPlanet>(CBPlanet->currentData().toInt());
    const auto other = static_cast<EPlanet>(CBPlanet2->currentData().toInt());
    // An empty choice list gives -1, which is read as 0.
    const int choice = std::max(0, CBChoice->currentIndex());
    // Each ticked sign sets its SignBit. The set stays 0 when no sign is ticked, and the sign
    // kinds reject that.
    SignSet signs = 0;
    for (int s = 0; s < 12; ++s)
        if (CBSigns[static_cast<size_t>(s)]->isChecked()) signs |= SignBit(s);
    AspectSet aspects = 0;
    for (int a = 0; a < 5; ++a)
        if (CBAspects[static_cast<size_t>(a)]->isChecked()) aspects |= AspectBit(static_cast<EAspect>(a));
    const double orb = SEOrb->value();
    switch (kind) {
    case K::HourRuler: return CondHourRuler{planet};
    case K::DayRuler: return CondDayRuler{planet};
    // Item 0 is the day hours, so true means day.
    case K::DayOrNight: return CondDayHours{choice == 0};
    case K::MoonInSigns:
        if (!signs) return fail(QStringLiteral("Tick at least one sign for the Moon."));
        return CondMoonInSigns{signs};
    case K::MoonPhase: return CondMoonPhase{choice == 0};
    // Index 1 is the void item. An orb of 0, shown as none, is passed as it stands.
    case K::MoonVoid: return CondMoonVoid{choice == 1, orb};
    case K::MoonApplying: {
        if (!aspects) return fail(QStringLiteral("Tick at least one aspect."));
        CondMoonApplying c;
        // For -1 (the benefic choice), planet is left as CondMoonApplying initialises it.
        const int target = CBTarget->currentData().toInt();
        if (target >= 0) c.planet = static_cast<EPlanet>(target);
        c.aspects = aspects;
        c.orb = orb;
        return c;
    }
    case K::RisingSigns:
        if (!signs) return fail(QStringLiteral("Tick at least one rising sign."));
        return CondRisingSign{signs};
    case K::AscendantRange:
        // Only exact equality is refused; 350 to 10 is accepted as a range across 0 Aries.
        if (SEAscFrom->value() == SEAscTo->value())
            return fail(QStringLiteral("The Ascendant's range needs two different degrees."));
        return CondAscendantRange{SEAscFrom->value(), SEAscTo->value()};
    case K::Direct: return CondDirect{planet};
    case K::NotCombust:
        if (planet == EPlanet::Sun) return fail(QStringLiteral("The Sun cannot be combust."));
        return CondNotCombust{planet};
    case K::NotUnderBeams:
        if (planet == EPlanet::Sun) return fail(QStringLiteral("The Sun cannot be under its own beams."));
        return CondNotUnderBeams{planet};
    // Choice 0 is angular, 1 succedent and 2 cadent; the min keeps the cast within those three.
    case K::HouseKind: return CondHouseKind{planet, static_cast<EHouseKind>(std::min(choice, 2))};
    // Choice 0 sets both domicile and exaltation, 1 sets domicile only, and 2 sets exaltation
    // only.
    case K::Dignified: return CondDignified{planet, choice != 2, choice != 1};
    case K::DignityScore: return CondDignityScore{planet, SEScore->value()};
    case K::Aspect:
    case K::ApplyingAspect:
        // Compared by planet data, not by row. ShowArguments separates the planets on a kind
        // change, but the user can pick the same one again afterwards.
        if (planet == other) return fail(QStringLiteral("An aspect needs two different planets."));
        if (!aspects) return fail(QStringLiteral("Tick at least one aspect."));
        // Both aspect kinds share one type, told apart by the last flag.
        return CondAspect{planet, other, aspects, orb, kind == K::ApplyingAspect};
    case K::Count: break;
    }
    // Reached only for Count or a value outside the enum, such as -1 from an empty kind box.
    return fail(QStringLiteral("Choose a kind of condition."));
}

}  // namespace quorvel
