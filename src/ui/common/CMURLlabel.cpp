/*
 * Link label and link button share OpenLink. It turns typed text into a QUrl with fromUserInput
 * and passes it to the injected Opener when one is set, otherwise to the desktop. The label shows
 * its caption, or the URL when the caption is empty.
 */
#include "ui/common/CMURLlabel.h"

#include <QDesktopServices>
#include <QMouseEvent>

namespace quorvel {

bool OpenLink(const QString& url, const std::function<bool(const QUrl&)>& opener) {
    // An empty URL opens nothing and returns false.
    if (url.isEmpty()) return false;
    const QUrl u = QUrl::fromUserInput(url);
    return opener ? opener(u) : QDesktopServices::openUrl(u);
}

TCMURLLabel::TCMURLLabel(QWidget* parent) : QLabel(parent) {
    setCursor(Qt::PointingHandCursor);
    setTextFormat(Qt::PlainText);
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 255));
    setPalette(p);
}

void TCMURLLabel::SetURL(const QString& url) {
    // Example: a caption that is empty or equal to the old URL is cleared, so the label shows the
    // new URL; a caption such as "Home" is kept.
    const bool follow = fCaption.isEmpty() || fCaption == fURL;
    if (follow) fCaption.clear();
    fURL = url;
    ApplyCaption();
}

void TCMURLLabel::SetCaption(const QString& caption) {
    fCaption = caption;
    ApplyCaption();
}

void TCMURLLabel::ApplyCaption() { setText(fCaption.isEmpty() ? fURL : fCaption); }

void TCMURLLabel::mouseReleaseEvent(QMouseEvent* e) {
    QLabel::mouseReleaseEvent(e);
    // Only a left-button release inside the label counts, so dragging off the label cancels the
    // click. The clicked signal is emitted even when opening the link fails.
    if (e->button() != Qt::LeftButton || !rect().contains(e->position().toPoint())) return;
    OpenLink(fURL, Opener);
    emit clicked();
}

TCMUrlBitBtn::TCMUrlBitBtn(QWidget* parent) : QPushButton(parent) {
    setCursor(Qt::PointingHandCursor);
    // Connected first, so the link opens before any other click handler runs.
    connect(this, &QPushButton::clicked, this, [this] { OpenLink(fURL, Opener); });
}

}  // namespace quorvel
