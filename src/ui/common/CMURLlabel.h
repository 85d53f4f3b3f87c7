#pragma once
// Link label and link button: blue, underlined, hand cursor; a click opens the
// URL through the desktop and then does the ordinary click.
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <functional>

namespace quorvel {

class TCMURLLabel : public QLabel {
    Q_OBJECT
public:
    explicit TCMURLLabel(QWidget* parent = nullptr);
    const QString& URL() const { return fURL; }
    // A caption that was empty or equal to the old URL follows the new one.
    void SetURL(const QString& url);
    void SetCaption(const QString& caption);
    QString Caption() const { return text(); }
    // Replaces QDesktopServices::openUrl (tests).
    std::function<bool(const QUrl&)> Opener;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void ApplyCaption();
    QString fURL;
    QString fCaption;
};

class TCMUrlBitBtn : public QPushButton {
    Q_OBJECT
public:
    explicit TCMUrlBitBtn(QWidget* parent = nullptr);
    const QString& URL() const { return fURL; }
    void SetURL(const QString& url) { fURL = url; }
    std::function<bool(const QUrl&)> Opener;

private:
    QString fURL;
};

// Opens a URL through the desktop, or through `opener` when one is given.
bool OpenLink(const QString& url, const std::function<bool(const QUrl&)>& opener);

}  // namespace quorvel
