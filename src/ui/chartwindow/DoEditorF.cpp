#include "ui/chartwindow/DoEditorF.h"

#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentWriter>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

namespace quorvel {

namespace {
const char* const kFilter = "Rich Text File (*.html *.htm);;Open Document Text (*.odt);;Any file (*)";
}

TFormExportEdit::TFormExportEdit(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("FormExportEdit"));
    fEditor = new QTextEdit(this);
    fEditor->setObjectName(QStringLiteral("RichEdit"));
    fEditor->setAcceptRichText(true);
    setCentralWidget(fEditor);

    QToolBar* bar = addToolBar(QStringLiteral("File"));
    bar->setObjectName(QStringLiteral("ToolBar"));
    auto add = [&](const QString& text, const QString& name, const QString& tip, auto slot) {
        QAction* a = bar->addAction(text);
        a->setObjectName(name);
        a->setStatusTip(tip);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    add(QStringLiteral("&New"), QStringLiteral("actFileNew"), QStringLiteral("Start a new document"),
        [this] { FileNew(); });
    add(QStringLiteral("&Open..."), QStringLiteral("actFileOpen"), QStringLiteral("Open a document"),
        [this] { FileOpen(); });
    add(QStringLiteral("&Save"), QStringLiteral("actFileSave"), QStringLiteral("Save the document"),
        [this] { FileSave(); });
    add(QStringLiteral("&Print"), QStringLiteral("actFilePrint"), QStringLiteral("Print the document"),
        [this] { FilePrint(); });
    bar->addSeparator();
    fFontBox = new QFontComboBox(bar);
    fFontBox->setObjectName(QStringLiteral("FontName"));
    fFontBox->setStatusTip(QStringLiteral("Font of the selection"));
    bar->addWidget(fFontBox);
    fSizeBox = new QComboBox(bar);
    fSizeBox->setObjectName(QStringLiteral("FontSize"));
    fSizeBox->setEditable(true);
    for (int s : QFontDatabase::standardSizes()) fSizeBox->addItem(QString::number(s));
    fSizeBox->setStatusTip(QStringLiteral("Size of the selection"));
    bar->addWidget(fSizeBox);
    fColorButton = new QToolButton(bar);
    fColorButton->setObjectName(QStringLiteral("FontColor"));
    fColorButton->setText(QStringLiteral("Colour"));
    fColorButton->setStatusTip(QStringLiteral("Colour of the selection"));
    bar->addWidget(fColorButton);

    fCaret = new QLabel(this);
    fHint = new QLabel(this);
    statusBar()->addWidget(fCaret);
    statusBar()->addWidget(fHint, 1);
    connect(statusBar(), &QStatusBar::messageChanged, this,
            [this](const QString& m) { fHint->setText(QStringLiteral(" ") + m); });

    connect(fFontBox, &QFontComboBox::currentFontChanged, this, [this](const QFont& f) {
        QTextCharFormat fmt;
        fmt.setFontFamilies({f.family()});
        MergeFormat(fmt);
    });
    connect(fSizeBox, &QComboBox::textActivated, this, [this](const QString& t) {
        bool ok = false;
        const double size = t.toDouble(&ok);
        if (!ok || size <= 0) return;
        QTextCharFormat fmt;
        fmt.setFontPointSize(size);
        MergeFormat(fmt);
    });
    connect(fColorButton, &QToolButton::clicked, this, [this] {
        const QColor c = QColorDialog::getColor(fEditor->textColor(), this);
        if (!c.isValid()) return;
        QTextCharFormat fmt;
        fmt.setForeground(c);
        MergeFormat(fmt);
    });
    connect(fEditor, &QTextEdit::currentCharFormatChanged, this, &TFormExportEdit::FollowSelection);
    connect(fEditor, &QTextEdit::cursorPositionChanged, this, &TFormExportEdit::UpdateStatus);
    connect(fEditor->document(), &QTextDocument::modificationChanged, this, [this](bool) { SetFileName(fFileName); });

    ApplyLook(ExportEditorLook{});
    SetFileName({});
    UpdateStatus();
    resize(640, 480);
}

void TFormExportEdit::MergeFormat(const QTextCharFormat& f) {
    QTextCursor c = fEditor->textCursor();
    if (!c.hasSelection()) c.select(QTextCursor::WordUnderCursor);
    c.mergeCharFormat(f);
    fEditor->mergeCurrentCharFormat(f);
}

void TFormExportEdit::FollowSelection(const QTextCharFormat& f) {
    const QSignalBlocker b1(fFontBox), b2(fSizeBox);
    fFontBox->setCurrentFont(f.font());
    fSizeBox->setEditText(QString::number(f.fontPointSize() > 0 ? f.fontPointSize() : fEditor->font().pointSizeF()));
}

void TFormExportEdit::ApplyLook(const ExportEditorLook& look) {
    QFont f(look.fontName);
    f.setPointSize(look.fontSize > 0 ? look.fontSize : 10);
    fEditor->setFont(f);
    fEditor->document()->setDefaultFont(f);
    fColor = look.fontColor;
    QPalette p = fEditor->palette();
    p.setColor(QPalette::Text, fColor);
    fEditor->setPalette(p);
    statusBar()->setFont(f);
}

ExportEditorLook TFormExportEdit::Look() const {
    ExportEditorLook l;
    l.fontName = fEditor->font().family();
    l.fontSize = fEditor->font().pointSize();
    l.fontColor = fColor;
    return l;
}

void TFormExportEdit::ListPlanetaryHours(const QString& heading, const QStringList& lines) {
    QTextCursor c(fEditor->document());
    c.movePosition(QTextCursor::End);
    // A document that holds only its empty first paragraph takes the heading there.
    const bool emptyDoc = fEditor->document()->isEmpty();
    QTextCharFormat bold, plain;
    bold.setFontWeight(QFont::Bold);
    plain.setFontWeight(QFont::Normal);
    if (!emptyDoc) c.insertBlock();
    c.insertText(heading, bold);
    c.insertBlock();
    c.setCharFormat(plain);
    for (const QString& line : lines) {
        c.insertBlock();
        c.insertText(line, plain);
    }
    c.insertBlock();
    fEditor->setTextCursor(c);
}

QString TFormExportEdit::PlainText() const { return fEditor->toPlainText(); }

bool TFormExportEdit::Modified() const { return fEditor->document()->isModified(); }

QString TFormExportEdit::CaretText() const {
    const QTextCursor c = fEditor->textCursor();
    return QStringLiteral("%1/%2").arg(c.blockNumber() + 1).arg(c.positionInBlock() + 1);
}

void TFormExportEdit::UpdateStatus() { fCaret->setText(CaretText()); }

void TFormExportEdit::SetFileName(const QString& name) {
    fFileName = name;
    const QString shown = name.isEmpty() ? QStringLiteral("[Untitled]") : QFileInfo(name).fileName();
    setWindowTitle(QStringLiteral("Export Editor - ") + shown + (Modified() ? QStringLiteral(" *") : QString()));
}

bool TFormExportEdit::CheckFileSave() {
    if (!Modified()) return true;
    const QString text = QStringLiteral("The document has changed.\rDo you want to save the changes?");
    QMessageBox::StandardButton answer =
        Ask ? Ask(text)
            : QMessageBox::question(this, windowTitle(), QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')),
                                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Yes) return FileSave();
    return answer == QMessageBox::No;
}

bool TFormExportEdit::FileNew() {
    if (!CheckFileSave()) return false;
    fEditor->clear();
    fEditor->document()->setModified(false);
    fEditor->setReadOnly(false);
    SetFileName({});
    return true;
}

bool TFormExportEdit::FileOpen(const QString& path) {
    if (!CheckFileSave()) return false;
    QString file = path;
    if (file.isEmpty())
        file = ChooseFile ? ChooseFile(false)
                          : QFileDialog::getOpenFileName(this, QStringLiteral("Open"), {}, QString::fromLatin1(kFilter));
    if (file.isEmpty()) return false;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        QMessageBox::critical(this, windowTitle(), QStringLiteral("Cannot open %1").arg(file));
        return false;
    }
    const QByteArray data = f.readAll();
    if (Qt::mightBeRichText(QString::fromUtf8(data)))
        fEditor->setHtml(QString::fromUtf8(data));
    else
        fEditor->setPlainText(QString::fromUtf8(data));
    fEditor->document()->setModified(false);
    SetFileName(file);
    return true;
}

bool TFormExportEdit::FileSaveAs(const QString& path) {
    QString file = path;
    if (file.isEmpty())
        file = ChooseFile ? ChooseFile(true)
                          : QFileDialog::getSaveFileName(this, QStringLiteral("Save As"), {}, QString::fromLatin1(kFilter));
    if (file.isEmpty()) return false;
    const QString suffix = QFileInfo(file).suffix().toLower();
    QTextDocumentWriter w(file, suffix == QLatin1String("odt")   ? QByteArray("odf")
                                : suffix == QLatin1String("txt") ? QByteArray("plaintext")
                                                                 : QByteArray("html"));
    if (!w.write(fEditor->document())) {
        QMessageBox::critical(this, windowTitle(), QStringLiteral("Cannot save %1").arg(file));
        return false;
    }
    fEditor->document()->setModified(false);
    SetFileName(file);
    return true;
}

bool TFormExportEdit::FileSave() {
    if (fFileName.isEmpty()) return FileSaveAs();
    if (!Modified()) return true;
    return FileSaveAs(fFileName);
}

void TFormExportEdit::FilePrint() {
    QPrinter printer;
    printer.setDocName(fFileName.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(fFileName).fileName());
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted) fEditor->document()->print(&printer);
}

void TFormExportEdit::closeEvent(QCloseEvent* e) {
    if (!CheckFileSave()) {
        e->ignore();
        return;
    }
    emit LookChanged(Look());
    emit Closed();
    e->accept();
}

}  // namespace quorvel
