/*
 * Holds one rendered square picture and its hint regions, and draws lazily: SetRenderer and
 * resizeEvent only mark the picture stale, and the next paintEvent asks the renderer for an image
 * at the present side and pixel ratio, while Refresh draws at once. Mouse positions are shifted by
 * Origin into the square's own coordinates to find a hint. The hint shows as a tooltip and goes
 * out through HintChanged only when its text differs from the last one sent.
 */
#include "ui/chartwindow/ChartImageView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

#include "doctrine/GlyphTable.h"

namespace quorvel {

QString HintAsUnicode(const QString& hint) {
    QString text = QString::fromStdString(GlyphToUnicode(hint.toStdString()));
    // "\r\n" is replaced first, so a pair becomes one newline and not two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

TChartImageView::TChartImageView(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setMinimumSize(120, 120);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TChartImageView::SetRenderer(Renderer r) {
    fRenderer = std::move(r);
    Invalidate();
}

// The square's side is the smaller of width and height, never under 50. A 300x200 widget gives
// 200; a 40x400 widget gives 50, and Origin then puts the square at x = -5.
int TChartImageView::Side() const { return std::max(50, std::min(width(), height())); }

QPoint TChartImageView::Origin() const { return {(width() - Side()) / 2, (height() - Side()) / 2}; }

void TChartImageView::Refresh() {
    // The regions are cleared before drawing, so no region of the previous picture can answer a
    // mouse move over the new one.
    fHints.Clear();
    if (!fRenderer) {
        fImage = QImage();
    } else {
        fImage = fRenderer(Side(), devicePixelRatioF(), fHints);
    }
    fStale = false;
    update();
}

void TChartImageView::Invalidate() {
    fStale = true;
    update();
}

void TChartImageView::paintEvent(QPaintEvent*) {
    if (fStale) {
        // Drawn on demand: a hidden tab costs nothing until it is shown.
        fHints.Clear();
        fImage = fRenderer ? fRenderer(Side(), devicePixelRatioF(), fHints) : QImage();
        fStale = false;
    }
    QPainter p(this);
    p.fillRect(rect(), fBackground);
    if (!fImage.isNull()) p.drawImage(Origin(), fImage);
}

void TChartImageView::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // No update() is called here; the next paint draws at the new side because the picture is
    // marked stale.
    fStale = true;
}

const THintItem* TChartImageView::HintAt(const QPoint& widgetPos) const {
    if (fImage.isNull()) return nullptr;
    // Hint regions are in the square's coordinates, so the widget point loses the square's offset
    // before the lookup.
    const QPoint p = widgetPos - Origin();
    return fHints.Find(p.x(), p.y());
}

void TChartImageView::ShowHintAt(const QPoint& widgetPos, const QPoint& globalPos) {
    const THintItem* item = HintAt(widgetPos);
    const QString hint = item ? QString::fromStdString(item->Hint) : QString();
    if (hint.isEmpty()) {
        QToolTip::hideText();
    } else {
        // The hint stays up while the mouse rests on its region (a long read).
        const QRect region(Origin() + QPoint(item->LowX, item->LowY), Origin() + QPoint(item->HighX, item->HighY));
        QToolTip::showText(globalPos, HintAsUnicode(hint), this, region, 10000000);
    }
    // The signal fires only on a change, so moving within one region, or over empty space, does
    // not resend the same text on every move.
    if (hint != fLastHint) {
        fLastHint = hint;
        emit HintChanged(hint);
    }
}

void TChartImageView::mouseMoveEvent(QMouseEvent* e) {
    ShowHintAt(e->position().toPoint(), e->globalPosition().toPoint());
    QWidget::mouseMoveEvent(e);
}

void TChartImageView::leaveEvent(QEvent* e) {
    QToolTip::hideText();
    if (!fLastHint.isEmpty()) {
        fLastHint.clear();
        emit HintChanged(QString());
    }
    QWidget::leaveEvent(e);
}

}  // namespace quorvel
