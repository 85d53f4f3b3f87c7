/*
 * Draws the monitor's tray icons with QPainter and caches them as multi-size QIcons. HourIcon and
 * SignIcon first look in their caches; on a miss they render one picture for each entry of kSizes
 * through DrawHour or DrawSign and add them all to a single QIcon. Both drawers use the same
 * size-based stroke width, the same inset box and DrawBoldGlyph. The glyph text and font depend on
 * fUseGlyphFont, which the constructor sets by asking the font database for fFamily. The colour
 * setters drop the cached icons they affect, so the next request redraws them in the new colour.
 */
#include "ui/monitor/HourIcons.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "doctrine/GlyphTable.h"
#include "time/PlanetaryHourEngine.h"

namespace quorvel {

namespace {
struct IconNames {
    std::string_view planet, classic, modern;
};
// Looked up by exact match on the planet column, so a ruler spelled any other way gets no name and
// no icon.
constexpr std::array<IconNames, 7> kIconNames = {{
    {"Saturn", "KRONOS", "XPSATURN"},
    {"Jupiter", "ZEUS", "XPJUPITER"},
    {"Mars", "ARES", "XPMARS"},
    {"Sun", "SUN", "XPSUN"},
    {"Venus", "APHRODITE", "XPVENUS"},
    {"Mercury", "HERMES", "XPMERCURY"},
    {"Moon", "MOON", "XPMOON"},
}};

// The tray sizes of the common desktops, and their doubles for high-DPI.
constexpr int kSizes[] = {16, 22, 24, 32, 44, 48, 64, 128};

// Turns the table's glyph bytes into a QString by UTF-8 decoding, with the length taken from the
// view so no terminator is needed.
QString Latin1Glyph(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size())); }

// Weighted sum of the channel values, 0 for black and 1 for white; it is only ever compared
// against the limits below.
double Luminance(const QColor& c) {
    return 0.2126 * c.redF() + 0.7152 * c.greenF() + 0.0722 * c.blueF();
}

// Darkens a colour, keeping its hue, until its luminance is at most `limit`:
// light designer colours (aqua, money green, olive) must read against a pale
// medallion or carry a white glyph.
QColor AtMostLuminance(QColor c, double limit) {
    // Each darker(115) step divides the brightness by 1.15, and the luminance falls by the same
    // factor; 20 steps bring even white down to about 0.06. Example for the modern tile: Venus's
    // (0,255,255) starts at 0.787 and needs five steps to reach about 0.39, the first value at
    // most 0.42.
    for (int i = 0; i < 20 && Luminance(c) > limit; ++i) c = c.darker(115);
    return c;
}
// Glyph colour for the pale classic medallion and the sign disc, darkened further than the modern
// tile's 0.42 cap.
QColor Readable(const QColor& c) { return AtMostLuminance(c, 0.33); }
// The glyph centred in the square, filled and outlined in its colour so the
// thin strokes of the font stay visible at 16 pixels.
void DrawBoldGlyph(QPainter& p, const QFont& font, const QString& text, const QColor& color, qreal size) {
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF b = path.boundingRect();
    // The path is built at the origin and then moved so the centre of its ink bounding box, not of
    // the font's line box, lands on the square's centre.
    path.translate(size / 2 - b.center().x(), size / 2 - b.center().y());
    // The outline width scales with the icon but never drops below 0.6 px: at 16 px it is 0.6,
    // because 16/36 would be 0.44, and at 128 px it is about 3.6.
    p.setPen(QPen(color, std::max<qreal>(0.6, size / 36.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(color);
    p.drawPath(path);
}
}  // namespace

// Returns the first row whose planet equals ruler, with "A" in front for the alert variant, so
// Saturn, Classic, alert gives "AKRONOS".
std::string HourIconName(std::string_view ruler, HourIconStyle style, bool alert) {
    for (const auto& n : kIconNames) {
        if (n.planet != ruler) continue;
        std::string name(style == HourIconStyle::Classic ? n.classic : n.modern);
        return alert ? "A" + name : name;
    }
    // An unknown ruler gives an empty name, which HourIcon turns into a null icon.
    return {};
}

THourIcons::THourIcons(QString glyphFamily) : fFamily(std::move(glyphFamily)) {
    // Decided once, by matching the family without regard to case against the installed ones;
    // every later glyph text and font follows this flag.
    fUseGlyphFont = QFontDatabase::families().contains(fFamily, Qt::CaseInsensitive);
    // The chart designer's default planet colours.
    fPlanetColors = {{"Sun", QColor(128, 128, 0)},   {"Moon", QColor(192, 220, 192)},
                     {"Mercury", QColor(0, 128, 0)}, {"Venus", QColor(0, 255, 255)},
                     {"Mars", QColor(255, 0, 0)},    {"Jupiter", QColor(255, 0, 255)},
                     {"Saturn", QColor(0, 0, 0)}};
    // Twelve colours indexed 0 to 11 in sign order, the same indexes SignColor and SetSignColor
    // use.
    fSignColors = {QColor(255, 0, 0),     QColor(0, 128, 0),     QColor(0, 128, 128), QColor(192, 220, 192),
                   QColor(128, 128, 0),   QColor(160, 160, 164), QColor(0, 0, 255),   QColor(128, 0, 0),
                   QColor(128, 0, 128),   QColor(0, 0, 0),       QColor(0, 0, 0),     QColor(0, 0, 128)};
}

void THourIcons::SetPlanetColor(std::string_view planet, QColor c) {
    fPlanetColors[std::string(planet)] = c;
    // Any cached hour icon, in either style and alert state, may use this planet's colour, and the
    // cache is keyed by name only, so all of it is dropped.
    fCache.clear();
}

QColor THourIcons::PlanetColor(std::string_view planet) const {
    auto it = fPlanetColors.find(planet);
    // A planet with no colour entry is drawn in black.
    return it == fPlanetColors.end() ? QColor(Qt::black) : it->second;
}

void THourIcons::SetSignColor(int index, QColor c) {
    // Out-of-range indexes are ignored here, while SignColor and SignIcon clamp them.
    if (index < 0 || index > 11) return;
    fSignColors[index] = c;
    // A null icon marks this entry for SignIcon to redraw; the other signs' icons stay valid.
    fSignCache[index] = QIcon();
}

QColor THourIcons::SignColor(int index) const { return fSignColors[std::clamp(index, 0, 11)]; }

QString THourIcons::GlyphTextOfPlanet(std::string_view planet) const {
    const std::string g = PlanetGlyph(planet);
    return fUseGlyphFont ? Latin1Glyph(g) : QString::fromStdString(GlyphToUnicode(g));
}

QString THourIcons::GlyphTextOfSign(int index) const {
    // The zero-based sign index goes to SignGlyph one higher.
    const std::string g = SignGlyph(index + 1);
    return fUseGlyphFont ? Latin1Glyph(g) : QString::fromStdString(GlyphToUnicode(g));
}

QFont THourIcons::GlyphFont(int pixelSize) const {
    QFont f(fUseGlyphFont ? fFamily : QStringLiteral("DejaVu Sans"));
    // setPixelSize needs a positive size, so tiny computed sizes are raised to 1.
    f.setPixelSize(std::max(1, pixelSize));
    f.setStyleStrategy(QFont::PreferAntialias);
    if (!fUseGlyphFont) f.setBold(true);
    return f;
}

QImage THourIcons::DrawHour(std::string_view ruler, HourIconStyle style, bool alert, int size) const {
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QColor planet = PlanetColor(ruler);
    const qreal s = size;
    // The stroke width grows with the size and is at least 1 px: 1 at 16, 2 at 32, 8 at 128. The
    // box is inset by half a stroke so the outline lies wholly inside the image.
    const qreal pen = std::max<qreal>(1.0, s / 16.0);
    QRectF box(pen / 2, pen / 2, s - pen, s - pen);
    QColor glyphColor;
    if (style == HourIconStyle::Classic) {
        // A parchment medallion with the glyph in the planet's colour.
        QRadialGradient g(box.center() - QPointF(s / 6, s / 6), s * 0.75);
        g.setColorAt(0, QColor(255, 250, 232));
        g.setColorAt(1, QColor(226, 208, 160));
        p.setBrush(g);
        p.setPen(QPen(alert ? QColor(220, 20, 20) : QColor(120, 90, 40), alert ? pen * 2 : pen));
        // In the alert state the stroke doubles and the box shrinks by another half stroke, so the
        // edge sits at pen and its half-width of pen reaches exactly to the image border.
        p.drawEllipse(alert ? box.adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2) : box);
        glyphColor = Readable(planet);
    } else {
        // A rounded tile in the planet's colour with a white glyph.
        QColor base = planet;
        // A very dark planet colour would give a near-black tile, so it is replaced by slate
        // before the luminance cap.
        if (base.lightness() < 40) base = QColor(60, 64, 72);   // Saturn's black as slate
        base = AtMostLuminance(base, 0.42);
        QLinearGradient g(box.topLeft(), box.bottomLeft());
        g.setColorAt(0, base.lighter(135));
        g.setColorAt(1, base.darker(120));
        p.setBrush(g);
        p.setPen(QPen(alert ? QColor(255, 40, 40) : base.darker(160), alert ? pen * 2 : pen));
        const qreal r = s / 5;
        p.drawRoundedRect(alert ? box.adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2) : box, r, r);
        glyphColor = Qt::white;
    }
    const QString text = GlyphTextOfPlanet(ruler);
    // Small tray sizes get the glyph as large as the shape allows.
    const double scale = size <= 24 ? 0.88 : 0.74;
    // Example at 16 px: with the glyph font the pixel size is int(16 × 0.88) = 14, and with the
    // fallback font it is int(16 × 0.704) = 11.
    DrawBoldGlyph(p, GlyphFont(static_cast<int>(s * (fUseGlyphFont ? scale : scale * 0.8))), text, glyphColor, s);
    if (alert) {
        // A red badge with a white bar: "an angle is being crossed".
        const qreal b = s * 0.42;
        // The badge is a circle 42% of the icon wide in the top-right corner. The bar runs from
        // 25% to 58% of its height and the dot sits at 76%, both white with round caps.
        QRectF badge(s - b, 0, b, b);
        p.setPen(QPen(Qt::white, std::max<qreal>(1.0, s / 32.0)));
        p.setBrush(QColor(220, 20, 20));
        p.drawEllipse(badge);
        p.setPen(QPen(Qt::white, std::max<qreal>(1.0, b / 6.0), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(badge.center().x(), badge.top() + b * 0.25),
                   QPointF(badge.center().x(), badge.top() + b * 0.58));
        p.drawPoint(QPointF(badge.center().x(), badge.top() + b * 0.76));
    }
    p.end();
    return img;
}

QImage THourIcons::DrawSign(int index, int size) const {
    index = std::clamp(index, 0, 11);
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const qreal s = size;
    const qreal pen = std::max<qreal>(1.0, s / 16.0);
    QRectF box(pen / 2, pen / 2, s - pen, s - pen);
    // The rising sign on a pale horizon disc: sky above, earth below.
    QLinearGradient g(box.topLeft(), box.bottomLeft());
    g.setColorAt(0, QColor(236, 244, 255));
    // The colour jumps between stops 0.62 and 0.63, which gives a sharp horizon line instead of a
    // blend.
    g.setColorAt(0.62, QColor(214, 230, 250));
    g.setColorAt(0.63, QColor(232, 222, 196));
    g.setColorAt(1, QColor(214, 198, 160));
    p.setBrush(g);
    p.setPen(QPen(QColor(70, 90, 130), pen));
    p.drawEllipse(box);
    // The glyph is 0.66 of the size with the glyph font and 0.56 with the fallback symbols, in the
    // sign's colour darkened by Readable.
    DrawBoldGlyph(p, GlyphFont(static_cast<int>(s * (fUseGlyphFont ? 0.66 : 0.56))), GlyphTextOfSign(index),
                  Readable(SignColor(index)), s);
    p.end();
    return img;
}

QIcon THourIcons::HourIcon(std::string_view ruler, HourIconStyle style, bool alert) {
    const std::string name = HourIconName(ruler, style, alert);
    // An unknown ruler is never cached and gets a null icon.
    if (name.empty()) return {};
    // The name encodes planet, style and alert state, so each of the 28 combinations is drawn once
    // until a planet colour changes.
    auto it = fCache.find(name);
    if (it != fCache.end()) return it->second;
    QIcon icon;
    // One pixmap per tray size lets QIcon pick the closest size for each screen scale.
    for (int size : kSizes) icon.addPixmap(QPixmap::fromImage(DrawHour(ruler, style, alert, size)));
    fCache.emplace(name, icon);
    return icon;
}

QIcon THourIcons::SignIcon(int index) {
    index = std::clamp(index, 0, 11);
    // A null entry means this sign has not been built yet, or SetSignColor has reset it.
    if (fSignCache[index].isNull()) {
        QIcon icon;
        for (int size : kSizes) icon.addPixmap(QPixmap::fromImage(DrawSign(index, size)));
        fSignCache[index] = icon;
    }
    return fSignCache[index];
}

}  // namespace quorvel
