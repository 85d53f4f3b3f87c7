/*
 * Connects the exchange parsers and formatters to the user interface. The format comes from an
 * extension or a file-dialog filter. ReadExchangeFile loads the bytes and hands them to the CSV or
 * AAF parser. TFormChartImport runs that read in its constructor and lays out the charts and
 * skipped records for the user to accept or cancel. ExportCharts formats the charts, writes them
 * under a lock and builds the message to show.
 */
#include "ui/database/ChartExchangeF.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTime>
#include <QTimeZone>
#include <QVBoxLayout>

#include "chartfiles/ChartExchangeAaf.h"
#include "chartfiles/ChartExchangeCsv.h"
#include "chartfiles/ChartExchangeJsonl.h"
#include "ui/common/WidgetNaming.h"

namespace quorvel {

namespace {

// Seconds west of UTC for a named zone at the given local date and clock time, so summer time
// counts: a zone at UTC-5 that day gives 18000, one at UTC+1 gives -3600; an unknown name gives
// nothing.
std::optional<int> NamedZoneWest(std::string_view name, const CalendarDate& d, int clockSeconds) {
    QTimeZone tz(QByteArray(name.data(), static_cast<qsizetype>(name.size())));
    if (!tz.isValid()) return std::nullopt;
    // The day number from ProgramDayNumber is taken as a Qt Julian day, and clockSeconds count
    // from midnight.
    QDateTime local(QDate::fromJulianDay(ProgramDayNumber(d)), QTime(0, 0).addSecs(clockSeconds), tz);
    return -local.offsetFromUtc();
}

}  // namespace

QString ExchangeFormatOfPath(const QString& path) {
    // Case-insensitive, so Charts.TXT is read as AAF.
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QLatin1String("aaf") || ext == QLatin1String("txt")) return QStringLiteral("aaf");
    if (ext == QLatin1String("csv")) return QStringLiteral("csv");
    if (ext == QLatin1String("jsonl")) return QStringLiteral("jsonl");
    return {};
}

QString ExchangeImportFilters() {
    // JSON lines can only be exported, so the import filters leave it out.
    return QStringLiteral("AAF files (*.aaf *.txt);;CSV files (*.csv);;All files (*)");
}

QString ExchangeExportFilters() {
    return QStringLiteral("AAF files (*.aaf);;CSV files (*.csv);;JSON lines (*.jsonl)");
}

QString ExchangeFormatOfFilter(const QString& filter) {
    // Matched on the filter's first word; All files (*) gives empty.
    if (filter.startsWith(QLatin1String("AAF"))) return QStringLiteral("aaf");
    if (filter.startsWith(QLatin1String("CSV"))) return QStringLiteral("csv");
    if (filter.startsWith(QLatin1String("JSON"))) return QStringLiteral("jsonl");
    return {};
}

ExchangeImport ReadExchangeFile(const QString& path, const QString& format, int dateOrder, QString& fault) {
    // fault is cleared first, so an empty fault after return means the file itself was read.
    fault.clear();
    std::string bytes;
    // A file above kMaxExchangeFileBytes is refused here, before any parsing.
    if (auto e = ReadFileBytes(path.toStdString(), bytes, kMaxExchangeFileBytes)) {
        // Only a missing file gets its own text naming the path; other errors use their own text.
        fault = e->kind == ChartFileError::Kind::NotFound ? QStringLiteral("%1: the file does not exist").arg(path)
                                                          : Q(e->ErrorText());
        // The result is empty, with no charts and no skipped records.
        ExchangeImport nothing;
        return nothing;
    }
    // Any format other than csv, including jsonl or empty, is parsed as AAF.
    if (format == QLatin1String("csv")) {
        CsvExchangeOptions options;
        options.zoneByName = NamedZoneWest;
        return ParseCsvText(bytes, dateOrder, options);
    }
    return ParseAafText(bytes, dateOrder);
}

bool ExportCharts(const TBirthChartCollection& charts, int dateOrder, const QString& format, const QString& path,
                  QString& message) {
    std::vector<ExchangeSkip> notWritten;
    std::string text;
    // An unknown format is written as AAF.
    if (format == QLatin1String("csv"))
        text = FormatCsvText(charts, dateOrder, notWritten);
    else if (format == QLatin1String("jsonl"))
        text = FormatJsonLinesText(charts, dateOrder, notWritten);
    else
        text = FormatAafText(charts, dateOrder, notWritten);
    const std::string target = path.toStdString();
    // The lock is held through the write and released on return.
    UserFileLock lock;
    // A lock not taken within two seconds leaves the file untouched and skips the write.
    auto e = lock.Acquire(target, std::chrono::milliseconds(2000));
    if (!e) e = WriteFileAtomically(target, text);
    if (e) {
        message = QStringLiteral("Nothing was exported: %1").arg(Q(e->ErrorText()));
        return false;
    }
    // Charts the formatter skipped are subtracted: 10 charts with 2 skipped report 8 written.
    const int written = charts.Count() - static_cast<int>(notWritten.size());
    message = QStringLiteral("%1 chart(s) were written to %2.").arg(written).arg(path);
    for (const ExchangeSkip& s : notWritten)
        message += QStringLiteral("\nChart %1 was not written: %2").arg(s.line).arg(Q(s.reason));
    return true;
}

TFormChartImport::TFormChartImport(const QString& source, const QString& format, int dateOrder, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("FormChartImport"));
    setWindowTitle(QStringLiteral("Import Charts - %1").arg(QFileInfo(source).fileName()));
    QString fault;
    // The file is read once, here; the dialog shows that result and Charts() returns it.
    fRead = ReadExchangeFile(source, format, dateOrder, fault);

    GridCharts = Named(new QTableWidget(this), "GridCharts", QStringLiteral("The charts that will be imported"));
    const QStringList columns = {QStringLiteral("Name"),     QStringLiteral("Date"),      QStringLiteral("Time"),
                                 QStringLiteral("Zone"),     QStringLiteral("Place"),     QStringLiteral("Latitude"),
                                 QStringLiteral("Longitude"), QStringLiteral("Type"),     QStringLiteral("Source")};
    GridCharts->setColumnCount(static_cast<int>(columns.size()));
    GridCharts->setHorizontalHeaderLabels(columns);
    GridCharts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridCharts->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Rows are sized up front and filled in the collection's order.
    GridCharts->setRowCount(fRead.charts.Count());
    int row = 0;
    for (const TBirthChartItem& c : fRead.charts) {
        const QString cells[] = {Q(c.ChartName()), Q(c.Date()),      Q(c.Time()),
                                 Q(c.ZoneInfo()),  Q(c.PlaceName()), Q(c.Latitude()),
                                 Q(c.Longitude()), Q(ChartTypeText(c.ChartType())), Q(c.RoddenRating())};
        for (int col = 0; col < static_cast<int>(std::size(cells)); ++col)
            GridCharts->setItem(row, col, new QTableWidgetItem(cells[col]));
        ++row;
    }
    GridCharts->resizeColumnsToContents();

    LBSkipped = Named(new QListWidget(this), "LBSkipped", QStringLiteral("Records that will not be imported, and why"));
    // A whole-file fault is shown as the first skipped entry.
    if (!fault.isEmpty()) LBSkipped->addItem(fault);
    for (const ExchangeSkip& s : fRead.skipped)
        LBSkipped->addItem(QStringLiteral("line %1: %2").arg(s.line).arg(Q(s.reason)));
    // The list is hidden when nothing was skipped.
    LBSkipped->setVisible(LBSkipped->count() > 0);

    LblCount = Named(new QLabel(this), "LblCount");
    // A whole-file fault adds one to the skipped count, matching the list above.
    LblCount->setText(QStringLiteral("%1 chart(s) to import, %2 record(s) skipped")
                          .arg(fRead.charts.Count())
                          .arg(fRead.skipped.size() + (fault.isEmpty() ? 0 : 1)));

    btnImport = Named(new QPushButton(QStringLiteral("&Import"), this), "btnImport",
                      QStringLiteral("Add the charts in the table"));
    btnCancel = Named(new QPushButton(QStringLiteral("&Cancel"), this), "btnCancel", QStringLiteral("Import nothing"));
    // With no chart to add, Import is disabled and only Cancel remains.
    btnImport->setEnabled(fRead.charts.Count() > 0);
    btnImport->setDefault(true);
    connect(btnImport, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(LblCount, 1);
    buttons->addWidget(btnImport);
    buttons->addWidget(btnCancel);
    auto* top = new QVBoxLayout(this);
    top->addWidget(GridCharts, 3);
    top->addWidget(new QLabel(QStringLiteral("Skipped:"), this));
    top->addWidget(LBSkipped, 1);
    top->addLayout(buttons);
    resize(760, 420);
}

}  // namespace quorvel
