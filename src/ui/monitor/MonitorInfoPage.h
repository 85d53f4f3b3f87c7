#pragma once
// The "Astro &Info" page: the clock, universal and sidereal time, the Sun's
// rising and setting, the sect, the rulers of the day and of the hour, the
// present angles and the hour's delineation text.
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QCheckBox;

namespace quorvel {

// What one monitor update shows.
struct MonitorInfo {
    QString dateTime, gmt, lst;
    QString sunrise, sunset, tomorrowRise, yesterdaySet;
    bool diurnal = true;
    // False in polar day or night: no sect picture, no rulers' glyphs.
    bool hasHours = true;
    QString goesAbout, executes;
    QString minElapsed, minRemain, hourBegins, hourEnds;
    QString ascendant, midheaven;
};

class TMonitorInfoPage : public QWidget {
    Q_OBJECT
public:
    explicit TMonitorInfoPage(QWidget* parent = nullptr);

    void Show(const MonitorInfo& info);
    // The glyph labels: the glyph of each ruler in the glyph font, in the planet's colour.
    void SetRulerGlyphs(const QString& dayGlyph, const QColor& dayColor, const QString& hourGlyph,
                        const QColor& hourColor, const QFont& glyphFont);
    void ClearRulerGlyphs();
    void SetDelineation(const QString& text);
    // "My chart": its name (empty: none chosen) and the day's time lords.
    void SetTimeLords(const QString& chartName, const QString& line);
    // "DIURNAL" or "NOCTURNAL": which sect picture is shown.
    QString SectPicture() const { return fSectPicture; }

    QLabel* LblDateTime;
    QLabel* LblGMT;
    QLabel* LblLST;
    QLabel* LblSunrise;
    QLabel* LblSunset;
    QLabel* LblTomorrowRise;
    QLabel* LblYesterdaySet;
    QLabel* LblSect;
    QLabel* ImgSect;
    QLabel* LblGoesAbout;
    QLabel* LblGoesAboutGlyph;
    QLabel* LblExecutes;
    QLabel* LblExecutesGlyph;
    QLabel* LblMinElapsed;
    QLabel* LblMinRemain;
    QLabel* LblHourBegins;
    QLabel* LblHourEnds;
    QLabel* LblAscendant;
    QLabel* LblMidheaven;
    QPlainTextEdit* MemoDelineation;
    QLabel* LblMyChart;
    QLabel* LblTimeLords;
    QPushButton* BtnMyChart;
    QCheckBox* CBTimeLordAlert;

signals:
    // "My &Chart...": choose the stored chart the time lords are counted from.
    void MyChartRequested();
    void TimeLordAlertToggled(bool on);

private:
    QString fSectPicture;
};

// The sect pictures, drawn: the Sun over a day sky, the crescent in a night sky.
QPixmap SectPixmap(bool diurnal, int size, qreal dpr = 1.0);

}  // namespace quorvel
