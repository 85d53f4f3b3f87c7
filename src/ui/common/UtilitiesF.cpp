/*
 * Implements the desktop services the monitor's windows share. TSoundPlayer finds a named sound in
 * its folders and plays it through a sound-effect object made by a library loaded on first use,
 * falling back to the system beep. TMessenger logs every message in Log and, unless Recording,
 * shows it as a box, status-bar text or tooltip. THelpViewer maps a context number to a guide page
 * and opens it through Opener, xdg-open or QDesktopServices. TAutostartEntry writes or removes its
 * desktop file under a lock, and failures reach OnFailure rather than a box.
 */
#include "ui/common/UtilitiesF.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QProcess>
#include <QLibrary>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolTip>
#include <chrono>

#include "chartfiles/ChartText.h"

namespace quorvel {

// Folders are searched in the order given; nothing is loaded until the first sound that must
// actually be heard.
TSoundPlayer::TSoundPlayer(QStringList folders, QObject* parent) : QObject(parent), fFolders(std::move(folders)) {}

// The effect goes before the module that made it.
TSoundPlayer::~TSoundPlayer() { delete fEffect; }

QObject* TSoundPlayer::MakeEffect() {
    // Both outcomes are cached: after one success the same effect is reused, and after one failure
    // fModuleMissing stops every later search, so the warning prints once.
    if (fEffect || fModuleMissing) return fEffect;
    // Beside the installed program first, then where the build put it.
    const QStringList candidates = {
        QCoreApplication::applicationDirPath() + QStringLiteral("/" QUORVEL_SOUND_MODULE_RELATIVE),
        QStringLiteral(QUORVEL_SOUND_MODULE_BUILD)};
    // Holds the last load error, so the warning names why a found file failed instead of only
    // listing the paths.
    QString why;
    for (const QString& path : candidates) {
        if (!QFileInfo::exists(path)) continue;
        auto module = std::make_unique<QLibrary>(path);
        using Make = QObject* (*)(QObject*);
        // The library must export QuorvelNewSoundEffect, a factory taking a parent; the effect is
        // made without one, so the destructor body deletes it before the fModule member is
        // destroyed.
        if (auto make = reinterpret_cast<Make>(module->resolve("QuorvelNewSoundEffect"))) {
            // The library object is kept only on success; a candidate whose symbol does not
            // resolve is dropped at the end of its iteration.
            fModule = std::move(module);
            fEffect = make(nullptr);
            return fEffect;
        }
        why = module->errorString();
    }
    // Without the module the program still runs; alerts then beep.
    fModuleMissing = true;
    // why is empty when no candidate file exists, so the message lists the paths tried instead.
    qWarning("Sounds are off: the sound module was not found (%s)", qPrintable(why.isEmpty() ? candidates.join(QStringLiteral(", ")) : why));
    return nullptr;
}

QString TSoundPlayer::Locate(const QString& fileName) const {
    if (fileName.isEmpty()) return {};
    for (const QString& folder : fFolders) {
        QFileInfo fi(QDir(folder), fileName);
        // The first folder holding a regular file wins; a directory carrying the sound's name is
        // passed over.
        if (fi.isFile()) return fi.absoluteFilePath();
    }
    return {};
}

bool TSoundPlayer::PlayFile(const QString& fileName) {
    const QString path = Locate(fileName);
    if (path.isEmpty()) return false;
    // OnPlay hears the bare name of every file that exists, even when Silent; a missing file
    // reaches neither OnPlay nor the speaker.
    if (OnPlay) OnPlay(fileName);
    if (Silent) return true;
    QObject* effect = MakeEffect();
    // Without the module the call still reports true, because the file exists and the user got the
    // beep.
    if (!effect) {
        QApplication::beep();
        return true;
    }
    // One effect at a time, as the system's asynchronous playback does: a new
    // sound replaces the one still playing.
    QMetaObject::invokeMethod(effect, "stop");
    // The effect is driven by name through Qt's meta-object system (stop, play and the source
    // property), so this code links against no audio library.
    effect->setProperty("source", QUrl::fromLocalFile(path));
    QMetaObject::invokeMethod(effect, "play");
    return true;
}

void TSoundPlayer::Beep() {
    // OnPlay receives the word beep in place of a file name.
    if (OnPlay) OnPlay(QStringLiteral("beep"));
    if (!Silent) QApplication::beep();
}

void TMessenger::Information(const QString& text) {
    // Every message is logged before anything is shown, so Log is the full record in both modes.
    Log.push_back({Kind::Information, text});
    if (!Recording) QMessageBox::information(fParent, QStringLiteral("Quorvel"), text);
}

void TMessenger::Note(const QString& text) {
    Log.push_back({Kind::Note, text});
    // Without a parent widget there is nowhere to show a note, so it is only logged.
    if (Recording || !fParent) return;
    QWidget* window = fParent->window();
    if (auto* main = qobject_cast<QMainWindow*>(window)) {
        // Status-bar text clears after 8000 ms; a window that is not a QMainWindow gets a 5000 ms
        // tooltip at the parent's centre instead.
        main->statusBar()->showMessage(text, 8000);
        return;
    }
    QToolTip::showText(fParent->mapToGlobal(fParent->rect().center()), text, fParent, {}, 5000);
}

QMessageBox::StandardButton TMessenger::AskToSave(const QString& text) {
    Log.push_back({Kind::Question, text});
    // While recording, Answer stands for the pressed button; its default Yes is not one of the
    // three save buttons, so tests must set it.
    if (Recording) return Answer;
    return QMessageBox::question(fParent, QStringLiteral("Quorvel"), text,
                                 QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
}

void TMessenger::Warning(const QString& text) {
    Log.push_back({Kind::Warning, text});
    if (Recording) return;
    // Heap-allocated and non-modal so the call returns at once; WA_DeleteOnClose frees the box
    // when the user dismisses it.
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Quorvel"), text, QMessageBox::Ok, fParent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

void TMessenger::Error(const QString& text) {
    Log.push_back({Kind::Error, text});
    if (!Recording) QMessageBox::critical(fParent, QStringLiteral("Quorvel"), text);
}

QMessageBox::StandardButton TMessenger::Question(const QString& text, bool withCancel) {
    Log.push_back({Kind::Question, text});
    if (Recording) return Answer;
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel) buttons |= QMessageBox::Cancel;
    return QMessageBox::question(fParent, QStringLiteral("Quorvel"), text, buttons);
}

QString THelpViewer::PageOfContext(int context) {
    // Unknown context numbers fall to index.html; whether the named page exists is checked in
    // UrlOfContext.
    switch (context) {
    case 720: return QStringLiteral("alerts.html");
    case 210: return QStringLiteral("options-general.html");
    case 475: return QStringLiteral("options-ephemeris.html");
    case 290: return QStringLiteral("options-dignities.html");
    case 535: return QStringLiteral("options-generated.html");
    case 645: return QStringLiteral("monitor.html");
    case 20: return QStringLiteral("newchart.html");
    case 2870: return QStringLiteral("graphic.html");
    case 2880: return QStringLiteral("findmoment.html");
    case 10: return QStringLiteral("chartwindow.html");
    case 2110: return QStringLiteral("wheelsetup.html");
    case 2150: return QStringLiteral("savechart.html");
    case 2160: return QStringLiteral("database.html");
    default: return QStringLiteral("index.html");
    }
}

QUrl THelpViewer::UrlOfContext(int context) const {
    // Two tries, the context's page and then index.html; an empty URL when the folder holds
    // neither.
    QFileInfo page(QDir(fFolder), PageOfContext(context));
    if (!page.isFile()) page = QFileInfo(QDir(fFolder), QStringLiteral("index.html"));
    if (!page.isFile()) return {};
    return QUrl::fromLocalFile(page.absoluteFilePath());
}

QString THelpViewer::NoViewerText(const QUrl& page) const {
    return QStringLiteral("No web browser or HTML viewer could be started to show the guide. "
                          "The guide is the file \"%1\"; open it with any web browser.")
        .arg(QDir::toNativeSeparators(page.toLocalFile()));
}

QString THelpViewer::NoGuideText(int context) const {
    return QStringLiteral("The guide cannot be found: the folder \"%1\" holds neither \"%2\" nor \"index.html\".")
        .arg(QDir::toNativeSeparators(fFolder), PageOfContext(context));
}

bool THelpViewer::ShowContext(int context) const {
    const QUrl url = UrlOfContext(context);
    if (!url.isValid() || url.isEmpty()) {
        if (OnFailure) OnFailure(NoGuideText(context));
        return false;
    }
    bool started = false;
    // Opener, when set, replaces both desktop routes and its result is taken as is.
    if (Opener) {
        started = Opener(url);
    } else if (const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open")); !xdgOpen.isEmpty()) {
        // xdg-open starts at once and only then finds out whether any browser
        // is there: its exit status tells.
        auto* process = new QProcess;
        // Captures copies of OnFailure and the message, not this, so a failure reported after
        // ShowContext returned does not need the viewer; either path deletes the process later.
        const auto failed = [onFailure = OnFailure, text = NoViewerText(url), process] {
            if (onFailure) onFailure(text);
            process->deleteLater();
        };
        // A non-zero exit status or a crash counts as no browser found.
        QObject::connect(process, &QProcess::finished, process, [process, failed](int code, QProcess::ExitStatus how) {
            if (code != 0 || how != QProcess::NormalExit)
                failed();
            else
                process->deleteLater();
        });
        // Only FailedToStart is handled here, since in that case finished is not emitted; other
        // errors end in finished and are judged there.
        QObject::connect(process, &QProcess::errorOccurred, process, [failed](QProcess::ProcessError e) {
            if (e == QProcess::FailedToStart) failed();
        });
        process->start(xdgOpen, {url.toString()});
        // Reported as started because the real outcome arrives later through the signals above.
        started = true;
    } else {
        started = QDesktopServices::openUrl(url);
    }
    if (!started && OnFailure) OnFailure(NoViewerText(url));
    return started;
}

QString TAutostartEntry::DefaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart");
}

QString TAutostartEntry::FilePath() const { return QDir(fFolder).filePath(QStringLiteral("quorvel.desktop")); }

bool TAutostartEntry::Exists() const { return QFileInfo(FilePath()).isFile(); }

bool TAutostartEntry::Write() const {
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(fFolder)) return false;
    const QByteArray text = QByteArrayLiteral(
                                "[Desktop Entry]\n"
                                "Type=Application\n"
                                "Name=Quorvel\n"
                                "Comment=Planetary hours monitor\n"
                                "Exec=") +
                            fExec.toUtf8() +
                            QByteArrayLiteral(
                                "\n"
                                "Icon=quorvel\n"
                                "Terminal=false\n"
                                "X-GNOME-Autostart-enabled=true\n");
    // The writer rule of every file: its lock, a missing or regular file only.
    const std::string path = FilePath().toStdString();
    UserFileLock lock;
    // Acquire returns an error when the lock is not taken within two seconds; nothing is written
    // and the entry stays as it was.
    if (lock.Acquire(path, std::chrono::seconds(2))) return false;
    return !WriteFileAtomically(path, std::string_view(text.constData(), static_cast<size_t>(text.size())));
}

bool TAutostartEntry::Remove() const {
    // A missing entry counts as removed, so Apply(false) is true when there is nothing to do.
    if (!Exists()) return true;
    return QFile::remove(FilePath());
}

}  // namespace quorvel
