/*
 * A rich-text editor window, and the RTF conversions it uses. Opening reads the file's bytes: RTF
 * is shown through ShowRtfDocument, text that looks like HTML as HTML, and anything else as plain
 * text. Saving picks the format from the file's suffix, using DocumentAsRtf for ".rtf" and
 * QTextDocumentWriter for the rest, and writes the file whole under a file lock. CheckFileSave
 * guards New, Open and closing against losing changes. SetFileName rebuilds the title from the
 * name, the read-only state and the modified flag, and a timer polls Caps Lock for the status bar.
 * Ask, ChooseFile and CapsLockState can stand in for the dialogs and the system query.
 */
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
#include <QBuffer>
#include <QFile>
#include <QDir>
#include <QTextDocument>
#include <QTextFragment>
#include <QTimer>
#include <map>

#include "chartfiles/ChartText.h"
#include "chartfiles/RtfText.h"

namespace quorvel {

namespace {
// Saving can write ODT, but opening lists no ODT, because OpenFile reads only RTF (by its first
// bytes), HTML or plain text.
const char* const kSaveFilter =
    "Rich Text File (*.rtf);;Web page (*.html *.htm);;Open Document Text (*.odt);;Plain text (*.txt);;Any file (*)";
const char* const kOpenFilter =
    "Rich Text File (*.rtf);;Web page (*.html *.htm);;Plain text (*.txt);;Any file (*)";

// RTF text: the specials escaped, non-ASCII as \uN? (N a signed 16-bit unit).
void AppendRtfText(QByteArray& out, const QString& text) {
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += static_cast<char>(u);
        } else if (u == u'\t') {
            out += "\\tab ";
        } else if (u == 0x2028 || u == u'\n') {
            out += "\\line ";
        } else if (u >= 0x20 && u < 0x80) {
            out += static_cast<char>(u);
        } else if (u >= 0x20) {
            out += "\\u" + QByteArray::number(static_cast<int>(static_cast<int16_t>(u))) + '?';
        }
    }
}
}  // namespace

void ShowRtfDocument(QTextDocument& document, const RtfDocument& rtf) {
    document.clear();
    // Opening a file is not a step the user can undo.
    document.setUndoRedoEnabled(false);
    QTextCursor c(&document);
    bool first = true;
    for (const RtfParagraph& p : rtf.paragraphs) {
        // The cleared document already has one empty block, so a new block is inserted only
        // between paragraphs, not before the first.
        if (!first) c.insertBlock(QTextBlockFormat(), QTextCharFormat());
        first = false;
        for (const RtfRun& run : p.runs) {
            QTextCharFormat f;
            if (!run.font.empty()) f.setFontFamilies({QString::fromStdString(run.font)});
            f.setFontPointSize(run.Points());
            if (run.color) f.setForeground(QColor(run.color->red, run.color->green, run.color->blue));
            f.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
            f.setFontItalic(run.italic);
            f.setFontUnderline(run.underline);
            c.insertText(QString::fromStdString(run.text), f);
        }
    }
    document.setUndoRedoEnabled(true);
}

// The body is built first because the font and colour numbers are known only once every fragment
// has been seen; the two tables are then put in front of it. Fonts are numbered from 0 and colours
// from 1, in order of first use. For example, a red Arial run followed by a Times run in the
// default colour gives \f0\cf1 and then \f1 with no \cf. The colour table is then "{\colortbl
// ;\red255\green0\blue0;}".
QByteArray DocumentAsRtf(const QTextDocument& document) {
    std::map<QString, int> fonts;
    std::map<QRgb, int> colors;
    auto fontOf = [&](const QTextCharFormat& f) {
        QString family = f.fontFamilies().toStringList().value(0);
        if (family.isEmpty()) family = document.defaultFont().family();
        // emplace leaves an existing entry alone, so a family seen before keeps its first number;
        // a new one gets the count of families so far.
        return fonts.emplace(family, static_cast<int>(fonts.size())).first->second;
    };
    auto colorOf = [&](const QTextCharFormat& f) {
        // 0 means the fragment sets no colour, so no \cf is written and the reader's default
        // colour applies. Table entry 0 is the empty auto entry written before the first colour.
        if (!f.hasProperty(QTextFormat::ForegroundBrush)) return 0;
        return colors.emplace(f.foreground().color().rgb(), static_cast<int>(colors.size()) + 1).first->second;
    };
    QByteArray body;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        body += "\\pard ";
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) continue;
            const QTextCharFormat f = fragment.charFormat();
            // A size the fragment does not set falls back to the default font's size. \fs counts
            // half points, so 10.5 pt becomes \fs21.
            const double points = f.fontPointSize() > 0 ? f.fontPointSize() : document.defaultFont().pointSizeF();
            body += "{\\f" + QByteArray::number(fontOf(f));
            if (points > 0) body += "\\fs" + QByteArray::number(qRound(points * 2));
            if (const int c = colorOf(f)) body += "\\cf" + QByteArray::number(c);
            // Any weight of Bold or above is written as bold, since RTF has only on and off.
            if (f.fontWeight() >= QFont::Bold) body += "\\b";
            if (f.fontItalic()) body += "\\i";
            if (f.fontUnderline()) body += "\\ul";
            body += ' ';
            AppendRtfText(body, fragment.text());
            body += '}';
        }
        body += "\\par\n";
    }
    // An empty document still gets font 0 in the table, so the \deff0 of the header names an entry
    // that exists.
    if (fonts.empty()) fontOf(QTextCharFormat());
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
    std::vector<QString> byIndex(fonts.size());
    // The map is ordered by family name, so it is turned around into a vector ordered by number,
    // which is the order \fN refers to.
    for (const auto& [family, i] : fonts) byIndex[static_cast<std::size_t>(i)] = family;
    for (std::size_t i = 0; i < byIndex.size(); ++i) {
        out += "{\\f" + QByteArray::number(static_cast<int>(i)) + "\\fnil ";
        AppendRtfText(out, byIndex[i]);
        out += ";}";
    }
    out += "}\n{\\colortbl ;";
    std::vector<QRgb> rgb(colors.size());
    // Colour numbers start at 1, so entry i goes to slot i - 1.
    for (const auto& [c, i] : colors) rgb[static_cast<std::size_t>(i - 1)] = c;
    for (QRgb c : rgb)
        out += "\\red" + QByteArray::number(qRed(c)) + "\\green" + QByteArray::number(qGreen(c)) + "\\blue" +
               QByteArray::number(qBlue(c)) + ';';
    out += "}\n";
    out += body;
    out += "}\n";
    return out;
}

// Any one lit Caps Lock LED is enough. Where /sys/class/leds is missing or unreadable, the listing
// is empty and the answer is false.
bool SystemCapsLockOn() {
    // The keyboards' LEDs, as the kernel lists them ("input3::capslock").
    const QDir leds(QStringLiteral("/sys/class/leds"));
    for (const QString& led : leds.entryList({QStringLiteral("*capslock*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(leds.filePath(led + QStringLiteral("/brightness")));
        if (!f.open(QIODevice::ReadOnly)) continue;
        if (f.read(8).trimmed().toInt() > 0) return true;
    }
    return false;
}

TFormExportEdit::TFormExportEdit(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("FormExportEdit"));
    fEditor = new QTextEdit(this);
    fEditor->setObjectName(QStringLiteral("RichEdit"));
    fEditor->setAcceptRichText(true);
    setCentralWidget(fEditor);

    QToolBar* bar = addToolBar(QStringLiteral("File"));
    bar->setObjectName(QStringLiteral("ToolBar"));
    // Each action's status tip reaches the status bar's hint panel through the messageChanged
    // connection below.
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
    add(QStringLiteral("Open &Read-Only..."), QStringLiteral("actFileOpenReadOnly"),
        QStringLiteral("Open a document for reading only"), [this] { FileOpenReadOnly(); });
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

    fCaps = new QLabel(this);
    fCaps->setObjectName(QStringLiteral("PanelCapsLock"));
    fCaps->setMinimumWidth(fCaps->fontMetrics().horizontalAdvance(QStringLiteral("Caps Lock")) + 8);
    fCaret = new QLabel(this);
    fCaret->setObjectName(QStringLiteral("PanelCaret"));
    fHint = new QLabel(this);
    statusBar()->addWidget(fCaps);
    statusBar()->addWidget(fCaret);
    statusBar()->addWidget(fHint, 1);
    connect(statusBar(), &QStatusBar::messageChanged, this,
            [this](const QString& m) { fHint->setText(QStringLiteral(" ") + m); });

    connect(fFontBox, &QFontComboBox::currentFontChanged, this, [this](const QFont& f) {
        QTextCharFormat fmt;
        fmt.setFontFamilies({f.family()});
        MergeFormat(fmt);
    });
    // Text typed into the size box that is not a positive number is ignored.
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
    // Any change to the modified flag rebuilds the title, so the " *" shows and goes away with it.
    connect(fEditor->document(), &QTextDocument::modificationChanged, this, [this](bool) { SetFileName(fFileName); });

    // Caps Lock has no signal of its own: looked at while the editor is up.
    fCapsTimer = new QTimer(this);
    fCapsTimer->setInterval(300);
    connect(fCapsTimer, &QTimer::timeout, this, &TFormExportEdit::UpdateCapsLock);
    fCapsTimer->start();

    ApplyLook(ExportEditorLook{});
    // An empty name gives the title "[Untitled]".
    SetFileName({});
    UpdateStatus();
    resize(640, 480);
}

// With no selection, the format goes onto the word under the caret. mergeCurrentCharFormat also
// gives it to the text typed next, so choosing a size at a blank spot still takes effect.
void TFormExportEdit::MergeFormat(const QTextCharFormat& f) {
    QTextCursor c = fEditor->textCursor();
    if (!c.hasSelection()) c.select(QTextCursor::WordUnderCursor);
    c.mergeCharFormat(f);
    fEditor->mergeCurrentCharFormat(f);
}

void TFormExportEdit::FollowSelection(const QTextCharFormat& f) {
    // The blockers keep setCurrentFont from firing currentFontChanged, which would merge the shown
    // font back onto the selection.
    const QSignalBlocker b1(fFontBox), b2(fSizeBox);
    fFontBox->setCurrentFont(f.font());
    // A point size of 0 means the text does not set its own size, so the editor's size is shown.
    fSizeBox->setEditText(QString::number(f.fontPointSize() > 0 ? f.fontPointSize() : fEditor->font().pointSizeF()));
}

void TFormExportEdit::ApplyLook(const ExportEditorLook& look) {
    QFont f(look.fontName);
    // A stored size of 0 or less falls back to 10 points.
    f.setPointSize(look.fontSize > 0 ? look.fontSize : 10);
    fEditor->setFont(f);
    fEditor->document()->setDefaultFont(f);
    // The colour is kept in fColor so that Look can hand it back; it reaches the editor only as
    // the palette's text colour.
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

// On an empty document, the heading "Hours" with lines A and B leaves five paragraphs: "Hours", an
// empty one, "A", "B", and an empty one. On a document with text, the first insertBlock starts the
// heading on a paragraph of its own after the existing text.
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
    // The cursor is reset to plain so the blank paragraph after the heading does not carry the
    // bold.
    c.setCharFormat(plain);
    for (const QString& line : lines) {
        c.insertBlock();
        c.insertText(line, plain);
    }
    c.insertBlock();
    // The caret is left after the list, so the next list is appended below it and typing goes on
    // from there.
    fEditor->setTextCursor(c);
}

QString TFormExportEdit::PlainText() const { return fEditor->toPlainText(); }

bool TFormExportEdit::Modified() const { return fEditor->document()->isModified(); }

QString TFormExportEdit::CaretText() const {
    const QTextCursor c = fEditor->textCursor();
    // Lines are counted as paragraphs (blocks), so a wrapped paragraph counts once. A caret at the
    // start of the third paragraph reads "3/1".
    return QStringLiteral("%1/%2").arg(c.blockNumber() + 1).arg(c.positionInBlock() + 1);
}

void TFormExportEdit::UpdateStatus() { fCaret->setText(CaretText()); }

QString TFormExportEdit::CapsLockText() const { return fCaps->text(); }

void TFormExportEdit::UpdateCapsLock() {
    // An empty CapsLockState counts as off.
    const bool on = CapsLockState && CapsLockState();
    fCaps->setText(on ? QStringLiteral("Caps Lock") : QString());
}

bool TFormExportEdit::ReadOnly() const { return fEditor->isReadOnly(); }

void TFormExportEdit::SetFileName(const QString& name) {
    fFileName = name;
    const QString shown = name.isEmpty() ? QStringLiteral("[Untitled]") : QFileInfo(name).fileName();
    setWindowTitle(QStringLiteral("Export Editor - ") + shown + (ReadOnly() ? QStringLiteral(" [Read-Only]") : QString()) +
                   (Modified() ? QStringLiteral(" *") : QString()));
}

bool TFormExportEdit::CheckFileSave() {
    if (!Modified()) return true;
    // The text keeps '\r' as its line break for Ask; only the message box gets it as '\n'.
    const QString text = QStringLiteral("The document has changed.\rDo you want to save the changes?");
    QMessageBox::StandardButton answer =
        Ask ? Ask(text)
            : QMessageBox::question(this, windowTitle(), QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')),
                                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // Yes goes on only if the save worked, so a cancelled or failed save keeps the document.
    // Cancel, or closing the box, gives neither Yes nor No, which means false.
    if (answer == QMessageBox::Yes) return FileSave();
    return answer == QMessageBox::No;
}

bool TFormExportEdit::FileNew() {
    if (!CheckFileSave()) return false;
    fEditor->clear();
    // The emptied document counts as unchanged, so the title shows no " *".
    fEditor->document()->setModified(false);
    fEditor->setReadOnly(false);
    SetFileName({});
    return true;
}

bool TFormExportEdit::FileOpen(const QString& path) { return OpenFile(path, false); }

bool TFormExportEdit::FileOpenReadOnly(const QString& path) { return OpenFile(path, true); }

bool TFormExportEdit::OpenFile(const QString& path, bool readOnly) {
    // The question about unsaved changes comes before the file dialog, so cancelling it opens no
    // dialog.
    if (!CheckFileSave()) return false;
    QString file = path;
    if (file.isEmpty())
        file = ChooseFile ? ChooseFile(false)
                          : QFileDialog::getOpenFileName(this, readOnly ? QStringLiteral("Open Read-Only") : QStringLiteral("Open"),
                                                         {}, QString::fromLatin1(kOpenFilter));
    if (file.isEmpty()) return false;
    std::string bytes;
    if (auto e = ReadFileBytes(file.toStdString(), bytes)) {
        QMessageBox::critical(this, windowTitle(), QString::fromStdString(e->ErrorText()));
        return false;
    }
    // The UTF-8 text is used only for the HTML and plain-text paths; RTF is read from the raw
    // bytes.
    const QString text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    // Rich Text Format by its first bytes, whatever the file is called; a
    // ".rtf" file that is not RTF shows as the text it is.
    if (LooksLikeRtf(bytes)) {
        RtfDocument rtf;
        if (auto problem = ReadRtfText(bytes, rtf)) {
            QMessageBox::critical(this, windowTitle(),
                                  QStringLiteral("Cannot open %1: %2").arg(file, QString::fromStdString(*problem)));
            return false;
        }
        ShowRtfDocument(*fEditor->document(), rtf);
        fEditor->moveCursor(QTextCursor::Start);
    } else if (Qt::mightBeRichText(text))
        fEditor->setHtml(text);
    else
        fEditor->setPlainText(text);
    // Read-only is set before SetFileName so the title shows "[Read-Only]". The loaded content
    // counts as unchanged.
    fEditor->setReadOnly(readOnly);
    fEditor->document()->setModified(false);
    SetFileName(file);
    return true;
}

bool TFormExportEdit::FileSaveAs(const QString& path) {
    QString file = path;
    if (file.isEmpty())
        file = ChooseFile ? ChooseFile(true)
                          : QFileDialog::getSaveFileName(this, QStringLiteral("Save As"), {}, QString::fromLatin1(kSaveFilter));
    if (file.isEmpty()) return false;
    // The lower-cased suffix picks the format: "notes.TXT" is written as plain text, "a.odt" as
    // ODF, and any other suffix, or none, as HTML.
    const QString suffix = QFileInfo(file).suffix().toLower();
    QByteArray bytes;
    if (suffix == QLatin1String("rtf")) {
        bytes = DocumentAsRtf(*fEditor->document());
    } else {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QTextDocumentWriter w(&buffer, suffix == QLatin1String("odt")   ? QByteArray("odf")
                                       : suffix == QLatin1String("txt") ? QByteArray("plaintext")
                                                                        : QByteArray("html"));
        // Empty bytes, whether the writer failed or wrote nothing, are reported below as "nothing
        // to write" and the file is not touched.
        if (!w.write(fEditor->document())) bytes.clear();
    }
    // Under the file's lock and replaced whole, so a failed save leaves the old file as it was.
    UserFileLock lock;
    // The lock is waited for up to two seconds; if it is not won, the save stops with that error.
    auto e = lock.Acquire(file.toStdString(), std::chrono::milliseconds(2000));
    if (!e && bytes.isEmpty()) e = ChartFileError{file.toStdString(), 0, "nothing to write", ChartFileError::Kind::Write};
    if (!e) e = WriteFileAtomically(file.toStdString(), std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    if (e) {
        QMessageBox::critical(this, windowTitle(), QStringLiteral("Cannot save %1: %2").arg(file, QString::fromStdString(e->ErrorText())));
        return false;
    }
    // Only a successful save clears the flag and adopts the name, so "Save As" to a new path makes
    // it the document's file.
    fEditor->document()->setModified(false);
    SetFileName(file);
    return true;
}

bool TFormExportEdit::FileSave() {
    // An unnamed document goes through "Save As"; a named one that is unchanged is not written
    // again and counts as saved.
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

// Closing is refused if the user cancels or a save fails. LookChanged is sent before Closed, so a
// listener can store the look before the window is gone.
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
