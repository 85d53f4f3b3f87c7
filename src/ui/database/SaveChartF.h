#pragma once
// TFormSaveChart: the chart file manager ("Chart File Manager"). It creates,
// registers and deletes chart files, backs them up and restores them, and
// saves the charts selected in the chart window into the chosen file. The
// registered files are the value names of "SaveChartF\Files" in the
// settings; the chart database lists the same files.
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

#include "chartfiles/CMBirthCharts.h"
#include "ui/common/UtilitiesF.h"

class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class QLabel;

namespace quorvel {

class TFormChartImport;

class SettingsStore;

// ---- Registered chart files ------------------------------------------------
QStringList RegisteredChartFiles(const SettingsStore& store);
void RegisterChartFile(SettingsStore& store, const QString& path);
void UnregisterChartFile(SettingsStore& store, const QString& path);

struct SaveChartServices {
    SettingsStore* Store = nullptr;
    QString DefaultFolder;  // the default chart-file folder
    QString Documents;      // where the folder chooser starts
    // The charts selected in the chart window, in list order.
    std::function<std::vector<TBirthChartItem>()> SelectedCharts;
    std::function<void(int context)> Help;
    // The order of the date texts of charts whose record names no date style
    // (the monitor's date style); American when not given.
    std::function<int()> DateOrder;
    bool RecordMessages = false;  // tests: message boxes recorded, not shown
    // Tests: replaces the folder chooser.
    std::function<QString(const QString& start)> ChooseFolder;
    // Tests: replace the file choosers of "Import..." and "Export...".
    std::function<QString()> ChooseImportFile;
    std::function<QString()> ChooseExportFile;
};

class TFormSaveChart : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 2150;
    explicit TFormSaveChart(SaveChartServices services, QWidget* parent = nullptr);
    ~TFormSaveChart() override;

    QListWidget* LBFiles = nullptr;
    QLineEdit* EditFileDir = nullptr;
    QLineEdit* EditFileName = nullptr;
    QToolButton* btnNewFile = nullptr;
    QToolButton* btnFileDir = nullptr;
    QPushButton* btnSelect = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnBackup = nullptr;
    QPushButton* btnRestore = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnImport = nullptr;
    QPushButton* btnExport = nullptr;
    QPushButton* btnHelp = nullptr;

    // The registered files again (each showing; a missing file is marked).
    void LoadFileList();
    // Clicking a file: its charts become FileCollection, it the chosen file.
    void ChooseFile(int row);
    void NewFile();
    void DeleteFile();
    // "&Select": the chart window's selected charts saved into the chosen file.
    void SaveSelectedCharts();
    void Backup();
    void Restore();
    void ChooseFolder();
    // "Import...": charts of an AAF or CSV file (chosen, or `source`) shown in
    // a preview; its Import adds them to the selected file. The preview is
    // returned (it deletes itself when closed); nothing when none opens.
    TFormChartImport* ImportIntoChosenFile(const QString& source = {});
    // "Export...": the selected file's charts written to an AAF, CSV or JSON
    // lines file (chosen, or `target`; the format by its extension).
    void ExportChosenFile(const QString& target = {});
    // "&Help" and F1: the guide's page on this window.
    void ShowHelp();

    const TBirthChartCollection& FileCollection() const { return fFile.BirthChartSet(); }
    const QString& DataBaseN() const { return FDataBaseN; }
    TMessenger& Messenger() { return fMessenger; }

signals:
    // Chart files were written, restored or deleted: lists of them are stale.
    void ChartFilesChanged();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void UpdateButtons();
    void StoreSettings();
    QString PathOfRow(int row) const;
    QString SelectedPath() const;
    void AddImportedCharts(const TBirthChartCollection& charts, const QString& path, int skipped);

    SaveChartServices fServices;
    int Order() const { return fServices.DateOrder ? fServices.DateOrder() : 0; }
    TMessenger fMessenger;
    TCMBirthCharts fFile;
    QString FDataBaseN;
    QLabel* fStatus = nullptr;
};

}  // namespace quorvel
