#pragma once
// One monitor per user: a second start asks the running one to come to the
// front and ends.
#include <QLocalServer>
#include <QObject>
#include <QString>

namespace quorvel {

class TSingleInstance : public QObject {
    Q_OBJECT
public:
    // `name`: the local server's name, one per user (DefaultName()).
    explicit TSingleInstance(QString name, QObject* parent = nullptr);
    static QString DefaultName();

    // True when this process is now the monitor; false when another one
    // answered (it has been asked to show itself).
    bool Claim(int timeoutMs = 500);
    bool IsServer() const { return fServer != nullptr && fServer->isListening(); }

signals:
    // Another start asked the monitor to show itself.
    void ActivationRequested();

private:
    QString fName;
    QLocalServer* fServer = nullptr;
};

}  // namespace quorvel
