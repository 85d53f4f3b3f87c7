#pragma once
// "Export Editor": a small rich-text editor that receives the schedule of
// planetary hours and can open, save and print documents.
#include <QColor>
#include <QFont>
#include <QMainWindow>
#include <QMessageBox>
#include <functional>

class QTextEdit;
class QFontComboBox;
class QComboBox;
class QToolButton;
class QLabel;
class QTextCharFormat;
class QTextDocument;
class QTimer;

namespace quorvel {

struct RtfDocument;

// What the editor keeps between runs (section "DoEditorF").
struct ExportEditorLook {
    QString fontName = QStringLiteral("AstroKV");
    QColor fontColor = Qt::black;
    int fontSize = 10;
};

// The document as Rich Text Format: paragraphs, fonts, sizes, colours, bold,
// italic and underline (what the editor can set), other characters as \u escapes.
QByteArray DocumentAsRtf(const QTextDocument& document);

// Replaces the document's content with the paragraphs and formats read from
// an RTF file (the default font fills in where the file names none).
void ShowRtfDocument(QTextDocument& document, const RtfDocument& rtf);

// Whether Caps Lock is on, from the keyboard's LED as the system shows it
// (false when no keyboard tells).
bool SystemCapsLockOn();

class TFormExportEdit : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormExportEdit(QWidget* parent = nullptr);

    // Appends the heading in bold, an empty line, every line, and an empty line.
    void ListPlanetaryHours(const QString& heading, const QStringList& lines);

    // "&New", "&Open...", "&Save": each false when the user cancelled or the file failed.
    bool FileNew();
    bool FileOpen(const QString& path = {});
    // "Open &Read-Only...": the document opened for reading only.
    bool FileOpenReadOnly(const QString& path = {});
    bool ReadOnly() const;
    bool FileSave();
    bool FileSaveAs(const QString& path = {});
    void FilePrint();

    // Yes saves (and goes on only if that worked), No goes on, Cancel stays.
    bool CheckFileSave();

    QString PlainText() const;
    const QString& FileName() const { return fFileName; }
    bool Modified() const;
    QTextEdit* Editor() const { return fEditor; }
    // "%d/%d": caret line and column, from 1.
    QString CaretText() const;
    // Panel 0: "Caps Lock" while it is on.
    QString CapsLockText() const;
    void UpdateCapsLock();

    void ApplyLook(const ExportEditorLook& look);
    ExportEditorLook Look() const;

    // The question before losing changes, and the file dialogs (tests replace them).
    std::function<QMessageBox::StandardButton(const QString& text)> Ask;
    std::function<QString(bool save)> ChooseFile;
    // Whether Caps Lock is on (tests replace it).
    std::function<bool()> CapsLockState = SystemCapsLockOn;

signals:
    void LookChanged(const quorvel::ExportEditorLook& look);
    void Closed();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    bool OpenFile(const QString& path, bool readOnly);
    void SetFileName(const QString& name);
    void UpdateStatus();
    void FollowSelection(const QTextCharFormat& f);
    void MergeFormat(const QTextCharFormat& f);
    QTextEdit* fEditor = nullptr;
    QFontComboBox* fFontBox = nullptr;
    QComboBox* fSizeBox = nullptr;
    QToolButton* fColorButton = nullptr;
    QLabel* fCaps = nullptr;
    QLabel* fCaret = nullptr;
    QTimer* fCapsTimer = nullptr;
    QLabel* fHint = nullptr;
    QString fFileName;
    QColor fColor = Qt::black;
};

}  // namespace quorvel
