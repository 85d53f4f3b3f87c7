/*
 * Turns a UTF-8 place name into a key for comparison. It decomposes with NFKD, drops combining
 * marks, spells out letters that have no decomposition, and case-folds the rest. Runs of
 * separators become a single space, with none kept at the start or the end. For example,
 * "São-Paulo" becomes "sao paulo".
 */
#include "atlas/AtlasText.h"

#include <QString>

namespace quorvel {

namespace {

// Letters that Unicode does not decompose into a base letter and a mark.
const char16_t* SpelledOut(char16_t c) {
    // Replacements are already lower case and bypass the case folding below.
    switch (c) {
        case u'ß': return u"ss";
        case u'ø': case u'Ø': return u"o";
        case u'æ': case u'Æ': return u"ae";
        case u'œ': case u'Œ': return u"oe";
        case u'ł': case u'Ł': return u"l";
        case u'đ': case u'Đ': return u"d";
        case u'ð': case u'Ð': return u"d";
        case u'þ': case u'Þ': return u"th";
        case u'ı': return u"i";
        default: return nullptr;
    }
}

bool IsSeparator(QChar c) {
    return c.isSpace() || c == u'-' || c == u'.' || c == u'\'' || c == u'\u2019' || c == u'_';
}

}  // namespace

std::string FoldPlaceName(std::string_view utf8) {
    const QString decomposed =
        QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    bool pendingSpace = false;
    for (QChar c : decomposed) {
        const auto cat = c.category();
        if (cat == QChar::Mark_NonSpacing || cat == QChar::Mark_SpacingCombining || cat == QChar::Mark_Enclosing)
            continue;
        if (IsSeparator(c)) {
            // Runs collapse to one pending space. A separator before any letter is dropped, and a
            // trailing space is never written because only a later letter flushes it.
            pendingSpace = !out.isEmpty();
            continue;
        }
        if (pendingSpace) {
            out += u' ';
            pendingSpace = false;
        }
        if (const char16_t* s = SpelledOut(c.unicode())) {
            out += QString::fromUtf16(s);
            continue;
        }
        // Full case folding may turn one character into several.
        out += c.toCaseFolded();
    }
    return out.toStdString();
}

}  // namespace quorvel
