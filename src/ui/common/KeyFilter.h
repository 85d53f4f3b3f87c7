#pragma once
// Key filters of the entry fields: a refused key beeps and is dropped;
// backspace and the copy, paste and cut keys always pass.
#include <QObject>
#include <QString>

class QLineEdit;

namespace quorvel {

class TKeyFilter : public QObject {
    Q_OBJECT
public:
    TKeyFilter(QString allowed, QObject* parent) : QObject(parent), fAllowed(std::move(allowed)) {}
    bool Accepts(QChar c) const { return fAllowed.contains(c); }
    // Installs a filter that lets only `allowed` characters through.
    static TKeyFilter* Install(QLineEdit* edit, const QString& allowed);

    static QString LatitudeKeys() { return QStringLiteral("0123456789 NSns"); }
    static QString LongitudeKeys() { return QStringLiteral("0123456789 EWew"); }
    static QString SignedNumberKeys() { return QStringLiteral("0123456789-"); }
    static QString NumberKeys() { return QStringLiteral("0123456789"); }
    static QString DateKeys() { return QStringLiteral("0123456789 -./BC"); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString fAllowed;
};

}  // namespace quorvel
