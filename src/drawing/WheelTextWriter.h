#pragma once
// The wheel renderer's text writer (used by its painting files only): writes
// texts in the glyph font at a point size and records where each one's ink
// landed, so later texts can keep clear of earlier ones and tests can check
// the layout.
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "drawing/CMDrawWheel.h"
#include "drawing/GlyphFont.h"

namespace quorvel {

inline QColor ToQColor(TColor c) { return QColor(ColorRed(c), ColorGreen(c), ColorBlue(c)); }
inline QString QStr(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

class WheelTextWriter {
public:
    using Group = TCMDrawWheel::TextGroup;

    WheelTextWriter(QPainter& p, const TCMDrawWheel& w, std::vector<TCMDrawWheel::DrawnText>* record,
                    Group group, int ring = 0)
        : fP(p), fW(w), fRecord(record), fGroup(group), fRing(ring) {}

    // The glyph font at a point size, in pixels of the drawing frame.
    QFont FontOf(double pointSize) const {
        QFont f = GlyphFont();
        double scale = fW.PixelsPerInch() > 0 ? fW.PixelsPerInch() / 72.0 : 1.0;
        double px = pointSize * scale;
        if (fW.Frame().Printing) px *= fW.Frame().PrintScale;
        f.setPixelSize(std::max(1, static_cast<int>(std::lround(px))));
        return f;
    }

    // Where Text() would put the text's ink: centred horizontally on its
    // anchor (top-left corner plus the kind's x-offset), its cell centred
    // vertically where the offsets put it. `textHeightSize` is the point size
    // whose text height places the cell (the size itself unless shrunk).
    QRectF InkOf(double left, double top, int xOffset, const std::string& text, double pointSize,
                 double textHeightSize = -1) const {
        QPointF base = Baseline(left, top, xOffset, text, pointSize, textHeightSize);
        return QFontMetricsF(FontOf(pointSize)).tightBoundingRect(QStr(text)).translated(base);
    }

    void Text(double left, double top, int xOffset, const std::string& text, double pointSize, TColor color,
              bool opaque = false, double textHeightSize = -1) {
        if (text.empty()) return;
        QFont f = FontOf(pointSize);
        QFontMetricsF m(f);
        QString s = QStr(text);
        QPointF base = Baseline(left, top, xOffset, text, pointSize, textHeightSize);
        fP.setFont(f);
        if (opaque)
            fP.fillRect(QRectF(base.x() - 1, base.y() - m.ascent(), m.horizontalAdvance(s) + 2, m.height()),
                        fP.background());
        fP.setPen(ToQColor(color));
        DrawGlyphText(fP, base, s);
        Record(m.tightBoundingRect(s).translated(base), text);
    }

    // Plain text from its top-left corner (the information block), at a
    // pixel size when one is given.
    void Plain(double left, double top, const std::string& text, double pointSize, TColor color,
               int pixelSize = 0) {
        if (text.empty()) return;
        QFont f = FontOf(pointSize);
        if (pixelSize > 0) f.setPixelSize(pixelSize);
        QFontMetricsF m(f);
        QPointF base(left, top + m.ascent());
        fP.setFont(f);
        fP.setPen(ToQColor(color));
        DrawGlyphText(fP, base, QStr(text));
        Record(m.tightBoundingRect(QStr(text)).translated(base), text);
    }

    double Width(const std::string& text, double pointSize, int pixelSize = 0) const {
        QFont f = FontOf(pointSize);
        if (pixelSize > 0) f.setPixelSize(pixelSize);
        return QFontMetricsF(f).horizontalAdvance(QStr(text));
    }

private:
    QPointF Baseline(double left, double top, int xOffset, const std::string& text, double pointSize,
                     double textHeightSize) const {
        QFontMetricsF m(FontOf(pointSize));
        double width = m.horizontalAdvance(QStr(text));
        double cell = m.height();
        double th = fW.TextHeight(static_cast<int>(std::lround(textHeightSize > 0 ? textHeightSize : pointSize)));
        return {left + xOffset - width / 2.0, top + (th - cell) / 2.0 + m.ascent()};
    }

    void Record(const QRectF& ink, const std::string& text) {
        if (fRecord && !ink.isEmpty()) fRecord->push_back({ink, text, fGroup, fRing});
    }

    QPainter& fP;
    const TCMDrawWheel& fW;
    std::vector<TCMDrawWheel::DrawnText>* fRecord;
    Group fGroup;
    int fRing;
};

}  // namespace quorvel
