#include "ui/common/SingleInstance.h"

#include <QLocalSocket>
#include <memory>
#include <unistd.h>

namespace quorvel {

TSingleInstance::TSingleInstance(QString name, QObject* parent) : QObject(parent), fName(std::move(name)) {}

QString TSingleInstance::DefaultName() { return QStringLiteral("quorvel-monitor-%1").arg(::getuid()); }

QByteArray TSingleInstance::Message(const QStringList& files) {
    QByteArray m;
    for (const QString& f : files)
        if (!f.contains(QLatin1Char('\n')) && !f.contains(QLatin1Char('\r'))) m += "open " + f.toUtf8() + '\n';
    m += "show\n";
    return m;
}

QStringList TSingleInstance::FilesOfMessage(const QByteArray& message) {
    QStringList files;
    for (const QByteArray& line : message.split('\n'))
        if (line.startsWith("open ")) files << QString::fromUtf8(line.mid(5));
    return files;
}

bool TSingleInstance::Claim(int timeoutMs, const QStringList& files) {
    {
        QLocalSocket probe;
        probe.connectToServer(fName);
        if (probe.waitForConnected(timeoutMs)) {
            probe.write(Message(files));
            probe.flush();
            probe.waitForBytesWritten(timeoutMs);
            probe.disconnectFromServer();
            return false;
        }
    }
    // Nobody answered: a socket left by a crashed run is stale.
    QLocalServer::removeServer(fName);
    fServer = new QLocalServer(this);
    fServer->setSocketOptions(QLocalServer::UserAccessOption);
    if (!fServer->listen(fName)) return true;  // run anyway; only the second start's hand-over is lost
    connect(fServer, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = fServer->nextPendingConnection()) {
            // The message may come in pieces: it is read whole up to "show".
            auto buffer = std::make_shared<QByteArray>();
            auto read = [this, s, buffer] {
                buffer->append(s->readAll());
                if (buffer->size() > 1 << 20) buffer->clear();  // nobody sends that much
                if (!buffer->endsWith("show\n")) return;
                const QStringList files = FilesOfMessage(*buffer);
                buffer->clear();
                // Files open in the chart window; a bare start brings the monitor forward.
                if (!files.isEmpty())
                    emit FilesRequested(files);
                else
                    emit ActivationRequested();
            };
            connect(s, &QLocalSocket::readyRead, this, read);
            if (s->bytesAvailable() > 0) read();
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        }
    });
    return true;
}

}  // namespace quorvel
