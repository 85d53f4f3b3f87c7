/*
 * Makes one process per user the monitor, using a named local socket. Claim first tries to
 * connect: if a running monitor answers, it sends "show" and returns false. Otherwise it removes
 * any stale socket, listens on the name, and turns each incoming "show" into ActivationRequested.
 */
#include "ui/monitor/SingleInstance.h"

#include <QLocalSocket>
#include <unistd.h>

namespace quorvel {

TSingleInstance::TSingleInstance(QString name, QObject* parent) : QObject(parent), fName(std::move(name)) {}

// The user id makes the name differ per user, so each user on one machine gets a monitor of their
// own.
QString TSingleInstance::DefaultName() { return QStringLiteral("quorvel-monitor-%1").arg(::getuid()); }

bool TSingleInstance::Claim(int timeoutMs) {
    {
        QLocalSocket probe;
        probe.connectToServer(fName);
        if (probe.waitForConnected(timeoutMs)) {
            probe.write("show\n");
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
        // Drains every queued connection. Data that arrived before the readyRead connect is read
        // at once. Each socket deletes itself when it disconnects.
        while (QLocalSocket* s = fServer->nextPendingConnection()) {
            auto read = [this, s] {
                if (s->readAll().contains("show")) emit ActivationRequested();
            };
            connect(s, &QLocalSocket::readyRead, this, read);
            if (s->bytesAvailable() > 0) read();
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        }
    });
    return true;
}

}  // namespace quorvel
