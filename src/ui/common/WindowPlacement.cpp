/*
 * Fits window geometry onto screens: PlaceWindow and PlaceWindowCentred pick an available area,
 * estimate the frame with ExpectedFrame, clamp the client rectangle with FitOnArea and set it.
 */
#include "ui/common/WindowPlacement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace quorvel {

// Example: area 0,0 1920x1080, frame top 30, want 400x300 at (1800,900); the size fits, maxX =
// 1919-400+1 = 1520, maxY = 1079-300+1 = 780, so the result is 400x300 at (1520,780).
QRect FitOnArea(const QRect& want, const QRect& available, const QMargins& frame, const QSize& minimum) {
    // An empty area, when no screen is known, leaves the request untouched.
    if (available.isEmpty()) return want;
    // Room is at least one pixel, so a frame larger than the screen still gives a positive size.
    const int roomW = std::max(1, available.width() - frame.left() - frame.right());
    const int roomH = std::max(1, available.height() - frame.top() - frame.bottom());
    // The minimum is applied first and the room last, so a screen smaller than the minimum wins.
    const int w = std::min(std::max(want.width(), minimum.width()), roomW);
    const int h = std::min(std::max(want.height(), minimum.height()), roomH);
    const int minX = available.left() + frame.left(), maxX = available.right() - frame.right() - w + 1;
    const int minY = available.top() + frame.top(), maxY = available.bottom() - frame.bottom() - h + 1;
    // max(minX, maxX) keeps clamp's bounds ordered, so a window as large as the room is pinned to
    // the top-left of the usable area.
    return {std::clamp(want.left(), minX, std::max(minX, maxX)), std::clamp(want.top(), minY, std::max(minY, maxY)), w, h};
}

QRect AvailableAreaFor(const QRect& want) {
    // The screen under the centre wins outright; otherwise the largest overlap, then the primary,
    // then an empty rectangle.
    if (QScreen* s = QGuiApplication::screenAt(want.center())) return s->availableGeometry();
    QScreen* best = nullptr;
    qint64 bestArea = 0;
    for (QScreen* s : QGuiApplication::screens()) {
        const QRect common = s->availableGeometry().intersected(want);
        const qint64 area = qint64(common.width()) * common.height();
        if (!common.isEmpty() && area > bestArea) {
            best = s;
            bestArea = area;
        }
    }
    if (!best) best = QGuiApplication::primaryScreen();
    return best ? best->availableGeometry() : QRect();
}

QMargins ExpectedFrame(const QWidget& window) {
    if (window.isVisible()) {
        const QRect outer = window.frameGeometry(), inner = window.geometry();
        const QMargins real(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                            outer.bottom() - inner.bottom());
        // A null frame, as for an undecorated window, falls through to the estimate.
        if (!real.isNull()) return real;
    }
    // Not shown yet (or a platform without frames): leave room for a title bar.
    const int title = window.style() ? window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window) : 24;
    // Side and bottom borders are taken as zero, and the title height is at least 24 pixels.
    return {0, std::max(24, title), 0, 0};
}

void PlaceWindow(QWidget& window, const QRect& want) {
    const QMargins frame = ExpectedFrame(window);
    const QRect fitted = FitOnArea(want, AvailableAreaFor(want), frame, window.minimumSize());
    window.setGeometry(fitted);
}

void PlaceWindowCentred(QWidget& window, const QSize& size) {
    const QScreen* s = QGuiApplication::primaryScreen();
    // A 1280x800 area stands in when there is no primary screen.
    const QRect area = s ? s->availableGeometry() : QRect(0, 0, 1280, 800);
    QRect want(QPoint(0, 0), size);
    want.moveCenter(area.center());
    const QRect fitted = FitOnArea(want, area, ExpectedFrame(window), window.minimumSize());
    window.setGeometry(fitted);
}

}  // namespace quorvel
