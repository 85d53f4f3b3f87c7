/*
 * Turns stored identifiers into readable text. Colours come from a fixed table or an RGB hex
 * string. CamelCase names go through SplitCamel, which cuts them into words, and JoinWords, which
 * recases and glues them. HumanEnumKey and HumanClassName strip prefixes and suffixes before
 * taking the same path. LooksLikeIdentifier checks shown text for identifiers left untranslated.
 */
#include "ui/common/HumanNames.h"

#include <QRegularExpression>
#include <QStringList>

namespace quorvel {

namespace {

struct NamedColor {
    TColor color;
    const char* name;
};

const NamedColor kNames[] = {
    {colors::clBlack, "Black"},        {colors::clMaroon, "Maroon"},       {colors::clGreen, "Green"},
    {colors::clOlive, "Olive"},        {colors::clNavy, "Navy"},           {colors::clPurple, "Purple"},
    {colors::clTeal, "Teal"},          {colors::clGray, "Grey"},           {colors::clSilver, "Silver"},
    {colors::clRed, "Red"},            {colors::clLime, "Lime"},           {colors::clYellow, "Yellow"},
    {colors::clBlue, "Blue"},          {colors::clFuchsia, "Fuchsia"},     {colors::clAqua, "Aqua"},
    {colors::clWhite, "White"},        {colors::clMoneyGreen, "Money green"}, {colors::clSkyBlue, "Sky blue"},
    {colors::clCream, "Cream"},        {colors::clMedGray, "Medium grey"},
};

// Cuts at a lower-to-upper change, at the last capital of an acronym, at each digit/non-digit
// change and at underscores, which are dropped: "Font2Size" gives "Font", "2", "Size". s[i - 1] is
// read only when word is non-empty, which implies i > 0.
QStringList SplitCamel(const QString& s) {
    QStringList words;
    QString word;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        const bool upper = c.isUpper() || c.isDigit();
        const bool prevLower = i > 0 && s[i - 1].isLower();
        const bool nextLower = i + 1 < s.size() && s[i + 1].isLower();
        const bool prevUpper = i > 0 && s[i - 1].isUpper();
        // A new word at lower->Upper, and at the last capital of an acronym ("DPIValue" -> "DPI", "Value").
        if (!word.isEmpty() && ((upper && prevLower) || (c.isUpper() && prevUpper && nextLower) ||
                                (c.isDigit() != s[i - 1].isDigit()) || c == QLatin1Char('_'))) {
            words << word;
            word.clear();
        }
        if (c != QLatin1Char('_')) word += c;
    }
    if (!word.isEmpty()) words << word;
    return words;
}

QString JoinWords(const QStringList& words, QChar glue) {
    QStringList out;
    for (int i = 0; i < words.size(); ++i) {
        QString w = words[i];
        // A word of two or more characters that is already all upper case keeps its case. A single
        // letter, or a word starting with a digit, is recased.
        const bool acronym = w.size() > 1 && w == w.toUpper() && !w[0].isDigit();
        // Only the first word is capitalised and the rest go to lower case, so "DPI", "Value"
        // becomes "DPI value".
        if (!acronym) w = i == 0 ? w.left(1).toUpper() + w.mid(1).toLower() : w.toLower();
        out << w;
    }
    return out.join(glue);
}

}  // namespace

QString HumanColorName(TColor color) {
    for (const NamedColor& n : kNames)
        if (n.color == color) return QLatin1String(n.name);
    // Red, green and blue are written in that order as two hex digits each, then upper-cased.
    return QStringLiteral("#%1%2%3")
        .arg(ColorRed(color), 2, 16, QLatin1Char('0'))
        .arg(ColorGreen(color), 2, 16, QLatin1Char('0'))
        .arg(ColorBlue(color), 2, 16, QLatin1Char('0'))
        .toUpper();
}

QString HumanWords(const QString& identifier) { return JoinWords(SplitCamel(identifier), QLatin1Char(' ')); }

QString HumanEnumKey(const QString& key) {
    // Matches one to three lower-case letters followed by a capital. A key without such a prefix
    // is turned into words whole.
    static const QRegularExpression prefix(QStringLiteral("^([a-z]{1,3})([A-Z].*)$"));
    const auto m = prefix.match(key);
    if (!m.hasMatch()) return HumanWords(key);
    const QString rest = m.captured(2);
    if (m.captured(1) == QLatin1String("ps")) {
        if (rest == QLatin1String("Clear")) return QStringLiteral("None");
        // Pen styles are joined with hyphens, so "psDashDotDot" gives "Dash-dot-dot".
        if (rest == QLatin1String("Solid") || rest == QLatin1String("Dash") || rest == QLatin1String("Dot") ||
            rest.startsWith(QLatin1String("DashDot")))
            return JoinWords(SplitCamel(rest), QLatin1Char('-'));
    }
    return HumanWords(rest);
}

QString HumanClassName(const QString& className) {
    // Drops any namespace. Without a colon, lastIndexOf gives -1 and mid(0) keeps the whole name.
    QString name = className.mid(className.lastIndexOf(QLatin1Char(':')) + 1);
    // The "T" is removed only before a capital, so "Table" stays as it is.
    if (name.size() > 1 && name[0] == QLatin1Char('T') && name[1].isUpper()) name = name.mid(1);
    // The size check keeps a name that is just "Properties" from becoming empty.
    if (name.endsWith(QLatin1String("Properties")) && name.size() > 10) name.chop(10);
    return HumanWords(name);
}

bool LooksLikeIdentifier(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral("\\bcl[A-Z][A-Za-z]+\\b|\\$[0-9A-Fa-f]{8}\\b|\\bT[A-Z][A-Za-z]*Properties\\b|\\b(ps|as|pl)[A-Z][a-z]+[A-Za-z]*\\b|"
                       "Win 7|Vista|\\bXp\\b"));
    return pattern.match(text).hasMatch();
}

}  // namespace quorvel
