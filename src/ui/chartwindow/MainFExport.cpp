// TFormMain: the picture in front to a file (PNG, JPEG, SVG, PDF) or to a printer.
#include <QFileDialog>
#include <QFileInfo>
#include <QImageWriter>
#include <QLockFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <QTabWidget>
#include <cmath>

#include "ui/chartwindow/ChartDrawing.h"
#include "ui/chartwindow/ChartImageView.h"
#include "ui/chartwindow/MainF.h"

namespace quorvel {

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
    if (!fChartDrawn || !fServices.Renderers || !fServices.Hub) return fail(QStringLiteral("No chart is drawn."));
    if (side <= 0) side = std::max(1000, fWheelView->Side());
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext != QLatin1String("png") && ext != QLatin1String("jpg") && ext != QLatin1String("jpeg") &&
        ext != QLatin1String("svg") && ext != QLatin1String("pdf"))
        return fail(QStringLiteral("The file name must end in .png, .jpg, .svg or .pdf."));
    const QFileInfo target(path);
    if (!target.absoluteDir().exists())
        return fail(QStringLiteral("%1 cannot be written: the folder %2 does not exist.")
                        .arg(path, target.absolutePath()));
    // One writer at a time; the old file stays whole until the new one is complete.
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.tryLock(2000))
        return fail(lock.error() == QLockFile::LockFailedError
                        ? QStringLiteral("%1 is in use by another program.").arg(path)
                        : QStringLiteral("%1 cannot be written: the folder is not writable.").arg(path));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("%1 cannot be written: %2").arg(path, file.errorString()));
    bool painted = false;
    if (ext == QLatin1String("svg")) {
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setSize(QSize(side, side));
        svg.setViewBox(QRect(0, 0, side, side));
        svg.setTitle(QStringLiteral("Quorvel chart"));
        QPainter p;
        if (p.begin(&svg)) {
            PaintShown(p, side);
            painted = p.end();
        }
    } else if (ext == QLatin1String("pdf")) {
        QPdfWriter pdf(&file);
        pdf.setResolution(300);
        const double points = side / 96.0 * 72.0;
        pdf.setPageSize(QPageSize(QSizeF(points, points), QPageSize::Point, QString(), QPageSize::ExactMatch));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p;
        if (p.begin(&pdf)) {
            const double scale = p.viewport().width() / double(side);
            p.scale(scale, scale);
            PaintShown(p, side);
            painted = p.end();
        }
    } else {
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        {
            QPainter p(&image);
            PaintShown(p, side);
        }
        if (ext != QLatin1String("png")) image = image.convertToFormat(QImage::Format_RGB32);
        QImageWriter writer(&file, ext == QLatin1String("png") ? QByteArrayLiteral("png") : QByteArrayLiteral("jpeg"));
        if (ext != QLatin1String("png")) writer.setQuality(92);
        painted = writer.write(image);
        if (!painted) {
            file.cancelWriting();
            return fail(QStringLiteral("%1 cannot be written: %2").arg(path, writer.errorString()));
        }
    }
    if (!painted) {
        file.cancelWriting();
        return fail(QStringLiteral("%1 cannot be written: the drawing failed.").arg(path));
    }
    if (!file.commit()) return fail(QStringLiteral("%1 cannot be written: %2").arg(path, file.errorString()));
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
    return p.end();
}

void TFormMain::PrintDialog() {
    if (!fChartDrawn) return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(windowTitle());
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(QStringLiteral("Print Preview"));
    QString error;
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this, &error](QPrinter* pr) {
        if (!PrintChart(*pr, &error) && !error.isEmpty()) fMessenger.Error(error);
    });
    preview.exec();
}

}  // namespace quorvel
