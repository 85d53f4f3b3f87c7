// The texts shown in place of stored identifiers.
#include <gtest/gtest.h>

#include "chartfiles/ChartTextDate.h"
#include "ui/common/HumanNames.h"
#include "ui/common/ShownTexts.h"
#include "ui/monitor/UiTestSupport.h"

namespace quorvel {
namespace {

TEST(HumanNames, ColoursEnumsPropertiesAndClasses) {
    // Named colours get words. A colour read from stored "$..." text that has no name is shown as
    // "#" with six hex digits.
    EXPECT_EQ(HumanColorName(colors::clMoneyGreen), QStringLiteral("Money green"));
    EXPECT_EQ(HumanColorName(colors::clRed), QStringLiteral("Red"));
    EXPECT_EQ(HumanColorName(*ColorFromText("$00A0501E")), QStringLiteral("#1E50A0"));
    const std::pair<const char*, const char*> enums[] = {
        {"psDashDot", "Dash-dot"}, {"psSolid", "Solid"}, {"psClear", "None"},
        {"asShowAll", "Show all"}, {"plGlyphOnly", "Glyph only"}, {"Star", "Star"},
    };
    // Enum keys lose their lowercase prefix and are split into words. psClear shows as "None", and
    // a key with no prefix, such as "Star", stays as it is.
    for (auto [key, shown] : enums) EXPECT_EQ(HumanEnumKey(QLatin1String(key)), QLatin1String(shown)) << key;
    // HumanWords breaks at each capital and before digits, but keeps an all-capitals run like DPI
    // whole.
    EXPECT_EQ(HumanWords(QStringLiteral("InnerRingRadius")), QStringLiteral("Inner ring radius"));
    EXPECT_EQ(HumanWords(QStringLiteral("DPI")), QStringLiteral("DPI"));
    EXPECT_EQ(HumanWords(QStringLiteral("GlyphSeparation2")), QStringLiteral("Glyph separation 2"));
    EXPECT_EQ(HumanClassName(QStringLiteral("quorvel::TAspectRingProperties")), QStringLiteral("Aspect ring"));
    // Stored forms, parenthesised class names and the old icon caption must count as identifiers.
    // The texts shown in their place must not.
    for (const char* id : {"clMoneyGreen", "$00A0501E", "(TAspectRingProperties)", "psDashDot", "Use Win 7 / Vista / Xp Icons"})
        EXPECT_TRUE(LooksLikeIdentifier(QLatin1String(id))) << id;
    for (const char* text : {"Money green", "#1E50A0", "(Aspect ring)", "Dash-dot", "Close", "Use glyphs as planets"})
        EXPECT_FALSE(LooksLikeIdentifier(QLatin1String(text))) << text;
}

TEST(HumanNames, MessagesWithoutRunTogetherWords) {
    const std::string date(kDateFormatMessage);
    // The date-format message must contain neither run-together word.
    for (const char* typo : {"BCcould", "thisprograms"}) EXPECT_EQ(date.find(typo), std::string::npos) << typo;
}

TEST(HumanNames, MonitorPagesShowNoStoredIdentifiers) {
    // Every text the monitor form shows is gathered, and any that looks like an identifier fails
    // the test, with all of them joined by " | ".
    test::MonitorRig rig(test::JD(2024, 6, 21, 19.5));
    QStringList offenders;
    for (const QString& t : test::ShownTexts(*rig.form))
        if (LooksLikeIdentifier(t)) offenders << t;
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(QStringLiteral(" | ")).toStdString();
}

}  // namespace
}  // namespace quorvel
