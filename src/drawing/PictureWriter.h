#pragma once
// Every picture the program saves (the chart window's export, the graphic
// ephemeris, the command line's render and graphic) goes through here: the
// format comes from the file name, the picture is made in memory, and the
// file is written by the program's one writer rule (a missing or regular
// file only, under its lock, by a temporary file renamed into place).
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <functional>
#include <string>

class QPainter;

namespace quorvel {

enum class PictureFormat { Unknown, Png, Jpeg, Svg, Pdf };

// By the name's extension, in any case: .png, .jpg or .jpeg, .svg, .pdf.
PictureFormat PictureFormatOf(const QString& fileName);
// For messages: "the name must end in " + kPictureExtensionsText.
inline constexpr const char* kPictureExtensionsText = ".png, .jpg, .svg or .pdf";

struct PictureRequest {
    // Logical pixels: the image's size, and the page's size at 96 per inch.
    QSize Size;
    // The title an SVG or PDF carries.
    QString Title;
    // Paints the picture in logical pixels.
    std::function<void(QPainter&)> Paint;
    // An image starts as this colour; a JPEG, which has no transparency,
    // shows what is left transparent as black.
    QColor ImageBackground = Qt::transparent;
    int JpegQuality = 92;
};

// The encoded file's bytes; false with the reason when the picture cannot be
// made (an image too large for the memory, an unknown format).
bool EncodePicture(PictureFormat format, const PictureRequest& request, QByteArray& bytes, std::string& reason);

// Makes the picture and writes it to path. False with the reason otherwise,
// in one line and in the system's words where the system refused ("No space
// left on device", a read-only folder, a device or pipe in the file's place).
// A missing folder is named; the old file stays whole on any failure.
bool WritePicture(const QString& path, const PictureRequest& request, std::string& reason);

}  // namespace quorvel
