#pragma once
// Choosing one electional condition from lists: a kind, then the arguments
// that kind takes (a planet, signs ticked, aspects, an orb, a score, a range
// of degrees), shown only when the kind takes them. The "Find Moment" window
// and the monitor's condition alerts both choose through it, so the same
// choices make the same typed condition in both.
#include <QWidget>
#include <array>
#include <optional>

#include "election/ElectionCondition.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QSpinBox;

namespace quorvel {

// The kinds of condition offered, in the order of the list: every condition
// the search knows.
enum class EConditionKind : int {
    HourRuler,
    DayRuler,
    DayOrNight,
    MoonInSigns,
    MoonPhase,
    MoonVoid,
    MoonApplying,
    RisingSigns,
    AscendantRange,
    Direct,
    NotCombust,
    NotUnderBeams,
    HouseKind,
    Dignified,
    DignityScore,
    Aspect,
    ApplyingAspect,
    Count
};

class TConditionChooser : public QWidget {
    Q_OBJECT
public:
    // The controls are named with `namePrefix` after their type ("CBKind", or
    // "CBConditionKind" with "Condition"), so a page with controls of its own
    // of the same names keeps them apart.
    explicit TConditionChooser(const QString& namePrefix = {}, QWidget* parent = nullptr);

    void SetKind(EConditionKind kind);
    EConditionKind Kind() const;
    // The condition the controls describe now; nothing, with the reason in
    // words, when they describe none (no sign ticked, one planet twice...).
    std::optional<ElectionCondition> Condition(QString* why = nullptr) const;

    QComboBox* CBKind = nullptr;
    QComboBox* CBPlanet = nullptr;
    QComboBox* CBPlanet2 = nullptr;   // the other planet of an aspect
    QComboBox* CBTarget = nullptr;    // what the Moon applies to: a benefic or a planet
    QComboBox* CBChoice = nullptr;    // waxing/waning, day/night, angular/succedent/cadent...
    std::array<QCheckBox*, 12> CBSigns{};
    std::array<QCheckBox*, 5> CBAspects{};
    QDoubleSpinBox* SEOrb = nullptr;
    QSpinBox* SEScore = nullptr;
    QDoubleSpinBox* SEAscFrom = nullptr;
    QDoubleSpinBox* SEAscTo = nullptr;

signals:
    void KindChanged();

private:
    void ShowArguments();
    QFormLayout* fArgs = nullptr;
};

}  // namespace quorvel
