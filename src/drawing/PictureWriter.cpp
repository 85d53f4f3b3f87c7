/*
 * Maps a file name's extension to a picture format, renders the caller's Paint callback into an
 * in-memory buffer in that format, and then writes the bytes to disk. WritePicture runs the cheap
 * checks first (name, folder, what occupies the target) before painting. Only then does it take
 * the user-file lock and write atomically, so a failed encode never touches the existing file.
 * EncodePicture can also be used alone when only the bytes are wanted.
 */
#include "drawing/PictureWriter.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <chrono>

#include "chartfiles/ChartText.h"

namespace quorvel {

PictureFormat PictureFormatOf(const QString& fileName) {
    const QString ext = QFileInfo(fileName).suffix().toLower();
    if (ext == QLatin1String("png")) return PictureFormat::Png;
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg")) return PictureFormat::Jpeg;
    if (ext == QLatin1String("svg")) return PictureFormat::Svg;
    if (ext == QLatin1String("pdf")) return PictureFormat::Pdf;
    return PictureFormat::Unknown;
}

bool EncodePicture(PictureFormat format, const PictureRequest& request, QByteArray& bytes, std::string& reason) {
    // Clamping to 1 keeps a zero or negative size from making a null image or an empty page.
    const int w = std::max(1, request.Size.width()), h = std::max(1, request.Size.height());
    bytes.clear();
    // The painters report no write errors, so the picture is made in memory
    // and written in one piece afterwards.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    bool made = false;
    switch (format) {
        case PictureFormat::Svg: {
            QSvgGenerator svg;
            svg.setOutputDevice(&buffer);
            svg.setSize(QSize(w, h));
            svg.setViewBox(QRect(0, 0, w, h));
            svg.setTitle(request.Title);
            QPainter p;
            if (p.begin(&svg)) {
                if (request.Paint) request.Paint(p);
                made = p.end();
            }
            break;
        }
        case PictureFormat::Pdf: {
            QPdfWriter pdf(&buffer);
            pdf.setResolution(300);
            // Logical pixels are taken at 96 per inch and PDF points at 72, so 960 x 480 pixels
            // becomes 720 x 360 points (10 x 5 inches). ExactMatch stops Qt from snapping to a
            // nearby standard paper size.
            pdf.setPageSize(QPageSize(QSizeF(w * 72.0 / 96.0, h * 72.0 / 96.0), QPageSize::Point, QString(),
                                      QPageSize::ExactMatch));
            pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
            pdf.setTitle(request.Title);
            QPainter p;
            if (p.begin(&pdf)) {
                // At 300 dpi a 960-pixel-wide page has a viewport of about 3000 device pixels,
                // giving a scale of 3.125. Paint can therefore keep drawing in logical pixels.
                const double scale = p.viewport().width() / double(w);
                p.scale(scale, scale);
                if (request.Paint) request.Paint(p);
                made = p.end();
            }
            break;
        }
        case PictureFormat::Png:
        case PictureFormat::Jpeg: {
            QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
            if (image.isNull()) {
                reason = "the picture of " + std::to_string(w) + " x " + std::to_string(h) +
                         " pixels does not fit in the memory";
                return false;
            }
            // Filled before painting, so whatever Paint leaves uncovered keeps this colour in the
            // final file.
            image.fill(request.ImageBackground);
            {
                QPainter p(&image);
                if (request.Paint) request.Paint(p);
            }
            const bool jpeg = format == PictureFormat::Jpeg;
            // RGB32 drops the alpha channel, which JPEG cannot store.
            if (jpeg) image = image.convertToFormat(QImage::Format_RGB32);
            QImageWriter writer(&buffer, jpeg ? QByteArrayLiteral("jpeg") : QByteArrayLiteral("png"));
            if (jpeg) writer.setQuality(request.JpegQuality);
            made = writer.write(image);
            if (!made) {
                reason = "the picture could not be encoded: " + writer.errorString().toStdString();
                return false;
            }
            break;
        }
        case PictureFormat::Unknown:
            reason = std::string("the name must end in ") + kPictureExtensionsText;
            return false;
    }
    // Only the SVG and PDF branches reach this point with made false, when begin or end of their
    // painter failed.
    if (!made) {
        reason = "the picture could not be made (too large?)";
        return false;
    }
    return true;
}

bool WritePicture(const QString& path, const PictureRequest& request, std::string& reason) {
    const PictureFormat format = PictureFormatOf(path);
    if (format == PictureFormat::Unknown) {
        reason = std::string("the name must end in ") + kPictureExtensionsText;
        return false;
    }
    const QFileInfo target(path);
    // Checked up front so the message names the folder, not a generic system error from the later
    // write.
    if (!target.absoluteDir().exists()) {
        reason = "the folder " + target.absolutePath().toStdString() + " does not exist";
        return false;
    }
    const std::string file = path.toStdString();
    // Refused before the work of painting: a device or pipe in the file's place.
    if (auto e = ReplaceProblem(file)) {
        reason = e->message;
        return false;
    }
    QByteArray bytes;
    // Encoding happens before the lock is taken, so the lock is held only for the short write.
    if (!EncodePicture(format, request, bytes, reason)) return false;
    UserFileLock lock;
    // Waits up to five seconds for another holder of the lock before giving up with its message.
    if (auto e = lock.Acquire(file, std::chrono::seconds(5))) {
        reason = e->message;
        return false;
    }
    if (auto e = WriteFileAtomically(file, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())))) {
        reason = e->message;
        return false;
    }
    return true;
}

}  // namespace quorvel
