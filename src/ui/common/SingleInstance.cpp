#include "ui/common/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUuid>
#include <unistd.h>

namespace quorvel {

namespace {

constexpr qint64 kLongestRequest = 1 << 20;  // nobody sends that much
const QString kRequestSuffix = QStringLiteral(".request");

}  // namespace

TSingleInstance::TSingleInstance(QString name, QObject* parent) : QObject(parent) {
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty()) runtime = QDir::tempPath();
    fFolder = QDir(runtime).filePath(name);
}

TSingleInstance::~TSingleInstance() = default;

QString TSingleInstance::DefaultName() { return QStringLiteral("quorvel-monitor-%1").arg(::getuid()); }

QString TSingleInstance::RequestFolder() const { return QDir(fFolder).filePath(QStringLiteral("requests")); }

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

bool TSingleInstance::Claim(const QStringList& files) {
    if (fLock) return true;
    // Without a folder there is no telling: run, only a second start's hand-over is lost.
    if (!QDir().mkpath(RequestFolder())) return true;
    QFile::setPermissions(fFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    auto lock = std::make_unique<QLockFile>(QDir(fFolder).filePath(QStringLiteral("monitor.lock")));
    // A running monitor's lock never grows old; one whose process is gone is taken over.
    lock->setStaleLockTime(0);
    bool locked = lock->tryLock(0);
    qint64 pid = 0;
    QString host, app;
    // A lock that says nobody (a start cut short while writing it) would
    // otherwise keep every later start out.
    if (!locked && lock->error() == QLockFile::LockFailedError && !lock->getLockInfo(&pid, &host, &app) &&
        lock->removeStaleLockFile())
        locked = lock->tryLock(0);
    if (!locked) {
        if (lock->error() != QLockFile::LockFailedError) return true;
        // Written whole under another name and then renamed, so the running
        // monitor never reads half a request.
        QSaveFile out(QDir(RequestFolder()).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + kRequestSuffix));
        if (out.open(QIODevice::WriteOnly) && out.write(Message(files)) >= 0 && out.commit()) return false;
        return true;  // the request could not be left: better a second monitor than none
    }
    fLock = std::move(lock);
    // Requests left while no monitor ran are not this start's.
    const QDir requests(RequestFolder());
    for (const QString& old : requests.entryList(QDir::Files)) QFile::remove(requests.filePath(old));
    fWatcher = new QFileSystemWatcher(QStringList{RequestFolder()}, this);
    connect(fWatcher, &QFileSystemWatcher::directoryChanged, this, &TSingleInstance::ReadRequests);
    return true;
}

void TSingleInstance::ReadRequests() {
    const QDir requests(RequestFolder());
    const QStringList names =
        requests.entryList(QStringList{QStringLiteral("*") + kRequestSuffix}, QDir::Files, QDir::Time | QDir::Reversed);
    for (const QString& name : names) {
        QFile in(requests.filePath(name));
        QByteArray message;
        if (in.open(QIODevice::ReadOnly) && in.size() <= kLongestRequest) message = in.readAll();
        in.close();
        QFile::remove(in.fileName());
        if (!message.endsWith("show\n")) continue;
        const QStringList files = FilesOfMessage(message);
        // Files open in the chart window; a bare start brings the monitor forward.
        if (!files.isEmpty())
            emit FilesRequested(files);
        else
            emit ActivationRequested();
    }
}

}  // namespace quorvel
