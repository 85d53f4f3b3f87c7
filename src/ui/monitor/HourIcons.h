#pragma once
// The monitor's tray icons, drawn at run time from the glyph font: the 7 x 4
// hour icons (classic and modern, each with its alert variant) and the 12
// rising-sign icons, at every tray size so they stay crisp on high-DPI screens.
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QString>
#include <array>
#include <map>
#include <string>
#include <string_view>

namespace quorvel {

enum class HourIconStyle { Classic, Modern };

// The resource names of the hour icons: "KRONOS", "AKRONOS", "XPSATURN", "AXPSATURN", ...
// Empty when the ruler is not one of the seven planets.
std::string HourIconName(std::string_view ruler, HourIconStyle style, bool alert);

class THourIcons {
public:
    // `glyphFamily`: the family of the loaded glyph font; when the font is not
    // available the standard Unicode symbols of a system font are drawn instead.
    explicit THourIcons(QString glyphFamily = QStringLiteral("AstroKV"));

    // Icon of the ruler of the running hour; a null icon for any other name.
    QIcon HourIcon(std::string_view ruler, HourIconStyle style, bool alert);
    // Icon of sign 0 (Aries) .. 11 (Pisces); index outside 0..11 is clamped.
    QIcon SignIcon(int index);
    // The application's own icon (the Sun's hour, modern).
    QIcon ProgramIcon() { return HourIcon("Sun", HourIconStyle::Modern, false); }

    // One picture at a given pixel size (what the icons are built from).
    QImage DrawHour(std::string_view ruler, HourIconStyle style, bool alert, int size) const;
    QImage DrawSign(int index, int size) const;

    // Planet and sign colours: the chart designer's defaults until set.
    void SetPlanetColor(std::string_view planet, QColor c);
    QColor PlanetColor(std::string_view planet) const;
    void SetSignColor(int index, QColor c);
    QColor SignColor(int index) const;
    bool UsesGlyphFont() const { return fUseGlyphFont; }

private:
    QString GlyphTextOfPlanet(std::string_view planet) const;
    QString GlyphTextOfSign(int index) const;
    QFont GlyphFont(int pixelSize) const;
    QString fFamily;
    bool fUseGlyphFont = false;
    std::map<std::string, QColor, std::less<>> fPlanetColors;
    std::array<QColor, 12> fSignColors;
    std::map<std::string, QIcon, std::less<>> fCache;
    std::array<QIcon, 12> fSignCache;
};

}  // namespace quorvel
