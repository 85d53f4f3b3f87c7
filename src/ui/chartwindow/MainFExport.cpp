// TFormMain: the picture in front to a file (PNG, JPEG, SVG, PDF) or to a printer.
#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTabWidget>
#include <cmath>

#include "drawing/PictureWriter.h"
#include "ui/chartwindow/ChartDrawing.h"
#include "ui/chartwindow/ChartImageView.h"
#include "ui/chartwindow/MainF.h"

namespace quorvel {

// Paints the view in front into a square of `side`: the square page when it is current and its tab
// is shown, otherwise the wheel with the number of charts last drawn.
void TFormMain::PaintShown(QPainter& painter, int side) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (fPages->currentWidget() == fSquarePage && fPages->isTabVisible(fPages->indexOf(fSquarePage)))
        fServices.Renderers->PaintSquare(painter, side, *fServices.Hub, fSquareInfo);
    else
        fServices.Renderers->PaintWheel(painter, fShownCount, side);
}

bool TFormMain::ExportImage(const QString& path, QString* error, int side) {
    auto fail = [error](const QString& why) {
        if (error) *error = why;
        return false;
    };
    // Each refusal goes through `fail`, which fills `error` only when a pointer was given.
    if (!fChartDrawn || !fServices.Renderers || !fServices.Hub) return fail(QStringLiteral("No chart is drawn."));
    // A side of zero or less takes the view's side, but never less than 1000: a 640 view gives
    // 1000 and a 1400 view gives 1400.
    if (side <= 0) side = std::max(1000, fWheelView->Side());
    if (PictureFormatOf(path) == PictureFormat::Unknown)
        return fail(QStringLiteral("The file name must end in .png, .jpg, .svg or .pdf."));
    PictureRequest request;
    request.Size = QSize(side, side);
    request.Title = QStringLiteral("Quorvel chart");
    // The paint callback captures side by value, so the picture is drawn at the same size the
    // request declares.
    request.Paint = [this, side](QPainter& p) { PaintShown(p, side); };
    std::string reason;
    if (!WritePicture(path, request, reason))
        return fail(QStringLiteral("%1 cannot be written: %2").arg(path, QString::fromStdString(reason)));
    return true;
}

void TFormMain::ExportImageDialog() {
    if (!fChartDrawn) return;
    QString filter;
    QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Export Image"), QString::fromStdString(fServices.Folders.Product),
        QStringLiteral("PNG image (*.png);;JPEG image (*.jpg *.jpeg);;SVG drawing (*.svg);;PDF document (*.pdf)"),
        &filter);
    if (path.isEmpty()) return;
    // With no extension, the chosen filter decides it, PNG by default, because ExportImage picks
    // the format from the name alone.
    if (QFileInfo(path).suffix().isEmpty()) {
        if (filter.startsWith(QLatin1String("JPEG")))
            path += QStringLiteral(".jpg");
        else if (filter.startsWith(QLatin1String("SVG")))
            path += QStringLiteral(".svg");
        else if (filter.startsWith(QLatin1String("PDF")))
            path += QStringLiteral(".pdf");
        else
            path += QStringLiteral(".png");
    }
    QString error;
    if (!ExportImage(path, &error)) fMessenger.Error(error);
}

bool TFormMain::PrintChart(QPrinter& printer, QString* error) {
    if (!fChartDrawn || !fServices.Renderers || !fServices.Hub) {
        if (error) *error = QStringLiteral("No chart is drawn.");
        return false;
    }
    QPainter p;
    if (!p.begin(&printer)) {
        if (error) *error = QStringLiteral("The printer cannot be used: it did not accept the page.");
        return false;
    }
    // The square of the drawing fills the page's shorter side, centred.
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    const int side = 1000;
    const double scale = std::min(page.width(), page.height()) / side;
    p.translate((page.width() - side * scale) / 2, (page.height() - side * scale) / 2);
    p.scale(scale, scale);
    PaintShown(p, side);
    // The result of end() tells whether the page was finished.
    return p.end();
}

void TFormMain::PrintDialog() {
    if (!fChartDrawn) return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(windowTitle());
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(QStringLiteral("Print Preview"));
    QString error;
    // The handler runs during exec(), while `error` still exists; an empty error gives no message.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this, &error](QPrinter* pr) {
        if (!PrintChart(*pr, &error) && !error.isEmpty()) fMessenger.Error(error);
    });
    preview.exec();
}

}  // namespace quorvel
