#pragma once
// Charts in and out of the program in the exchange formats (AAF, CSV; JSON
// lines out only). TFormChartImport reads a file and shows what an import
// would add - a table of the charts that read and the records skipped, by
// line and why - before anything is added. ExportCharts writes charts to a
// file under its lock, whole and atomically.
#include <QDialog>
#include <QString>

#include "chartfiles/ChartExchange.h"

class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace quorvel {

// "aaf", "csv" or "jsonl" by the file's extension (".txt" counts as AAF); empty otherwise.
QString ExchangeFormatOfPath(const QString& path);
// The file-dialog filters of the formats, and the format a chosen filter names.
QString ExchangeImportFilters();
QString ExchangeExportFilters();
QString ExchangeFormatOfFilter(const QString& filter);

// Reads an AAF or CSV file; named zones of a CSV file through the system's
// zone database. A fault of the whole file (missing, too large) in `fault`.
ExchangeImport ReadExchangeFile(const QString& path, const QString& format, int dateOrder, QString& fault);

// Writes the charts in `format` ("aaf", "csv", "jsonl") to `path`, locked
// and atomically. The message to show: how many were written, and each chart
// that could not be and why. False when nothing was written.
bool ExportCharts(const TBirthChartCollection& charts, int dateOrder, const QString& format, const QString& path,
                  QString& message);

class TFormChartImport : public QDialog {
    Q_OBJECT
public:
    TFormChartImport(const QString& source, const QString& format, int dateOrder, QWidget* parent = nullptr);

    QTableWidget* GridCharts = nullptr;  // Name, Date, Time, Zone, Place, Latitude, Longitude, Type, Source
    QListWidget* LBSkipped = nullptr;    // "line 7: why"
    QLabel* LblCount = nullptr;          // "3 charts to import, 2 records skipped"
    QPushButton* btnImport = nullptr;
    QPushButton* btnCancel = nullptr;

    // What was read: the charts to add and the records skipped.
    const ExchangeImport& Read() const { return fRead; }
    // The charts to add (empty when the file did not read at all).
    const TBirthChartCollection& Charts() const { return fRead.charts; }

private:
    ExchangeImport fRead;
};

}  // namespace quorvel
