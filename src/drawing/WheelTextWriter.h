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
#include <map>
#include <optional>
#include <string>
#include <utility>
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
    QFont FontOf(double pointSize) const { return FontAt(PixelSizeOf(pointSize)); }

    // Where Text() would put the text's ink: centred horizontally on its
    // anchor (top-left corner plus the kind's x-offset), its cell centred
    // vertically where the offsets put it. `textHeightSize` is the point size
    // whose text height places the cell (the size itself unless shrunk).
    QRectF InkOf(double left, double top, int xOffset, const std::string& text, double pointSize,
                 double textHeightSize = -1) const {
        QPointF base = Baseline(left, top, xOffset, text, pointSize, textHeightSize);
        return Measure(PixelSizeOf(pointSize), text).Ink().translated(base);
    }

    void Text(double left, double top, int xOffset, const std::string& text, double pointSize, TColor color,
              bool opaque = false, double textHeightSize = -1) {
        if (text.empty()) return;
        const int px = PixelSizeOf(pointSize);
        const Measured& m = Measure(px, text);
        QPointF base = Baseline(left, top, xOffset, text, pointSize, textHeightSize);
        fP.setFont(FontAt(px));
        if (opaque) fP.fillRect(QRectF(base.x() - 1, base.y() - m.ascent, m.advance + 2, m.height), fP.background());
        fP.setPen(ToQColor(color));
        DrawGlyphText(fP, base, m.text);
        Record(m.Ink().translated(base), text);
    }

    // Plain text from its top-left corner (the information block), at a
    // pixel size when one is given.
    void Plain(double left, double top, const std::string& text, double pointSize, TColor color,
               int pixelSize = 0) {
        if (text.empty()) return;
        const int px = pixelSize > 0 ? pixelSize : PixelSizeOf(pointSize);
        const Measured& m = Measure(px, text);
        QPointF base(left, top + m.ascent);
        fP.setFont(FontAt(px));
        fP.setPen(ToQColor(color));
        DrawGlyphText(fP, base, m.text);
        Record(m.Ink().translated(base), text);
    }

    double Width(const std::string& text, double pointSize, int pixelSize = 0) const {
        return Measure(pixelSize > 0 ? pixelSize : PixelSizeOf(pointSize), text).advance;
    }

private:
    // A text's measures in the glyph font at a pixel size. Each text is
    // measured (shaped) once per writer: placing a text asks for them again.
    struct Measured {
        QString text;
        double advance = 0, height = 0, ascent = 0;
        QFont font;
        mutable std::optional<QRectF> ink;
        const QRectF& Ink() const {
            if (!ink) ink = QFontMetricsF(font).tightBoundingRect(text);
            return *ink;
        }
    };

    int PixelSizeOf(double pointSize) const {
        double scale = fW.PixelsPerInch() > 0 ? fW.PixelsPerInch() / 72.0 : 1.0;
        double px = pointSize * scale;
        if (fW.Frame().Printing) px *= fW.Frame().PrintScale;
        return std::max(1, static_cast<int>(std::lround(px)));
    }

    const QFont& FontAt(int pixelSize) const {
        auto it = fFonts.find(pixelSize);
        if (it == fFonts.end()) {
            QFont f = GlyphFont();
            f.setPixelSize(pixelSize);
            it = fFonts.emplace(pixelSize, f).first;
        }
        return it->second;
    }

    const Measured& Measure(int pixelSize, const std::string& text) const {
        auto key = std::make_pair(pixelSize, text);
        auto it = fMeasured.find(key);
        if (it == fMeasured.end()) {
            Measured m;
            m.text = QStr(text);
            m.font = FontAt(pixelSize);
            const QFontMetricsF metrics(m.font);
            m.advance = metrics.horizontalAdvance(m.text);
            m.height = metrics.height();
            m.ascent = metrics.ascent();
            it = fMeasured.emplace(std::move(key), std::move(m)).first;
        }
        return it->second;
    }

    QPointF Baseline(double left, double top, int xOffset, const std::string& text, double pointSize,
                     double textHeightSize) const {
        const Measured& m = Measure(PixelSizeOf(pointSize), text);
        double th = fW.TextHeight(static_cast<int>(std::lround(textHeightSize > 0 ? textHeightSize : pointSize)));
        return {left + xOffset - m.advance / 2.0, top + (th - m.height) / 2.0 + m.ascent};
    }

    void Record(const QRectF& ink, const std::string& text) {
        if (fRecord && !ink.isEmpty()) fRecord->push_back({ink, text, fGroup, fRing});
    }

    QPainter& fP;
    const TCMDrawWheel& fW;
    std::vector<TCMDrawWheel::DrawnText>* fRecord;
    Group fGroup;
    int fRing;
    mutable std::map<int, QFont> fFonts;
    mutable std::map<std::pair<int, std::string>, Measured> fMeasured;
};

}  // namespace quorvel
