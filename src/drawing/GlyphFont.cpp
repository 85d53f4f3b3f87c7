/*
 * Finds the bundled glyph font file, registers it with Qt's font database, hands out a QFont of
 * its family, and draws text in it. GlyphFontFile tries candidate folders in a fixed order.
 * LoadGlyphFont calls it only when the family is not already known. DrawGlyphText switches to
 * filled outlines when the painter writes SVG.
 */
#include "drawing/GlyphFont.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>

#include "doctrine/GlyphTable.h"

#ifndef QUORVEL_FONT_SOURCE_DIR
// An undefined folder becomes an empty string, which the search loop skips rather than looking for
// the font at the filesystem root.
#define QUORVEL_FONT_SOURCE_DIR ""
#endif
#ifndef QUORVEL_FONT_INSTALL_DIR
#define QUORVEL_FONT_INSTALL_DIR ""
#endif
#ifndef QUORVEL_BUILD_DIR
#define QUORVEL_BUILD_DIR ""
#endif

namespace quorvel {

namespace {
const QString kFamily = QString::fromUtf8(kGlyphFontFace.data(), int(kGlyphFontFace.size()));
const QString kFileName = QStringLiteral("AstroKV.ttf");
}  // namespace

QString GlyphFontFile() {
    QStringList dirs;
    // The source tree only serves a program run from its build tree.
    bool fromBuild = true;
    if (QCoreApplication::instance()) {
        const QString here = QCoreApplication::applicationDirPath();
        // Tried first, so a layout beside the executable wins over the configured install folder
        // and the source tree.
        dirs << here + QStringLiteral("/../share/quorvel/fonts");
        fromBuild = here.startsWith(QStringLiteral(QUORVEL_BUILD_DIR));
    }
    dirs << QStringLiteral(QUORVEL_FONT_INSTALL_DIR);
    if (fromBuild) dirs << QStringLiteral(QUORVEL_FONT_SOURCE_DIR);
    for (const QString& d : dirs) {
        if (d.isEmpty()) continue;
        QFileInfo f(d + QLatin1Char('/') + kFileName);
        if (f.exists()) return f.absoluteFilePath();
    }
    return {};
}

bool LoadGlyphFont() {
    // Registering again would add a second copy of a family the database already lists.
    // addApplicationFont returns -1 on failure, hence the comparison.
    if (QFontDatabase::families().contains(kFamily)) return true;
    QString file = GlyphFontFile();
    if (file.isEmpty()) return false;
    return QFontDatabase::addApplicationFont(file) >= 0;
}

QFont GlyphFont() {
    QFont f(kFamily);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

void DrawGlyphText(QPainter& painter, const QPointF& baseline, const QString& text) {
    const QPaintEngine* engine = painter.paintEngine();
    // A painter with no engine, one not yet begun, falls back to plain drawText instead of
    // dereferencing null.
    if (!engine || engine->type() != QPaintEngine::SVG) {
        painter.drawText(baseline, text);
        return;
    }
    QPainterPath path;
    path.addText(baseline, painter.font(), text);
    painter.fillPath(path, painter.pen().brush());
}

}  // namespace quorvel
