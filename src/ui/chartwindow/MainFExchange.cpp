// The chart window's import and export of charts in the exchange formats.
#include <QFileDialog>

#include "time/CMDateTime.h"
#include "ui/chartwindow/MainF.h"
#include "ui/common/WidgetNaming.h"
#include "ui/database/ChartExchangeF.h"

namespace quorvel {

// Returns the preview dialog still open, or nullptr when there is nothing to read: no path was
// given while messages are recorded, or the file dialog was cancelled. The dialog deletes itself
// when closed, so the pointer is valid only until then.
TFormChartImport* TFormMain::ImportExchangeCharts(const QString& given) {
    QString source = given;
    if (source.isEmpty()) {
        if (fServices.RecordMessages) return nullptr;
        source = QFileDialog::getOpenFileName(this, QStringLiteral("Import Charts"), Q(fServices.Folders.Files),
                                              ExchangeImportFilters());
    }
    if (source.isEmpty()) return nullptr;
    QString format = ExchangeFormatOfPath(source);
    // A path with no known exchange format, or a .jsonl path, is read as aaf.
    if (format.isEmpty() || format == QLatin1String("jsonl")) format = QStringLiteral("aaf");
    auto* preview = new TFormChartImport(source, format, DateOrder(), this);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    // This runs only on accept: each previewed chart joins the open charts, and a note gives the
    // counts, e.g. 12 imported and 2 skipped.
    connect(preview, &QDialog::accepted, this, [this, preview] {
        for (const TBirthChartItem& c : preview->Charts()) AddOpenChart(c);
        const auto skipped = preview->Read().skipped.size();
        if (skipped > 0)
            fMessenger.Information(QStringLiteral("%1 chart(s) were imported; %2 record(s) did not read and were skipped.")
                                       .arg(preview->Charts().Count())
                                       .arg(skipped));
    });
    // open() returns at once, so the charts are added later, in the accepted handler.
    preview->open();
    return preview;
}

// Exports the selected rows, or every open chart when none is selected. It returns false with no
// message when there are no charts, when a dialog would be needed while messages are recorded, or
// when no target is chosen.
bool TFormMain::ExportOpenCharts(const QString& given, QString* message) {
    TBirthChartCollection charts;
    const std::vector<int> rows = SelectedRows();
    if (rows.empty())
        for (const TBirthChartItem& c : OpenCollection()) charts.Add(c);
    else
        for (int r : rows) charts.Add(OpenCollection().GetBirthChartItem(r));
    if (charts.Empty()) return false;
    QString target = given;
    QString format;
    if (target.isEmpty()) {
        if (fServices.RecordMessages) return false;
        QString filter;
        target = QFileDialog::getSaveFileName(this, QStringLiteral("Export Charts"), Q(fServices.Folders.Files),
                                              ExchangeExportFilters(), &filter);
        format = ExchangeFormatOfFilter(filter);
    }
    if (target.isEmpty()) return false;
    // A format named by the file's extension overrides the one chosen in the dialog's filter, and
    // aaf is used when neither names one.
    if (const QString byName = ExchangeFormatOfPath(target); !byName.isEmpty()) format = byName;
    if (format.isEmpty()) format = QStringLiteral("aaf");
    QString text;
    const bool ok = ExportCharts(charts, DateOrder(), format, target, text);
    // The same text goes to the caller and to the messenger, as information or as an error.
    if (message) *message = text;
    if (ok)
        fMessenger.Information(text);
    else
        fMessenger.Error(text);
    return ok;
}

}  // namespace quorvel
