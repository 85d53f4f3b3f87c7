#pragma once
// One monitor per user: a second start asks the running one to come to the
// front (or to open the chart files it was given) and ends.
#include <QLocalServer>
#include <QObject>
#include <QString>
#include <QStringList>

namespace quorvel {

class TSingleInstance : public QObject {
    Q_OBJECT
public:
    // `name`: the local server's name, one per user (DefaultName()).
    explicit TSingleInstance(QString name, QObject* parent = nullptr);
    static QString DefaultName();

    // True when this process is now the monitor; false when another one
    // answered (it has been asked to show itself, or to open `files`,
    // given as absolute paths).
    bool Claim(int timeoutMs = 500, const QStringList& files = {});
    bool IsServer() const { return fServer != nullptr && fServer->isListening(); }

    // The message a second start sends: one line per file ("open " and the
    // path), then "show". Paths with line breaks cannot be handed over.
    static QByteArray Message(const QStringList& files);
    // The files of a complete message.
    static QStringList FilesOfMessage(const QByteArray& message);

signals:
    // Another start without files asked the monitor to show itself.
    void ActivationRequested();
    // Another start was given chart files to open.
    void FilesRequested(const QStringList& files);

private:
    QString fName;
    QLocalServer* fServer = nullptr;
};

}  // namespace quorvel
