#pragma once
// Where a window may stand: a stored or default geometry is moved and shrunk
// until the whole window, title bar included, lies on one screen's available
// area (the screen holding most of it, or the primary). Stored places from a
// monitor since unplugged or from another scale factor come back visible.
#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace quorvel {

// The client rectangle `want` fitted inside `available` with room for the
// window frame `frame` (title bar on top). The size never drops below
// `minimum` unless the screen itself is smaller.
QRect FitOnArea(const QRect& want, const QRect& available, const QMargins& frame = {}, const QSize& minimum = {});

// Available geometry of the screen holding the centre of `want` (or most of
// it, or the primary screen).
QRect AvailableAreaFor(const QRect& want);

// The frame the window manager will add around a top-level window: the real one
// once shown, an estimate (a title bar) before.
QMargins ExpectedFrame(const QWidget& window);

// Sets the geometry of a top-level window to `want`, fitted on its screen.
void PlaceWindow(QWidget& window, const QRect& want);
// Only a size known (first start): centred on the primary screen, fitted.
void PlaceWindowCentred(QWidget& window, const QSize& size);

}  // namespace quorvel
