#pragma once
// One monitor per user: a second start asks the running one to come to the
// front (or to open the chart files it was given) and ends.
//
// The running monitor holds a lock file in the user's runtime folder; a
// second start finds it held by a live process and leaves its request as a
// file beside it, which the running monitor reads and removes. A lock whose
// process has gone is taken over.
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class QFileSystemWatcher;
class QLockFile;

namespace quorvel {

class TSingleInstance : public QObject {
    Q_OBJECT
public:
    // `name`: the folder of this program's lock and requests, one per user
    // (DefaultName()), in the runtime folder.
    explicit TSingleInstance(QString name, QObject* parent = nullptr);
    ~TSingleInstance() override;
    static QString DefaultName();

    // True when this process is now the monitor (or cannot tell, and runs
    // anyway); false when another one runs and has been asked to show itself,
    // or to open `files`, given as absolute paths.
    bool Claim(const QStringList& files = {});
    bool IsServer() const { return fLock != nullptr; }
    // The folder of the lock and the requests.
    const QString& Folder() const { return fFolder; }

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
    QString RequestFolder() const;
    void ReadRequests();

    QString fFolder;
    std::unique_ptr<QLockFile> fLock;
    QFileSystemWatcher* fWatcher = nullptr;
};

}  // namespace quorvel
