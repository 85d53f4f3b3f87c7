#pragma once
// Services of the host desktop that the monitor's windows share: the program's
// sounds, the bundled HTML guide, and the freedesktop autostart entry.
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <vector>

class QLibrary;

namespace quorvel {

// Plays ".wav" files by bare name, looked up in the given folders in order
// (the installed sound folder, then the current folder), or the system beep.
class TSoundPlayer : public QObject {
    Q_OBJECT
public:
    explicit TSoundPlayer(QStringList folders, QObject* parent = nullptr);
    ~TSoundPlayer() override;

    // Full path of a sound file, or empty when no folder holds it.
    QString Locate(const QString& fileName) const;
    // Starts the file and returns at once; a file that does not exist plays nothing (false).
    bool PlayFile(const QString& fileName);
    void Beep();
    const QStringList& Folders() const { return fFolders; }

    // Tests and headless runs watch what would be heard instead of hearing it.
    std::function<void(const QString& what)> OnPlay;
    bool Silent = false;

    // Whether the audio module has been loaded (it is, at the first sound heard).
    bool AudioLoaded() const { return fEffect != nullptr; }

private:
    QObject* MakeEffect();

    QStringList fFolders;
    std::unique_ptr<QLibrary> fModule;
    QObject* fEffect = nullptr;  // a QSoundEffect, made by the sound module
    bool fModuleMissing = false;
};

// Opens the program's HTML guide at the page of a help context number.
class THelpViewer {
public:
    explicit THelpViewer(QString folder = {}) : fFolder(std::move(folder)) {}
    // Page file name of a context: 645 "monitor.html", 720 "alerts.html", ...
    static QString PageOfContext(int context);
    QUrl UrlOfContext(int context) const;
    // False when the guide is missing or the desktop cannot show it. Either
    // way OnFailure is told why, naming the guide's file or folder; a viewer
    // that fails after it was started (xdg-open finding no browser) is
    // reported through OnFailure later.
    bool ShowContext(int context) const;
    const QString& Folder() const { return fFolder; }
    // What to tell the user when no viewer could show the page, or the guide is missing.
    QString NoViewerText(const QUrl& page) const;
    QString NoGuideText(int context) const;
    // Replaces the desktop's opener (tests).
    std::function<bool(const QUrl&)> Opener;
    std::function<void(const QString& message)> OnFailure;

private:
    QString fFolder;
};

// The program's message boxes with their exact texts. Tests record them
// instead of showing them (`Answer` gives the reply to questions).
class TMessenger {
public:
    enum class Kind { Information, Error, Question, Warning, Note };
    struct Shown {
        Kind kind;
        QString text;
    };
    explicit TMessenger(QWidget* parent = nullptr) : fParent(parent) {}
    void SetParent(QWidget* parent) { fParent = parent; }
    void Information(const QString& text);
    // A plain success: said in the window's status bar (or a passing tip),
    // never a box to dismiss.
    void Note(const QString& text);
    void Error(const QString& text);
    // Save / Discard / Cancel, Save first.
    QMessageBox::StandardButton AskToSave(const QString& text);
    // Yes/No (or Yes/No/Cancel) question; the button pressed.
    QMessageBox::StandardButton Question(const QString& text, bool withCancel = false);

    // A warning that does not stop the program: the box is shown without
    // waiting for it (start-up goes on behind it).
    void Warning(const QString& text);

    // When set, nothing is shown: the texts are kept and questions answered by `Answer`.
    bool Recording = false;
    QMessageBox::StandardButton Answer = QMessageBox::Yes;
    std::vector<Shown> Log;

private:
    QWidget* fParent = nullptr;
};

// "Start at login": the freedesktop autostart entry of the program.
class TAutostartEntry {
public:
    // `folder` is normally ~/.config/autostart; `exec` the command line to start.
    TAutostartEntry(QString folder, QString exec) : fFolder(std::move(folder)), fExec(std::move(exec)) {}
    static QString DefaultFolder();
    QString FilePath() const;
    bool Exists() const;
    bool Write() const;
    bool Remove() const;
    // Writes or removes as asked; true when the entry is then as asked.
    bool Apply(bool on) const { return on ? Write() : Remove(); }

private:
    QString fFolder;
    QString fExec;
};

}  // namespace quorvel
