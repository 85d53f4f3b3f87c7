/*
 * Paints graphic-ephemeris primitives with a QPainter and builds on that for on-screen images,
 * picture files and printed pages. PaintGraphPrims draws a slice of the primitive list, caching
 * fonts and the current pen so that unchanged state is not rebuilt. The image, file and page paths
 * each call PaintGraphPlot on a prepared painter, and they differ only in canvas, size and
 * scaling.
 */
#include "graphic/GraphicEphPaint.h"

#include <QFontMetrics>
#include <QPainter>
#include <array>
#include <cmath>

#include "drawing/GlyphFont.h"
#include "drawing/PictureWriter.h"

namespace quorvel {

namespace {

QColor ToQColor(TColor c) { return QColor(ColorRed(c), ColorGreen(c), ColorBlue(c)); }

// The canvas fonts: the default size of a canvas (8 points) and the glyph size
// (12 points), at 96 pixels per inch.
QFont MakeFont(TGraphPrim::Font f) {
    QFont font;
    switch (f) {
        case TGraphPrim::Font::Glyph8:
            font = GlyphFont();
            font.setPixelSize(11);
            break;
        case TGraphPrim::Font::Glyph12:
            font = GlyphFont();
            font.setPixelSize(16);
            break;
        case TGraphPrim::Font::Arial:
        case TGraphPrim::Font::ArialBold:
            font = QFont(QStringLiteral("Arial"));
            font.setPixelSize(11);
            font.setBold(f == TGraphPrim::Font::ArialBold);
            break;
    }
    // Text antialiasing is off, matching the painter hints set in PaintGraphPrims.
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

}  // namespace

void PaintGraphPrims(QPainter& painter, const std::vector<TGraphPrim>& prims, std::size_t from, std::size_t to) {
    using K = TGraphPrim::Kind;
    // The end is clamped to the list size, so an empty or reversed range draws nothing.
    // save/restore hands the caller back its own painter state.
    if (to > prims.size()) to = prims.size();
    if (from >= to) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setBrush(Qt::NoBrush);
    // Fonts and their ascents are built lazily per font enum value, which indexes four slots.
    std::array<QFont, 4> fonts;
    std::array<int, 4> ascent{};
    std::array<bool, 4> ready{};
    int currentFont = -1;
    // This sentinel makes the first pen call build a pen, unless a primitive uses exactly this
    // colour.
    TColor penColor = 0xFFFFFFFFu;
    bool penDash = false;
    auto pen = [&](TColor c, bool dash) {
        if (c == penColor && dash == penDash) return;
        QPen p(ToQColor(c));
        p.setWidth(0);  // one device pixel on screen, a hairline in vectors
        p.setStyle(dash ? Qt::DashDotLine : Qt::SolidLine);
        p.setCapStyle(Qt::FlatCap);
        painter.setPen(p);
        penColor = c;
        penDash = dash;
    };
    for (std::size_t i = from; i < to; ++i) {
        const TGraphPrim& p = prims[i];
        switch (p.kind) {
            case K::Fill:
                // A QRect from two points includes both corner pixels.
                painter.fillRect(QRect(QPoint(p.x1, p.y1), QPoint(p.x2, p.y2)), ToQColor(p.fill));
                break;
            case K::Frame:
                painter.fillRect(QRect(QPoint(p.x1, p.y1), QPoint(p.x2, p.y2)), ToQColor(p.fill));
                pen(p.color, false);
                // The outline's right and bottom edges are drawn one pixel in from x2 and y2.
                painter.drawRect(QRect(QPoint(p.x1, p.y1), QPoint(p.x2 - 1, p.y2 - 1)));
                break;
            case K::Line:
                pen(p.color, p.dashDot);
                painter.drawLine(p.x1, p.y1, p.x2, p.y2);
                break;
            case K::Dot: {
                QPen dot(ToQColor(p.color));
                dot.setWidth(5);
                dot.setCapStyle(Qt::RoundCap);
                painter.setPen(dot);
                painter.drawPoint(p.x1, p.y1);
                // The dot replaced the painter's pen, so the cached colour is reset to force the
                // next pen call to set one.
                penColor = 0xFFFFFFFFu;
                break;
            }
            case K::Text: {
                const int f = static_cast<int>(p.font);
                if (!ready[f]) {
                    fonts[f] = MakeFont(p.font);
                    ascent[f] = QFontMetrics(fonts[f]).ascent();
                    ready[f] = true;
                }
                if (f != currentFont) {
                    painter.setFont(fonts[f]);
                    currentFont = f;
                }
                pen(p.color, false);
                // y1 is the top of the text, and adding the ascent gives the baseline that
                // DrawGlyphText draws on.
                DrawGlyphText(painter, QPointF(p.x1, p.y1 + ascent[f]), QString::fromUtf8(p.text.data(), int(p.text.size())));
                break;
            }
        }
    }
    painter.restore();
}

QImage RenderGraphImage(const TGraphicEphPlot& plot, qreal devicePixelRatio) {
    // Sizes are at least 1, and the pixel size is rounded up: 401×300 at ratio 1.5 gives 602×450.
    const int w = std::max(1, plot.Width()), h = std::max(1, plot.Height());
    QImage image(QSize(int(std::ceil(w * devicePixelRatio)), int(std::ceil(h * devicePixelRatio))),
                 QImage::Format_RGB32);
    // With the ratio set, PaintGraphPlot works in logical units.
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::white);
    QPainter p(&image);
    PaintGraphPlot(p, plot);
    return image;
}

QString GraphImageFormat(const QString& fileName) {
    switch (PictureFormatOf(fileName)) {
        case PictureFormat::Png: return QStringLiteral("png");
        case PictureFormat::Jpeg: return QStringLiteral("jpg");
        case PictureFormat::Svg: return QStringLiteral("svg");
        case PictureFormat::Pdf: return QStringLiteral("pdf");
        case PictureFormat::Unknown: break;
    }
    // An unknown extension gives an empty format string.
    return {};
}

bool WriteGraphicEphFile(const QString& fileName, const TGraphicEphPlot& plot, std::string& error) {
    PictureRequest request;
    request.Size = QSize(std::max(1, plot.Width()), std::max(1, plot.Height()));
    request.Title = QStringLiteral("Graphic Ephemeris");
    request.ImageBackground = Qt::white;
    // plot is captured by reference and used only within the WritePicture call.
    request.Paint = [&plot](QPainter& p) { PaintGraphPlot(p, plot); };
    std::string reason;
    if (WritePicture(fileName, request, reason)) return true;
    // error is written only on failure.
    error = "cannot write " + fileName.toStdString() + ": " + reason;
    return false;
}

QRect GraphPrintRect(int w, int h, int pageWidth, int pageHeight) {
    // A non-positive size gives an empty rectangle, which PaintGraphPage skips after drawing the
    // title.
    if (w <= 0 || h <= 0) return QRect(0, 200, 0, 0);
    double W, H;
    // A plot taller than wide fills the page height, with its width in proportion but capped.
    // Otherwise it fills the page width: a 400×300 plot on a 1000-wide page gets 1000×750. The
    // rectangle starts at y 200, below the title.
    if (h > w) {
        H = pageHeight;
        W = H * w / h;
        if (W > 0.77272727 * pageHeight) W = 0.77272727 * pageHeight;
    } else {
        W = pageWidth;
        H = W * h / w;
    }
    return QRect(0, 200, static_cast<int>(W), static_cast<int>(H));
}

void PaintGraphPage(QPainter& painter, const TGraphicEphPlot& plot, const QString& title, int pageWidth,
                    int pageHeight) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(12);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // The ascent is measured on the painter's device, so the title's top touches the page's top.
    painter.drawText(QPoint(0, QFontMetrics(font, painter.device()).ascent()), title);
    const QRect r = GraphPrintRect(plot.Width(), plot.Height(), pageWidth, pageHeight);
    if (r.isEmpty()) return;
    painter.save();
    painter.translate(r.topLeft());
    // The scale maps the plot's own size onto the print rectangle, and the clip then applies in
    // plot coordinates.
    painter.scale(double(r.width()) / plot.Width(), double(r.height()) / plot.Height());
    painter.setClipRect(QRect(0, 0, plot.Width(), plot.Height()));
    PaintGraphPlot(painter, plot);
    painter.restore();
}

}  // namespace quorvel
