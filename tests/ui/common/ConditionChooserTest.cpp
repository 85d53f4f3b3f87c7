// Choosing a condition from the lists: every kind the search knows, each
// making the typed value its words and its command line text describe, and
// the choices that make none refused with a reason.
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <functional>
#include <gtest/gtest.h>

#include "election/ConditionText.h"
#include "ui/common/ConditionChooser.h"
#include "ui/monitor/UiTestSupport.h"

namespace quorvel {
namespace {

using test::App;
using Set = std::function<void(TConditionChooser&)>;

// Planet sets the combo index to the planet's enum value, so the combo's order must follow
// EPlanet.
Set Planet(EPlanet p) {
    return [p](TConditionChooser& c) { c.CBPlanet->setCurrentIndex(static_cast<int>(p)); };
}

TEST(ConditionChooser, BuildsEveryKindOfConditionFromTheLists) {
    App();
    TConditionChooser chooser;
    // A null described or text skips that check, and an empty setter keeps the kind's defaults.
    struct Case {
        EConditionKind kind;
        Set set;
        const char* described;
        const char* text;  // as the command line's --when and the stored alerts write it
    };
    // Order matters: made[7], made[16] and made[17] below are the MoonApplying, Aspect and
    // ApplyingAspect entries of this array.
    const Case cases[] = {
        {EConditionKind::HourRuler, Planet(EPlanet::Jupiter), "Jupiter hour", "hour=Jupiter"},
        {EConditionKind::DayRuler, Planet(EPlanet::Venus), "Venus day", "day=Venus"},
        {EConditionKind::DayOrNight, [](TConditionChooser& c) { c.CBChoice->setCurrentIndex(1); }, "hours of the night",
         "hours=night"},
        {EConditionKind::MoonInSigns,
         [](TConditionChooser& c) {
             // Sign boxes count from 0 for Aries, so boxes 1 and 3 are Taurus and Cancer.
             c.CBSigns[1]->setChecked(true);
             c.CBSigns[3]->setChecked(true);
         },
         "Moon in Taurus, Cancer", "moon-in=Taurus,Cancer"},
        {EConditionKind::MoonPhase, {}, "Moon waxing", "moon=waxing"},
        {EConditionKind::MoonVoid, {}, "Moon not void of course", "moon=not-void"},
        {EConditionKind::MoonVoid, [](TConditionChooser& c) { c.SEOrb->setValue(3); },
         "Moon not void of course (aspects within 3 degrees before it leaves its sign)", "moon=not-void:3"},
        {EConditionKind::MoonApplying,
         [](TConditionChooser& c) {
             // Clearing aspect boxes 0, 2 and 4 leaves boxes 1 and 3, which the checks below show
             // are sextile and trine.
             for (int a : {0, 2, 4}) c.CBAspects[static_cast<size_t>(a)]->setChecked(false);
         },
         "Moon applying to a benefic by sextile or trine", nullptr},
        {EConditionKind::RisingSigns,
         [](TConditionChooser& c) {
             // Clearing every sign first makes Libra, box 6, the only rising sign.
             for (QCheckBox* s : c.CBSigns) s->setChecked(false);
             c.CBSigns[6]->setChecked(true);
         },
         "Libra rising", "rising=Libra"},
        {EConditionKind::AscendantRange,
         [](TConditionChooser& c) {
             // A range from 350 to 10 crosses 0 degrees and is kept as written, "asc=350-10".
             c.SEAscFrom->setValue(350);
             c.SEAscTo->setValue(10);
         },
         "Ascendant from 350 to 10 degrees", "asc=350-10"},
        {EConditionKind::Direct, Planet(EPlanet::Mercury), "Mercury direct", "Mercury=direct"},
        {EConditionKind::NotCombust, Planet(EPlanet::Venus), "Venus not combust", "Venus=not-combust"},
        {EConditionKind::NotUnderBeams, Planet(EPlanet::Mars), "Mars not under the beams", "Mars=not-under-beams"},
        {EConditionKind::HouseKind,
         [](TConditionChooser& c) {
             c.CBPlanet->setCurrentIndex(static_cast<int>(EPlanet::Mars));
             c.CBChoice->setCurrentIndex(2);
         },
         "Mars cadent", "Mars=cadent"},
        {EConditionKind::Dignified,
         [](TConditionChooser& c) {
             c.CBPlanet->setCurrentIndex(static_cast<int>(EPlanet::Jupiter));
             c.CBChoice->setCurrentIndex(2);
         },
         "Jupiter in its exaltation", "Jupiter=exaltation"},
        {EConditionKind::DignityScore,
         [](TConditionChooser& c) {
             c.CBPlanet->setCurrentIndex(static_cast<int>(EPlanet::Saturn));
             c.SEScore->setValue(5);
         },
         "Saturn with a dignity score of at least 5", "Saturn=score>=5"},
        {EConditionKind::Aspect,
         [](TConditionChooser& c) {
             c.CBPlanet->setCurrentIndex(static_cast<int>(EPlanet::Mars));
             c.CBPlanet2->setCurrentIndex(static_cast<int>(EPlanet::Saturn));
             // Only box 2, the square, is checked and no orb is set. The typed value below expects
             // orb 6.0 and a false last field for a plain Aspect.
             for (int a = 0; a < 5; ++a) c.CBAspects[static_cast<size_t>(a)]->setChecked(a == 2);
         },
         nullptr, nullptr},
        {EConditionKind::ApplyingAspect,
         [](TConditionChooser& c) {
             c.CBPlanet->setCurrentIndex(static_cast<int>(EPlanet::Venus));
             c.CBPlanet2->setCurrentIndex(static_cast<int>(EPlanet::Jupiter));
             for (int a = 0; a < 5; ++a) c.CBAspects[static_cast<size_t>(a)]->setChecked(a == 0);
             // Box 0, the conjunction, with orb 1 gives 1.0 and a true last field for an applying
             // aspect.
             c.SEOrb->setValue(1);
         },
         "Venus applying in conjunction with Jupiter within 1 degree", nullptr},
    };
    // Every kind is offered.
    ASSERT_EQ(chooser.CBKind->count(), static_cast<int>(EConditionKind::Count));
    std::vector<ElectionCondition> made;
    for (const Case& c : cases) {
        chooser.SetKind(c.kind);
        if (c.set) c.set(chooser);
        QString why;
        // Condition returns nothing and fills why when the controls make no condition. Every case
        // here must succeed, and why is printed if one fails.
        auto condition = chooser.Condition(&why);
        ASSERT_TRUE(condition) << why.toStdString();
        if (c.described) {
            EXPECT_EQ(DescribeCondition(*condition), c.described);
        }
        // The text is made even when no expected text is given, so every case goes through the
        // read-back check.
        const std::string text = ElectionConditionText(*condition);
        if (c.text) {
            EXPECT_EQ(text, c.text);
        }
        // The text reads back as the very same condition.
        std::vector<ElectionCondition> read;
        std::string error;
        // ReadElectionCondition fills a vector and reports failure through error. Exactly one
        // condition must come back, equal to the one made.
        ASSERT_TRUE(ReadElectionCondition(text, read, error)) << error;
        ASSERT_EQ(read.size(), 1u) << text;
        EXPECT_EQ(read[0], *condition) << text;
        made.push_back(*condition);
    }
    // The typed values behind the words.
    const auto& applying = std::get<CondMoonApplying>(made[7]);
    // No planet was chosen, so the optional stays empty, and the aspects are the sextile and trine
    // bits ORed together.
    EXPECT_FALSE(applying.planet.has_value());
    EXPECT_EQ(applying.aspects, AspectBit(EAspect::Sextile) | AspectBit(EAspect::Trine));
    EXPECT_EQ(std::get<CondAspect>(made[17]), (CondAspect{EPlanet::Venus, EPlanet::Jupiter, AspectBit(EAspect::Conjunction), 1.0, true}));
    EXPECT_EQ(std::get<CondAspect>(made[16]), (CondAspect{EPlanet::Mars, EPlanet::Saturn, AspectBit(EAspect::Square), 6.0, false}));
}

TEST(ConditionChooser, RefusesWhatMakesNoConditionAndSaysWhy) {
    App();
    TConditionChooser chooser;
    // Each tuple gives a kind, a setter and a fragment that the refusal reason must contain.
    const std::tuple<EConditionKind, Set, const char*> cases[] = {
        {EConditionKind::Aspect,
         [](TConditionChooser& c) { c.CBPlanet2->setCurrentIndex(c.CBPlanet->currentIndex()); }, "two different planets"},
        {EConditionKind::Aspect,
         [](TConditionChooser& c) {
             for (QCheckBox* a : c.CBAspects) a->setChecked(false);
         },
         "at least one aspect"},
        {EConditionKind::MoonInSigns, [](TConditionChooser& c) {
             for (QCheckBox* s : c.CBSigns) s->setChecked(false);
         }, "at least one sign"},
        {EConditionKind::NotCombust, Planet(EPlanet::Sun), "cannot be combust"},
        {EConditionKind::NotUnderBeams, Planet(EPlanet::Sun), "its own beams"},
        {EConditionKind::AscendantRange,
         [](TConditionChooser& c) {
             c.SEAscFrom->setValue(20);
             c.SEAscTo->setValue(20);
         },
         "two different degrees"},
    };
    for (const auto& [kind, set, reason] : cases) {
        chooser.SetKind(kind);
        set(chooser);
        QString why;
        // The condition must be refused, and why must contain the case's fragment.
        EXPECT_FALSE(chooser.Condition(&why)) << reason;
        EXPECT_TRUE(why.contains(QLatin1String(reason))) << why.toStdString();
        // Every aspect box is checked again after each case. This undoes the second case, which
        // cleared them, so a later case is not refused for want of an aspect.
        for (QCheckBox* a : chooser.CBAspects) a->setChecked(true);
    }
}

TEST(ConditionChooser, ShowsOnlyTheArgumentsOfTheKindAndNamesItsControls) {
    App();
    // With the prefix "Condition", each object name gets it after the control's letters. Without a
    // prefix, as checked at the end, the names stay plain.
    TConditionChooser chooser(QStringLiteral("Condition"));
    chooser.SetKind(EConditionKind::MoonVoid);
    EXPECT_TRUE(chooser.CBPlanet->isHidden());
    EXPECT_FALSE(chooser.CBChoice->isHidden());
    EXPECT_FALSE(chooser.SEOrb->isHidden());
    chooser.SetKind(EConditionKind::ApplyingAspect);
    EXPECT_FALSE(chooser.CBPlanet->isHidden());
    EXPECT_FALSE(chooser.CBPlanet2->isHidden());
    EXPECT_TRUE(chooser.CBChoice->isHidden());
    // The sign boxes are hidden as a group through their parent widget.
    EXPECT_TRUE(chooser.CBSigns[0]->parentWidget()->isHidden());
    // The two planet boxes start on different planets, which the refusal test shows an aspect
    // needs.
    EXPECT_NE(chooser.CBPlanet->currentIndex(), chooser.CBPlanet2->currentIndex());
    // Beside a page's own "CBPlanet", the chooser's are told apart by the prefix.
    EXPECT_EQ(chooser.CBKind->objectName(), QStringLiteral("CBConditionKind"));
    EXPECT_EQ(chooser.CBPlanet->objectName(), QStringLiteral("CBConditionPlanet"));
    EXPECT_EQ(chooser.CBSigns[0]->objectName(), QStringLiteral("CBConditionSignAries"));
    EXPECT_EQ(chooser.SEOrb->objectName(), QStringLiteral("SEConditionOrb"));
    EXPECT_EQ(TConditionChooser().CBKind->objectName(), QStringLiteral("CBKind"));
}

}  // namespace
}  // namespace quorvel
