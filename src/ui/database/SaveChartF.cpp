/*
 * Keeps a list of chart files in the settings store and lets the user create, delete, back up,
 * restore, import into and export from them. It also saves the chart window's selected charts into
 * the chosen file. The three free functions read and write that list as value names under one
 * settings section. The form rebuilds LBFiles from the list when it is built, on every show, and
 * after creating, deleting or restoring. Clicking a row makes that path FDataBaseN and loads its
 * charts into fFile. Saving, importing and restoring reread fFile when they touch that file.
 * Writes add only charts whose names the file does not already hold.
 */
#include "ui/database/SaveChartF.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>
#include <set>

#include "settings/SettingsStore.h"
#include "time/CMDateTime.h"
#include "ui/common/WidgetNaming.h"
#include "ui/database/ChartExchangeF.h"
#include "ui/common/WindowPlacement.h"

namespace quorvel {

namespace {
// The registered list uses key kFilesKey and section kFilesSection. The form's own values (folder
// and window geometry) use an empty key and section kFormSection.
constexpr std::string_view kFilesKey = "SaveChartF";
constexpr std::string_view kFilesSection = "Files";
constexpr std::string_view kFormSection = "SaveChartF";
}  // namespace

// Walks the value names in the order ReadSection gives them and turns each into a path, keeping
// only the first copy of each path. For example, names "a.hcx" and "b.hcx" with values "a.hcx" and
// "" both resolve to their own names.
QStringList RegisteredChartFiles(const SettingsStore& store) {
    QStringList out;
    for (const std::string& name : store.ReadSection(kFilesKey, kFilesSection)) {
        // The value repeats the path; a value name alone is enough.
        std::string path = store.ReadString(kFilesKey, kFilesSection, name, name);
        // An entry stored with an empty value still lists, under its name.
        if (path.empty()) path = name;
        // Two entries that resolve to the same path show as one row.
        if (!out.contains(Q(path))) out << Q(path);
    }
    return out;
}

// Name and value are both the path, so registering a path twice rewrites the same entry instead of
// adding a second one. Sync follows each write, as it does for every settings write in this form.
void RegisterChartFile(SettingsStore& store, const QString& path) {
    store.WriteString(kFilesKey, kFilesSection, path.toStdString(), path.toStdString());
    store.Sync();
}

// Removes only the settings entry. The file on disk is left alone; DeleteFile removes that
// separately.
void UnregisterChartFile(SettingsStore& store, const QString& path) {
    store.DeleteKey(kFilesKey, kFilesSection, path.toStdString());
    store.Sync();
}

// Builds the widgets, lays them out and wires every button and shortcut to its method. It then
// sets the folder field and loads the file list, so the list is filled before the first show. The
// messenger takes its recording flag from the services, so tests get recorded messages instead of
// message boxes.
TFormSaveChart::TFormSaveChart(SaveChartServices services, QWidget* parent)
    : QWidget(parent), fServices(std::move(services)), fMessenger(this) {
    setObjectName(QStringLiteral("FormSaveChart"));
    setWindowTitle(QStringLiteral("Chart File Manager"));
    fMessenger.Recording = fServices.RecordMessages;

    LBFiles = Named(new QListWidget(this), "LBFiles", QStringLiteral("Registered chart files"));
    // Several rows can be selected, but UpdateButtons enables Select, Delete, Import and Export
    // only when exactly one is.
    LBFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
    EditFileDir = Named(new QLineEdit(this), "EditFileDir", QStringLiteral("Folder for new chart files"));
    EditFileName = Named(new QLineEdit(this), "EditFileName", QStringLiteral("Name of a new chart file"));
    EditFileName->setPlaceholderText(QStringLiteral("Type New File Name Here"));
    btnNewFile = Named(new QToolButton(this), "btnNewFile", QStringLiteral("Create the chart file"));
    btnNewFile->setText(QStringLiteral("&New"));
    btnFileDir = Named(new QToolButton(this), "btnFileDir", QStringLiteral("Choose the folder"));
    btnFileDir->setText(QStringLiteral("..."));
    btnSelect = Named(new QPushButton(QStringLiteral("&Select"), this), "btnSelect",
                      QStringLiteral("Save the charts selected in the chart window into the chosen file"));
    btnDelete = Named(new QPushButton(QStringLiteral("&Delete"), this), "btnDelete",
                      QStringLiteral("Delete the chosen chart file"));
    btnBackup = Named(new QPushButton(QStringLiteral("&Backup"), this), "btnBackup",
                      QStringLiteral("Copy every registered file to its backup (Ctrl+Alt+B)"));
    btnRestore = Named(new QPushButton(QStringLiteral("&Restore"), this), "btnRestore",
                       QStringLiteral("Copy every backup over its file (Ctrl+Alt+R)"));
    btnCancel = Named(new QPushButton(QStringLiteral("&Cancel"), this), "btnCancel", QStringLiteral("Close"));
    btnImport = Named(new QPushButton(QStringLiteral("&Import..."), this), "btnImport",
                      QStringLiteral("Add the charts of an AAF or CSV file to the selected file"));
    btnExport = Named(new QPushButton(QStringLiteral("E&xport..."), this), "btnExport",
                      QStringLiteral("Write the selected file's charts as AAF, CSV or JSON lines"));
    btnHelp = Named(new QPushButton(QStringLiteral("&Help"), this), "btnHelp",
                    QStringLiteral("The guide's page on the chart file manager"));
    fStatus = Named(new QLabel(this), "LblStatus");

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Folder:"), this), 0, 0);
    grid->addWidget(EditFileDir, 0, 1);
    grid->addWidget(btnFileDir, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("New file:"), this), 1, 0);
    grid->addWidget(EditFileName, 1, 1);
    grid->addWidget(btnNewFile, 1, 2);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {btnSelect, btnDelete, btnBackup, btnRestore, btnImport, btnExport, btnCancel, btnHelp})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* mid = new QHBoxLayout;
    mid->addWidget(LBFiles, 1);
    mid->addLayout(buttons);
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(mid, 1);
    top->addWidget(fStatus);
    resize(520, 360);

    // The backup and restore shortcuts use Qt's default window-wide context. F1 below is narrowed
    // to WidgetWithChildrenShortcut, so it only answers while focus is inside this form.
    new QShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_B), this, [this] { Backup(); });
    new QShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R), this, [this] { Restore(); });
    connect(btnNewFile, &QToolButton::clicked, this, [this] { NewFile(); });
    // Return in an empty name field does nothing, instead of raising NewFile's "unique file name"
    // message.
    connect(EditFileName, &QLineEdit::returnPressed, this, [this] {
        if (!EditFileName->text().isEmpty()) NewFile();
    });
    connect(btnFileDir, &QToolButton::clicked, this, [this] { ChooseFolder(); });
    connect(btnSelect, &QPushButton::clicked, this, [this] { SaveSelectedCharts(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { DeleteFile(); });
    connect(btnBackup, &QPushButton::clicked, this, [this] { Backup(); });
    connect(btnRestore, &QPushButton::clicked, this, [this] { Restore(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { close(); });
    connect(btnImport, &QPushButton::clicked, this, [this] { ImportIntoChosenFile(); });
    connect(btnExport, &QPushButton::clicked, this, [this] { ExportChosenFile(); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { ShowHelp(); });
    auto* f1 = new QShortcut(QKeySequence::HelpContents, this, [this] { ShowHelp(); });
    f1->setContext(Qt::WidgetWithChildrenShortcut);
    connect(EditFileName, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
    connect(LBFiles, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    // Only a click chooses a file. Changing the selection with the keyboard updates the buttons
    // but neither loads charts nor changes FDataBaseN.
    connect(LBFiles, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) { ChooseFile(LBFiles->row(it)); });

    // The last folder stored by StoreSettings wins. DefaultFolder is used when nothing is stored
    // or there is no store.
    if (fServices.Store) {
        const std::string dir =
            fServices.Store->ReadString("", kFormSection, "fFileDir", fServices.DefaultFolder.toStdString());
        EditFileDir->setText(Q(dir));
    } else {
        EditFileDir->setText(fServices.DefaultFolder);
    }
    LoadFileList();
}

// Saves the folder and geometry once more. With no store, StoreSettings returns at once.
TFormSaveChart::~TFormSaveChart() { StoreSettings(); }

// Reads the UserRole data, which holds the bare path even when the row's text has "(missing)"
// appended. A row outside 0..count-1 gives an empty string, which callers treat as nothing chosen.
QString TFormSaveChart::PathOfRow(int row) const {
    if (row < 0 || row >= LBFiles->count()) return {};
    return LBFiles->item(row)->data(Qt::UserRole).toString();
}

// FDataBaseN is kept before clear() drops the items, so the chosen file can be selected again in
// the new list. With no store the list comes out empty. The status line counts absent files; for
// example, three registered files with one gone from disk show "1 registered file(s) missing.".
void TFormSaveChart::LoadFileList() {
    const QString chosen = FDataBaseN;
    LBFiles->clear();
    int missing = 0;
    const QStringList files = fServices.Store ? RegisteredChartFiles(*fServices.Store) : QStringList{};
    for (const QString& f : files) {
        auto* it = new QListWidgetItem(f, LBFiles);
        it->setData(Qt::UserRole, f);
        if (!QFileInfo(f).isFile()) {
            // Shown, so it can still be deleted from the list, but marked.
            it->setText(f + QStringLiteral("  (missing)"));
            it->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
            it->setToolTip(QStringLiteral("This file no longer exists."));
            ++missing;
        }
        // Selecting here emits itemSelectionChanged, which runs UpdateButtons as well.
        if (f == chosen) it->setSelected(true);
    }
    fStatus->setText(missing ? QStringLiteral("%1 registered file(s) missing.").arg(missing) : QString());
    UpdateButtons();
}

void TFormSaveChart::UpdateButtons() {
    const int selected = static_cast<int>(LBFiles->selectedItems().size());
    // Exactly one selected file enables the actions that work on a single file; zero or two
    // disable them.
    btnSelect->setEnabled(selected == 1);
    btnDelete->setEnabled(selected == 1);
    btnImport->setEnabled(selected == 1);
    btnExport->setEnabled(selected == 1);
    btnNewFile->setEnabled(!EditFileName->text().isEmpty());
}

// FDataBaseN is set even when reading fails. Clearing fFile first means a failed read leaves an
// empty collection instead of the previous file's charts, and the status then shows 0 charts.
void TFormSaveChart::ChooseFile(int row) {
    const QString path = PathOfRow(row);
    if (path.isEmpty()) return;
    FDataBaseN = path;
    fFile.BirthChartSet().Clear();
    if (auto e = ReadChartFile(path.toStdString(), Order(), fFile.BirthChartSet())) {
        if (e->kind == ChartFileError::Kind::NotFound)
            fMessenger.Error(Q(kChartFileNotFound));
        else
            fMessenger.Error(Q(e->ErrorText()));
    }
    fStatus->setText(QStringLiteral("%1: %2 chart(s)").arg(QFileInfo(path).fileName()).arg(FileCollection().Count()));
}

void TFormSaveChart::NewFile() {
    // Trimmed name plus ".hcx" in the folder field's directory. For example, folder "C:/Charts"
    // and name " natal " give "C:/Charts/natal.hcx".
    const QString name = EditFileName->text().trimmed();
    const QString path = QDir(EditFileDir->text()).filePath(name + QStringLiteral(".hcx"));
    bool listed = false;
    // Exact string comparison of each row's stored path against the new path.
    for (int i = 0; i < LBFiles->count(); ++i) listed = listed || PathOfRow(i) == path;
    // A file already on disk is never replaced by an empty one.
    if (name.isEmpty() || listed || QFileInfo::exists(path)) {
        fMessenger.Information(QStringLiteral("You need to type in a unique file name."));
        return;
    }
    QDir().mkpath(EditFileDir->text());
    if (auto e = CreateChartFile(path.toStdString())) {
        fMessenger.Error(Q(e->ErrorText()));
        return;
    }
    // The path is registered only after CreateChartFile succeeds. The new file is listed but not
    // chosen; FDataBaseN stays as it was.
    if (fServices.Store) RegisterChartFile(*fServices.Store, path);
    LoadFileList();
    emit ChartFilesChanged();
    fMessenger.Note(path + QStringLiteral(" chart file has been created."));
}

void TFormSaveChart::DeleteFile() {
    // Only the first selected item is acted on.
    const auto items = LBFiles->selectedItems();
    if (items.isEmpty()) {
        fMessenger.Information(QStringLiteral("You need to select a file to delete"));
        return;
    }
    const auto answer = fMessenger.Question(
        QStringLiteral("Are you sure you wish to delete this chart file?  This will delete all charts saved in this file!"),
        true);
    if (answer != QMessageBox::Yes) return;
    const QString path = items.first()->data(Qt::UserRole).toString();
    // The entry is unregistered before the file is removed, so it leaves the list whether or not
    // the removal works. A file already gone from disk is simply dropped from the list.
    if (fServices.Store) UnregisterChartFile(*fServices.Store, path);
    if (QFileInfo::exists(path) && !QFile::remove(path))
        fMessenger.Error(QStringLiteral("%1 could not be deleted.").arg(path));
    // Forgetting a deleted chosen file makes SaveSelectedCharts report "not found" instead of
    // writing to the old path.
    if (path == FDataBaseN) {
        FDataBaseN.clear();
        fFile.BirthChartSet().Clear();
    }
    LoadFileList();
    emit ChartFilesChanged();
}

void TFormSaveChart::SaveSelectedCharts() {
    // Without a SelectedCharts service the pool is empty, and an update adds nothing.
    std::vector<TBirthChartItem> pool = fServices.SelectedCharts ? fServices.SelectedCharts() : std::vector<TBirthChartItem>{};
    if (FDataBaseN.isEmpty()) {
        fMessenger.Error(Q(kChartFileNotFound));
        return;
    }
    const std::string path = FDataBaseN.toStdString();
    int saved = 0;
    std::vector<std::string> refused;
    // The names are checked against the file as it is now, read under its lock.
    auto e = UpdateChartFile(path, Order(), [&](TBirthChartCollection& charts, const auto&) {
        for (TBirthChartItem c : pool) {
            // An empty file skips the name lookup.
            if (!charts.Empty() && charts.IndexOfName(c.ChartName()) >= 0) {
                refused.push_back(c.ChartName());
                continue;
            }
            c.SetSaved(true);
            c.SetDataBaseName(path);
            charts.Add(std::move(c));
            ++saved;
        }
        return saved > 0;
    });
    // One message per refused name, shown before the error check.
    for (const std::string& name : refused)
        fMessenger.Information(QStringLiteral("There is already a chart named ") + Q(name) + QStringLiteral(" in ") +
                               FDataBaseN + QStringLiteral("!  Edit this chart name first to save it."));
    // A NotFound from the update is reported with the "not written" text, not the "not found" one.
    if (e) {
        fMessenger.Error(e->kind == ChartFileError::Kind::NotFound ? Q(kChartFileNotWritten)
                                                                    : Q(e->ErrorText()));
        return;
    }
    // fFile is reread from disk so FileCollection shows the charts as written. The result of this
    // read is not checked.
    fFile.BirthChartSet().Clear();
    ReadChartFile(path, Order(), fFile.BirthChartSet());
    emit ChartFilesChanged();
    // Picks singular or plural. When every chart was refused, this reads "0 charts were saved.".
    fMessenger.Note(saved == 1 ? QStringLiteral("1 chart was saved.") : QStringLiteral("%1 charts were saved.").arg(saved));
}

// Goes by the registered list, not by the rows on screen. Files absent from disk are skipped
// without a message. Errors are gathered and shown in one box, and the success note appears only
// when no backup failed.
void TFormSaveChart::Backup() {
    QStringList faults;
    const QStringList files = fServices.Store ? RegisteredChartFiles(*fServices.Store) : QStringList{};
    for (const QString& f : files) {
        if (!QFileInfo(f).isFile()) continue;
        if (auto e = BackupChartFile(f.toStdString())) faults << Q(e->ErrorText());
    }
    if (!faults.isEmpty()) {
        fMessenger.Error(QStringLiteral("Not backed up:\n") + faults.join(QLatin1Char('\n')));
        return;
    }
    fMessenger.Note(QStringLiteral("The chart files were backed up as .bak files beside them; Restore brings them back."));
}

// Needs a Yes to the question. Each registered file needs its backup at ChartBackupPath. A missing
// backup gets its own error and the loop goes on to the next file. Afterwards the chosen file's
// charts and the list are reread.
void TFormSaveChart::Restore() {
    const auto answer = fMessenger.Question(QStringLiteral(
        "Are you sure that you want to restore your files?\rThis will cause your original files to be overwritten."));
    if (answer != QMessageBox::Yes) return;
    const QStringList files = fServices.Store ? RegisteredChartFiles(*fServices.Store) : QStringList{};
    for (const QString& f : files) {
        const std::string bak = ChartBackupPath(f.toStdString());
        if (!QFileInfo(Q(bak)).isFile()) {
            fMessenger.Error(QStringLiteral("File ") + Q(bak) + QStringLiteral(" could not be restored."));
            continue;
        }
        if (auto e = RestoreChartFile(f.toStdString())) fMessenger.Error(Q(e->ErrorText()));
    }
    if (!FDataBaseN.isEmpty()) {
        fFile.BirthChartSet().Clear();
        ReadChartFile(FDataBaseN.toStdString(), Order(), fFile.BirthChartSet());
    }
    LoadFileList();
    emit ChartFilesChanged();
}

void TFormSaveChart::ShowHelp() {
    if (fServices.Help) fServices.Help(kHelpContext);
}

// A ChooseFolder service replaces the dialog. Either way it starts at Documents, not at the
// current folder. A cancelled choice comes back empty and leaves the field unchanged.
void TFormSaveChart::ChooseFolder() {
    const QString title = QStringLiteral("Select location where your chart files should be saved:");
    const QString dir = fServices.ChooseFolder ? fServices.ChooseFolder(fServices.Documents)
                                               : QFileDialog::getExistingDirectory(this, title, fServices.Documents);
    if (!dir.isEmpty()) EditFileDir->setText(QDir::toNativeSeparators(dir));
}

// Unlike FDataBaseN, which only a click sets, this follows the current selection and is empty
// unless exactly one row is selected. Import and export act on this path.
QString TFormSaveChart::SelectedPath() const {
    const auto items = LBFiles->selectedItems();
    return items.size() == 1 ? items.first()->data(Qt::UserRole).toString() : QString();
}

// The target is fixed when the preview opens. The lambda captures path, so changing the selection
// while the preview is open does not redirect the import. An unknown extension or "jsonl" falls
// back to "aaf". open() shows the preview window-modal and returns at once. The pointer is handed
// back for callers such as tests.
TFormChartImport* TFormSaveChart::ImportIntoChosenFile(const QString& given) {
    const QString path = SelectedPath();
    if (path.isEmpty()) {
        fMessenger.Information(QStringLiteral("Select the chart file to import into first."));
        return nullptr;
    }
    QString source = given;
    if (source.isEmpty())
        source = fServices.ChooseImportFile
                     ? fServices.ChooseImportFile()
                     : QFileDialog::getOpenFileName(this, QStringLiteral("Import Charts"), fServices.Documents,
                                                    ExchangeImportFilters());
    if (source.isEmpty()) return nullptr;
    QString format = ExchangeFormatOfPath(source);
    if (format.isEmpty() || format == QLatin1String("jsonl")) format = QStringLiteral("aaf");
    auto* preview = new TFormChartImport(source, format, Order(), this);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    connect(preview, &QDialog::accepted, this, [this, preview, path] {
        // The preview's skipped records are passed on so the summary can report them.
        AddImportedCharts(preview->Charts(), path, static_cast<int>(preview->Read().skipped.size()));
    });
    preview->open();
    return preview;
}

// Works like SaveSelectedCharts with the same name rule, but gathers the refused names into one
// summary. For example, 3 added and 2 refused ("Ann, Bob") produce three lines. fFile is reread
// only when the target is the chosen file.
void TFormSaveChart::AddImportedCharts(const TBirthChartCollection& imported, const QString& path, int skipped) {
    const std::string file = path.toStdString();
    int saved = 0;
    QStringList refused;
    auto e = UpdateChartFile(file, Order(), [&](TBirthChartCollection& charts, const auto&) {
        for (TBirthChartItem c : imported) {
            if (charts.IndexOfName(c.ChartName()) >= 0) {
                refused << Q(c.ChartName());
                continue;
            }
            c.SetSaved(true);
            c.SetDataBaseName(file);
            charts.Add(std::move(c));
            ++saved;
        }
        return saved > 0;
    });
    if (e) {
        fMessenger.Error(e->kind == ChartFileError::Kind::NotFound ? Q(kChartFileNotWritten) : Q(e->ErrorText()));
        return;
    }
    if (path == FDataBaseN) {
        fFile.BirthChartSet().Clear();
        ReadChartFile(file, Order(), fFile.BirthChartSet());
    }
    QString text = QStringLiteral("%1 chart(s) were imported into %2.").arg(saved).arg(path);
    if (skipped > 0) text += QStringLiteral("\n%1 record(s) of the source did not read and were skipped.").arg(skipped);
    if (!refused.isEmpty())
        text += QStringLiteral("\n%1 chart(s) not added: the file already holds a chart of that name (%2).")
                    .arg(refused.size())
                    .arg(refused.join(QStringLiteral(", ")));
    fMessenger.Information(text);
}

// Format precedence: the dialog's chosen filter, then the target's extension when
// ExchangeFormatOfPath names one, then "aaf". When a target is given or the ChooseExportFile
// service is used, no filter is involved. The charts are read fresh from disk into a local
// collection, so fFile is left untouched.
void TFormSaveChart::ExportChosenFile(const QString& given) {
    const QString path = SelectedPath();
    if (path.isEmpty()) {
        fMessenger.Information(QStringLiteral("Select the chart file to export first."));
        return;
    }
    QString target = given;
    QString format;
    if (target.isEmpty()) {
        if (fServices.ChooseExportFile) {
            target = fServices.ChooseExportFile();
        } else {
            QString filter;
            target = QFileDialog::getSaveFileName(this, QStringLiteral("Export Charts"), fServices.Documents,
                                                  ExchangeExportFilters(), &filter);
            format = ExchangeFormatOfFilter(filter);
        }
    }
    if (target.isEmpty()) return;
    if (const QString byName = ExchangeFormatOfPath(target); !byName.isEmpty()) format = byName;
    if (format.isEmpty()) format = QStringLiteral("aaf");
    TBirthChartCollection charts;
    if (auto e = ReadChartFile(path.toStdString(), Order(), charts)) {
        fMessenger.Error(QStringLiteral("Nothing was exported: %1").arg(Q(e->ErrorText())));
        return;
    }
    QString message;
    if (quorvel::ExportCharts(charts, Order(), format, target, message))
        fMessenger.Information(message);
    else
        fMessenger.Error(message);
}

// The folder is saved in every case. Geometry is saved only when the form is a top-level window,
// because a docked form's position is relative to its parent. geometry() holds the client area's
// origin, without the frame.
void TFormSaveChart::StoreSettings() {
    if (!fServices.Store) return;
    fServices.Store->WriteString("", kFormSection, "fFileDir", EditFileDir->text().toStdString());
    if (isWindow()) {
        fServices.Store->WriteInteger("", kFormSection, "Top", geometry().y());
        fServices.Store->WriteInteger("", kFormSection, "Left", geometry().x());
        fServices.Store->WriteInteger("", kFormSection, "Width", width());
        fServices.Store->WriteInteger("", kFormSection, "Height", height());
    }
    fServices.Store->Sync();
}

// Reloads the list on every show, so files registered or removed elsewhere appear. Stored sizes
// below 200×150 are raised to those minimums before PlaceWindow gets them.
void TFormSaveChart::showEvent(QShowEvent* e) {
    // Floating: where it was last left (only places still on a screen).
    if (isWindow() && fServices.Store && fServices.Store->ValueExists("", kFormSection, "Left")) {
        const QPoint at(fServices.Store->ReadInteger("", kFormSection, "Left", 0), fServices.Store->ReadInteger("", kFormSection, "Top", 0));
        const int w = std::max(200, fServices.Store->ReadInteger("", kFormSection, "Width", width()));
        const int h = std::max(150, fServices.Store->ReadInteger("", kFormSection, "Height", height()));
        PlaceWindow(*this, QRect(at, QSize(w, h)));
    }
    LoadFileList();
    QWidget::showEvent(e);
}

// Hiding also records the folder and geometry.
void TFormSaveChart::hideEvent(QHideEvent* e) {
    StoreSettings();
    QWidget::hideEvent(e);
}

void TFormSaveChart::closeEvent(QCloseEvent* e) {
    // Settings are stored before a docked form closes its parent.
    StoreSettings();
    // A docked manager closes its dock.
    if (parentWidget() && !isWindow()) parentWidget()->close();
    QWidget::closeEvent(e);
}

}  // namespace quorvel
