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

namespace quorvel {

// What the editor keeps between runs (section "DoEditorF").
struct ExportEditorLook {
    QString fontName = QStringLiteral("AstroKV");
    QColor fontColor = Qt::black;
    int fontSize = 10;
};

class TFormExportEdit : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormExportEdit(QWidget* parent = nullptr);

    // Appends the heading in bold, an empty line, every line, and an empty line.
    void ListPlanetaryHours(const QString& heading, const QStringList& lines);

    // "&New", "&Open...", "&Save": each false when the user cancelled or the file failed.
    bool FileNew();
    bool FileOpen(const QString& path = {});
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

    void ApplyLook(const ExportEditorLook& look);
    ExportEditorLook Look() const;

    // The question before losing changes, and the file dialogs (tests replace them).
    std::function<QMessageBox::StandardButton(const QString& text)> Ask;
    std::function<QString(bool save)> ChooseFile;

signals:
    void LookChanged(const quorvel::ExportEditorLook& look);
    void Closed();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void SetFileName(const QString& name);
    void UpdateStatus();
    void FollowSelection(const QTextCharFormat& f);
    void MergeFormat(const QTextCharFormat& f);
    QTextEdit* fEditor = nullptr;
    QFontComboBox* fFontBox = nullptr;
    QComboBox* fSizeBox = nullptr;
    QToolButton* fColorButton = nullptr;
    QLabel* fCaret = nullptr;
    QLabel* fHint = nullptr;
    QString fFileName;
    QColor fColor = Qt::black;
};

}  // namespace quorvel
