/*
 * Builds the live information page: a Time group and a Planetary Hour group of bold value labels,
 * a read-only delineation text, and a group for the time lords of a chosen chart. Show copies a
 * MonitorInfo's prepared strings into the labels and repaints the sect picture only when day and
 * night swap. SetRulerGlyphs, SetTimeLords and SetDelineation fill in the rest of the page. The
 * chart button and the alert checkbox are forwarded to MyChartRequested and TimeLordAlertToggled.
 */
#include "ui/monitor/MonitorInfoPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace quorvel {

// Paints a size-by-size icon in logical pixels at the given device ratio; the backing pixmap is
// size*dpr truncated, so 48 at 1.5 gives 72 by 72. Day is a blue sky with a sun; night is a dark
// sky with stars and a crescent.
QPixmap SectPixmap(bool diurnal, int size, qreal dpr) {
    QPixmap pm(static_cast<int>(size * dpr), static_cast<int>(size * dpr));
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    // The box is inset by one pixel so the one-pixel border pen is not clipped at the edges.
    QRectF box(1, 1, s - 2, s - 2);
    QLinearGradient sky(box.topLeft(), box.bottomLeft());
    if (diurnal) {
        sky.setColorAt(0, QColor(90, 160, 235));
        sky.setColorAt(1, QColor(200, 228, 250));
    } else {
        sky.setColorAt(0, QColor(10, 16, 48));
        sky.setColorAt(1, QColor(40, 52, 110));
    }
    p.setPen(QPen(QColor(60, 70, 100), 1));
    p.setBrush(sky);
    // The corner radius is an eighth of the size, which is 6 for a 48-pixel icon.
    p.drawRoundedRect(box, s / 8, s / 8);
    if (diurnal) {
        const QPointF c(s * 0.5, s * 0.5);
        p.setPen(QPen(QColor(255, 200, 40), s / 24, Qt::SolidLine, Qt::RoundCap));
        // Draws twelve rays, one every 30 degrees, each running from 0.24 to 0.36 of the size out
        // from the centre; at 48 that is 11.52 to 17.28. The sun disk of radius 0.19 (9.12) leaves
        // a gap before the rays begin.
        for (int i = 0; i < 12; ++i) {
            QLineF ray(c, c + QPointF(s * 0.36, 0));
            ray.setAngle(i * 30.0);
            QLineF inner(c, c + QPointF(s * 0.24, 0));
            inner.setAngle(i * 30.0);
            p.drawLine(inner.p2(), ray.p2());
        }
        QRadialGradient sun(c, s * 0.2);
        sun.setColorAt(0, QColor(255, 250, 200));
        sun.setColorAt(1, QColor(255, 190, 30));
        p.setPen(Qt::NoPen);
        p.setBrush(sun);
        p.drawEllipse(c, s * 0.19, s * 0.19);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 230));
        // Five stars at fixed fractions of the size, each of radius s/60 + 0.6, which is 1.4 at
        // 48.
        for (auto [x, y] : {std::pair{0.2, 0.25}, {0.8, 0.2}, {0.75, 0.75}, {0.3, 0.8}, {0.6, 0.12}})
            p.drawEllipse(QPointF(s * x, s * y), s / 60 + 0.6, s / 60 + 0.6);
        // The crescent is the disk minus a smaller disk shifted right and up, which leaves a lit
        // sliver on the left.
        QPainterPath moon;
        moon.addEllipse(QPointF(s * 0.5, s * 0.5), s * 0.26, s * 0.26);
        QPainterPath bite;
        bite.addEllipse(QPointF(s * 0.62, s * 0.42), s * 0.22, s * 0.22);
        p.setBrush(QColor(245, 235, 190));
        p.drawPath(moon.subtracted(bite));
    }
    // Painting is ended before the pixmap is returned, so it is not handed back while still being
    // painted on.
    p.end();
    return pm;
}

namespace {
// Every value label is bold and can be selected with the mouse; the object name lets each label be
// found by name.
QLabel* Value(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}
}  // namespace

TMonitorInfoPage::TMonitorInfoPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TabAstroInfo"));
    auto* top = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    top->addLayout(row);

    auto* timeBox = new QGroupBox(QStringLiteral(" Time "), this);
    auto* tg = new QGridLayout(timeBox);
    int r = 0;
    // Puts a caption in column 0 and a value in column 1 and advances the row counter passed by
    // reference. The same counter is reset to zero and reused for the hour grid.
    auto add = [](QGridLayout* g, int& r, const QString& caption, QLabel* value) {
        g->addWidget(new QLabel(caption), r, 0);
        g->addWidget(value, r, 1);
        ++r;
    };
    add(tg, r, QStringLiteral("Date and Time:"), LblDateTime = Value(timeBox, "LblDateTime"));
    add(tg, r, QStringLiteral("Greenwich Mean Time (UT):"), LblGMT = Value(timeBox, "LblGMT"));
    add(tg, r, QStringLiteral("Local Sidereal Time:"), LblLST = Value(timeBox, "LblLST"));
    add(tg, r, QStringLiteral("Sunrise:"), LblSunrise = Value(timeBox, "LblSunrise"));
    add(tg, r, QStringLiteral("Sunset:"), LblSunset = Value(timeBox, "LblSunset"));
    add(tg, r, QStringLiteral("Tomorrow Rise:"), LblTomorrowRise = Value(timeBox, "LblTomorrowRise"));
    add(tg, r, QStringLiteral("Yesterday Set:"), LblYesterdaySet = Value(timeBox, "LblYesterdaySet"));
    add(tg, r, QStringLiteral("Ascendant:"), LblAscendant = Value(timeBox, "LblAscendant"));
    add(tg, r, QStringLiteral("Midheaven:"), LblMidheaven = Value(timeBox, "LblMidheaven"));
    tg->setColumnStretch(1, 1);
    row->addWidget(timeBox, 3);

    auto* hourBox = new QGroupBox(QStringLiteral(" Planetary Hour "), this);
    auto* hg = new QGridLayout(hourBox);
    r = 0;
    // The fixed 48 by 48 size matches the 48 that Show passes to SectPixmap.
    ImgSect = new QLabel(hourBox);
    ImgSect->setObjectName(QStringLiteral("ImgSect"));
    ImgSect->setFixedSize(48, 48);
    LblSect = Value(hourBox, "LblSect");
    // The sect row and the two ruler rows below have a third, centred column for the picture or
    // the planet glyph.
    hg->addWidget(new QLabel(QStringLiteral("Sect:")), r, 0);
    hg->addWidget(LblSect, r, 1);
    hg->addWidget(ImgSect, r, 2, Qt::AlignCenter);
    ++r;
    LblGoesAbout = Value(hourBox, "LblGoesAbout");
    LblGoesAboutGlyph = Value(hourBox, "LblGoesAboutGlyph");
    hg->addWidget(new QLabel(QStringLiteral("Goes About:")), r, 0);
    hg->addWidget(LblGoesAbout, r, 1);
    hg->addWidget(LblGoesAboutGlyph, r, 2, Qt::AlignCenter);
    ++r;
    LblExecutes = Value(hourBox, "LblExecutes");
    LblExecutesGlyph = Value(hourBox, "LblExecutesGlyph");
    hg->addWidget(new QLabel(QStringLiteral("Executes:")), r, 0);
    hg->addWidget(LblExecutes, r, 1);
    hg->addWidget(LblExecutesGlyph, r, 2, Qt::AlignCenter);
    ++r;
    add(hg, r, QStringLiteral("Hour Begins:"), LblHourBegins = Value(hourBox, "LblHourBegins"));
    add(hg, r, QStringLiteral("Hour Ends:"), LblHourEnds = Value(hourBox, "LblHourEnds"));
    add(hg, r, QStringLiteral("Min Elapsed"), LblMinElapsed = Value(hourBox, "LblMinElapsed"));
    add(hg, r, QStringLiteral("Min Remaining"), LblMinRemain = Value(hourBox, "LblMinRemain"));
    hg->setColumnStretch(1, 1);
    row->addWidget(hourBox, 2);

    MemoDelineation = new QPlainTextEdit(this);
    MemoDelineation->setObjectName(QStringLiteral("MemoDelineation"));
    MemoDelineation->setReadOnly(true);
    MemoDelineation->setStatusTip(QStringLiteral("What the ruler of the day and the ruler of the hour signify together"));
    top->addWidget(MemoDelineation, 1);

    // The time lords of "my chart" today.
    auto* lords = new QGroupBox(QStringLiteral("Time lords of my chart"), this);
    auto* lordsLayout = new QGridLayout(lords);
    LblMyChart = Value(lords, "LblMyChart");
    LblTimeLords = Value(lords, "LblTimeLords");
    LblTimeLords->setWordWrap(true);
    BtnMyChart = new QPushButton(QStringLiteral("My &Chart..."), lords);
    BtnMyChart->setObjectName(QStringLiteral("BtnMyChart"));
    BtnMyChart->setStatusTip(QStringLiteral("Choose the stored chart whose time lords are shown"));
    CBTimeLordAlert = new QCheckBox(QStringLiteral("Alert when one of these periods changes"), lords);
    CBTimeLordAlert->setObjectName(QStringLiteral("CBTimeLordAlert"));
    lordsLayout->addWidget(LblMyChart, 0, 0);
    lordsLayout->addWidget(BtnMyChart, 0, 1);
    lordsLayout->addWidget(LblTimeLords, 1, 0, 1, 2);
    lordsLayout->addWidget(CBTimeLordAlert, 2, 0, 1, 2);
    lordsLayout->setColumnStretch(0, 1);
    top->addWidget(lords);
    connect(BtnMyChart, &QPushButton::clicked, this, &TMonitorInfoPage::MyChartRequested);
    connect(CBTimeLordAlert, &QCheckBox::toggled, this, &TMonitorInfoPage::TimeLordAlertToggled);
    // Starts in the "No chart chosen" state, with the prompt to choose a chart.
    SetTimeLords(QString(), QString());
}

void TMonitorInfoPage::Show(const MonitorInfo& i) {
    LblDateTime->setText(i.dateTime);
    LblGMT->setText(i.gmt);
    LblLST->setText(i.lst);
    LblSunrise->setText(i.sunrise);
    LblSunset->setText(i.sunset);
    LblTomorrowRise->setText(i.tomorrowRise);
    LblYesterdaySet->setText(i.yesterdaySet);
    if (i.hasHours) {
        LblSect->setText(i.diurnal ? QStringLiteral("Diurnal") : QStringLiteral("Nocturnal"));
        const QString picture = i.diurnal ? QStringLiteral("DIURNAL") : QStringLiteral("NOCTURNAL");
        // fSectPicture records which picture is shown, so the pixmap is repainted only when the
        // sect flips, not on every refresh.
        if (picture != fSectPicture) {
            fSectPicture = picture;
            ImgSect->setPixmap(SectPixmap(i.diurnal, 48, devicePixelRatioF()));
        }
    } else {
        // With no unequal hours, the remembered picture is cleared, so the next diurnal or
        // nocturnal update paints again. The glyphs are cleared too, while the other labels are
        // still filled from i below.
        LblSect->setText(QStringLiteral("No unequal hours"));
        fSectPicture.clear();
        ImgSect->clear();
        ClearRulerGlyphs();
    }
    LblGoesAbout->setText(i.goesAbout);
    LblExecutes->setText(i.executes);
    LblMinElapsed->setText(i.minElapsed);
    LblMinRemain->setText(i.minRemain);
    LblHourBegins->setText(i.hourBegins);
    LblHourEnds->setText(i.hourEnds);
    LblAscendant->setText(i.ascendant);
    LblMidheaven->setText(i.midheaven);
}

// Both glyph labels get the given font, and each gets its own colour through a style sheet that
// uses the colour's hex name.
void TMonitorInfoPage::SetRulerGlyphs(const QString& dayGlyph, const QColor& dayColor, const QString& hourGlyph,
                                      const QColor& hourColor, const QFont& glyphFont) {
    auto set = [&glyphFont](QLabel* l, const QString& g, const QColor& c) {
        l->setFont(glyphFont);
        l->setText(g);
        l->setStyleSheet(QStringLiteral("color: %1;").arg(c.name()));
    };
    set(LblGoesAboutGlyph, dayGlyph, dayColor);
    set(LblExecutesGlyph, hourGlyph, hourColor);
}

void TMonitorInfoPage::ClearRulerGlyphs() {
    LblGoesAboutGlyph->clear();
    LblExecutesGlyph->clear();
}

// An empty chart name shows a placeholder and a prompt, and line is ignored; otherwise the name
// and the line are shown as given.
void TMonitorInfoPage::SetTimeLords(const QString& chartName, const QString& line) {
    LblMyChart->setText(chartName.isEmpty() ? QStringLiteral("No chart chosen") : chartName);
    LblTimeLords->setText(chartName.isEmpty() ? QStringLiteral("Choose a stored chart to see its lord of the year, "
                                                               "firdaria and releasing from Spirit here.")
                                              : line);
}

void TMonitorInfoPage::SetDelineation(const QString& text) {
    MemoDelineation->clear();
    MemoDelineation->setPlainText(text);
}

}  // namespace quorvel
