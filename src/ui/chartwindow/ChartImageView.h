#pragma once
// A view of one drawing (the wheel or the square chart): it asks its renderer
// for a crisp image at its own size and pixel ratio, draws it again when it
// is resized, and answers mouse moves from the hint regions of the picture it
// shows, as a tooltip and through HintChanged (the status bar).
#include <QColor>
#include <QImage>
#include <QWidget>
#include <functional>

#include "drawing/CMHints.h"

namespace quorvel {

class TChartImageView : public QWidget {
    Q_OBJECT
public:
    // side: logical pixels of the square; dpr: the screen's pixel ratio;
    // hints receives the drawing's regions in logical pixels of the square.
    using Renderer = std::function<QImage(int side, qreal dpr, TCMHints& hints)>;

    explicit TChartImageView(QWidget* parent = nullptr);

    void SetRenderer(Renderer r);
    // Draws now at the present size (a new chart); an empty renderer clears.
    void Refresh();
    // Marks the picture stale; it is drawn at the next paint.
    void Invalidate();
    bool HasPicture() const { return !fImage.isNull(); }
    const QImage& Picture() const { return fImage; }
    const TCMHints& Hints() const { return fHints; }
    // The side of the square in logical pixels and where it stands.
    int Side() const;
    QPoint Origin() const;
    // The hint under a point of the widget, or nullptr.
    const THintItem* HintAt(const QPoint& widgetPos) const;
    // What the last mouse move showed (empty: nothing).
    const QString& LastHint() const { return fLastHint; }
    void SetBackground(QColor c) { fBackground = c; }
    // Answers a mouse position as a move would (tests and the benchmark).
    void ShowHintAt(const QPoint& widgetPos, const QPoint& globalPos);

signals:
    // The hint text of the region under the mouse, in the glyph font's codes; empty outside.
    void HintChanged(const QString& hint);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    Renderer fRenderer;
    QImage fImage;
    TCMHints fHints;
    bool fStale = true;
    QString fLastHint;
    QColor fBackground = Qt::white;
};

// A hint in the glyph font's codes as readable text in any font (tooltips).
QString HintAsUnicode(const QString& hint);

}  // namespace quorvel
